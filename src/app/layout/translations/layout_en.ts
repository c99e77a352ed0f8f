<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="LayoutPane__LayoutName_ToolTip">
        <source>Layout properties</source>
        <translation>Layout properties</translation>
    </message>
    <message id="LayoutPane__ButtonRefresh_ToolTip">
        <source>Fit the floor into the view</source>
        <translation>Fit the floor into the view</translation>
    </message>
    <message id="LayoutCanvas__CreateStation">
        <source>Create station</source>
        <translation>Create station</translation>
    </message>
    <message id="LayoutCanvas__DuplicateStation">
        <source>Duplicate selection</source>
        <translation>Duplicate selection</translation>
    </message>
    <message id="LayoutCanvas__CreateNode">
        <source>Create node</source>
        <translation>Create node</translation>
    </message>
    <message id="LayoutCanvas__HideGrid">
        <source>Hide grid</source>
        <translation>Hide grid</translation>
    </message>
    <message id="LayoutCanvas__ShowGrid">
        <source>Show grid</source>
        <translation>Show grid</translation>
    </message>
    <message id="LayoutCanvas__NotAlignGrid">
        <source>Do not snap to grid</source>
        <translation>Do not snap to grid</translation>
    </message>
    <message id="LayoutCanvas__AlignGrid">
        <source>Snap to grid</source>
        <translation>Snap to grid</translation>
    </message>
    <message id="LayoutPane__Menu_HideImage">
        <source>Hide background picture</source>
        <translation>Hide background picture</translation>
    </message>
    <message id="LayoutPane__Menu_ShowImage">
        <source>Show background picture</source>
        <translation>Show background picture</translation>
    </message>
    <message id="LayoutCanvas__Annotation">
        <source>Add note</source>
        <translation>Add note</translation>
    </message>
    <message id="LayoutPane__Menu_Background">
        <source>Background picture...</source>
        <translation>Background picture...</translation>
    </message>
    <message id="LayoutCanvas__ScaleUp">
        <source>Larger names</source>
        <translation>Larger names</translation>
    </message>
    <message id="LayoutCanvas__ScaleDown">
        <source>Smaller names</source>
        <translation>Smaller names</translation>
    </message>
    <message id="LayoutCanvas__ModuleOperation">
        <source>Open module</source>
        <translation>Open module</translation>
    </message>
    <message id="StationElement__AddPort_NoMoreSpaceError">
        <source>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</source>
        <translation>This station has no free place for another port. Make the station larger, or delete a port it no longer needs.</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>Delete all selected elements?</translation>
    </message>
    <message id="LayoutPane__InfoStation">
        <source>Station</source>
        <translation>Station</translation>
    </message>
</context>
</TS>
