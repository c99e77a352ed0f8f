<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="BriskoMainDialog__Title">
        <source>Quick line study</source>
        <translation>簡易ライン検討</translation>
    </message>
    <message id="BriskoMainDialog__FirstProcess">
        <source>First process:</source>
        <translation>先頭工程:</translation>
    </message>
    <message id="BriskoMainDialog__FirstProcessToolTip">
        <source>The process the line starts with; its chain comes first in the table</source>
        <translation>ラインの先頭にする工程。その工程から続く工程を表の先頭に並べます</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable">
        <source>Processes</source>
        <translation>工程</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable">
        <source>Transports</source>
        <translation>搬送</translation>
    </message>
    <message id="BriskoMainDialog__ResultTable">
        <source>Results</source>
        <translation>結果</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_ProcessName">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_StationName">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_WorkTime">
        <source>Work time (s)</source>
        <translation>作業時間 (秒)</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_Dispersion">
        <source>Dispersion</source>
        <translation>ばらつき</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_InputIniInventory">
        <source>Input stock</source>
        <translation>入力初期在庫</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_InputCapacity">
        <source>Input buffer</source>
        <translation>入力バッファ</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_OutputIniInventory">
        <source>Output stock</source>
        <translation>出力初期在庫</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_OutputCapacity">
        <source>Output buffer</source>
        <translation>出力バッファ</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_TotalCapacity">
        <source>Total buffer</source>
        <translation>総バッファ</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Empty">
        <source>No static transport to study. A static transport of the first layout that one working-hour group carries out is listed here.</source>
        <translation>検討できる定期搬送はありません。最初のレイアウトの定期搬送に勤務体系を一つ割り当てると、ここに表示されます。</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_LoadLocName">
        <source>Loading at</source>
        <translation>積込場所</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_UnloadLocName">
        <source>Unloading at</source>
        <translation>荷降場所</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_LotSize">
        <source>Per trip</source>
        <translation>搬送数量</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_TransportTime">
        <source>Transport time (s)</source>
        <translation>搬送時間 (秒)</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_MemberNumber">
        <source>Crew</source>
        <translation>人数</translation>
    </message>
    <message id="BriskoMainDialog__ProductionResultTable_Column_ProductAvg">
        <source>Output per hour (mean)</source>
        <translation>時間当たり生産数 (平均)</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_StationName">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_OpRateAvg">
        <source>Operating rate % (mean)</source>
        <translation>稼働率 % (平均)</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_InventAvg">
        <source>Buffer stock (mean)</source>
        <translation>バッファ在庫 (平均)</translation>
    </message>
    <message id="BriskoMainDialog__UpdateButton">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="BriskoMainDialog__UpdateButtonToolTip">
        <source>Write the tables into the project</source>
        <translation>表の値をプロジェクトに書き込みます</translation>
    </message>
    <message id="BriskoMainDialog__RenderingButton">
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message id="BriskoMainDialog__RenderingButtonToolTip">
        <source>Run the simulation several times</source>
        <translation>シミュレーションを複数回実行します</translation>
    </message>
    <message id="BriskoMainDialog__GraphButton">
        <source>Charts</source>
        <translation>グラフ</translation>
    </message>
    <message id="BriskoMainDialog__GraphButtonToolTip">
        <source>Show the charts of the runs</source>
        <translation>実行結果のグラフを表示します</translation>
    </message>
    <message id="BriskoMainDialog__CopyButton">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="BriskoMainDialog__CopyButtonToolTip">
        <source>Copy the results to the clipboard</source>
        <translation>結果をクリップボードにコピーします</translation>
    </message>
    <message id="BriskoMainDialog__GetTopProcessFailedMessage">
        <source>The first processes of the lines could not be found.</source>
        <translation>ラインの先頭工程を取得できませんでした。</translation>
    </message>
    <message id="BriskoMainDialog__GetProcessFailedMessage">
        <source>The processes of the line could not be read.</source>
        <translation>ラインの工程を取得できませんでした。</translation>
    </message>
    <message id="BriskoMainDialog__ProcessReorderFailedMessage">
        <source>The processes could not be put in the order of the line.</source>
        <translation>工程をラインの順に並べ替えられませんでした。</translation>
    </message>
    <message id="BriskoMainDialog__UpdateProjectFailedMessage">
        <source>The project could not be updated from the tables.</source>
        <translation>表の値でプロジェクトを更新できませんでした。</translation>
    </message>
    <message id="BriskoMainDialog__MultiProductsToProductionProcess">
        <source>The production process {0} makes several products ({1}); each is studied on its own.</source>
        <translation>生産工程 {0} は複数の製品 ({1}) を生産します。製品ごとに検討します。</translation>
    </message>
    <message id="BriskoMainDialog__PartUsedByMultipleProcessStationIn">
        <source>The part {0} is taken more than once at {1}.</source>
        <translation>部品 {0} は {1} で複数回投入されます。</translation>
    </message>
    <message id="BriskoMainDialog__PartUsedByMultipleProcessStationOut">
        <source>The part {0} is given more than once at {1}.</source>
        <translation>部品 {0} は {1} で複数回払い出されます。</translation>
    </message>
    <message id="BriskoMainDialog__StationAssociatedWithMultipleProcess">
        <source>The station {0} performs more than one process.</source>
        <translation>ステーション {0} には複数の工程が割り当てられています。</translation>
    </message>
    <message id="BriskoMainDialog__NoAssignTransport">
        <source>Nobody is assigned to the transport {0}: give it one working-hour group in the activity dialog.</source>
        <translation>搬送 {0} には誰も割り当てられていません。アクティビティで勤務体系を一つ割り当ててください。</translation>
    </message>
    <message id="BriskoMainDialog__MultipleAssignTransport">
        <source>The transport {0} has more than one assignment.</source>
        <translation>搬送 {0} には複数の割り当てがあります。</translation>
    </message>
    <message id="BriskoMainDialog__MemberAssignTransport">
        <source>The transport {0} is assigned to a member; the study needs one working-hour group in its place.</source>
        <translation>搬送 {0} はメンバーに割り当てられています。簡易ライン検討には、代わりに勤務体系を一つ割り当ててください。</translation>
    </message>
    <message id="BriskoMainDialog__FailtoGetSpeed">
        <source>The crew of the transport {0} has no speed.</source>
        <translation>搬送 {0} の担当に速度がありません。</translation>
    </message>
    <message id="BriskoMainDialog__NoLoadTransport">
        <source>The transport {0} loads nothing.</source>
        <translation>搬送 {0} には積込がありません。</translation>
    </message>
    <message id="BriskoMainDialog__NoUnloadTransport">
        <source>The transport {0} unloads nothing after loading.</source>
        <translation>搬送 {0} には積込の後の荷降がありません。</translation>
    </message>
    <message id="BriskoMainDialog__LoadUnloadCountUnmatchTransport">
        <source>The transport {0} unloads another quantity than it loads.</source>
        <translation>搬送 {0} の積込数と荷降数が一致しません。</translation>
    </message>
    <message id="BriskoWarningDialog__Title">
        <source>Quick line study: warnings</source>
        <translation>簡易ライン検討: 警告</translation>
    </message>
    <message id="BriskoWarningDialog__Message">
        <source>The study takes these parts of the project over only in part:</source>
        <translation>以下の内容は検討に一部しか反映されません:</translation>
    </message>
    <message id="BriskoWarningDialog__OkButton">
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message id="BriskoWarningDialog__CancelButton">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="BriskoRenderingDialog__Title">
        <source>Run the study</source>
        <translation>検討の実行</translation>
    </message>
    <message id="BriskoRenderingDialog__NumberOfRendering">
        <source>Number of runs:</source>
        <translation>実行回数:</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPattern">
        <source>Dispersion pattern:</source>
        <translation>ばらつきパターン:</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPatternToolTip">
        <source>The seed of the first run; the next runs take the following seeds</source>
        <translation>最初の実行の乱数シード。以降の実行は続く値を使います</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPatternAuto">
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message id="BriskoRenderingDialog__ExecuteButton">
        <source>Execute</source>
        <translation>実行</translation>
    </message>
    <message id="BriskoRenderingDialog__IncorrectFormatNumberOfRendering">
        <source>The number of runs must be a whole number.</source>
        <translation>実行回数には整数を入力してください。</translation>
    </message>
    <message id="BriskoRenderingDialog__IncorrectFormatDispersionPattern">
        <source>The dispersion pattern must be a whole number.</source>
        <translation>ばらつきパターンには整数を入力してください。</translation>
    </message>
    <message id="BRChartWindow__Title">
        <source>Quick line study: charts</source>
        <translation>簡易ライン検討: グラフ</translation>
    </message>
    <message id="BRChartWindow__ProductionTab">
        <source>Production</source>
        <translation>生産数</translation>
    </message>
    <message id="BRChartWindow__OperationTimeTab">
        <source>Operating rate</source>
        <translation>稼働率</translation>
    </message>
    <message id="BRChartWindow__InventoryTab">
        <source>Inventory</source>
        <translation>在庫</translation>
    </message>
    <message id="BRChartWindow__PerRun">
        <source>Per run</source>
        <translation>実行ごと</translation>
    </message>
    <message id="BRChartWindow__PerStation">
        <source>Per station</source>
        <translation>ステーションごと</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Model_Title">
        <source>Production over time</source>
        <translation>生産数の推移</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Xaxis_Title">
        <source>Time (s)</source>
        <translation>時間 (秒)</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Yaxis_Title">
        <source>Parts produced</source>
        <translation>生産数</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Model_Title">
        <source>Buffer stock over time</source>
        <translation>バッファ在庫の推移</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Xaxis_Title">
        <source>Time (s)</source>
        <translation>時間 (秒)</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Yaxis_Title">
        <source>Parts in the buffers</source>
        <translation>在庫数</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Model_Title">
        <source>Station states of one run</source>
        <translation>実行ごとのステーション状態</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Xaxis_Title">
        <source>Station</source>
        <translation>ステーション</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Yaxis_Title">
        <source>Time (s)</source>
        <translation>時間 (秒)</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Model_Title">
        <source>States of one station over the runs</source>
        <translation>ステーションごとの状態</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Xaxis_Title">
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Yaxis_Title">
        <source>Time (s)</source>
        <translation>時間 (秒)</translation>
    </message>
    <message id="BriskoMainDialog__RunsLeftOutMessage">
        <source>The averages leave out the runs below, whose statistics could not be read whole.</source>
        <translation>次の実行は統計を読み取れなかったため、平均に含まれていません。</translation>
    </message>
    <message id="BriskoMainDialog__RunLeftOut">
        <source>Run {0}: {1}</source>
        <translation>{0} 回目の実行: {1}</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionMissing">
        <source>its report has no section "{0}" closed by an empty line.</source>
        <translation>統計に空行で終わる「{0}」の節がありません。</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionTwice">
        <source>its report holds the section "{0}" twice.</source>
        <translation>統計に「{0}」の節が 2 回あります。</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionUnread">
        <source>its section "{0}" does not read: {1}</source>
        <translation>「{0}」の節を読み取れません: {1}</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutNameHoldsQuote">
        <source>its section "{0}" does not read: a name in it holds a double quote, which the report cannot set apart from the quotes around names: {1}.</source>
        <translation>「{0}」の節を読み取れません。名前 {1} に二重引用符が含まれ、名前を囲む引用符と区別できません。</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutLabelTaken">
        <source>figures stand under its label {1} already.</source>
        <translation>ラベル {1} の数値がすでにあります。</translation>
    </message>
</context>
</TS>
