<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ProductMasterDialog__Title">
        <source>Products</source>
        <translation>製品マスタ</translation>
    </message>
    <message id="ProductMasterDialog__Column_Name">
        <source>Product</source>
        <translation>製品名</translation>
    </message>
    <message id="ProductMasterDialog__Column_Desc">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProductMasterDialog__GridTip">
        <source>Right-click to add or delete a product</source>
        <translation>右クリックで製品を追加・削除します</translation>
    </message>
    <message id="ProductMasterDialog__Product_Add">
        <source>New product</source>
        <translation>製品を追加</translation>
    </message>
    <message id="ProductMasterDialog__Product_Del">
        <source>Delete product</source>
        <translation>製品を削除</translation>
    </message>
    <message id="MasterGrid__DragRow">
        <source>Drag a row number to move the row</source>
        <translation>行番号をドラッグして行を移動します</translation>
    </message>
    <message id="ToolingMaster__Title">
        <source>Toolings</source>
        <translation>治具マスタ</translation>
    </message>
    <message id="ToolingMaster__Column_Name">
        <source>Tooling</source>
        <translation>治具名</translation>
    </message>
    <message id="ToolingMaster__Column_Quantity">
        <source>Stock</source>
        <translation>在庫数</translation>
    </message>
    <message id="ToolingMaster__Column_SetTime">
        <source>Set time (s)</source>
        <translation>段取時間 (秒)</translation>
    </message>
    <message id="ToolingMaster__Column_ReleaseTime">
        <source>Release time (s)</source>
        <translation>解除時間 (秒)</translation>
    </message>
    <message id="ToolingMaster__Column_Life">
        <source>Life</source>
        <translation>寿命</translation>
    </message>
    <message id="ToolingMaster__Column_LifeUnit">
        <source>Life unit</source>
        <translation>寿命単位</translation>
    </message>
    <message id="ToolingMaster__Column_UsagePolicy">
        <source>Usage policy</source>
        <translation>使用方針</translation>
    </message>
    <message id="ToolingMaster__GridTip">
        <source>Right-click to add, move or delete a tooling</source>
        <translation>右クリックで治具を追加・移動・削除します</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Hours">
        <source>Hours</source>
        <translation>時間</translation>
    </message>
    <message id="ToolingMaster__LifeSelect_Count">
        <source>Counts</source>
        <translation>回数</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Shorter">
        <source>Shorter life first</source>
        <translation>残寿命の短い順</translation>
    </message>
    <message id="ToolingMaster__UsagePolicySelect_Longer">
        <source>Longer life first</source>
        <translation>残寿命の長い順</translation>
    </message>
    <message id="ToolingMaster__Menu_New">
        <source>New tooling</source>
        <translation>治具を追加</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="ToolingMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="ToolingMaster__Menu_Delete">
        <source>Delete tooling</source>
        <translation>治具を削除</translation>
    </message>
    <message id="WorkingHourGroupMaster__Title">
        <source>Working-hour groups</source>
        <translation>勤務体系マスタ</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingGroup">
        <source>Working-hour groups</source>
        <translation>勤務体系</translation>
    </message>
    <message id="WorkingHourGroupMaster__RootTip">
        <source>Right-click to add a top-level group</source>
        <translation>右クリックで最上位の勤務体系を追加します</translation>
    </message>
    <message id="WorkingHourGroupMaster__TreeTip">
        <source>Choose a group to see its working times and holidays; right-click to add, move or delete</source>
        <translation>勤務体系を選ぶと勤務時間と休日を表示します。右クリックで追加・移動・削除します</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingHours">
        <source>Working-time sets</source>
        <translation>勤務時間</translation>
    </message>
    <message id="WorkingHourGroupMaster__WorkingHoursTip">
        <source>Times run from 00:00 to 47:59; 24:00 and later fall on the next day</source>
        <translation>時刻は 00:00 から 47:59 で入力します。24:00 以降は翌日です</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyTreeHint">
        <source>Right-click the line above to add a group</source>
        <translation>上の行を右クリックして勤務体系を追加します</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyWorkingHoursHint">
        <source>Right-click to add a working time</source>
        <translation>右クリックで勤務時間を追加します</translation>
    </message>
    <message id="WorkingHourGroupMaster__EmptyHolidaysHint">
        <source>Right-click to add a holiday</source>
        <translation>右クリックで休日を追加します</translation>
    </message>
    <message id="WorkingHourGroupMaster__HolidayCalendars">
        <source>Holiday calendars</source>
        <translation>休日カレンダー</translation>
    </message>
    <message id="WorkingHourGroupMaster__HolidaysTip">
        <source>Days count from day 0; times run from 00:00 to 23:59</source>
        <translation>日は 0 日目から数えます。時刻は 00:00 から 23:59 です</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_StartTime">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_EndTime">
        <source>End</source>
        <translation>終了</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_Behavior">
        <source>At the end</source>
        <translation>終了時の動作</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_StartDay">
        <source>From day</source>
        <translation>開始日</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_EndDay">
        <source>To day</source>
        <translation>終了日</translation>
    </message>
    <message id="WorkingHourGroupMaster__Column_Periodicity">
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message id="WorkingHourGroupMaster__DayPlaceholder">
        <source>day</source>
        <translation>日</translation>
    </message>
    <message id="WorkingHourGroupMaster__RowInError">
        <source>This row overlaps another or ends before it starts</source>
        <translation>この行は他と重なっているか、開始より前に終了しています</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_WithoutTakeOver">
        <source>Stop at end time</source>
        <translation>終了時刻で終了</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_BeforeEndTime">
        <source>Finish before end</source>
        <translation>終了時刻前に終了</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_Continue">
        <source>Run past end time</source>
        <translation>終了時刻後も継続</translation>
    </message>
    <message id="WorkingHourGroupMaster__BehaviorSelect_TakeOverAndExit">
        <source>Hand over and stop</source>
        <translation>引き継いで終了</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_New">
        <source>New</source>
        <translation>新規作成</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
</TS>
