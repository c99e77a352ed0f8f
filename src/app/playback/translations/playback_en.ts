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
</context>
</TS>
