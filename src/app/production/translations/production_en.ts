<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ActivityDialog__Column_StationActivity_Activation">
        <source>Activation</source>
        <translation>Activation</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Assignments">
        <source>Assignments</source>
        <translation>Assignments</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Defectives">
        <source>Defectives (%)</source>
        <translation>Defectives (%)</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Dispersion">
        <source>Dispersion</source>
        <translation>Dispersion</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Position">
        <source>Work position</source>
        <translation>Work position</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_ShowToolingTip">
        <source>Show the tooling activities of the row</source>
        <translation>Show the tooling activities of the row</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Assignments">
        <source>Assignments</source>
        <translation>Assignments</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Position">
        <source>Work position</source>
        <translation>Work position</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Quantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_StartCondition">
        <source>Start condition</source>
        <translation>Start condition</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_ToolOperation">
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_ToolingAsset">
        <source>Tooling</source>
        <translation>Tooling</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_WorkTime">
        <source>Work time</source>
        <translation>Work time</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_WorkTime">
        <source>Work time</source>
        <translation>Work time</translation>
    </message>
    <message id="ActivityDialog__DButton_Clip">
        <source>Clipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message id="ActivityDialog__DButton_ClipTip">
        <source>Copy the activities of the table shown to the clipboard, or update them from it</source>
        <translation>Copy the activities of the table shown to the clipboard, or update them from it</translation>
    </message>
    <message id="ActivityDialog__DButton_Clip_StaticTransportTip">
        <source>Copy the static transports to the clipboard, or update them from it</source>
        <translation>Copy the static transports to the clipboard, or update them from it</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputAllClipboard">
        <source>Copy all production processes</source>
        <translation>Copy all production processes</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard">
        <source>Remove by clipboard</source>
        <translation>Remove by clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard_RemovedItems">
        <source>{0} activities were removed.</source>
        <translation>{0} activities were removed.</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from the clipboard</source>
        <translation>Update from the clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_InvalidError">
        <source>Line {0} of the clipboard text is not valid. Nothing has been changed.</source>
        <translation>Line {0} of the clipboard text is not valid. Nothing has been changed.</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_NotUpdated">
        <source>Nothing was changed.</source>
        <translation>Nothing was changed.</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_UpdatedItems">
        <source>{0} activities were updated.</source>
        <translation>{0} activities were updated.</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_AddActivity">
        <source>Add station activity</source>
        <translation>Add station activity</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_AddToolingActivity">
        <source>Add tooling activity</source>
        <translation>Add tooling activity</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_DeleteActivity">
        <source>Delete station activity</source>
        <translation>Delete station activity</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_DeleteToolingActivity">
        <source>Delete tooling activity</source>
        <translation>Delete tooling activity</translation>
    </message>
    <message id="ActivityDialog__ProductionProcess">
        <source>Production process:</source>
        <translation>Production process:</translation>
    </message>
    <message id="ActivityDialog__Tab_StaticTransport">
        <source>Static transports</source>
        <translation>Static transports</translation>
    </message>
    <message id="ActivityDialog__Tab_StationActivity">
        <source>Station activities</source>
        <translation>Station activities</translation>
    </message>
    <message id="ActivityDialog__Tab_TransportActivity">
        <source>Transport activities</source>
        <translation>Transport activities</translation>
    </message>
    <message id="ActivityDialog__Title">
        <source>Activities</source>
        <translation>Activities</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ChangeInAdvance">
        <source>Change in advance</source>
        <translation>Change in advance</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ChangedProduct">
        <source>Product changed</source>
        <translation>Product changed</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_CompletedWork">
        <source>Work completed</source>
        <translation>Work completed</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_EndOfLife">
        <source>End of life</source>
        <translation>End of life</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_InterruptedWork">
        <source>Work interrupted</source>
        <translation>Work interrupted</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ResumedWork">
        <source>Work resumed</source>
        <translation>Work resumed</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_StartedWork">
        <source>Work started</source>
        <translation>Work started</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_NA">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Release">
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Set">
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Temporal">
        <source>Temporary</source>
        <translation>Temporary</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ClipboardError">
        <source>The clipboard does not hold rows in the form expected here.</source>
        <translation>The clipboard does not hold rows in the form expected here.</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Expanded">
        <source>Expanded</source>
        <translation>Expanded</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Hidden">
        <source>Hidden</source>
        <translation>Hidden</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Single">
        <source>Single box</source>
        <translation>Single box</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Name">
        <source>Production process</source>
        <translation>Production process</translation>
    </message>
    <message id="ProductionProcessDialog__Column_ProductDesc">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProductionProcessDialog__Column_ProductName">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Status">
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message id="ProductionProcessDialog__ProductCheckTip">
        <source>Made by the selected production process</source>
        <translation>Made by the selected production process</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_CopyActivity">
        <source>Copy with activities</source>
        <translation>Copy with activities</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_CopyStation">
        <source>Copy with stations</source>
        <translation>Copy with stations</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Del">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_HideAll">
        <source>Hide all</source>
        <translation>Hide all</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Parts">
        <source>Parts per product…</source>
        <translation>Parts per product…</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Property">
        <source>Properties per product…</source>
        <translation>Properties per product…</translation>
    </message>
    <message id="ProductionProcessDialog__SettingTip">
        <source>Commands for this production process</source>
        <translation>Commands for this production process</translation>
    </message>
    <message id="ProductionProcessDialog__SortTip">
        <source>Click to sort</source>
        <translation>Click to sort</translation>
    </message>
    <message id="ProductionProcessDialog__Title">
        <source>Production processes</source>
        <translation>Production processes</translation>
    </message>
    <message id="StackedColumnChartDialog__AllProduct">
        <source>All products</source>
        <translation>All products</translation>
    </message>
    <message id="StackedColumnChartDialog__NoProduct">
        <source>Check at least one product to chart its work per station.</source>
        <translation>Check at least one product to chart its work per station.</translation>
    </message>
    <message id="StackedColumnChartDialog__Process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="StackedColumnChartDialog__ProductListTip">
        <source>Checked products enter the station chart; the selected one is shown per process</source>
        <translation>Checked products enter the station chart; the selected one is shown per process</translation>
    </message>
    <message id="StackedColumnChartDialog__Station">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="StackedColumnChartDialog__Tab_Floor">
        <source>Per station</source>
        <translation>Per station</translation>
    </message>
    <message id="StackedColumnChartDialog__Tab_Process">
        <source>Per process</source>
        <translation>Per process</translation>
    </message>
    <message id="StackedColumnChartDialog__Title">
        <source>Stacked column chart</source>
        <translation>Stacked column chart</translation>
    </message>
    <message id="StackedColumnChartDialog__UnitTip">
        <source>Time unit</source>
        <translation>Time unit</translation>
    </message>
    <message id="StackedColumnChartDialog__WorkTime">
        <source>Work time</source>
        <translation>Work time</translation>
    </message>
    <message id="ActivityDialog__DGrid_TransportActivity_AddActivity">
        <source>Add a transport for this hop</source>
        <translation>Add a transport for this hop</translation>
    </message>
    <message id="ActivityDialog__DGrid_TransportActivity_DeleteActivity">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ActivityDialog__Dialog_DeleteDummyTransportActivity">
        <source>This is the only row of its hop. Delete it?</source>
        <translation>This is the only row of its hop. Delete it?</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Assignments">
        <source>Assignments</source>
        <translation>Assignments</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_AssignmentsTip">
        <source>Double-click to choose who carries</source>
        <translation>Double-click to choose who carries</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Enable">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextProcess">
        <source>To process</source>
        <translation>To process</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextProcessId">
        <source>To process id</source>
        <translation>To process id</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextStation">
        <source>To station</source>
        <translation>To station</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextStationId">
        <source>To station id</source>
        <translation>To station id</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Process">
        <source>From process</source>
        <translation>From process</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_ProcessId">
        <source>From process id</source>
        <translation>From process id</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Station">
        <source>From station</source>
        <translation>From station</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_StationId">
        <source>From station id</source>
        <translation>From station id</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_TransferTime">
        <source>Transfer time (s)</source>
        <translation>Transfer time (s)</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_Assignments">
        <source>Drivers</source>
        <translation>Drivers</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_AssignmentsTip">
        <source>Double-click to choose who drives</source>
        <translation>Double-click to choose who drives</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_TransportWork">
        <source>Stops</source>
        <translation>Stops</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_TransportWorkTip">
        <source>Press F2 or type to edit the stops and loads</source>
        <translation>Press F2 or type to edit the stops and loads</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_Behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_EmptyHint">
        <source>Right-click to add a static transport</source>
        <translation>Right-click to add a static transport</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_AddActivity">
        <source>Add a static transport</source>
        <translation>Add a static transport</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_DeleteActivity">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard">
        <source>Replace from the clipboard…</source>
        <translation>Replace from the clipboard…</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_OutputClipboard_Exception">
        <source>The static transports could not be copied.</source>
        <translation>The static transports could not be copied.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_Exception">
        <source>The clipboard text could not be read.</source>
        <translation>The clipboard text could not be read.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoData">
        <source>The clipboard holds no text.</source>
        <translation>The clipboard holds no text.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoSecondLineHeader">
        <source>The text needs two header lines.</source>
        <translation>The text needs two header lines.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectFirstLineHeader">
        <source>The first line is not the header of static transports.</source>
        <translation>The first line is not the header of static transports.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectSecondLineHeader">
        <source>The second line is not the header of the stops.</source>
        <translation>The second line is not the header of the stops.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectAssignmentPath">
        <source>No working-hour group or member has this path. Copy the grid again to see the paths that can be given.</source>
        <translation>No working-hour group or member has this path. Copy the grid again to see the paths that can be given.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoPartId">
        <source>A part has no id, and no product has its name.</source>
        <translation>A part has no id, and no product has its name.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_PartNotExist">
        <source>The project has no such part.</source>
        <translation>The project has no such part.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoLocation">
        <source>A stop has no location.</source>
        <translation>A stop has no location.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_LocationNotExist">
        <source>The first layout has no node or port of this name.</source>
        <translation>The first layout has no node or port of this name.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoad">
        <source>A load count is not a whole number.</source>
        <translation>A load count is not a whole number.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoadTime">
        <source>A load time is not a number.</source>
        <translation>A load time is not a number.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnload">
        <source>An unload count is not a whole number.</source>
        <translation>An unload count is not a whole number.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnloadTime">
        <source>An unload time is not a number.</source>
        <translation>An unload time is not a number.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoValidData">
        <source>The text holds no static transport with a part or a stop.</source>
        <translation>The text holds no static transport with a part or a stop.</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_RoutingError">
        <source>No route could be searched for these stops.</source>
        <translation>No route could be searched for these stops.</translation>
    </message>
    <message id="ActivityDialog_ConfirmUpdate">
        <source>Replace the static transports of the first layout with those of the clipboard?</source>
        <translation>Replace the static transports of the first layout with those of the clipboard?</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>Write these changes into the project? This cannot be undone.</translation>
    </message>
</context>
</TS>
