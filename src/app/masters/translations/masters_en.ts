<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ProductMasterDialog__Title">
        <source>Products</source>
        <translation>Products</translation>
    </message>
    <message id="ProductMasterDialog__Column_Name">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ProductMasterDialog__Column_Desc">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProductMasterDialog__GridTip">
        <source>Right-click to add or delete a product</source>
        <translation>Right-click to add or delete a product</translation>
    </message>
    <message id="ProductMasterDialog__Product_Add">
        <source>New product</source>
        <translation>New product</translation>
    </message>
    <message id="ProductMasterDialog__Product_Del">
        <source>Delete product</source>
        <translation>Delete product</translation>
    </message>
    <message id="MasterGrid__DragRow">
        <source>Drag a row number to move the row</source>
        <translation>Drag a row number to move the row</translation>
    </message>
    <message id="ToolingMaster__Title">
        <source>Toolings</source>
        <translation>Toolings</translation>
    </message>
    <message id="ToolingMaster__Column_Name">
        <source>Tooling</source>
        <translation>Tooling</translation>
    </message>
    <message id="ToolingMaster__Column_Quantity">
        <source>Stock</source>
        <translation>Stock</translation>
    </message>
    <message id="ToolingMaster__Column_SetTime">
        <source>Set time (s)</source>
        <translation>Set time (s)</translation>
    </message>
    <message id="ToolingMaster__Column_ReleaseTime">
        <source>Release time (s)</source>
        <translation>Release time (s)</translation>
    </message>
    <message id="ToolingMaster__Column_Life">
        <source>Life</source>
        <translation>Life</translation>
    </message>
    <message id="ToolingMaster__Column_LifeUnit">
        <source>Life unit</source>
        <translation>Life unit</translation>
    </message>
    <message id="ToolingMaster__Column_UsagePolicy">
        <source>Usage policy</source>
        <translation>Usage policy</translation>
    </message>
    <message id="ToolingMaster__GridTip">
        <source>Right-click to add, move or delete a tooling</source>
        <translation>Right-click to add, move or delete a tooling</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Hours">
        <source>Hours</source>
        <translation>Hours</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Count">
        <source>Counts</source>
        <translation>Counts</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Shorter">
        <source>Shorter life first</source>
        <translation>Shorter life first</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Longer">
        <source>Longer life first</source>
        <translation>Longer life first</translation>
    </message>
    <message id="ToolingMaster__Menu_New">
        <source>New tooling</source>
        <translation>New tooling</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="ToolingMaster__Menu_Delete">
        <source>Delete tooling</source>
        <translation>Delete tooling</translation>
    </message>
    <message id="WorkingHourGroupMaster__Title">
        <source>Working-hour groups</source>
        <translation>Working-hour groups</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingGroup">
        <source>Working-hour groups</source>
        <translation>Working-hour groups</translation>
    </message>
    <message id="WorkingHourGroupMaster__RootTip">
        <source>Right-click to add a top-level group</source>
        <translation>Right-click to add a top-level group</translation>
    </message>
    <message id="WorkingHourGroupMaster__TreeTip">
        <source>Choose a group to see its working times and holidays; right-click to add, move or delete</source>
        <translation>Choose a group to see its working times and holidays; right-click to add, move or delete</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingHours">
        <source>Working-time sets</source>
        <translation>Working-time sets</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingHoursTip">
        <source>Times run from 00:00 to 47:59; 24:00 and later fall on the next day</source>
        <translation>Times run from 00:00 to 47:59; 24:00 and later fall on the next day</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyTreeHint">
        <source>Right-click the line above to add a group</source>
        <translation>Right-click the line above to add a group</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyWorkingHoursHint">
        <source>Right-click to add a working time</source>
        <translation>Right-click to add a working time</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyHolidaysHint">
        <source>Right-click to add a holiday</source>
        <translation>Right-click to add a holiday</translation>
    </message>
    <message id="WorkingHourGroupMaster__HolidayCalendars">
        <source>Holiday calendars</source>
        <translation>Holiday calendars</translation>
    </message>
    <message id="WorkingHourGroupMaster__HolidaysTip">
        <source>Days count from day 0; times run from 00:00 to 23:59</source>
        <translation>Days count from day 0; times run from 00:00 to 23:59</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_StartTime">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_EndTime">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_Behavior">
        <source>At the end</source>
        <translation>At the end</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_StartDay">
        <source>From day</source>
        <translation>From day</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_EndDay">
        <source>To day</source>
        <translation>To day</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_Periodicity">
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message id="WorkingHourGroupMaster__DayPlaceholder">
        <source>day</source>
        <translation>day</translation>
    </message>
    <message id="WorkingHourGroupMaster__RowInError">
        <source>This row overlaps another or ends before it starts</source>
        <translation>This row overlaps another or ends before it starts</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_WithoutTakeOver">
        <source>Stop at end time</source>
        <translation>Stop at end time</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_BeforeEndTime">
        <source>Finish before end</source>
        <translation>Finish before end</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_Continue">
        <source>Run past end time</source>
        <translation>Run past end time</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_TakeOverAndExit">
        <source>Hand over and stop</source>
        <translation>Hand over and stop</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_New">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
</TS>
