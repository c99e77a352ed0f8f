<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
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
        <source>Copy this production process</source>
        <translation>Copy this production process</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard">
        <source>Remove by clipboard</source>
        <translation>Remove by clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from clipboard</source>
        <translation>Update from clipboard</translation>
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
</context>
</TS>
