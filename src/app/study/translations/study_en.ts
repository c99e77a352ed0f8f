<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="BriskoMainDialog__Title">
        <source>Quick line study</source>
        <translation>Quick line study</translation>
    </message>
    <message id="BriskoMainDialog__FirstProcess">
        <source>First process:</source>
        <translation>First process:</translation>
    </message>
    <message id="BriskoMainDialog__FirstProcessToolTip">
        <source>The process the line starts with; its chain comes first in the table</source>
        <translation>The process the line starts with; its chain comes first in the table</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable">
        <source>Processes</source>
        <translation>Processes</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable">
        <source>Transports</source>
        <translation>Transports</translation>
    </message>
    <message id="BriskoMainDialog__ResultTable">
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_ProcessName">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_StationName">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_WorkTime">
        <source>Work time (s)</source>
        <translation>Work time (s)</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_Dispersion">
        <source>Dispersion</source>
        <translation>Dispersion</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_InputIniInventory">
        <source>Input stock</source>
        <translation>Input stock</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_InputCapacity">
        <source>Input buffer</source>
        <translation>Input buffer</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_OutputIniInventory">
        <source>Output stock</source>
        <translation>Output stock</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_OutputCapacity">
        <source>Output buffer</source>
        <translation>Output buffer</translation>
    </message>
    <message id="BriskoMainDialog__ProcessTable_Column_TotalCapacity">
        <source>Total buffer</source>
        <translation>Total buffer</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Empty">
        <source>No static transport to study. A static transport of the first layout that one working-hour group carries out is listed here.</source>
        <translation>No static transport to study. A static transport of the first layout that one working-hour group carries out is listed here.</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_LoadLocName">
        <source>Loading at</source>
        <translation>Loading at</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_UnloadLocName">
        <source>Unloading at</source>
        <translation>Unloading at</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_LotSize">
        <source>Per trip</source>
        <translation>Per trip</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_TransportTime">
        <source>Transport time (s)</source>
        <translation>Transport time (s)</translation>
    </message>
    <message id="BriskoMainDialog__TransportTable_Column_MemberNumber">
        <source>Crew</source>
        <translation>Crew</translation>
    </message>
    <message id="BriskoMainDialog__ProductionResultTable_Column_ProductAvg">
        <source>Output per hour (mean)</source>
        <translation>Output per hour (mean)</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_StationName">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_OpRateAvg">
        <source>Operating rate % (mean)</source>
        <translation>Operating rate % (mean)</translation>
    </message>
    <message id="BriskoMainDialog__StationResultTable_Column_InventAvg">
        <source>Buffer stock (mean)</source>
        <translation>Buffer stock (mean)</translation>
    </message>
    <message id="BriskoMainDialog__UpdateButton">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="BriskoMainDialog__UpdateButtonToolTip">
        <source>Write the tables into the project</source>
        <translation>Write the tables into the project</translation>
    </message>
    <message id="BriskoMainDialog__RenderingButton">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="BriskoMainDialog__RenderingButtonToolTip">
        <source>Run the simulation several times</source>
        <translation>Run the simulation several times</translation>
    </message>
    <message id="BriskoMainDialog__GraphButton">
        <source>Charts</source>
        <translation>Charts</translation>
    </message>
    <message id="BriskoMainDialog__GraphButtonToolTip">
        <source>Show the charts of the runs</source>
        <translation>Show the charts of the runs</translation>
    </message>
    <message id="BriskoMainDialog__CopyButton">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="BriskoMainDialog__CopyButtonToolTip">
        <source>Copy the results to the clipboard</source>
        <translation>Copy the results to the clipboard</translation>
    </message>
    <message id="BriskoMainDialog__GetTopProcessFailedMessage">
        <source>The first processes of the lines could not be found.</source>
        <translation>The first processes of the lines could not be found.</translation>
    </message>
    <message id="BriskoMainDialog__GetProcessFailedMessage">
        <source>The processes of the line could not be read.</source>
        <translation>The processes of the line could not be read.</translation>
    </message>
    <message id="BriskoMainDialog__ProcessReorderFailedMessage">
        <source>The processes could not be put in the order of the line.</source>
        <translation>The processes could not be put in the order of the line.</translation>
    </message>
    <message id="BriskoMainDialog__UpdateProjectFailedMessage">
        <source>The project could not be updated from the tables.</source>
        <translation>The project could not be updated from the tables.</translation>
    </message>
    <message id="BriskoMainDialog__MultiProductsToProductionProcess">
        <source>The production process {0} makes several products ({1}); each is studied on its own.</source>
        <translation>The production process {0} makes several products ({1}); each is studied on its own.</translation>
    </message>
    <message id="BriskoMainDialog__PartUsedByMultipleProcessStationIn">
        <source>The part {0} is taken more than once at {1}.</source>
        <translation>The part {0} is taken more than once at {1}.</translation>
    </message>
    <message id="BriskoMainDialog__PartUsedByMultipleProcessStationOut">
        <source>The part {0} is given more than once at {1}.</source>
        <translation>The part {0} is given more than once at {1}.</translation>
    </message>
    <message id="BriskoMainDialog__StationAssociatedWithMultipleProcess">
        <source>The station {0} performs more than one process.</source>
        <translation>The station {0} performs more than one process.</translation>
    </message>
    <message id="BriskoMainDialog__NoAssignTransport">
        <source>Nobody is assigned to the transport {0}: give it one working-hour group in the activity dialog.</source>
        <translation>Nobody is assigned to the transport {0}: give it one working-hour group in the activity dialog.</translation>
    </message>
    <message id="BriskoMainDialog__MultipleAssignTransport">
        <source>The transport {0} has more than one assignment.</source>
        <translation>The transport {0} has more than one assignment.</translation>
    </message>
    <message id="BriskoMainDialog__MemberAssignTransport">
        <source>The transport {0} is assigned to a member; the study needs one working-hour group in its place.</source>
        <translation>The transport {0} is assigned to a member; the study needs one working-hour group in its place.</translation>
    </message>
    <message id="BriskoMainDialog__FailtoGetSpeed">
        <source>The crew of the transport {0} has no speed.</source>
        <translation>The crew of the transport {0} has no speed.</translation>
    </message>
    <message id="BriskoMainDialog__NoLoadTransport">
        <source>The transport {0} loads nothing.</source>
        <translation>The transport {0} loads nothing.</translation>
    </message>
    <message id="BriskoMainDialog__NoUnloadTransport">
        <source>The transport {0} unloads nothing after loading.</source>
        <translation>The transport {0} unloads nothing after loading.</translation>
    </message>
    <message id="BriskoMainDialog__LoadUnloadCountUnmatchTransport">
        <source>The transport {0} unloads another quantity than it loads.</source>
        <translation>The transport {0} unloads another quantity than it loads.</translation>
    </message>
    <message id="BriskoWarningDialog__Title">
        <source>Quick line study: warnings</source>
        <translation>Quick line study: warnings</translation>
    </message>
    <message id="BriskoWarningDialog__Message">
        <source>The study takes these parts of the project over only in part:</source>
        <translation>The study takes these parts of the project over only in part:</translation>
    </message>
    <message id="BriskoWarningDialog__OkButton">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="BriskoWarningDialog__CancelButton">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="BriskoRenderingDialog__Title">
        <source>Run the study</source>
        <translation>Run the study</translation>
    </message>
    <message id="BriskoRenderingDialog__NumberOfRendering">
        <source>Number of runs:</source>
        <translation>Number of runs:</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPattern">
        <source>Dispersion pattern:</source>
        <translation>Dispersion pattern:</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPatternToolTip">
        <source>The seed of the first run; the next runs take the following seeds</source>
        <translation>The seed of the first run; the next runs take the following seeds</translation>
    </message>
    <message id="BriskoRenderingDialog__DispersionPatternAuto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="BriskoRenderingDialog__ExecuteButton">
        <source>Execute</source>
        <translation>Execute</translation>
    </message>
    <message id="BriskoRenderingDialog__IncorrectFormatNumberOfRendering">
        <source>The number of runs must be a whole number.</source>
        <translation>The number of runs must be a whole number.</translation>
    </message>
    <message id="BriskoRenderingDialog__IncorrectFormatDispersionPattern">
        <source>The dispersion pattern must be a whole number.</source>
        <translation>The dispersion pattern must be a whole number.</translation>
    </message>
    <message id="BRChartWindow__Title">
        <source>Quick line study: charts</source>
        <translation>Quick line study: charts</translation>
    </message>
    <message id="BRChartWindow__ProductionTab">
        <source>Production</source>
        <translation>Production</translation>
    </message>
    <message id="BRChartWindow__OperationTimeTab">
        <source>Operating rate</source>
        <translation>Operating rate</translation>
    </message>
    <message id="BRChartWindow__InventoryTab">
        <source>Inventory</source>
        <translation>Inventory</translation>
    </message>
    <message id="BRChartWindow__PerRun">
        <source>Per run</source>
        <translation>Per run</translation>
    </message>
    <message id="BRChartWindow__PerStation">
        <source>Per station</source>
        <translation>Per station</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Model_Title">
        <source>Production over time</source>
        <translation>Production over time</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Xaxis_Title">
        <source>Time (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message id="BRChartWindow__SetupProductionChart_Yaxis_Title">
        <source>Parts produced</source>
        <translation>Parts produced</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Model_Title">
        <source>Buffer stock over time</source>
        <translation>Buffer stock over time</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Xaxis_Title">
        <source>Time (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message id="BRChartWindow__SetupInventoryChart_Yaxis_Title">
        <source>Parts in the buffers</source>
        <translation>Parts in the buffers</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Model_Title">
        <source>Station states of one run</source>
        <translation>Station states of one run</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Xaxis_Title">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="BRChartWindow__SetNumberOperationRateChart_Yaxis_Title">
        <source>Time (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Model_Title">
        <source>States of one station over the runs</source>
        <translation>States of one station over the runs</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Xaxis_Title">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="BRChartWindow__SetStationOperationRateChart_Yaxis_Title">
        <source>Time (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message id="BriskoMainDialog__RunsLeftOutMessage">
        <source>The averages leave out the runs below, whose statistics could not be read whole.</source>
        <translation>The averages leave out the runs below, whose statistics could not be read whole.</translation>
    </message>
    <message id="BriskoMainDialog__RunLeftOut">
        <source>Run {0}: {1}</source>
        <translation>Run {0}: {1}</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionMissing">
        <source>its report has no section "{0}" closed by an empty line.</source>
        <translation>its report has no section "{0}" closed by an empty line.</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionTwice">
        <source>its report holds the section "{0}" twice.</source>
        <translation>its report holds the section "{0}" twice.</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutSectionUnread">
        <source>its section "{0}" does not read: {1}</source>
        <translation>its section "{0}" does not read: {1}</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutNameHoldsQuote">
        <source>its section "{0}" does not read: a name in it holds a double quote, which the report cannot set apart from the quotes around names: {1}.</source>
        <translation>its section "{0}" does not read: a name in it holds a double quote, which the report cannot set apart from the quotes around names: {1}.</translation>
    </message>
    <message id="BriskoMainDialog__LeftOutLabelTaken">
        <source>figures stand under its label {1} already.</source>
        <translation>figures stand under its label {1} already.</translation>
    </message>
</context>
</TS>
