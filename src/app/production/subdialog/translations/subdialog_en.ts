<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="TransportActivityControlDialog__Title">
        <source>Static transport</source>
        <translation>Static transport</translation>
    </message>
    <message id="TransportActivityControlDialog__Assignment">
        <source>Assigned:</source>
        <translation>Assigned:</translation>
    </message>
    <message id="TransportActivityControlDialog__Column_TransportWork_Location">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TransportActivityControlDialog__TransportWork_OperationText1">
        <source>Load {0} / {1} s</source>
        <translation>Load {0} / {1} s</translation>
    </message>
    <message id="TransportActivityControlDialog__TransportWork_OperationText2">
        <source>Unload {0} / {1} s</source>
        <translation>Unload {0} / {1} s</translation>
    </message>
    <message id="TransportActivityControlDialog__Location">
        <source>Stop:</source>
        <translation>Stop:</translation>
    </message>
    <message id="TransportActivityControlDialog__Material">
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message id="TransportActivityControlDialog__LoadQuantity">
        <source>Load quantity</source>
        <translation>Load quantity</translation>
    </message>
    <message id="TransportActivityControlDialog__LoadTime">
        <source>Load time (s)</source>
        <translation>Load time (s)</translation>
    </message>
    <message id="TransportActivityControlDialog__UnloadQuantity">
        <source>Unload quantity</source>
        <translation>Unload quantity</translation>
    </message>
    <message id="TransportActivityControlDialog__UnloadTime">
        <source>Unload time (s)</source>
        <translation>Unload time (s)</translation>
    </message>
    <message id="TransportActivityControlDialog__Routing">
        <source>Stops and routes…</source>
        <translation>Stops and routes…</translation>
    </message>
    <message id="TransportActivityControlDialog__RoutingTip">
        <source>Choose the stops of the transport and the routes between them</source>
        <translation>Choose the stops of the transport and the routes between them</translation>
    </message>
    <message id="TransportActivityControlDialog__Materials">
        <source>Materials…</source>
        <translation>Materials…</translation>
    </message>
    <message id="TransportActivityControlDialog__MaterialsTip">
        <source>Choose the parts and products that the transport carries</source>
        <translation>Choose the parts and products that the transport carries</translation>
    </message>
    <message id="TransportMaterialDialog__Title">
        <source>Transport materials</source>
        <translation>Transport materials</translation>
    </message>
    <message id="TransportMaterialDialog__Available">
        <source>Parts and products</source>
        <translation>Parts and products</translation>
    </message>
    <message id="TransportMaterialDialog__Carried">
        <source>Carried, in this order</source>
        <translation>Carried, in this order</translation>
    </message>
    <message id="TransportMaterialDialog__Column_Material">
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message id="TransportMaterialDialog__Select">
        <source>Add →</source>
        <translation>Add →</translation>
    </message>
    <message id="TransportMaterialDialog__SelectTip">
        <source>Carry the selected parts, after the selected material</source>
        <translation>Carry the selected parts, after the selected material</translation>
    </message>
    <message id="TransportMaterialDialog__Deselect">
        <source>← Remove</source>
        <translation>← Remove</translation>
    </message>
    <message id="TransportMaterialDialog__DeselectTip">
        <source>Stop carrying the selected materials</source>
        <translation>Stop carrying the selected materials</translation>
    </message>
    <message id="TransportMaterialDialog__Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="TransportMaterialDialog__Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="TransportWorkDialog__Title">
        <source>Stops and routes</source>
        <translation>Stops and routes</translation>
    </message>
    <message id="TransportWorkDialog__Locations">
        <source>Ports and nodes</source>
        <translation>Ports and nodes</translation>
    </message>
    <message id="TransportWorkDialog__Stops">
        <source>Stops, in visiting order</source>
        <translation>Stops, in visiting order</translation>
    </message>
    <message id="TransportWorkDialog__Select">
        <source>Add →</source>
        <translation>Add →</translation>
    </message>
    <message id="TransportWorkDialog__SelectTip">
        <source>Add the selected locations as stops, after the selected stop</source>
        <translation>Add the selected locations as stops, after the selected stop</translation>
    </message>
    <message id="TransportWorkDialog__Deselect">
        <source>← Remove</source>
        <translation>← Remove</translation>
    </message>
    <message id="TransportWorkDialog__DeselectTip">
        <source>Remove the selected stops</source>
        <translation>Remove the selected stops</translation>
    </message>
    <message id="TransportWorkDialog__Column_Location">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="TransportWorkDialog__Column_Route">
        <source>Route to the next stop</source>
        <translation>Route to the next stop</translation>
    </message>
    <message id="TransportWorkDialog__Column_Distance">
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
    <message id="TransportWorkDialog__RouteTip">
        <source>The route from this stop to the next</source>
        <translation>The route from this stop to the next</translation>
    </message>
    <message id="TransportWorkDialog__TotalDistance">
        <source>Total distance: {0}</source>
        <translation>Total distance: {0}</translation>
    </message>
    <message id="TransportWorkDialog__MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="WorkingHourGroupMaster__Menu_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="TransportWorkDialog__Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="TransportWorkDialog__Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="WorkingPositionDialog__Title">
        <source>Working position</source>
        <translation>Working position</translation>
    </message>
    <message id="WorkingPositionDialog__Hint">
        <source>Click on the floor plan where the work is done.</source>
        <translation>Click on the floor plan where the work is done.</translation>
    </message>
    <message id="WorkingPositionDialog__Position">
        <source>Offset:</source>
        <translation>Offset:</translation>
    </message>
    <message id="WorkingPositionDialog__Reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="WorkingPositionDialog__ResetTip">
        <source>Clear the working position</source>
        <translation>Clear the working position</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Title">
        <source>Assignments</source>
        <translation>Assignments</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Groups">
        <source>Working-hour groups</source>
        <translation>Working-hour groups</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Members">
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NoGroup">
        <source>The project has no working-hour group yet. Add one under Masters › Working hours, then give it members in the Agent designer.</source>
        <translation>The project has no working-hour group yet. Add one under Masters › Working hours, then give it members in the Agent designer.</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NoMember">
        <source>This working-hour group has no member yet. Give it members in the Agent designer.</source>
        <translation>This working-hour group has no member yet. Give it members in the Agent designer.</translation>
    </message>
    <message id="AssetsAssignmentsDialog__NumberOfWorkers">
        <source>Workers</source>
        <translation>Workers</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Plus">
        <source>One more worker</source>
        <translation>One more worker</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Minus">
        <source>One worker less</source>
        <translation>One worker less</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Behavior">
        <source>Behaviour</source>
        <translation>Behaviour</translation>
    </message>
    <message id="AssetsAssignmentsDialog__BehaviorText">
        <source>Further text of the behaviour</source>
        <translation>Further text of the behaviour</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="AssetsAssignmentsDialog__Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="ContentDialog__Confirm_Title">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message id="ContentDialog__Alert_MeetsTheNumberOfWorkers">
        <source>The selected working-hour groups and members have fewer workers than the activity needs. Tick more of them, or lower the number of workers.</source>
        <translation>The selected working-hour groups and members have fewer workers than the activity needs. Tick more of them, or lower the number of workers.</translation>
    </message>
    <message id="BulkSettingPresetDialog__Button_Apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="BulkSettingPresetDialog__Button_Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="PresetNameEditDialog__Title">
        <source>Preset name</source>
        <translation>Preset name</translation>
    </message>
    <message id="ProductIndividualDialog__Title">
        <source>Product variants</source>
        <translation>Product variants</translation>
    </message>
    <message id="ProductIndividualDialog__Parts">
        <source>Parts</source>
        <translation>Parts</translation>
    </message>
    <message id="ProductIndividualDialog__Property">
        <source>Properties</source>
        <translation>Properties</translation>
    </message>
    <message id="ProductIndividualDialog__ProductionProcess">
        <source>Production process</source>
        <translation>Production process</translation>
    </message>
    <message id="ProductIndividualDialog__Process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="ProductIndividualDialog__Product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="ProductIndividualDialog__PartsFilter">
        <source>Part</source>
        <translation>Part</translation>
    </message>
    <message id="ProductIndividualDialog__PropertyType">
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message id="ProductIndividualDialog__Property_WorkTime">
        <source>Work time</source>
        <translation>Work time</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Setup">
        <source>Setup time</source>
        <translation>Setup time</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Frequency">
        <source>Frequency</source>
        <translation>Frequency</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Col_Process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Col_Default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="ProductIndividualDialog__Property_Click_Default">
        <source>Reset to default</source>
        <translation>Reset to default</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Process">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Output">
        <source>To / from</source>
        <translation>To / from</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Id">
        <source>Part ID</source>
        <translation>Part ID</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Name">
        <source>Part name</source>
        <translation>Part name</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Col_Quantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="ProductIndividualDialog__Parts_Click_Default">
        <source>Reset to default</source>
        <translation>Reset to default</translation>
    </message>
</context>
</TS>
