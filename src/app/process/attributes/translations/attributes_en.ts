<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ProcessAttributePane__Title">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="ProcessAttributePane__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ProcessAttributePane__Worktime">
        <source>Work time (s)</source>
        <translation>Work time (s)</translation>
    </message>
    <message id="ProcessAttributePane__Setup">
        <source>Set-up time (s)</source>
        <translation>Set-up time (s)</translation>
    </message>
    <message id="ProcessAttributePane__FrequencyExpects">
        <source>Enter items every:seconds separated by commas, such as 10:60,100:600: a minute of work every 10 parts and ten minutes every 100.</source>
        <translation>Enter items every:seconds separated by commas, such as 10:60,100:600: a minute of work every 10 parts and ten minutes every 100.</translation>
    </message>
    <message id="ProcessAttributePane__Frequency">
        <source>Frequency</source>
        <translation>Frequency</translation>
    </message>
    <message id="ProcessAttributePane__Final">
        <source>Final process</source>
        <translation>Final process</translation>
    </message>
    <message id="ProcessAttributePane__Inputs">
        <source>Parts taken in</source>
        <translation>Parts taken in</translation>
    </message>
    <message id="ProcessAttributePane__Outputs">
        <source>Parts given out</source>
        <translation>Parts given out</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Id">
        <source>Part id</source>
        <translation>Part id</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Name">
        <source>Part name</source>
        <translation>Part name</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Quantity">
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message id="ProcessAttributePane__Grid_Production">
        <source>Made</source>
        <translation>Made</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_LocalIn">
        <source>Own inputs</source>
        <translation>Own inputs</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_LocalOut">
        <source>Own outputs</source>
        <translation>Own outputs</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_FinalProduction">
        <source>Final product</source>
        <translation>Final product</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_AddIOPart">
        <source>Add input part</source>
        <translation>Add input part</translation>
    </message>
    <message id="ProcessAttributePane__Process_InputGrid_DeleteIOPart">
        <source>Delete input part</source>
        <translation>Delete input part</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_AddIOPart">
        <source>Add output part</source>
        <translation>Add output part</translation>
    </message>
    <message id="ProcessAttributePane__Process_OutputGrid_DeleteIOPart">
        <source>Delete output part</source>
        <translation>Delete output part</translation>
    </message>
</context>
</TS>
