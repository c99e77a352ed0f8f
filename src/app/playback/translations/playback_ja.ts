<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="LayoutCanvas__Grid">
        <source>Show or hide the grid</source>
        <translation>グリッドの表示切替</translation>
    </message>
    <message id="LayoutPane__Menu_ShowInventoryAsShape">
        <source>Buffers as labels or as piles</source>
        <translation>在庫の表示切替（数値／図形）</translation>
    </message>
    <message id="PartsNumberElement__ProductionKanban">
        <source>Production kanban {0} ({1})</source>
        <translation>生産指示かんばん {0}（{1}）</translation>
    </message>
    <message id="PartsNumberElement__WithdrawalKanban">
        <source>Withdrawal kanban {0} ({1})</source>
        <translation>引取りかんばん {0}（{1}）</translation>
    </message>
    <message id="StationElement__ToolTip_Initial">
        <source>Parts in the buffers (input, in work, output)</source>
        <translation>バッファ内の部品数（入力、作業中、出力）</translation>
    </message>
    <message id="StationElement__ToolTip_PartsViewSample">
        <source>Parts by process: process(part): count</source>
        <translation>工程別の部品数：工程(部品)：個数</translation>
    </message>
    <message id="StationElement__ToolTip_Status">
        <source>Status: </source>
        <translation>状態：</translation>
    </message>
    <message id="StationElement__ToolTip_Total">
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message id="ProductionCockpitDialog__Title">
        <source>Cockpit</source>
        <translation>コックピット</translation>
    </message>
    <message id="ProductionCockpitDialog__RollOut">
        <source>Apply window</source>
        <translation>期間を適用</translation>
    </message>
    <message id="ProductionCockpitDialog__RollOutToolTip">
        <source>Draws the charts for the chosen window</source>
        <translation>選択した期間でグラフを描き直します</translation>
    </message>
    <message id="ProductionCockpitDialog__TimeSliderToolTip">
        <source>The time shown on the floor plan</source>
        <translation>レイアウトに表示する時刻</translation>
    </message>
    <message id="ProductionCockpitDialog__StartToolTip">
        <source>To the start of the window</source>
        <translation>期間の先頭へ</translation>
    </message>
    <message id="ProductionCockpitDialog__PreviousStepToolTip">
        <source>To the previous recorded event</source>
        <translation>前の記録へ</translation>
    </message>
    <message id="ProductionCockpitDialog__PreviousTimeToolTip">
        <source>One step back</source>
        <translation>1ステップ戻る</translation>
    </message>
    <message id="ProductionCockpitDialog__NextTimeToolTip">
        <source>One step on</source>
        <translation>1ステップ進む</translation>
    </message>
    <message id="ProductionCockpitDialog__NextStepToolTip">
        <source>To the next recorded event</source>
        <translation>次の記録へ</translation>
    </message>
    <message id="ProductionCockpitDialog__EndToolTip">
        <source>To the end of the window</source>
        <translation>期間の末尾へ</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftToolTip">
        <source>The length of one step</source>
        <translation>1ステップの長さ</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetScale">
        <source>Asset scale</source>
        <translation>アセット倍率</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetScaleToolTip">
        <source>How large the moving assets are drawn</source>
        <translation>移動アセットの表示倍率</translation>
    </message>
    <message id="ProductionCockpitDialog__VelocityToolTip">
        <source>Production rate up to the shown time, in percent of the highest rate</source>
        <translation>表示時刻までの生産速度（最高速度に対する割合）</translation>
    </message>
    <message id="ProductionCockpitDialog__StationsToolTip">
        <source>Operation rate of the stations at the shown time</source>
        <translation>表示時刻のステーション稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetsToolTip">
        <source>Operation rate of the workers at the shown time</source>
        <translation>表示時刻の作業者稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__Outcome">
        <source>Produced</source>
        <translation>生産数</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxStockCount">
        <source>Most parts in buffers</source>
        <translation>最大仕掛数</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxVelocity">
        <source>Highest rate / 8 h</source>
        <translation>最高生産速度
/ 8時間</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxStations">
        <source>Highest rate, all stations</source>
        <translation>全ステーションの
最高稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxAssets">
        <source>Highest rate, all workers</source>
        <translation>全作業者の
最高稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyProduction">
        <source>The red line of the chart: the parts produced so far</source>
        <translation>グラフの赤線：それまでの生産数</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyBuffers">
        <source>The bands of the chart: the parts in each station's buffers, stacked station on station</source>
        <translation>グラフの帯：各ステーションのバッファにある部品数（ステーションごとに積み上げ）</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyStations">
        <source>The green lines of the chart: thin, the share of stations at work; thick, their operation rate so far</source>
        <translation>グラフの緑線：細線は稼働中のステーションの割合、太線はそれまでの稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyAssets">
        <source>The thick blue line of the chart: the operation rate of the workers so far</source>
        <translation>グラフの青の太線：作業者のそれまでの稼働率</translation>
    </message>
    <message id="ProductionCockpitDialog__AllAssets">
        <source>All assets at work</source>
        <translation>稼働中の全アセット</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyAllAssets">
        <source>The thin blue line of the chart: the share of all assets at work, vehicles among them</source>
        <translation>グラフの青の細線：稼働中のアセット（搬送車を含む）の割合</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftHour">
        <source>Hour</source>
        <translation>時間</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftMinute">
        <source>Minutes</source>
        <translation>分</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftSecond">
        <source>Second</source>
        <translation>秒</translation>
    </message>
</context>
</TS>
