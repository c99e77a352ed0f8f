<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="ActivityDialog__DDButton_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>クリップボードへコピー</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from the clipboard</source>
        <translation>クリップボードから更新</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_InvalidError">
        <source>An entry is not valid. Correct what is named below, then try again.</source>
        <translation>入力に誤りがあります。下に示す箇所を直してから、もう一度お試しください。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>この変更をプロジェクトに書き込みますか？元に戻すことはできません。</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_Add">
        <source>Add order</source>
        <translation>オーダーを追加</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_Delete">
        <source>Delete order</source>
        <translation>オーダーを削除</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_MoveDown">
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_MoveUp">
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message id="ProductionRenderingPage_MsgAbort">
        <source>The run stopped with an error.</source>
        <translation>シミュレーションがエラーで停止しました。</translation>
    </message>
    <message id="ProductionRenderingPage__MsgGoalsNotMet">
        <source>The run reached the end of its period, but its goals were not met.</source>
        <translation>期間の終わりまで実行しましたが、目標には達しませんでした。</translation>
    </message>
    <message id="ProductionRenderingPage__MsgStandstill">
        <source>The factory could go no further, so the run was stopped.</source>
        <translation>工場がこれ以上動けなくなったため、シミュレーションを止めました。</translation>
    </message>
    <message id="ProductionRenderingPage__StandstillFigures">
        <source>The cockpit and the material-flow chart show the run up to the moment it stood still.</source>
        <translation>コックピットとマテリアルフローで、止まるまでの様子を確認できます。</translation>
    </message>
    <message id="ProductionRenderingPage__StandstillWarnings">
        <source>The run also warned of these settings:</source>
        <translation>次の設定についても警告がありました:</translation>
    </message>
    <message id="ProductionRenderingPage_MsgRunWarnings">
        <source>The run is done, but some settings could not be used as they stand:</source>
        <translation>シミュレーションは終わりましたが、次の設定はそのままでは使えませんでした:</translation>
    </message>
    <message id="ProductionRenderingPage_MsgSystemCancel">
        <source>The run was stopped because memory was running short.</source>
        <translation>メモリが不足したためシミュレーションを停止しました。</translation>
    </message>
    <message id="ProductionRenderingPage_MsgUserCancel">
        <source>The run was cancelled.</source>
        <translation>シミュレーションを中止しました。</translation>
    </message>
    <message id="ProductionRenderingPage__AddPlanToolTip">
        <source>Add a plan</source>
        <translation>計画を追加</translation>
    </message>
    <message id="ProductionRenderingPage__Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ProductionRenderingPage__BackToolTip">
        <source>Back to the project</source>
        <translation>プロジェクトへ戻る</translation>
    </message>
    <message id="ProductionRenderingPage__BufferInput">
        <source>input</source>
        <translation>入力</translation>
    </message>
    <message id="ProductionRenderingPage__BufferOutput">
        <source>output</source>
        <translation>出力</translation>
    </message>
    <message id="ProductionRenderingPage__BufferTotal">
        <source>total</source>
        <translation>合計</translation>
    </message>
    <message id="ProductionRenderingPage__Check">
        <source>Check</source>
        <translation>チェック</translation>
    </message>
    <message id="ProductionRenderingPage__CheckMessage">
        <source>Check result</source>
        <translation>チェック結果</translation>
    </message>
    <message id="ProductionRenderingPage__CheckToolTip">
        <source>Check the project and the plan before a run</source>
        <translation>実行前にプロジェクトと計画をチェック</translation>
    </message>
    <message id="ProductionRenderingPage__Clipboard">
        <source>Clipboard</source>
        <translation>クリップボード</translation>
    </message>
    <message id="ProductionRenderingPage__ClipboardToolTip">
        <source>Exchange the plans with a spreadsheet as text</source>
        <translation>計画を表計算とテキストでやり取り</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnDay">
        <source>Day</source>
        <translation>開始日</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnDayToolTip">
        <source>The day on which the order is launched, counted from day 0</source>
        <translation>オーダーを投入する日 (0 日目から数える)</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnGoal">
        <source>Goal</source>
        <translation>目標</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnGoalToolTip">
        <source>How many to make; 0 removes the goal</source>
        <translation>生産数。0 で目標を削除</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLaunch">
        <source>Launch point</source>
        <translation>投入先</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLaunchToolTip">
        <source>The first process and the station at which the order is launched</source>
        <translation>オーダーを投入する最初の工程とステーション</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLot">
        <source>Lot</source>
        <translation>ロット</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLotToolTip">
        <source>The whole order is made as one lot</source>
        <translation>オーダー全体を一つのロットで生産</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnProduct">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnQuantity">
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnTime">
        <source>Time</source>
        <translation>開始時刻</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnTimeToolTip">
        <source>The time of day at which the order is launched, HH:mm:ss</source>
        <translation>オーダーを投入する時刻 (HH:mm:ss)</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectDayFormat">
        <source>The start day is not a whole number of 0 or more that can be stored.</source>
        <translation>開始日が 0 以上の保存できる整数ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectFormat">
        <source>The line has fewer than two fields.</source>
        <translation>行の項目が二つ未満です。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectGoalFormat">
        <source>The goal is not a whole number of 0 or more.</source>
        <translation>目標が 0 以上の整数ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectLotFormat">
        <source>The lot flag is neither True nor False.</source>
        <translation>ロット指定が True でも False でもありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessFormat">
        <source>The process is not written as flow:position.</source>
        <translation>工程が フロー:番号 の形式ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndex">
        <source>The flow has no process at this position.</source>
        <translation>フローにこの番号の工程がありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndexFormat">
        <source>The process position is not a whole number of 0 or more.</source>
        <translation>工程番号が 0 以上の整数ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectQuantityFormat">
        <source>The quantity is not a whole number of 0 or more.</source>
        <translation>数量が 0 以上の整数ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectTimeFormat">
        <source>The start time is not a time of day.</source>
        <translation>開始時刻が時刻ではありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_LineError">
        <source>Line {0}: {1} ({2})</source>
        <translation>{0} 行目: {1} ({2})</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_ProductNotExist">
        <source>No master product has this name.</source>
        <translation>この名前の製品マスタがありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_ProductionProcessNotExist">
        <source>No production process has this name.</source>
        <translation>この名前の生産工程がありません。</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_StationActivityNotExist">
        <source>No station activity does this process at this station.</source>
        <translation>このステーションでこの工程を行うステーションアクティビティがありません。</translation>
    </message>
    <message id="ProductionRenderingPage__Execute">
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message id="ProductionRenderingPage__ExecuteSortMessage">
        <source>The orders are now in order of their start times. Press Run again to start.</source>
        <translation>オーダーを開始時刻順に並べました。もう一度実行を押してください。</translation>
    </message>
    <message id="ProductionRenderingPage__ExecuteToolTip">
        <source>Start the simulation run; a check without errors comes first</source>
        <translation>シミュレーションを開始 (エラーのないチェックの後)</translation>
    </message>
    <message id="ProductionRenderingPage__Export">
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message id="ProductionRenderingPage__ExportFailedMessage">
        <source>The export could not be written.</source>
        <translation>エクスポートを書き込めませんでした。</translation>
    </message>
    <message id="ProductionRenderingPage__ExportTitle">
        <source>Export the run's logs</source>
        <translation>実行結果のログをエクスポート</translation>
    </message>
    <message id="ProductionRenderingPage__ExportToolTip">
        <source>Write a log or the whole result of the last run into a file</source>
        <translation>最後の実行のログまたは結果全体をファイルへ書き出す</translation>
    </message>
    <message id="ProductionRenderingPage__GoalOfProductionIsZero">
        <source>The plan has no goal for the product {0}, so none is made. Enter a goal under Goals if it should be.</source>
        <translation>計画に製品 {0} の目標がないため、生産されません。生産するときは「目標」に入力してください。</translation>
    </message>
    <message id="ProductionRenderingPage__Goals">
        <source>Goals</source>
        <translation>目標</translation>
    </message>
    <message id="ProductionRenderingPage__PlanEntryNotTaken">
        <source>The plan “{0}” shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the value the plan held before.</source>
        <translation>計画「{0}」に受け付けられなかった入力（ピンク色）があります。実行の前に正しい値に直してください。直さないと、実行には以前の値が使われます。</translation>
    </message>
    <message id="ProductionRenderingPage__DispersionPatternNotTaken">
        <source>Under Run parameters, the dispersion pattern shows an entry that was not taken, marked pink: enter a whole number from -2147483648 to 2147483647 or tick Auto before the run, which would otherwise use the pattern held before.</source>
        <translation>「実行パラメータ」の「ばらつきパターン」に受け付けられなかった入力（ピンク色）があります。実行の前に -2147483648 から 2147483647 までの整数を入力するか、「自動」をオンにしてください。直さないと、実行には以前のばらつきパターンが使われます。</translation>
    </message>
    <message id="ProductionRenderingPage__StationEntryNotTaken">
        <source>The station {0} shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the values the station held before.</source>
        <translation>ステーション「{0}」の画面に受け付けられなかった入力（ピンク色）があります。実行の前に正しい値に直してください。直さないと、実行にはステーションの以前の値が使われます。</translation>
    </message>
    <message id="ProductionRenderingPage__FrequencyNotRead">
        <source>The frequency “{1}” of the process {0} cannot be read: write items every:seconds separated by commas, such as 10:60,100:600. The run adds no work for an item it cannot read.</source>
        <translation>工程 {0} の頻度「{1}」を読み取れません。「個数:秒」を「,」で区切って書いてください（例: 10:60,100:600）。読み取れない項目の作業は加えられません。</translation>
    </message>
    <message id="ProductionRenderingPage__BehaviorNotRead">
        <source>The behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</source>
        <translation>{0} の動作「{1}」に読み取れない項目があります。読み取れない項目には既定値が使われ、実行結果にも警告が出ます。</translation>
    </message>
    <message id="ProductionRenderingPage__WorkerBehaviorNotRead">
        <source>The workers’ behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</source>
        <translation>{0} の作業者の動作「{1}」に読み取れない項目があります。読み取れない項目には既定値が使われ、実行結果にも警告が出ます。</translation>
    </message>
    <message id="ProductionRenderingPage__StationActivity">
        <source>the station activity</source>
        <translation>ステーションアクティビティ</translation>
    </message>
    <message id="ProductionRenderingPage__ToolingActivity">
        <source>the tooling activity</source>
        <translation>治具アクティビティ</translation>
    </message>
    <message id="ProductionRenderingPage__TransportActivity">
        <source>the transport</source>
        <translation>搬送アクティビティ</translation>
    </message>
    <message id="ProductionRenderingPage__StaticTransportActivity">
        <source>the static transport</source>
        <translation>定期搬送</translation>
    </message>
    <message id="ProductionRenderingPage__InvalidRenderingParameter">
        <source>A run parameter is out of range. Under Run parameters, enter a period, sampling and data interval above 0 and a start time of 0 or more, or leave them empty.</source>
        <translation>実行パラメータが範囲外です。「実行パラメータ」で、期間・サンプリング・データ間隔には 0 より大きい値を、開始時刻には 0 以上の値を入力するか、空欄にしてください。</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export1">
        <source>Part log (.log)</source>
        <translation>部品ログ (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export2">
        <source>Status log (.log)</source>
        <translation>状態ログ (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export3">
        <source>Material flow log (.log)</source>
        <translation>物流ログ (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export4">
        <source>Statistics (.csv)</source>
        <translation>統計 (.csv)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export5">
        <source>Costs (.csv)</source>
        <translation>コスト (.csv)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export7">
        <source>All reports (.log)</source>
        <translation>全レポート (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export8">
        <source>Whole result (.json)</source>
        <translation>結果全体 (.json)</translation>
    </message>
    <message id="ProductionRenderingPage__Modules">
        <source>Modules</source>
        <translation>モジュール</translation>
    </message>
    <message id="ProductionRenderingPage__ModulesToolTip">
        <source>Pick the project whose plans are shown and run</source>
        <translation>計画を表示・実行するプロジェクトを選ぶ</translation>
    </message>
    <message id="ProductionRenderingPage__NotAssociatedElementallyProcess">
        <source>No station does the process {0}. Hold the A key (or Alt) and drag it onto the station that should do it.</source>
        <translation>工程 {0} を行うステーションがありません。A キー（または Alt キー）を押しながら、工程図の {0} を行わせるステーションへドラッグしてください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess">
        <source>The process {0} takes none of the part {1}. Enter a quantity above 0 under Parts taken in and, for the process before it, a number made above 0 under Parts given out; or remove the part.</source>
        <translation>工程 {0} には部品 {1} が一つも投入されません。「投入部品」の数量と、前の工程の「払出部品」の生産数を 0 より大きくするか、部品を外してください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedOutputQuantityInElementallyProcess">
        <source>The process {0} hands on none of the part {1}. Enter a quantity above 0 under Parts given out, or remove the part.</source>
        <translation>工程 {0} の部品 {1} の払出数が 0 以下です。「払出部品」で 0 より大きい数量を入力するか、部品を外してください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedProductionInElementallyProcess">
        <source>The final process {0} of {1} makes nothing. Enter how many it makes of its final product under Parts given out.</source>
        <translation>{1} の最終工程 {0} は何も生産しません。「払出部品」で最終製品の生産数を入力してください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistActivities">
        <source>The project has no station activity and no enabled transport activity. Hold the A key (or Alt) and drag a process onto a station to give the station that work.</source>
        <translation>ステーションアクティビティも有効な搬送アクティビティもありません。A キー（または Alt キー）を押しながら工程をステーションへドラッグすると、そのステーションが工程を行います。</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistElementallyProcess">
        <source>The project has no process. Right-click the process diagram and choose New production process.</source>
        <translation>工程がありません。工程図を右クリックし、「生産工程を新規作成」を選んでください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistStation">
        <source>No layout has a station. Right-click the floor plan and choose Create station.</source>
        <translation>ステーションのあるレイアウトがありません。レイアウトを右クリックし、「ステーションを作成」を選んでください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotFoundMaterialsBetweenElementallyProcess">
        <source>Nothing goes from the process {0} to {1}. Double-click {0} and, under Parts given out, right-click the row {1} and choose Add output part; or, if {0} is the last process, right-click the arrow to {1}, choose Delete the link and tick Final process on {0}.</source>
        <translation>工程 {0} から {1} へ渡る部品がありません。{0} をダブルクリックし、「払出部品」の {1} の行を右クリックして「払出部品を追加」を選んでください。{0} が最後の工程なら、{1} への矢印を右クリックして「接続を削除」を選び、{0} の「最終工程」にチェックを入れてください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSetProductionProcess">
        <source>The production process {0} makes no product. Open Production processes in the main menu, select {0} and tick the products it makes.</source>
        <translation>生産工程 {0} に製品がありません。メインメニューの「生産工程」を開き、{0} を選んで、生産する製品にチェックを入れてください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSortedMessage">
        <source>The orders are not in order of their start times. Sort them now? The run starts with the next click.</source>
        <translation>オーダーが開始時刻順ではありません。並べ替えますか? 実行は次のクリックで始まります。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyFinalProcessMultiple">
        <source>The production process {0} has no final process; {1} is taken as final for the run. Tick Final process on {1} to say so.</source>
        <translation>生産工程 {0} に最終工程がありません。実行では {1} を最終工程とします。{1} の「最終工程」にチェックを入れると、この警告は消えます。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyFinalProcessSingular">
        <source>The production process {0} has no final process. Double-click its last process and tick Final process.</source>
        <translation>生産工程 {0} に最終工程がありません。最後の工程をダブルクリックし、「最終工程」にチェックを入れてください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyGoalOfProduction">
        <source>The plan to run has no goal above 0. Enter how many to make under Goals.</source>
        <translation>実行する計画に 0 より大きい目標がありません。「目標」に生産する数を入力してください。</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyLaunchOrderOfProducts">
        <source>The plan has no order for the product {0}. Add one under Orders to say when and how many are launched.</source>
        <translation>計画に製品 {0} のオーダーがありません。投入の時期と数を決めるには「オーダー」に追加してください。</translation>
    </message>
    <message id="ProductionRenderingPage__Orders">
        <source>Orders</source>
        <translation>オーダー</translation>
    </message>
    <message id="ProductionRenderingPage__PageFirst">
        <source>First page</source>
        <translation>最初のページ</translation>
    </message>
    <message id="ProductionRenderingPage__PageLast">
        <source>Last page</source>
        <translation>最後のページ</translation>
    </message>
    <message id="ProductionRenderingPage__PageNext">
        <source>Next page</source>
        <translation>次のページ</translation>
    </message>
    <message id="ProductionRenderingPage__PagePrevious">
        <source>Previous page</source>
        <translation>前のページ</translation>
    </message>
    <message id="ProductionRenderingPage__SetStartTime">
        <source>Start times</source>
        <translation>開始時刻を指定</translation>
    </message>
    <message id="ProductionRenderingPage__SetStartTimeToolTip">
        <source>Give every order of the plan a start day and time</source>
        <translation>計画のすべてのオーダーに開始日時を付ける</translation>
    </message>
    <message id="ProductionRenderingPage__Settings">
        <source>Parameters</source>
        <translation>パラメータ</translation>
    </message>
    <message id="ProductionRenderingPage__SettingsToolTip">
        <source>Show or hide the run parameters</source>
        <translation>実行パラメータの表示・非表示</translation>
    </message>
    <message id="ProductionRenderingPage__StopRenderingMessage">
        <source>Stop the run?</source>
        <translation>シミュレーションを中止しますか?</translation>
    </message>
    <message id="ProductionRenderingPage__StopHint">
        <source>Double-click here to stop the run.</source>
        <translation>ここをダブルクリックすると実行を中止します。</translation>
    </message>
    <message id="ProductionRenderingPage__StationTooSmallForOneWork">
        <source>The station {0} has room for {2} parts in front, but one work of the process {1} takes {3}: the parts sent there wait for good and the run stands still. Double-click the station and enter a larger size under Buffers, or leave it empty for no limit.</source>
        <translation>ステーション {0} の前には部品 {2} 個分の空きしかありませんが、工程 {1} の 1 回の作業には {3} 個が必要です。そこへ送られた部品は待ち続け、実行が止まります。ステーションをダブルクリックし、「バッファ」に大きい値を入力するか、空欄にして上限なしにしてください。</translation>
    </message>
    <message id="ProductionRenderingPage__Title">
        <source>Simulation run</source>
        <translation>シミュレーション実行</translation>
    </message>
    <message id="ProductionRenderingPage__CrewShortOfHeadcount">
        <source>The process {0} at the station {1} needs more workers at once than the working-hour groups and members assigned to it have, so it never starts. Open the station activity's assignments, and tick more of them or lower the number of workers.</source>
        <translation>ステーション {1} の工程 {0} は、割り当てられた勤務体系とメンバーの人数より多くの作業者を同時に必要とするため、開始されません。ステーションアクティビティの割り当てを開き、グループやメンバーを増やすか、作業者数を減らしてください。</translation>
    </message>
    <message id="ProductionRenderingPage__NoAgentModelCatalogue">
        <source>No catalogue of agent models could be read, so a run would give the agent {0} none of the settings of its model {1}. The service keeps the catalogue: once it holds one, sign in again.</source>
        <translation>エージェントモデルのカタログを読み込めなかったため、実行ではエージェント {0} にモデル {1} の設定が何も使われません。カタログはサービスが保持しています。サービスにカタログが用意されたら、もう一度サインインしてください。</translation>
    </message>
    <message id="ProductionRenderingPage__VehicleCarriesNothing">
        <source>The vehicle {0} has a maximum load of 0, so it carries no part. In the agent designer, select {0} and enter a Maximum load of 1 or more under Properties.</source>
        <translation>搬送車 {0} の最大積載量が 0 のため、部品を運びません。エージェント設計で {0} を選び、「プロパティ」の最大積載量に 1 以上を入力してください。</translation>
    </message>
    <message id="ProductionRenderingPage__VehicleMovesInNoTime">
        <source>{0} has a speed of {1}, so its moves take no time and the results show none of its travel. In the agent designer, select {0} and enter a Speed above 0 under Properties.</source>
        <translation>{0} の移動速度が {1} のため、移動に時間がかからず、結果に移動時間が表れません。エージェント設計で {0} を選び、「プロパティ」の移動速度に 0 より大きい値を入力してください。</translation>
    </message>
    <message id="ProductionRenderingPage__ZeroBufferSize">
        <source>The {1} buffer of the station {0} has room for no part, so no part can wait there or pass through. Double-click the station and enter a size above 0 under Buffers, or leave it empty for no limit.</source>
        <translation>ステーション {0} の{1}バッファの容量が 0 のため、部品を置くことも通すこともできません。ステーションをダブルクリックし、「バッファ」に 1 以上を入力するか、空欄にして上限なしにしてください。</translation>
    </message>
    <message id="RenderingSettingsPane__Auto">
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message id="RenderingSettingsPane__AutoToolTip">
        <source>A new dispersion pattern for every run</source>
        <translation>実行ごとに新しいばらつきパターン</translation>
    </message>
    <message id="RenderingSettingsPane__DataInterval">
        <source>Data interval (s)</source>
        <translation>データ間隔 (秒)</translation>
    </message>
    <message id="RenderingSettingsPane__DispersionPattern">
        <source>Dispersion pattern</source>
        <translation>ばらつきパターン</translation>
    </message>
    <message id="RenderingSettingsPane__ModeAgent">
        <source>Keep asset assignments</source>
        <translation>アセットの割り当てを使う</translation>
    </message>
    <message id="RenderingSettingsPane__ModeAgentToolTip">
        <source>Off: the run uses no assignments of assets to activities</source>
        <translation>オフ: アクティビティへのアセットの割り当てを使わずに実行</translation>
    </message>
    <message id="RenderingSettingsPane__ModeBuffer">
        <source>Keep buffer capacities</source>
        <translation>バッファ容量を使う</translation>
    </message>
    <message id="RenderingSettingsPane__ModeBufferToolTip">
        <source>Off: the buffers are unlimited in the run</source>
        <translation>オフ: バッファ容量を無制限として実行</translation>
    </message>
    <message id="RenderingSettingsPane__ModeFirstLot">
        <source>Trace first part of each lot</source>
        <translation>ロット先頭の部品のみ追跡</translation>
    </message>
    <message id="RenderingSettingsPane__ModeFirstLotToolTip">
        <source>On: the material flow follows only the first part of each lot</source>
        <translation>オン: 物流は各ロットの先頭部品のみを記録</translation>
    </message>
    <message id="RenderingSettingsPane__ModeInitial">
        <source>Keep initial stocks</source>
        <translation>初期在庫を使う</translation>
    </message>
    <message id="RenderingSettingsPane__ModeInitialToolTip">
        <source>Off: the stations start empty</source>
        <translation>オフ: ステーションを空の状態から開始</translation>
    </message>
    <message id="RenderingSettingsPane__Period">
        <source>Period (s)</source>
        <translation>期間 (秒)</translation>
    </message>
    <message id="RenderingSettingsPane__Sampling">
        <source>Sampling (s)</source>
        <translation>サンプリング (秒)</translation>
    </message>
    <message id="RenderingSettingsPane__StartTime">
        <source>Start time (s)</source>
        <translation>開始時刻 (秒)</translation>
    </message>
    <message id="RenderingSettingsPane__Title">
        <source>Run parameters</source>
        <translation>実行パラメータ</translation>
    </message>
    <message id="ProductionRenderingPage__Progress">
        <source>{0}...  {1}%</source>
        <translation>{0}…  {1}%</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Waiting">
        <source>Waiting</source>
        <translation>待機中</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Started">
        <source>Started</source>
        <translation>開始</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Running">
        <source>Running</source>
        <translation>実行中</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Completed">
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Cancelled">
        <source>Cancelled</source>
        <translation>中止</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Aborted">
        <source>Aborted</source>
        <translation>異常終了</translation>
    </message>
    <message id="ProductionRenderingPage__Cancelling">
        <source>Cancelling...</source>
        <translation>中止しています…</translation>
    </message>
    <message id="ProductionRenderingPage__NoStationDoes">
        <source>No station does the process {0}, so its work never starts.</source>
        <translation>工程 {0} を行うステーションがないため、その作業は始まりません。</translation>
    </message>
    <message id="StandstillAccount__PeriodEnded">
        <source>End of the period: {0} s.</source>
        <translation>期間の終わり: {0} 秒。</translation>
    </message>
    <message id="StandstillAccount__PeriodEndedBeforeTheGoals">
        <source>The period ended at {0} s, before the run's goals were met.</source>
        <translation>{0} 秒で期間が終わりました。目標にはまだ達していません。</translation>
    </message>
    <message id="StandstillAccount__WaitingAtTheEnd">
        <source>Waiting at the end: {0}.</source>
        <translation>終了時の待ち: {0}。</translation>
    </message>
    <message id="StandstillAccount__StoodStill">
        <source>The run came to a standstill at {0} s, before its goals were met: nothing that could still happen was left.</source>
        <translation>{0} 秒で工場が止まりました。目標に達しないまま、この先に起こりうることがなくなりました。</translation>
    </message>
    <message id="StandstillAccount__GoalsNotMet">
        <source>Goals not met: {0}.</source>
        <translation>未達の目標: {0}。</translation>
    </message>
    <message id="StandstillAccount__Shortfall">
        <source>{0} {1} of {2}</source>
        <translation>{0} は {2} 個中 {1} 個</translation>
    </message>
    <message id="StandstillAccount__Separator">
        <source>; </source>
        <translation>／</translation>
    </message>
    <message id="StandstillAccount__Waiting">
        <source>Waiting: {0}.</source>
        <translation>待ち: {0}。</translation>
    </message>
    <message id="StandstillAccount__WaitsForWorkers">
        <source>{0} waits for workers</source>
        <translation>{0} は作業者待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForWorkersWhoBrokeOff">
        <source>{0} waits for {1}, who broke off its work</source>
        <translation>{0} は作業を中断した {1} の戻り待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForWorkersKeptElsewhere">
        <source>{0} waits for {1}, who must first go back to the work broken off at {2}</source>
        <translation>{0} は {1} 待ち（{2} で中断した作業に先に戻る）</translation>
    </message>
    <message id="StandstillAccount__WaitsForCrew">
        <source>{0} waits for workers, {1} wanted at once and {2} assigned</source>
        <translation>{0} は作業者待ち（一度に {1} 人が要るところ、割り当ては {2} 人）</translation>
    </message>
    <message id="StandstillAccount__WaitsForMaintenanceCrew">
        <source>{0} waits for workers, {1} wanted at once for planned maintenance and {2} assigned</source>
        <translation>{0} は作業者待ち（計画保全に一度に {1} 人が要るところ、割り当ては {2} 人）</translation>
    </message>
    <message id="StandstillAccount__WaitsForCrewFor">
        <source>{0} waits for workers, {1} wanted at once for {2} and {3} assigned</source>
        <translation>{0} は作業者待ち（{2} に一度に {1} 人が要るところ、割り当ては {3} 人）</translation>
    </message>
    <message id="StandstillAccount__CrewOfTeams">
        <source>{0} of {1}</source>
        <translation>{1} から {0}</translation>
    </message>
    <message id="StandstillAccount__WaitsForParts">
        <source>{0} waits for parts</source>
        <translation>{0} は部品待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForRoomInFront">
        <source>{0} waits for room in front for its parts</source>
        <translation>{0} は入力バッファの空き待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForRoomBehind">
        <source>{0} waits for room behind for its parts</source>
        <translation>{0} は出力バッファの空き待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForTooling">
        <source>{0} waits for a tooling</source>
        <translation>{0} は治工具待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForToolingBeyondStock">
        <source>{0} waits for {1} of {2}, of which the stock holds {3}</source>
        <translation>{0} は {2} の治工具待ち（一度に {1} 個が要るところ、在庫は {3} 個）</translation>
    </message>
    <message id="StandstillAccount__WaitsForToolingHeldBy">
        <source>{0} waits for {1}, which {2} holds</source>
        <translation>{0} は {1} の治工具待ち（{2} が保持中）</translation>
    </message>
    <message id="StandstillAccount__WaitsForToolingHeldByStations">
        <source>{0} waits for {1}, which {2} hold</source>
        <translation>{0} は {1} の治工具待ち（{2} が保持中）</translation>
    </message>
    <message id="StandstillAccount__AnotherUnitOfIt">
        <source>another unit of it</source>
        <translation>同じステーションの別ユニット</translation>
    </message>
    <message id="StandstillAccount__WaitsForProductionKanban">
        <source>{0} waits for a production kanban</source>
        <translation>{0} は生産指示かんばん待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForLinkedStationToJoin">
        <source>{0} waits for its linked station {1} to join</source>
        <translation>{0} は連動する {1} の合流待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForLinkedStationsToJoin">
        <source>{0} waits for its linked stations {1} to join</source>
        <translation>{0} は連動する {1} の合流待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForLinkedStationToFinish">
        <source>{0} waits for its linked station {1} to finish</source>
        <translation>{0} は連動する {1} の作業終了待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForLinkedStationsToFinish">
        <source>{0} waits for its linked stations {1} to finish</source>
        <translation>{0} は連動する {1} の作業終了待ち</translation>
    </message>
    <message id="StandstillAccount__AndStation">
        <source>{0} and {1}</source>
        <translation>{0} と {1}</translation>
    </message>
    <message id="StandstillAccount__OrStation">
        <source>{0} or {1}</source>
        <translation>{0} か {1}</translation>
    </message>
    <message id="StandstillAccount__WaitsFor">
        <source>{0} waits for {1}</source>
        <translation>{0} は {1} 待ち</translation>
    </message>
    <message id="StandstillAccount__StandsIn">
        <source>{0} stands in {1}</source>
        <translation>{0} は {1} のまま止まっています</translation>
    </message>
    <message id="StandstillAccount__TakesNoPartsWhileUnitStandsInOneWaits">
        <source>{0} takes in no parts while a unit of it stands in {1}, and {2} part waits for it behind {3}</source>
        <translation>{0} は一台が {1} のあいだ部品を受け入れず、{3} の出力バッファで {2} 個が待っています</translation>
    </message>
    <message id="StandstillAccount__TakesNoPartsWhileUnitStandsIn">
        <source>{0} takes in no parts while a unit of it stands in {1}, and {2} parts wait for it behind {3}</source>
        <translation>{0} は一台が {1} のあいだ部品を受け入れず、{3} の出力バッファで {2} 個が待っています</translation>
    </message>
    <message id="StandstillAccount__StandsInWithWorkWaiting">
        <source>{0} stands in {1} with work waiting</source>
        <translation>{0} は作業を残したまま {1} で止まっています</translation>
    </message>
    <message id="StandstillAccount__StandsInWithWorkToEndInTime">
        <source>{0} stands in {1} with {2} waiting, which takes {3} s and may begin only where it can end before the working time does</source>
        <translation>{0} は {1} 中で {2} が待機中（所要 {3} 秒、稼働時間の終わる前に終えられるときにのみ開始）</translation>
    </message>
    <message id="StandstillAccount__WaitsWithWorkToEndInTime">
        <source>{0} waits with {1}, which takes {2} s and may begin only where it can end before the working time does</source>
        <translation>{0} は {1} の開始待ち（所要 {2} 秒、稼働時間の終わる前に終えられるときにのみ開始）</translation>
    </message>
    <message id="StandstillAccount__VehicleStands">
        <source>{0} {1} stands on its way</source>
        <translation>{0} {1} は移動の途中で止まっています</translation>
    </message>
    <message id="StandstillAccount__VehicleStandsAt">
        <source>{0} {1} stands on its way at {2}</source>
        <translation>{0} {1} は移動の途中、{2} で止まっています</translation>
    </message>
    <message id="StandstillAccount__VehicleStandsBetween">
        <source>{0} {1} stands on its way between {2} and {3}</source>
        <translation>{0} {1} は移動の途中、{2} と {3} の間で止まっています</translation>
    </message>
    <message id="StandstillAccount__VehicleWaitingFor">
        <source>{0}, waiting for {1}</source>
        <translation>{0}（{1} の空き待ち）</translation>
    </message>
    <message id="StandstillAccount__VehicleHeldByIdle">
        <source>{0}, held by idle {1}</source>
        <translation>{0}（何もせずに止まっている {1} がふさいでいます）</translation>
    </message>
    <message id="StandstillAccount__IdleVehicleAt">
        <source>{0} at {1}</source>
        <translation>{1} にいる {0}</translation>
    </message>
    <message id="StandstillAccount__VehicleReservedBy">
        <source>{0}, reserved by {1}</source>
        <translation>{0}（{1} が予約しています）</translation>
    </message>
    <message id="StandstillAccount__ReservingVehicleFor">
        <source>{0} for {1}</source>
        <translation>{1} を {0}</translation>
    </message>
    <message id="StandstillAccount__VehicleBehind">
        <source>{0}, waiting for {1} ahead of it to move on</source>
        <translation>{0}（前にいる {1} が進むのを待っています）</translation>
    </message>
    <message id="StandstillAccount__PlaceSeparator">
        <source>, </source>
        <translation>、</translation>
    </message>
    <message id="StandstillAccount__PartsHeld">
        <source>Parts held: {0}.</source>
        <translation>残っている部品: {0}。</translation>
    </message>
    <message id="StandstillAccount__FlatBattery">
        <source>{0} {1} stands with a flat battery</source>
        <translation>{0} {1} はバッテリー切れで止まっています</translation>
    </message>
    <message id="StandstillAccount__FlatBatteryAt">
        <source>{0} {1} stands with a flat battery at {2}</source>
        <translation>{0} {1} はバッテリー切れで {2} に止まっています</translation>
    </message>
    <message id="StandstillAccount__FlatBatteryBetween">
        <source>{0} {1} stands with a flat battery between {2} and {3}</source>
        <translation>{0} {1} はバッテリー切れで {2} と {3} の間に止まっています</translation>
    </message>
    <message id="StandstillAccount__KanbanOfNoParts">
        <source>{0} {1} is a kanban of {2} parts, so its bin never takes a part nor does its order make one</source>
        <translation>{0} {1} は {2} 個のかんばんなので、その箱に部品が入ることも、その指示で部品が作られることもありません</translation>
    </message>
    <message id="StandstillAccount__KanbanLeftBehind">
        <source>{0} {1} lies empty at {2} and never goes back to {3}: it is not electrical, and a worker carries a kanban only with its bin</source>
        <translation>{0} {1} は {2} に空のまま置かれ、{3} に戻ることはありません。電子かんばんではなく、作業者はかんばんを箱と一緒にしか運ばないためです</translation>
    </message>
    <message id="StandstillAccount__NoProductionKanban">
        <source>{0} has no production kanban for {1}, as none is set out at the start, so it never orders one</source>
        <translation>{0} には {1} の生産指示かんばんがありません。開始時に一枚も置かれていないため、{1} が指示されることはありません</translation>
    </message>
    <message id="StandstillAccount__ProductionKanbanOfNoParts">
        <source>{0} has {1} parts per production kanban for {2}, so its orders never make a part</source>
        <translation>{0} の {2} の生産指示かんばん収容数は {1} 個なので、その指示で部品が作られることはありません</translation>
    </message>
    <message id="StandstillAccount__WithdrawalKanbanOfNoParts">
        <source>{0} has {1} parts per withdrawal kanban for {2}, so its bins never take a part</source>
        <translation>{0} の {2} の引取かんばん収容数は {1} 個なので、その箱に部品が入ることはありません</translation>
    </message>
    <message id="StandstillAccount__NoRoomAboard">
        <source>{0} {1} has room aboard for no part, so it never carries any</source>
        <translation>{0} {1} は積載量が 0 なので、部品を運ぶことがありません</translation>
    </message>
    <message id="StandstillAccount__NoChargePoint">
        <source>{0} {1} has nowhere to charge, as none of its wait units is a charge point</source>
        <translation>{0} {1} は待機ユニットのどれも充電ポイントではないので、充電できる場所がありません</translation>
    </message>
    <message id="StandstillAccount__ChargesForGood">
        <source>{0} {1} charges at {2} with no charging speed and never comes back into service</source>
        <translation>{0} {1} は充電速度がないまま {2} で充電していて、運用に戻ることがありません</translation>
    </message>
    <message id="StandstillAccount__HasNoWork">
        <source>{0} {1} has no unit with work for it and never sets off</source>
        <translation>{0} {1} には仕事のあるユニットがなく、動き出しません</translation>
    </message>
    <message id="StandstillAccount__DeadEnd">
        <source>{0} {1} stands at {2}, from which none of its ways leads on</source>
        <translation>{0} {1} は {2} に止まっていて、そこから先へ行く道がありません</translation>
    </message>
    <message id="StandstillAccount__VehicleStandsIn">
        <source>{0} {1} stands in {2}</source>
        <translation>{0} {1} は {2} のまま止まっています</translation>
    </message>
    <message id="StandstillAccount__VehicleStandsInAt">
        <source>{0} {1} stands in {2} at {3}</source>
        <translation>{0} {1} は {3} で {2} のまま止まっています</translation>
    </message>
    <message id="StandstillAccount__WaitsForRoomForLoadOfOne">
        <source>{0} {1} waits for room for {2} part at {3}</source>
        <translation>{0} {1} は {3} に {2} 個の積荷を置く空き待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForRoomForLoad">
        <source>{0} {1} waits for room for {2} parts at {3}</source>
        <translation>{0} {1} は {3} に {2} 個の積荷を置く空き待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForLoadOfOneBeyondRoomBehind">
        <source>{0} {1} waits for a load of {2} part at {3}, which has room behind for {4}</source>
        <translation>{0} {1} は {3} で {2} 個の積荷を待っています（出力バッファは {4} 個分しかありません）</translation>
    </message>
    <message id="StandstillAccount__WaitsForLoadBeyondRoomBehind">
        <source>{0} {1} waits for a load of {2} parts at {3}, which has room behind for {4}</source>
        <translation>{0} {1} は {3} で {2} 個の積荷を待っています（出力バッファは {4} 個分しかありません）</translation>
    </message>
    <message id="StandstillAccount__WaitsForLoadOfOneWithoutRoomBehind">
        <source>{0} {1} waits for a load of {2} part at {3}, which has no room behind</source>
        <translation>{0} {1} は {3} で {2} 個の積荷を待っています（出力バッファがありません）</translation>
    </message>
    <message id="StandstillAccount__WaitsForLoadWithoutRoomBehind">
        <source>{0} {1} waits for a load of {2} parts at {3}, which has no room behind</source>
        <translation>{0} {1} は {3} で {2} 個の積荷を待っています（出力バッファがありません）</translation>
    </message>
    <message id="StandstillAccount__DepartureAfterTheEnd">
        <source>{0} {1} waits at {2} for its next departure at {3} s</source>
        <translation>{0} {1} は {2} で次の出発（{3} 秒）を待っています</translation>
    </message>
    <message id="StandstillAccount__WaitsForFullBin">
        <source>{0} {1} waits for a full bin of {2} at {3}, which has {4}</source>
        <translation>{0} {1} は {3} で {2} 個そろった箱を待っています（{4} 個しかありません）</translation>
    </message>
    <message id="StandstillAccount__WaitsForEmptyBin">
        <source>{0} {1} waits for a full bin of {2} at {3}, which has none</source>
        <translation>{0} {1} は {3} で {2} 個そろった箱を待っています（まだ 1 個もありません）</translation>
    </message>
    <message id="StandstillAccount__PartsOnVehicle">
        <source>{0} {1} carries {2}</source>
        <translation>{0} {1} に {2} 個（積載中）</translation>
    </message>
    <message id="StandstillAccount__KeepsOneForNoWithdrawalKanban">
        <source>{0} keeps {1} part at {2} for a withdrawal kanban, of which it has none</source>
        <translation>{0} は {2} に {1} 個の部品を引取りかんばん待ちで置いていますが、引取りかんばんは 1 枚もありません</translation>
    </message>
    <message id="StandstillAccount__KeepsForNoWithdrawalKanban">
        <source>{0} keeps {1} parts at {2} for a withdrawal kanban, of which it has none</source>
        <translation>{0} は {2} に {1} 個の部品を引取りかんばん待ちで置いていますが、引取りかんばんは 1 枚もありません</translation>
    </message>
    <message id="StandstillAccount__KeepsOneForShortLot">
        <source>{0} keeps {1} part at {2} for a lot of {3} for {4}, and no more of them are to be made</source>
        <translation>{0} は {2} に {4} 向けの {3} 個のロットのうち {1} 個の部品を置いていますが、これ以上は作られません</translation>
    </message>
    <message id="StandstillAccount__KeepsForShortLot">
        <source>{0} keeps {1} parts at {2} for a lot of {3} for {4}, and no more of them are to be made</source>
        <translation>{0} は {2} に {4} 向けの {3} 個のロットのうち {1} 個の部品を置いていますが、これ以上は作られません</translation>
    </message>
    <message id="StandstillAccount__WaitsForPartsOfOneKanban">
        <source>{0} {1} waits at {2} for the parts of {3} more kanban</source>
        <translation>{0} {1} は {2} であと {3} 枚のかんばんの部品待ち</translation>
    </message>
    <message id="StandstillAccount__WaitsForPartsOfKanbans">
        <source>{0} {1} waits at {2} for the parts of {3} more kanbans</source>
        <translation>{0} {1} は {2} であと {3} 枚のかんばんの部品待ち</translation>
    </message>
    <message id="StandstillAccount__CarriesOneForPostWithoutWay">
        <source>{0} {1} carries {2} part for {3}, to which none of its ways leads</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、{3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesOneForPostWithoutWayFrom">
        <source>{0} {1} carries {2} part for {3}, to which none of its ways leads from {4}</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、{4} から {3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesOneForPostWithoutWayFromBetween">
        <source>{0} {1} carries {2} part for {3}, to which none of its ways leads from where it stands between {4} and {5}</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、いま止まっている {4} と {5} の間から {3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesForPostWithoutWay">
        <source>{0} {1} carries {2} parts for {3}, to which none of its ways leads</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、{3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesForPostWithoutWayFrom">
        <source>{0} {1} carries {2} parts for {3}, to which none of its ways leads from {4}</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、{4} から {3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesForPostWithoutWayFromBetween">
        <source>{0} {1} carries {2} parts for {3}, to which none of its ways leads from where it stands between {4} and {5}</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、いま止まっている {4} と {5} の間から {3} へ通じる経路がありません</translation>
    </message>
    <message id="StandstillAccount__CarriesOneForPostWithForkedWays">
        <source>{0} {1} carries {2} part for {3}, and its ways fork at {4}, where it takes no choice of way and keeps to the first, which never leads there</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、経路が {4} で分かれており、そこでは経路を選ばずに最初の経路を取り続けるため、{3} へは行きません</translation>
    </message>
    <message id="StandstillAccount__CarriesForPostWithForkedWays">
        <source>{0} {1} carries {2} parts for {3}, and its ways fork at {4}, where it takes no choice of way and keeps to the first, which never leads there</source>
        <translation>{0} {1} は {3} 行きの {2} 個を積んでいますが、経路が {4} で分かれており、そこでは経路を選ばずに最初の経路を取り続けるため、{3} へは行きません</translation>
    </message>
    <message id="StandstillAccount__PartsOfStation">
        <source>{0} holds {1}</source>
        <translation>{0} に {1} 個</translation>
    </message>
    <message id="StandstillAccount__TooSmall">
        <source>Too small for one work: {0}.</source>
        <translation>1 回の作業分が入力バッファに入りません: {0}。</translation>
    </message>
    <message id="StandstillAccount__ReleasedAfterTheEnd">
        <source>Released after the end: {0}.</source>
        <translation>終了後に投入: {0}。</translation>
    </message>
    <message id="StandstillAccount__LateRelease">
        <source>{0} order of {1} at {2} s</source>
        <translation>{0} の {1} 個の注文（{2} 秒）</translation>
    </message>
    <message id="StandstillAccount__TakesAtOnce">
        <source>{0} takes {1} parts at once, but {2}</source>
        <translation>{0} は一度に {1} 個の部品を使いますが、{2}</translation>
    </message>
    <message id="StandstillAccount__TakesOneAtOnce">
        <source>{0} takes {1} part at once, but {2}</source>
        <translation>{0} は一度に {1} 個の部品を使いますが、{2}</translation>
    </message>
    <message id="StandstillAccount__HasRoomFor">
        <source>{0} has room for {1}</source>
        <translation>{0} の入力バッファは {1} 個</translation>
    </message>
    <message id="StandstillAccount__AlsoRoomFor">
        <source>{0}, {1} for {2}</source>
        <translation>{0}、{1} は {2} 個</translation>
    </message>
    <message id="StandstillAccount__OrderOnlyAt">
        <source>{0}, and an order of {1} {2} may be worked only at {3}</source>
        <translation>{0}、{2} {1} 個のオーダーは {3} でしか作業できません</translation>
    </message>
    <message id="StandstillAccount__AndRoomFor">
        <source>{0} and {1} for {2}</source>
        <translation>{0}、{1} は {2} 個</translation>
    </message>
    <message id="StandstillAccount__FullInFront">
        <source>Full in front: {0}.</source>
        <translation>入力バッファが満杯です: {0}。</translation>
    </message>
    <message id="StandstillAccount__HoldsInFront">
        <source>{0} holds {1} parts in front, where it has room for {2}, but not all that its next work takes</source>
        <translation>{0} の入力バッファは {2} 個のところ {1} 個の部品で埋まっていますが、次の作業に要る部品がそろっていません</translation>
    </message>
    <message id="StandstillAccount__HoldsOneInFront">
        <source>{0} holds {1} part in front, where it has room for {2}, but not all that its next work takes</source>
        <translation>{0} の入力バッファは {2} 個のところ {1} 個の部品で埋まっていますが、次の作業に要る部品がそろっていません</translation>
    </message>
    <message id="StandstillAccount__HoldsMoreInFront">
        <source>{0} holds {1} parts in front, more than its room for {2}, as a release or a starting stock is put there whole; the parts that its next work still takes find no room</source>
        <translation>{0} の入力バッファは {2} 個のところ、オーダーの投入や初期在庫でまとめて置かれた {1} 個の部品であふれていて、次の作業にまだ要る部品が入れません</translation>
    </message>
    <message id="StandstillAccount__HoldsMoreInFrontInBatches">
        <source>{0} holds {1} parts in front, more than its room for {2}, as a batch is put there whole where one place is free, and a release or a starting stock even where none is; the parts that its next work still takes find no room</source>
        <translation>{0} の入力バッファは {2} 個のところ、ロットは空きが一つあれば丸ごと、オーダーの投入や初期在庫は空きがなくてもまとめて置かれるため {1} 個の部品であふれていて、次の作業にまだ要る部品が入れません</translation>
    </message>
    <message id="StandstillAccount__HoldsOneMoreInFront">
        <source>{0} holds {1} part in front, more than its room for {2}, as a release or a starting stock is put there whole; the parts that its next work still takes find no room</source>
        <translation>{0} の入力バッファは {2} 個のところ、オーダーの投入や初期在庫でまとめて置かれた {1} 個の部品であふれていて、次の作業にまだ要る部品が入れません</translation>
    </message>
    <message id="StandstillAccount__StoppedForEndlessWork">
        <source>The run was stopped at {0} s, before its goals were met: {1} would begin {2} again and again without the clock moving on, since it takes no time and comes to nothing.</source>
        <translation>{0} 秒でシミュレーションを止めました。目標に達しないまま、{1} が {2} を時刻の進まないまま何度も始めようとしていました。この作業は時間がかからず、何も生み出しません。</translation>
    </message>
    <message id="StandstillAccount__ProcessOf">
        <source>{0} of {1}</source>
        <translation>{1} の {0}</translation>
    </message>
    <message id="StandstillAccount__MakesNothing">
        <source>Makes nothing: {0}, which gives out no product and no part that a later process takes: give it a production above 0, and the line to the next process a quantity above 0.</source>
        <translation>何も生み出さない工程: {0}。製品も、後の工程が使う部品も出していません。生産数を 0 より大きくし、次の工程への接続の数量も 0 より大きくしてください。</translation>
    </message>
    <message id="StandstillAccount__MakeNothing">
        <source>Processes that make nothing: {0}, which give out no product and no part that a later process takes: give each a production above 0, and the line to its next process a quantity above 0.</source>
        <translation>何も生み出さない工程: {0}。どの工程も、製品も後の工程が使う部品も出していません。それぞれの生産数を 0 より大きくし、次の工程への接続の数量も 0 より大きくしてください。</translation>
    </message>
</context>
</TS>
