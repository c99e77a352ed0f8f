<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ActivityDialog__DDButton_OutputClipboard">
        <source>Copy to the clipboard</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message id="ActivityDialog__DDButton_UpdateClipboard">
        <source>Update from the clipboard</source>
        <translation>Update from the clipboard</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_InvalidError">
        <source>An entry is not valid. Correct what is named below, then try again.</source>
        <translation>An entry is not valid. Correct what is named below, then try again.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>Write these changes into the project? This cannot be undone.</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_Add">
        <source>Add order</source>
        <translation>Add order</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_Delete">
        <source>Delete order</source>
        <translation>Delete order</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="ProductionRenderingPage_Menu_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="ProductionRenderingPage_MsgAbort">
        <source>The run stopped with an error.</source>
        <translation>The run stopped with an error.</translation>
    </message>
    <message id="ProductionRenderingPage__MsgGoalsNotMet">
        <source>The run reached the end of its period, but its goals were not met.</source>
        <translation>The run reached the end of its period, but its goals were not met.</translation>
    </message>
    <message id="ProductionRenderingPage__MsgStandstill">
        <source>The factory could go no further, so the run was stopped.</source>
        <translation>The factory could go no further, so the run was stopped.</translation>
    </message>
    <message id="ProductionRenderingPage__StandstillFigures">
        <source>The cockpit and the material-flow chart show the run up to the moment it stood still.</source>
        <translation>The cockpit and the material-flow chart show the run up to the moment it stood still.</translation>
    </message>
    <message id="ProductionRenderingPage__StandstillWarnings">
        <source>The run also warned of these settings:</source>
        <translation>The run also warned of these settings:</translation>
    </message>
    <message id="ProductionRenderingPage_MsgRunWarnings">
        <source>The run is done, but some settings could not be used as they stand:</source>
        <translation>The run is done, but some settings could not be used as they stand:</translation>
    </message>
    <message id="ProductionRenderingPage_MsgSystemCancel">
        <source>The run was stopped because memory was running short.</source>
        <translation>The run was stopped because memory was running short.</translation>
    </message>
    <message id="ProductionRenderingPage_MsgUserCancel">
        <source>The run was cancelled.</source>
        <translation>The run was cancelled.</translation>
    </message>
    <message id="ProductionRenderingPage__AddPlanToolTip">
        <source>Add a plan</source>
        <translation>Add a plan</translation>
    </message>
    <message id="ProductionRenderingPage__Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="ProductionRenderingPage__BackToolTip">
        <source>Back to the project</source>
        <translation>Back to the project</translation>
    </message>
    <message id="ProductionRenderingPage__BufferInput">
        <source>input</source>
        <translation>input</translation>
    </message>
    <message id="ProductionRenderingPage__BufferOutput">
        <source>output</source>
        <translation>output</translation>
    </message>
    <message id="ProductionRenderingPage__BufferTotal">
        <source>total</source>
        <translation>total</translation>
    </message>
    <message id="ProductionRenderingPage__Check">
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message id="ProductionRenderingPage__CheckMessage">
        <source>Check result</source>
        <translation>Check result</translation>
    </message>
    <message id="ProductionRenderingPage__CheckToolTip">
        <source>Check the project and the plan before a run</source>
        <translation>Check the project and the plan before a run</translation>
    </message>
    <message id="ProductionRenderingPage__Clipboard">
        <source>Clipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message id="ProductionRenderingPage__ClipboardToolTip">
        <source>Exchange the plans with a spreadsheet as text</source>
        <translation>Exchange the plans with a spreadsheet as text</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnDay">
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnDayToolTip">
        <source>The day on which the order is launched, counted from day 0</source>
        <translation>The day on which the order is launched, counted from day 0</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnGoal">
        <source>Goal</source>
        <translation>Goal</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnGoalToolTip">
        <source>How many to make; 0 removes the goal</source>
        <translation>How many to make; 0 removes the goal</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLaunch">
        <source>Launch point</source>
        <translation>Launch point</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLaunchToolTip">
        <source>The first process and the station at which the order is launched</source>
        <translation>The first process and the station at which the order is launched</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLot">
        <source>Lot</source>
        <translation>Lot</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnLotToolTip">
        <source>The whole order is made as one lot</source>
        <translation>The whole order is made as one lot</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnProduct">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnQuantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnTime">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="ProductionRenderingPage__ColumnTimeToolTip">
        <source>The time of day at which the order is launched, HH:mm:ss</source>
        <translation>The time of day at which the order is launched, HH:mm:ss</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectDayFormat">
        <source>The start day is not a whole number of 0 or more that can be stored.</source>
        <translation>The start day is not a whole number of 0 or more that can be stored.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectFormat">
        <source>The line has fewer than two fields.</source>
        <translation>The line has fewer than two fields.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectGoalFormat">
        <source>The goal is not a whole number of 0 or more.</source>
        <translation>The goal is not a whole number of 0 or more.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectLotFormat">
        <source>The lot flag is neither True nor False.</source>
        <translation>The lot flag is neither True nor False.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessFormat">
        <source>The process is not written as flow:position.</source>
        <translation>The process is not written as flow:position.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndex">
        <source>The flow has no process at this position.</source>
        <translation>The flow has no process at this position.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectProcessIndexFormat">
        <source>The process position is not a whole number of 0 or more.</source>
        <translation>The process position is not a whole number of 0 or more.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectQuantityFormat">
        <source>The quantity is not a whole number of 0 or more.</source>
        <translation>The quantity is not a whole number of 0 or more.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_IncorrectTimeFormat">
        <source>The start time is not a time of day.</source>
        <translation>The start time is not a time of day.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_LineError">
        <source>Line {0}: {1} ({2})</source>
        <translation>Line {0}: {1} ({2})</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_ProductNotExist">
        <source>No master product has this name.</source>
        <translation>No master product has this name.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_ProductionProcessNotExist">
        <source>No production process has this name.</source>
        <translation>No production process has this name.</translation>
    </message>
    <message id="ProductionRenderingPage__DDButton_UpdateClipboard_StationActivityNotExist">
        <source>No station activity does this process at this station.</source>
        <translation>No station activity does this process at this station.</translation>
    </message>
    <message id="ProductionRenderingPage__Execute">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="ProductionRenderingPage__ExecuteSortMessage">
        <source>The orders are now in order of their start times. Press Run again to start.</source>
        <translation>The orders are now in order of their start times. Press Run again to start.</translation>
    </message>
    <message id="ProductionRenderingPage__ExecuteToolTip">
        <source>Start the simulation run; a check without errors comes first</source>
        <translation>Start the simulation run; a check without errors comes first</translation>
    </message>
    <message id="ProductionRenderingPage__Export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="ProductionRenderingPage__ExportFailedMessage">
        <source>The export could not be written.</source>
        <translation>The export could not be written.</translation>
    </message>
    <message id="ProductionRenderingPage__ExportTitle">
        <source>Export the run's logs</source>
        <translation>Export the run's logs</translation>
    </message>
    <message id="ProductionRenderingPage__ExportToolTip">
        <source>Write a log or the whole result of the last run into a file</source>
        <translation>Write a log or the whole result of the last run into a file</translation>
    </message>
    <message id="ProductionRenderingPage__GoalOfProductionIsZero">
        <source>The plan has no goal for the product {0}, so none is made. Enter a goal under Goals if it should be.</source>
        <translation>The plan has no goal for the product {0}, so none is made. Enter a goal under Goals if it should be.</translation>
    </message>
    <message id="ProductionRenderingPage__Goals">
        <source>Goals</source>
        <translation>Goals</translation>
    </message>
    <message id="ProductionRenderingPage__PlanEntryNotTaken">
        <source>The plan “{0}” shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the value the plan held before.</source>
        <translation>The plan “{0}” shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the value the plan held before.</translation>
    </message>
    <message id="ProductionRenderingPage__DispersionPatternNotTaken">
        <source>Under Run parameters, the dispersion pattern shows an entry that was not taken, marked pink: enter a whole number from -2147483648 to 2147483647 or tick Auto before the run, which would otherwise use the pattern held before.</source>
        <translation>Under Run parameters, the dispersion pattern shows an entry that was not taken, marked pink: enter a whole number from -2147483648 to 2147483647 or tick Auto before the run, which would otherwise use the pattern held before.</translation>
    </message>
    <message id="ProductionRenderingPage__StationEntryNotTaken">
        <source>The station {0} shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the values the station held before.</source>
        <translation>The station {0} shows an entry that was not taken, marked pink: correct it before the run, which would otherwise use the values the station held before.</translation>
    </message>
    <message id="ProductionRenderingPage__FrequencyNotRead">
        <source>The frequency “{1}” of the process {0} cannot be read: write items every:seconds separated by commas, such as 10:60,100:600. The run adds no work for an item it cannot read.</source>
        <translation>The frequency “{1}” of the process {0} cannot be read: write items every:seconds separated by commas, such as 10:60,100:600. The run adds no work for an item it cannot read.</translation>
    </message>
    <message id="ProductionRenderingPage__BehaviorNotRead">
        <source>The behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</source>
        <translation>The behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</translation>
    </message>
    <message id="ProductionRenderingPage__WorkerBehaviorNotRead">
        <source>The workers’ behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</source>
        <translation>The workers’ behaviour “{1}” of {0} cannot be read wholly: the run uses the default for the items it cannot read and warns of them too.</translation>
    </message>
    <message id="ProductionRenderingPage__StationActivity">
        <source>the station activity</source>
        <translation>the station activity</translation>
    </message>
    <message id="ProductionRenderingPage__ToolingActivity">
        <source>the tooling activity</source>
        <translation>the tooling activity</translation>
    </message>
    <message id="ProductionRenderingPage__TransportActivity">
        <source>the transport</source>
        <translation>the transport</translation>
    </message>
    <message id="ProductionRenderingPage__StaticTransportActivity">
        <source>the static transport</source>
        <translation>the static transport</translation>
    </message>
    <message id="ProductionRenderingPage__InvalidRenderingParameter">
        <source>A run parameter is out of range. Under Run parameters, enter a period, sampling and data interval above 0 and a start time of 0 or more, or leave them empty.</source>
        <translation>A run parameter is out of range. Under Run parameters, enter a period, sampling and data interval above 0 and a start time of 0 or more, or leave them empty.</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export1">
        <source>Part log (.log)</source>
        <translation>Part log (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export2">
        <source>Status log (.log)</source>
        <translation>Status log (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export3">
        <source>Material flow log (.log)</source>
        <translation>Material flow log (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export4">
        <source>Statistics (.csv)</source>
        <translation>Statistics (.csv)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export5">
        <source>Costs (.csv)</source>
        <translation>Costs (.csv)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export7">
        <source>All reports (.log)</source>
        <translation>All reports (.log)</translation>
    </message>
    <message id="ProductionRenderingPage__Menu_Export8">
        <source>Whole result (.json)</source>
        <translation>Whole result (.json)</translation>
    </message>
    <message id="ProductionRenderingPage__Modules">
        <source>Modules</source>
        <translation>Modules</translation>
    </message>
    <message id="ProductionRenderingPage__ModulesToolTip">
        <source>Pick the project whose plans are shown and run</source>
        <translation>Pick the project whose plans are shown and run</translation>
    </message>
    <message id="ProductionRenderingPage__NotAssociatedElementallyProcess">
        <source>No station does the process {0}. Hold the A key (or Alt) and drag it onto the station that should do it.</source>
        <translation>No station does the process {0}. Hold the A key (or Alt) and drag it onto the station that should do it.</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess">
        <source>The process {0} takes none of the part {1}. Enter a quantity above 0 under Parts taken in and, for the process before it, a number made above 0 under Parts given out; or remove the part.</source>
        <translation>The process {0} takes none of the part {1}. Enter a quantity above 0 under Parts taken in and, for the process before it, a number made above 0 under Parts given out; or remove the part.</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedOutputQuantityInElementallyProcess">
        <source>The process {0} hands on none of the part {1}. Enter a quantity above 0 under Parts given out, or remove the part.</source>
        <translation>The process {0} hands on none of the part {1}. Enter a quantity above 0 under Parts given out, or remove the part.</translation>
    </message>
    <message id="ProductionRenderingPage__NotDefinedProductionInElementallyProcess">
        <source>The final process {0} of {1} makes nothing. Enter how many it makes of its final product under Parts given out.</source>
        <translation>The final process {0} of {1} makes nothing. Enter how many it makes of its final product under Parts given out.</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistActivities">
        <source>The project has no station activity and no enabled transport activity. Hold the A key (or Alt) and drag a process onto a station to give the station that work.</source>
        <translation>The project has no station activity and no enabled transport activity. Hold the A key (or Alt) and drag a process onto a station to give the station that work.</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistElementallyProcess">
        <source>The project has no process. Right-click the process diagram and choose New production process.</source>
        <translation>The project has no process. Right-click the process diagram and choose New production process.</translation>
    </message>
    <message id="ProductionRenderingPage__NotExistStation">
        <source>No layout has a station. Right-click the floor plan and choose Create station.</source>
        <translation>No layout has a station. Right-click the floor plan and choose Create station.</translation>
    </message>
    <message id="ProductionRenderingPage__NotFoundMaterialsBetweenElementallyProcess">
        <source>Nothing goes from the process {0} to {1}. Double-click {0} and, under Parts given out, right-click the row {1} and choose Add output part; or, if {0} is the last process, right-click the arrow to {1}, choose Delete the link and tick Final process on {0}.</source>
        <translation>Nothing goes from the process {0} to {1}. Double-click {0} and, under Parts given out, right-click the row {1} and choose Add output part; or, if {0} is the last process, right-click the arrow to {1}, choose Delete the link and tick Final process on {0}.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSetProductionProcess">
        <source>The production process {0} makes no product. Open Production processes in the main menu, select {0} and tick the products it makes.</source>
        <translation>The production process {0} makes no product. Open Production processes in the main menu, select {0} and tick the products it makes.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSortedMessage">
        <source>The orders are not in order of their start times. Sort them now? The run starts with the next click.</source>
        <translation>The orders are not in order of their start times. Sort them now? The run starts with the next click.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyFinalProcessMultiple">
        <source>The production process {0} has no final process; {1} is taken as final for the run. Tick Final process on {1} to say so.</source>
        <translation>The production process {0} has no final process; {1} is taken as final for the run. Tick Final process on {1} to say so.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyFinalProcessSingular">
        <source>The production process {0} has no final process. Double-click its last process and tick Final process.</source>
        <translation>The production process {0} has no final process. Double-click its last process and tick Final process.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyGoalOfProduction">
        <source>The plan to run has no goal above 0. Enter how many to make under Goals.</source>
        <translation>The plan to run has no goal above 0. Enter how many to make under Goals.</translation>
    </message>
    <message id="ProductionRenderingPage__NotSpecifyLaunchOrderOfProducts">
        <source>The plan has no order for the product {0}. Add one under Orders to say when and how many are launched.</source>
        <translation>The plan has no order for the product {0}. Add one under Orders to say when and how many are launched.</translation>
    </message>
    <message id="ProductionRenderingPage__Orders">
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message id="ProductionRenderingPage__PageFirst">
        <source>First page</source>
        <translation>First page</translation>
    </message>
    <message id="ProductionRenderingPage__PageLast">
        <source>Last page</source>
        <translation>Last page</translation>
    </message>
    <message id="ProductionRenderingPage__PageNext">
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message id="ProductionRenderingPage__PagePrevious">
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message id="ProductionRenderingPage__SetStartTime">
        <source>Start times</source>
        <translation>Start times</translation>
    </message>
    <message id="ProductionRenderingPage__SetStartTimeToolTip">
        <source>Give every order of the plan a start day and time</source>
        <translation>Give every order of the plan a start day and time</translation>
    </message>
    <message id="ProductionRenderingPage__Settings">
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message id="ProductionRenderingPage__SettingsToolTip">
        <source>Show or hide the run parameters</source>
        <translation>Show or hide the run parameters</translation>
    </message>
    <message id="ProductionRenderingPage__StopRenderingMessage">
        <source>Stop the run?</source>
        <translation>Stop the run?</translation>
    </message>
    <message id="ProductionRenderingPage__StopHint">
        <source>Double-click here to stop the run.</source>
        <translation>Double-click here to stop the run.</translation>
    </message>
    <message id="ProductionRenderingPage__StationTooSmallForOneWork">
        <source>The station {0} has room for {2} parts in front, but one work of the process {1} takes {3}: the parts sent there wait for good and the run stands still. Double-click the station and enter a larger size under Buffers, or leave it empty for no limit.</source>
        <translation>The station {0} has room for {2} parts in front, but one work of the process {1} takes {3}: the parts sent there wait for good and the run stands still. Double-click the station and enter a larger size under Buffers, or leave it empty for no limit.</translation>
    </message>
    <message id="ProductionRenderingPage__Title">
        <source>Simulation run</source>
        <translation>Simulation run</translation>
    </message>
    <message id="ProductionRenderingPage__CrewShortOfHeadcount">
        <source>The process {0} at the station {1} needs more workers at once than the working-hour groups and members assigned to it have, so it never starts. Open the station activity's assignments, and tick more of them or lower the number of workers.</source>
        <translation>The process {0} at the station {1} needs more workers at once than the working-hour groups and members assigned to it have, so it never starts. Open the station activity's assignments, and tick more of them or lower the number of workers.</translation>
    </message>
    <message id="ProductionRenderingPage__NoAgentModelCatalogue">
        <source>No catalogue of agent models could be read, so a run would give the agent {0} none of the settings of its model {1}. The service keeps the catalogue: once it holds one, sign in again.</source>
        <translation>No catalogue of agent models could be read, so a run would give the agent {0} none of the settings of its model {1}. The service keeps the catalogue: once it holds one, sign in again.</translation>
    </message>
    <message id="ProductionRenderingPage__VehicleCarriesNothing">
        <source>The vehicle {0} has a maximum load of 0, so it carries no part. In the agent designer, select {0} and enter a Maximum load of 1 or more under Properties.</source>
        <translation>The vehicle {0} has a maximum load of 0, so it carries no part. In the agent designer, select {0} and enter a Maximum load of 1 or more under Properties.</translation>
    </message>
    <message id="ProductionRenderingPage__VehicleMovesInNoTime">
        <source>{0} has a speed of {1}, so its moves take no time and the results show none of its travel. In the agent designer, select {0} and enter a Speed above 0 under Properties.</source>
        <translation>{0} has a speed of {1}, so its moves take no time and the results show none of its travel. In the agent designer, select {0} and enter a Speed above 0 under Properties.</translation>
    </message>
    <message id="ProductionRenderingPage__ZeroBufferSize">
        <source>The {1} buffer of the station {0} has room for no part, so no part can wait there or pass through. Double-click the station and enter a size above 0 under Buffers, or leave it empty for no limit.</source>
        <translation>The {1} buffer of the station {0} has room for no part, so no part can wait there or pass through. Double-click the station and enter a size above 0 under Buffers, or leave it empty for no limit.</translation>
    </message>
    <message id="RenderingSettingsPane__Auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="RenderingSettingsPane__AutoToolTip">
        <source>A new dispersion pattern for every run</source>
        <translation>A new dispersion pattern for every run</translation>
    </message>
    <message id="RenderingSettingsPane__DataInterval">
        <source>Data interval (s)</source>
        <translation>Data interval (s)</translation>
    </message>
    <message id="RenderingSettingsPane__DispersionPattern">
        <source>Dispersion pattern</source>
        <translation>Dispersion pattern</translation>
    </message>
    <message id="RenderingSettingsPane__ModeAgent">
        <source>Keep asset assignments</source>
        <translation>Keep asset assignments</translation>
    </message>
    <message id="RenderingSettingsPane__ModeAgentToolTip">
        <source>Off: the run uses no assignments of assets to activities</source>
        <translation>Off: the run uses no assignments of assets to activities</translation>
    </message>
    <message id="RenderingSettingsPane__ModeBuffer">
        <source>Keep buffer capacities</source>
        <translation>Keep buffer capacities</translation>
    </message>
    <message id="RenderingSettingsPane__ModeBufferToolTip">
        <source>Off: the buffers are unlimited in the run</source>
        <translation>Off: the buffers are unlimited in the run</translation>
    </message>
    <message id="RenderingSettingsPane__ModeFirstLot">
        <source>Trace first part of each lot</source>
        <translation>Trace first part of each lot</translation>
    </message>
    <message id="RenderingSettingsPane__ModeFirstLotToolTip">
        <source>On: the material flow follows only the first part of each lot</source>
        <translation>On: the material flow follows only the first part of each lot</translation>
    </message>
    <message id="RenderingSettingsPane__ModeInitial">
        <source>Keep initial stocks</source>
        <translation>Keep initial stocks</translation>
    </message>
    <message id="RenderingSettingsPane__ModeInitialToolTip">
        <source>Off: the stations start empty</source>
        <translation>Off: the stations start empty</translation>
    </message>
    <message id="RenderingSettingsPane__Period">
        <source>Period (s)</source>
        <translation>Period (s)</translation>
    </message>
    <message id="RenderingSettingsPane__Sampling">
        <source>Sampling (s)</source>
        <translation>Sampling (s)</translation>
    </message>
    <message id="RenderingSettingsPane__StartTime">
        <source>Start time (s)</source>
        <translation>Start time (s)</translation>
    </message>
    <message id="RenderingSettingsPane__Title">
        <source>Run parameters</source>
        <translation>Run parameters</translation>
    </message>
    <message id="ProductionRenderingPage__Progress">
        <source>{0}...  {1}%</source>
        <translation>{0}...  {1}%</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Waiting">
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Started">
        <source>Started</source>
        <translation>Started</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Running">
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Completed">
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Cancelled">
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message id="ProductionRenderingPage__Status_Aborted">
        <source>Aborted</source>
        <translation>Aborted</translation>
    </message>
    <message id="ProductionRenderingPage__Cancelling">
        <source>Cancelling...</source>
        <translation>Cancelling...</translation>
    </message>
    <message id="ProductionRenderingPage__NoStationDoes">
        <source>No station does the process {0}, so its work never starts.</source>
        <translation>No station does the process {0}, so its work never starts.</translation>
    </message>
</context>
</TS>
