<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="LayoutCanvas__Grid">
        <source>Show or hide the grid</source>
        <translation>Show or hide the grid</translation>
    </message>
    <message id="LayoutPane__Menu_ShowInventoryAsShape">
        <source>Buffers as labels or as piles</source>
        <translation>Buffers as labels or as piles</translation>
    </message>
    <message id="PartsNumberElement__ProductionKanban">
        <source>Production kanban {0} ({1})</source>
        <translation>Production kanban {0} ({1})</translation>
    </message>
    <message id="PartsNumberElement__WithdrawalKanban">
        <source>Withdrawal kanban {0} ({1})</source>
        <translation>Withdrawal kanban {0} ({1})</translation>
    </message>
    <message id="StationElement__ToolTip_Initial">
        <source>Parts in the buffers (input, in work, output)</source>
        <translation>Parts in the buffers (input, in work, output)</translation>
    </message>
    <message id="StationElement__ToolTip_PartsViewSample">
        <source>Parts by process: process(part): count</source>
        <translation>Parts by process: process(part): count</translation>
    </message>
    <message id="StationElement__ToolTip_Status">
        <source>Status: </source>
        <translation>Status: </translation>
    </message>
    <message id="StationElement__ToolTip_Total">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="ProductionCockpitDialog__Title">
        <source>Cockpit</source>
        <translation>Cockpit</translation>
    </message>
    <message id="ProductionCockpitDialog__RollOut">
        <source>Apply window</source>
        <translation>Apply window</translation>
    </message>
    <message id="ProductionCockpitDialog__RollOutToolTip">
        <source>Draws the charts for the chosen window</source>
        <translation>Draws the charts for the chosen window</translation>
    </message>
    <message id="ProductionCockpitDialog__TimeSliderToolTip">
        <source>The time shown on the floor plan</source>
        <translation>The time shown on the floor plan</translation>
    </message>
    <message id="ProductionCockpitDialog__StartToolTip">
        <source>To the start of the window</source>
        <translation>To the start of the window</translation>
    </message>
    <message id="ProductionCockpitDialog__PreviousStepToolTip">
        <source>To the previous recorded event</source>
        <translation>To the previous recorded event</translation>
    </message>
    <message id="ProductionCockpitDialog__PreviousTimeToolTip">
        <source>One step back</source>
        <translation>One step back</translation>
    </message>
    <message id="ProductionCockpitDialog__NextTimeToolTip">
        <source>One step on</source>
        <translation>One step on</translation>
    </message>
    <message id="ProductionCockpitDialog__NextStepToolTip">
        <source>To the next recorded event</source>
        <translation>To the next recorded event</translation>
    </message>
    <message id="ProductionCockpitDialog__EndToolTip">
        <source>To the end of the window</source>
        <translation>To the end of the window</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftToolTip">
        <source>The length of one step</source>
        <translation>The length of one step</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetScale">
        <source>Asset scale</source>
        <translation>Asset scale</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetScaleToolTip">
        <source>How large the moving assets are drawn</source>
        <translation>How large the moving assets are drawn</translation>
    </message>
    <message id="ProductionCockpitDialog__VelocityToolTip">
        <source>Production rate up to the shown time, in percent of the highest rate</source>
        <translation>Production rate up to the shown time, in percent of the highest rate</translation>
    </message>
    <message id="ProductionCockpitDialog__StationsToolTip">
        <source>Operation rate of the stations at the shown time</source>
        <translation>Operation rate of the stations at the shown time</translation>
    </message>
    <message id="ProductionCockpitDialog__AssetsToolTip">
        <source>Operation rate of the workers at the shown time</source>
        <translation>Operation rate of the workers at the shown time</translation>
    </message>
    <message id="ProductionCockpitDialog__Outcome">
        <source>Produced</source>
        <translation>Produced</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxStockCount">
        <source>Most parts in buffers</source>
        <translation>Most parts in buffers</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxVelocity">
        <source>Highest rate / 8 h</source>
        <translation>Highest rate / 8&#160;h</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxStations">
        <source>Highest rate, all stations</source>
        <translation>Highest rate, all stations</translation>
    </message>
    <message id="ProductionCockpitDialog__MaxAssets">
        <source>Highest rate, all workers</source>
        <translation>Highest rate, all workers</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyProduction">
        <source>The red line of the chart: the parts produced so far</source>
        <translation>The red line of the chart: the parts produced so far</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyBuffers">
        <source>The bands of the chart: the parts in each station's buffers, stacked station on station</source>
        <translation>The bands of the chart: the parts in each station's buffers, stacked station on station</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyStations">
        <source>The green lines of the chart: thin, the share of stations at work; thick, their operation rate so far</source>
        <translation>The green lines of the chart: thin, the share of stations at work; thick, their operation rate so far</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyAssets">
        <source>The thick blue line of the chart: the operation rate of the workers so far</source>
        <translation>The thick blue line of the chart: the operation rate of the workers so far</translation>
    </message>
    <message id="ProductionCockpitDialog__AllAssets">
        <source>All assets at work</source>
        <translation>All assets at work</translation>
    </message>
    <message id="ProductionCockpitDialog__KeyAllAssets">
        <source>The thin blue line of the chart: the share of all assets at work, vehicles among them</source>
        <translation>The thin blue line of the chart: the share of all assets at work, vehicles among them</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftHour">
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftMinute">
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message id="ProductionCockpitDialog__ShiftSecond">
        <source>Second</source>
        <translation>Second</translation>
    </message>
</context>
</TS>
