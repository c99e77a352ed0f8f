<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="MsgDialog__Ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="MsgDialog__Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="MsgDialog__Yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="MsgDialog__No">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="MsgDialog__Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="MsgDialog__CopyClipboard">
        <source>Copy to clipboard</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message id="ExTextBoxControl__Restore">
        <source>Restore the original value</source>
        <translation>Restore the original value</translation>
    </message>
</context>
</TS>
