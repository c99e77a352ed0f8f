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
    <message id="ExDataGridFilterDialog__OneCharacter">
        <source>? stands for any one character</source>
        <translation>? stands for any one character</translation>
    </message>
    <message id="ExDataGridFilterDialog__String">
        <source>* stands for any run of characters</source>
        <translation>* stands for any run of characters</translation>
    </message>
    <message id="ColumnHeadersFilter__Clear">
        <source>Clear all filters</source>
        <translation>Clear all filters</translation>
    </message>
    <message id="ColumnHeadersFilter__SortAtoZ">
        <source>Sort A to Z</source>
        <translation>Sort A to Z</translation>
    </message>
    <message id="ColumnHeadersFilter__SortZtoA">
        <source>Sort Z to A</source>
        <translation>Sort Z to A</translation>
    </message>
    <message id="ColumnHeadersFilter__Contains">
        <source>Contains</source>
        <translation>Contains</translation>
    </message>
    <message id="ColumnHeadersFilter__NotContains">
        <source>Does not contain</source>
        <translation>Does not contain</translation>
    </message>
    <message id="ExDataGrid__FilterButton">
        <source>Filter and sort this column</source>
        <translation>Filter and sort this column</translation>
    </message>
    <message id="DialogFloatingContent__Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="RowTable__New">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="RowTable__Up">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="RowTable__Down">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="RowTable__Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="RowTable__Refused">
        <source>This value was not accepted</source>
        <translation>This value was not accepted</translation>
    </message>
    <message id="AbstractAttributeSubDialog__Fold">
        <source>Fold or unfold the working-hour groups below</source>
        <translation>Fold or unfold the working-hour groups below</translation>
    </message>
    <message id="ComboBoxColorPicker__Transparent">
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message id="FilePick__ExportedFiles">
        <source>Exported files</source>
        <translation>Exported files</translation>
    </message>
</context>
</TS>
