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
    <message id="ExTextBoxControl__ExpectsPositiveInteger">
        <source>Enter a whole number of 0 or more.</source>
        <translation>Enter a whole number of 0 or more.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsInteger">
        <source>Enter a whole number.</source>
        <translation>Enter a whole number.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsIntegerWithin">
        <source>Enter a whole number from {0} to {1}.</source>
        <translation>Enter a whole number from {0} to {1}.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsPositiveDecimal">
        <source>Enter a number of 0 or more.</source>
        <translation>Enter a number of 0 or more.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsDecimal">
        <source>Enter a number.</source>
        <translation>Enter a number.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsBoolean">
        <source>Enter true or false.</source>
        <translation>Enter true or false.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime">
        <source>Enter a time of day as H:mm, such as 8:30.</source>
        <translation>Enter a time of day as H:mm, such as 8:30.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsSecond">
        <source>Enter a time of day as H:mm:ss, such as 8:30:00.</source>
        <translation>Enter a time of day as H:mm:ss, such as 8:30:00.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime24">
        <source>Enter hours and minutes as h:mm, such as 30:15.</source>
        <translation>Enter hours and minutes as h:mm, such as 30:15.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsTime48">
        <source>Enter hours up to 47 and minutes as h:mm, such as 30:15.</source>
        <translation>Enter hours up to 47 and minutes as h:mm, such as 30:15.</translation>
    </message>
    <message id="ExTextBoxControl__ExpectsText">
        <source>Enter a value: this field cannot be empty.</source>
        <translation>Enter a value: this field cannot be empty.</translation>
    </message>
    <message id="ExTextBoxControl__GivenBack">
        <source>“{0}” was not taken. {1}</source>
        <translation>“{0}” was not taken. {1}</translation>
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
