<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="BulkSettingsDialog__DisplayMode_ReadOnly">
        <source>Read only: another grid is being edited</source>
        <translation>Read only: another grid is being edited</translation>
    </message>
    <message id="BulkSettingsDialog__DisplayMode_Writing">
        <source>Editing</source>
        <translation>Editing</translation>
    </message>
    <message id="BulkSettingsDialog__DefaultErrorMessage">
        <source>The value could not be set.</source>
        <translation>The value could not be set.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_EmptyErrorMessage">
        <source>A value is required.</source>
        <translation>A value is required.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ConvertErrorMessage">
        <source>The value does not fit this column.</source>
        <translation>The value does not fit this column.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_NoReferencedDataMessage">
        <source>No object of that name exists.</source>
        <translation>No object of that name exists.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ColorFormatErrorMessage">
        <source>Enter a colour as four whole numbers separated by commas (A,R,G,B).</source>
        <translation>Enter a colour as four whole numbers separated by commas (A,R,G,B).</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_FormatErrorMessage">
        <source>Enter the kind and the name separated by a colon, as in Port:P1.</source>
        <translation>Enter the kind and the name separated by a colon, as in Port:P1.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_KeyNotFoundMessage">
        <source>The name was not found.</source>
        <translation>The name was not found.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_TypeNotFoundMessage">
        <source>This column cannot refer to that kind of object.</source>
        <translation>This column cannot refer to that kind of object.</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_ThereIsNoDataMessage">
        <source>There is no object to set the value on.</source>
        <translation>There is no object to set the value on.</translation>
    </message>
    <message id="BulkSettingsDialog__InputAlert_ThisWordIsUsedMessage">
        <source>This name is already used on a layout.</source>
        <translation>This name is already used on a layout.</translation>
    </message>
    <message id="BulkSettingsDialog__ImportFailed_DontChangeValueMessage">
        <source>This column is read only; its value must not change.</source>
        <translation>This column is read only; its value must not change.</translation>
    </message>
    <message id="BulkSettingsDialog__ProcessingFailed_ErrorMessage">
        <source>The operation failed.</source>
        <translation>The operation failed.</translation>
    </message>
    <message id="BulkSettingsDialog__ProductRegistered_ErrorMessage">
        <source>A product of that name is already registered.</source>
        <translation>A product of that name is already registered.</translation>
    </message>
    <message id="BulkSettingsDialog__DataGetFailed_ErrorMessage">
        <source>The data could not be read.</source>
        <translation>The data could not be read.</translation>
    </message>
    <message id="BulkSettingsDialog__AddFailed_ErrorMessage">
        <source>The row could not be added.</source>
        <translation>The row could not be added.</translation>
    </message>
    <message id="BulkSettingsDialog__ExportFailed_ErrorMessage">
        <source>There is nothing to copy.</source>
        <translation>There is nothing to copy.</translation>
    </message>
    <message id="BulkSettingsDialog__Export_Done">
        <source>Copied to the clipboard.</source>
        <translation>Copied to the clipboard.</translation>
    </message>
    <message id="BulkSettingsDialog__Import_Done">
        <source>The pasted text was loaded.</source>
        <translation>The pasted text was loaded.</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Stations">
        <source>Stations</source>
        <translation>Stations</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_StationActivities">
        <source>Station activities</source>
        <translation>Station activities</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_TransportActivities">
        <source>Transport activities</source>
        <translation>Transport activities</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Members">
        <source>Members</source>
        <translation>Members</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Toolings">
        <source>Toolings</source>
        <translation>Toolings</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Orders">
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message id="BulkSettingsDialog__Preset_Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="BulkSettingsDialog__InputFailed_NotAValidValue">
        <source>"{0}" is not a valid {1}.</source>
        <translation>"{0}" is not a valid {1}.</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Boolean">
        <source>Boolean</source>
        <translation>truth value (True or False)</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Int32">
        <source>Int32</source>
        <translation>whole number</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Int64">
        <source>Int64</source>
        <translation>whole number</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_Double">
        <source>Double</source>
        <translation>number</translation>
    </message>
    <message id="BulkSettingsDialog__ValueKind_DateTime">
        <source>DateTime</source>
        <translation>date and time (year/month/day hour:minute:second)</translation>
    </message>
</context>
</TS>
