<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="StationAttributePane__Title">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="StationAttributePane__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="StationAttributePane__Desc">
        <source>Label</source>
        <translation>Label</translation>
    </message>
    <message id="StationAttributePane__Parallel">
        <source>Parallel</source>
        <translation>Parallel</translation>
    </message>
    <message id="StationAttributePane__WorkingHourGroup">
        <source>Working-hour
group</source>
        <translation>Working-hour
group</translation>
    </message>
    <message id="StationAttributePane__DefaultGroup">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="StationAttributePane__Color">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="StationAttributePane__BufferSizes">
        <source>Buffers</source>
        <translation>Buffers</translation>
    </message>
    <message id="StationAttributePane__TotalBufferSize">
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message id="StationAttributePane__InputBufferSize">
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message id="StationAttributePane__OutputBufferSize">
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message id="StationAttributePane__InputParts">
        <source>Parts in</source>
        <translation>Parts in</translation>
    </message>
    <message id="StationAttributePane__OutputParts">
        <source>Parts out</source>
        <translation>Parts out</translation>
    </message>
    <message id="StationAttributePane__PartId">
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message id="StationAttributePane__PartName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="StationAttributePane__Initial">
        <source>Stock</source>
        <translation>Stock</translation>
    </message>
    <message id="StationAttributePane__BufferSize">
        <source>Buffer</source>
        <translation>Buffer</translation>
    </message>
    <message id="StationAttributePane__Toolings">
        <source>Toolings set up at the start</source>
        <translation>Toolings set up at the start</translation>
    </message>
    <message id="StationAttributePane__ToolingName">
        <source>Tooling</source>
        <translation>Tooling</translation>
    </message>
    <message id="StationAttributePane__ColumnErrorTip">
        <source>These numbers do not fit the station's buffers.</source>
        <translation>These numbers do not fit the station's buffers.</translation>
    </message>
    <message id="PointAttributeDialog__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="PointAttributeDialog__Color">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="PointAttributeDialog__Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="PointAttributeDialog__Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="NodeAttributeDialog__Title">
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message id="PortAttributeDialog__Title">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="ArcAttributeDialog__Title">
        <source>Arc</source>
        <translation>Arc</translation>
    </message>
    <message id="ArcAttributeDialog__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ArcAttributeDialog__Route">
        <source>Route</source>
        <translation>Route</translation>
    </message>
    <message id="ArcAttributeDialog__Color">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="ArcAttributeDialog__Limit">
        <source>Speed limit</source>
        <translation>Speed limit</translation>
    </message>
    <message id="LayoutAttributeDialog__Title">
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message id="LayoutAttributeDialog__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="LayoutAttributeDialog__Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="LayoutAttributeDialog__Size">
        <source>Size (cells)</source>
        <translation>Size (cells)</translation>
    </message>
    <message id="LayoutAttributeDialog__Unit">
        <source>Unit</source>
        <translation>Unit</translation>
    </message>
    <message id="LayoutAttributeDialog__GridSize">
        <source>Grid size</source>
        <translation>Grid size</translation>
    </message>
    <message id="LayoutAttributeDialog__FontHeight">
        <source>Font height</source>
        <translation>Font height</translation>
    </message>
</context>
</TS>
