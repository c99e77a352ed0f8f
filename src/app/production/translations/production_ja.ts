<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ActivityDialog__Column_StationActivity_Activation">
        <source>Activation</source>
        <translation>起動条件</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Assignments">
        <source>Assignments</source>
        <translation>割り当て</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Behavior">
        <source>Behaviour</source>
        <translation>振る舞い</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Defectives">
        <source>Defectives (%)</source>
        <translation>不良率 (%)</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Dispersion">
        <source>Dispersion</source>
        <translation>ばらつき</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Position">
        <source>Work position</source>
        <translation>作業位置</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Process">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Product">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_ShowToolingTip">
        <source>Show the tooling activities of the row</source>
        <translation>行の治工具アクティビティを表示します</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Assignments">
        <source>Assignments</source>
        <translation>割り当て</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Behavior">
        <source>Behaviour</source>
        <translation>振る舞い</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Position">
        <source>Work position</source>
        <translation>作業位置</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_Quantity">
        <source>Quantity</source>
        <translation>使用数</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_StartCondition">
        <source>Start condition</source>
        <translation>開始条件</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_ToolOperation">
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_ToolingAsset">
        <source>Tooling</source>
        <translation>治工具</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_Tooling_WorkTime">
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
    <message id="ActivityDialog__Column_StationActivity_WorkTime">
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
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
        <translation>定期搬送をクリップボードへコピー、またはクリップボードから更新します</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputAllClipboard">
        <source>Copy all production processes</source>
        <translation>すべての生産工程をコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>クリップボードへコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard">
        <source>Remove by clipboard</source>
        <translation>クリップボードの内容を削除</translation>
    </message>
    <message id="ActivityDialog__DDButton_RemoveClipboard_RemovedItems">
        <source>{0} activities were removed.</source>
        <translation>{0} 件のアクティビティを削除しました。</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from the clipboard</source>
        <translation>クリップボードから更新</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_InvalidError">
        <source>Line {0} of the clipboard text is not valid. Nothing has been changed.</source>
        <translation>クリップボードのテキストの {0} 行目が正しくありません。何も変更していません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_NotUpdated">
        <source>Nothing was changed.</source>
        <translation>変更はありませんでした。</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard_UpdatedItems">
        <source>{0} activities were updated.</source>
        <translation>{0} 件のアクティビティを更新しました。</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_AddActivity">
        <source>Add station activity</source>
        <translation>ステーションアクティビティを追加</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_AddToolingActivity">
        <source>Add tooling activity</source>
        <translation>治工具アクティビティを追加</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_DeleteActivity">
        <source>Delete station activity</source>
        <translation>ステーションアクティビティを削除</translation>
    </message>
    <message id="ActivityDialog__DGrid_StationActivity_DeleteToolingActivity">
        <source>Delete tooling activity</source>
        <translation>治工具アクティビティを削除</translation>
    </message>
    <message id="ActivityDialog__ProductionProcess">
        <source>Production process:</source>
        <translation>生産工程:</translation>
    </message>
    <message id="ActivityDialog__Tab_StaticTransport">
        <source>Static transports</source>
        <translation>定期搬送</translation>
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
    <message id="BulkSettingViewer__Dialog_ClipboardError">
        <source>The clipboard does not hold rows in the form expected here.</source>
        <translation>クリップボードの内容が、ここで使える行の形式ではありません。</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Expanded">
        <source>Expanded</source>
        <translation>展開</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Hidden">
        <source>Hidden</source>
        <translation>非表示</translation>
    </message>
    <message id="ProductionProcessDialog_Visibility_Single">
        <source>Single box</source>
        <translation>単一ボックス</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Name">
        <source>Production process</source>
        <translation>生産工程</translation>
    </message>
    <message id="ProductionProcessDialog__Column_ProductDesc">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProductionProcessDialog__Column_ProductName">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="ProductionProcessDialog__Column_Status">
        <source>Display</source>
        <translation>表示</translation>
    </message>
    <message id="ProductionProcessDialog__ProductCheckTip">
        <source>Made by the selected production process</source>
        <translation>選択した生産工程で生産する</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Copy">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_CopyActivity">
        <source>Copy with activities</source>
        <translation>アクティビティごとコピー</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_CopyStation">
        <source>Copy with stations</source>
        <translation>ステーションごとコピー</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Del">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_HideAll">
        <source>Hide all</source>
        <translation>すべて非表示</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Parts">
        <source>Parts per product…</source>
        <translation>製品別の部品…</translation>
    </message>
    <message id="ProductionProcessDialog__ProductionProcess_Property">
        <source>Properties per product…</source>
        <translation>製品別のプロパティ…</translation>
    </message>
    <message id="ProductionProcessDialog__SettingTip">
        <source>Commands for this production process</source>
        <translation>この生産工程のコマンド</translation>
    </message>
    <message id="ProductionProcessDialog__SortTip">
        <source>Click to sort</source>
        <translation>クリックで並べ替え</translation>
    </message>
    <message id="ProductionProcessDialog__Title">
        <source>Production processes</source>
        <translation>生産工程</translation>
    </message>
    <message id="StackedColumnChartDialog__AllProduct">
        <source>All products</source>
        <translation>すべての製品</translation>
    </message>
    <message id="StackedColumnChartDialog__NoProduct">
        <source>Check at least one product to chart its work per station.</source>
        <translation>ステーション別の作業を表示するには製品を一つ以上チェックしてください。</translation>
    </message>
    <message id="StackedColumnChartDialog__Process">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="StackedColumnChartDialog__ProductListTip">
        <source>Checked products enter the station chart; the selected one is shown per process</source>
        <translation>チェックした製品をステーション別グラフに、選択した製品を工程別グラフに表示します</translation>
    </message>
    <message id="StackedColumnChartDialog__Station">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
    <message id="StackedColumnChartDialog__Tab_Floor">
        <source>Per station</source>
        <translation>ステーション別</translation>
    </message>
    <message id="StackedColumnChartDialog__Tab_Process">
        <source>Per process</source>
        <translation>工程別</translation>
    </message>
    <message id="StackedColumnChartDialog__Title">
        <source>Stacked column chart</source>
        <translation>積み上げ縦棒グラフ</translation>
    </message>
    <message id="StackedColumnChartDialog__UnitTip">
        <source>Time unit</source>
        <translation>時間の単位</translation>
    </message>
    <message id="StackedColumnChartDialog__WorkTime">
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
    <message id="ActivityDialog__DGrid_TransportActivity_AddActivity">
        <source>Add a transport for this hop</source>
        <translation>この区間の搬送を追加</translation>
    </message>
    <message id="ActivityDialog__DGrid_TransportActivity_DeleteActivity">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ActivityDialog__Dialog_DeleteDummyTransportActivity">
        <source>This is the only row of its hop. Delete it?</source>
        <translation>この区間の行はこれだけです。削除しますか？</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Assignments">
        <source>Assignments</source>
        <translation>割り当て</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_AssignmentsTip">
        <source>Double-click to choose who carries</source>
        <translation>ダブルクリックで搬送者を選択</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Behavior">
        <source>Behaviour</source>
        <translation>振る舞い</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Enable">
        <source>On</source>
        <translation>有効</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextProcess">
        <source>To process</source>
        <translation>搬送先工程</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextProcessId">
        <source>To process id</source>
        <translation>搬送先工程ID</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextStation">
        <source>To station</source>
        <translation>搬送先ステーション</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_NextStationId">
        <source>To station id</source>
        <translation>搬送先ステーションID</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Process">
        <source>From process</source>
        <translation>搬送元工程</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_ProcessId">
        <source>From process id</source>
        <translation>搬送元工程ID</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Product">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_Station">
        <source>From station</source>
        <translation>搬送元ステーション</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_StationId">
        <source>From station id</source>
        <translation>搬送元ステーションID</translation>
    </message>
    <message id="ActivityDialog__TransportActivity_TransferTime">
        <source>Transfer time (s)</source>
        <translation>搬送時間 (秒)</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_Assignments">
        <source>Drivers</source>
        <translation>運転者</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_AssignmentsTip">
        <source>Double-click to choose who drives</source>
        <translation>ダブルクリックで運転者を選択</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_TransportWork">
        <source>Stops</source>
        <translation>停止位置</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_TransportWorkTip">
        <source>Press F2 or type to edit the stops and loads</source>
        <translation>F2 キーか入力で停止位置と積み降ろしを編集</translation>
    </message>
    <message id="ActivityDialog__StaticTransport_Behavior">
        <source>Behaviour</source>
        <translation>振る舞い</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_EmptyHint">
        <source>Right-click to add a static transport</source>
        <translation>右クリックで定期搬送を追加します</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_AddActivity">
        <source>Add a static transport</source>
        <translation>定期搬送を追加</translation>
    </message>
    <message id="ActivityDialog__DGrid_StaticTransport_DeleteActivity">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>クリップボードへコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard">
        <source>Replace from the clipboard…</source>
        <translation>クリップボードから置き換え…</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_OutputClipboard_Exception">
        <source>The static transports could not be copied.</source>
        <translation>定期搬送をコピーできませんでした。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_Exception">
        <source>The clipboard text could not be read.</source>
        <translation>クリップボードのテキストを読み込めませんでした。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoData">
        <source>The clipboard holds no text.</source>
        <translation>クリップボードにテキストがありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoSecondLineHeader">
        <source>The text needs two header lines.</source>
        <translation>テキストには2行の見出しが必要です。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectFirstLineHeader">
        <source>The first line is not the header of static transports.</source>
        <translation>1行目が定期搬送の見出しではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectSecondLineHeader">
        <source>The second line is not the header of the stops.</source>
        <translation>2行目が停止位置の見出しではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_IncorrectAssignmentPath">
        <source>No working-hour group or member has this path. Copy the grid again to see the paths that can be given.</source>
        <translation>このパスの勤務体系またはメンバーはありません。表をもう一度コピーすると、指定できるパスがわかります。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoPartId">
        <source>A part has no id, and no product has its name.</source>
        <translation>部品にIDがなく、その名前の製品もありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_PartNotExist">
        <source>The project has no such part.</source>
        <translation>プロジェクトにその部品はありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoLocation">
        <source>A stop has no location.</source>
        <translation>停止位置の場所がありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_LocationNotExist">
        <source>The first layout has no node or port of this name.</source>
        <translation>最初のレイアウトにこの名前のノードまたはポートはありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoad">
        <source>A load count is not a whole number.</source>
        <translation>積込数が整数ではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidLoadTime">
        <source>A load time is not a number.</source>
        <translation>積込時間が数値ではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnload">
        <source>An unload count is not a whole number.</source>
        <translation>荷降ろし数が整数ではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_InvalidUnloadTime">
        <source>An unload time is not a number.</source>
        <translation>荷降ろし時間が数値ではありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_NoValidData">
        <source>The text holds no static transport with a part or a stop.</source>
        <translation>部品または停止位置のある定期搬送がテキストにありません。</translation>
    </message>
    <message id="ActivityDialog__DDButton_StaticTransport_UpdateClipboard_RoutingError">
        <source>No route could be searched for these stops.</source>
        <translation>この停止位置の経路を探索できませんでした。</translation>
    </message>
    <message id="ActivityDialog_ConfirmUpdate">
        <source>Replace the static transports of the first layout with those of the clipboard?</source>
        <translation>最初のレイアウトの定期搬送をクリップボードの内容で置き換えますか？</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>この変更をプロジェクトに書き込みますか？元に戻すことはできません。</translation>
    </message>
</context>
</TS>
