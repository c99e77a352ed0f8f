<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ActivityDialog__DButton_Clip">
        <source>Clipboard</source>
        <translation>クリップボード</translation>
    </message>
    <message id="ActivityDialog__DButton_ClipTip">
        <source>Copy the activities of the table shown to the clipboard, or update them from it</source>
        <translation>表示中の表のアクティビティをクリップボードへコピー、またはクリップボードから更新します</translation>
    </message>
    <message id="ActivityDialog__DButton_Clip_StaticTransportTip">
        <source>Copy the static transports to the clipboard, or update them from it</source>
        <translation>固定搬送をクリップボードへコピー、またはクリップボードから更新します</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputAllClipboard">
        <source>Copy all production processes</source>
        <translation>すべての生産工程をコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputClipboard">
        <source>Copy this production process</source>
        <translation>この生産工程をコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard">
        <source>Remove by clipboard</source>
        <translation>クリップボードの内容を削除</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from clipboard</source>
        <translation>クリップボードから更新</translation>
    </message>
    <message id="ActivityDialog__ProductionProcess">
        <source>Production process:</source>
        <translation>生産工程:</translation>
    </message>
    <message id="ActivityDialog__Tab_StaticTransport">
        <source>Static transports</source>
        <translation>固定搬送</translation>
    </message>
    <message id="ActivityDialog__Tab_StationActivity">
        <source>Station activities</source>
        <translation>ステーションアクティビティ</translation>
    </message>
    <message id="ActivityDialog__Tab_TransportActivity">
        <source>Transport activities</source>
        <translation>搬送アクティビティ</translation>
    </message>
    <message id="ActivityDialog__Title">
        <source>Activities</source>
        <translation>アクティビティ</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ChangeInAdvance">
        <source>Change in advance</source>
        <translation>事前段取り</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ChangedProduct">
        <source>Product changed</source>
        <translation>製品切替時</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_CompletedWork">
        <source>Work completed</source>
        <translation>作業完了時</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_EndOfLife">
        <source>End of life</source>
        <translation>寿命到達時</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_InterruptedWork">
        <source>Work interrupted</source>
        <translation>作業中断時</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_ResumedWork">
        <source>Work resumed</source>
        <translation>作業再開時</translation>
    </message>
    <message id="ActivityDialog__ToolingCondition_StartedWork">
        <source>Work started</source>
        <translation>作業開始時</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_NA">
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Release">
        <source>Release</source>
        <translation>リリース</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Set">
        <source>Set</source>
        <translation>セット</translation>
    </message>
    <message id="ActivityDialog__ToolingOperation_Temporal">
        <source>Temporary</source>
        <translation>一時使用</translation>
    </message>
</context>
</TS>
