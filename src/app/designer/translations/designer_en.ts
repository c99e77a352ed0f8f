<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="AgentDesignerDialog__Title">
        <source>Agent designer</source>
        <translation>Agent designer</translation>
    </message>
    <message id="AgentDesignerDialog__Agents">
        <source>Agents</source>
        <translation>Agents</translation>
    </message>
    <message id="AgentDesignerDialog__Properties">
        <source>Properties</source>
        <translation>Properties</translation>
    </message>
    <message id="AgentDesignerDialog__ColumnName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="AgentDesignerDialog__ColumnAgentModel">
        <source>Agent model</source>
        <translation>Agent model</translation>
    </message>
    <message id="AgentDesignerDialog__TabAsset">
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message id="AgentDesignerDialog__TabParameter">
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_Add">
        <source>Add agent</source>
        <translation>Add agent</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="AgentDesignerDialog__Agent_Delete">
        <source>Delete agent</source>
        <translation>Delete agent</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnName">
        <source>Member name</source>
        <translation>Member name</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnPersonnelNumber">
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message id="AgentDesignerDialog__AssetColumnIcon">
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message id="AgentDesignerDialog__AssetGroupLabel">
        <source>Working-hour group</source>
        <translation>Working-hour group</translation>
    </message>
    <message id="AgentDesignerDialog__AssetIconTip">
        <source>Click to show the next icon</source>
        <translation>Click to show the next icon</translation>
    </message>
    <message id="AgentDesignerDialog__AssetGridHint">
        <source>Right-click to add a member of this agent</source>
        <translation>Right-click to add a member of this agent</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_Add">
        <source>Add member</source>
        <translation>Add member</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveForwardToGroup">
        <source>Move to previous group</source>
        <translation>Move to previous group</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_MoveToBackwardGroup">
        <source>Move to next group</source>
        <translation>Move to next group</translation>
    </message>
    <message id="AgentDesignerDialog__Asset_Delete">
        <source>Delete member</source>
        <translation>Delete member</translation>
    </message>
    <message id="AgentDesignerDialog__BoolValueTip">
        <source>Click to switch between true and false</source>
        <translation>Click to switch between true and false</translation>
    </message>
    <message id="AgentDesignerDialog__PropertyColumnName">
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message id="AgentDesignerDialog__PropertyColumnValue">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="AgentDesignerDialog__ScopeOfApplication">
        <source>Scope of application</source>
        <translation>Scope of application</translation>
    </message>
    <message id="AgentDesignerDialog__ScopeTileTip">
        <source>Click to select this arc; selected arcs can be deleted from the scope</source>
        <translation>Click to select this arc; selected arcs can be deleted from the scope</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddAll">
        <source>Add all arcs</source>
        <translation>Add all arcs</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddAllTip">
        <source>Make every arc of the floor plan the scope of application</source>
        <translation>Make every arc of the floor plan the scope of application</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddSelect">
        <source>Add selected arcs</source>
        <translation>Add selected arcs</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_AddSelectTip">
        <source>Add the arcs selected on the floor plan to the scope</source>
        <translation>Add the arcs selected on the floor plan to the scope</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_Delete">
        <source>Delete selected</source>
        <translation>Delete selected</translation>
    </message>
    <message id="AgentDesignerDialog__Scope_DeleteTip">
        <source>Remove the selected arcs from the scope</source>
        <translation>Remove the selected arcs from the scope</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit">
        <source>Function units</source>
        <translation>Function units</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_None">
        <source>No function units to set: add arcs to the scope of application first.</source>
        <translation>No function units to set: add arcs to the scope of application first.</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnitColumnPlace">
        <source>Port / node</source>
        <translation>Port / node</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnitColumnUnit">
        <source>Function unit</source>
        <translation>Function unit</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Undefined">
        <source>Undefined</source>
        <translation>Undefined</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_ChangeMessage">
        <source>The settings made for the current choice will be deleted. Change it anyway?</source>
        <translation>The settings made for the current choice will be deleted. Change it anyway?</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_Add">
        <source>Add row</source>
        <translation>Add row</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="AgentDesignerDialog__FunctionUnit_Parameter_Delete">
        <source>Delete row</source>
        <translation>Delete row</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_Add">
        <source>Add row</source>
        <translation>Add row</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="AgentDesignerDialog__InteractivePassageTable_Delete">
        <source>Delete row</source>
        <translation>Delete row</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_ErrorMessage">
        <source>The value is not valid.</source>
        <translation>The value is not valid.</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_ZeroErrorMessage">
        <source>Enter a number of 1 or more.</source>
        <translation>Enter a number of 1 or more.</translation>
    </message>
    <message id="AgentDesignerDialog__Validate_EmptyMessage">
        <source>Enter a name.</source>
        <translation>Enter a name.</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Title">
        <source>Add members</source>
        <translation>Add members</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Note">
        <source>Tick the working-hour groups in which a new member is to be added.</source>
        <translation>Tick the working-hour groups in which a new member is to be added.</translation>
    </message>
    <message id="WorkingHourGroupSelectDialog__Select">
        <source>Add</source>
        <translation>Add</translation>
    </message>
</context>
</TS>
