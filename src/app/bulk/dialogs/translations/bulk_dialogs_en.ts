<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="BulkSettingPresetDialog__Title">
        <source>Bulk settings</source>
        <translation>Bulk settings</translation>
    </message>
    <message id="BulkSettingPresetDialog__ProjectTree">
        <source>Project items</source>
        <translation>Project items</translation>
    </message>
    <message id="BulkSettingPresetDialog__Presets">
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message id="BulkSettingPresetDialog__PresetsTip">
        <source>Click a preset to show its items; double-click one of your own to rename it</source>
        <translation>Click a preset to show its items; double-click one of your own to rename it</translation>
    </message>
    <message id="BulkSettingPresetDialog__DefaultPresetTip">
        <source>A preset that comes with the application</source>
        <translation>A preset that comes with the application</translation>
    </message>
    <message id="BulkSettingPresetDialog__UserPresetTip">
        <source>Your preset; double-click to rename it</source>
        <translation>Your preset; double-click to rename it</translation>
    </message>
    <message id="BulkSettingPresetDialog__Overwrite">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="BulkSettingPresetDialog__OverwriteTip">
        <source>Store the ticked items in this preset</source>
        <translation>Store the ticked items in this preset</translation>
    </message>
    <message id="BulkSettingPresetDialog__SaveAs">
        <source>Save as new</source>
        <translation>Save as new</translation>
    </message>
    <message id="BulkSettingPresetDialog__SaveAsTip">
        <source>Keep the ticked items as a new preset</source>
        <translation>Keep the ticked items as a new preset</translation>
    </message>
    <message id="BulkSettingPresetDialog__Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="BulkSettingPresetDialog__DeleteTip">
        <source>Delete this preset</source>
        <translation>Delete this preset</translation>
    </message>
    <message id="BulkSettingPresetDialog__Import">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="BulkSettingPresetDialog__ImportTip">
        <source>Open a grid with the table copied to the clipboard</source>
        <translation>Open a grid with the table copied to the clipboard</translation>
    </message>
    <message id="BulkSettingPresetDialog__Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="BulkSettingPresetDialog__OpenTip">
        <source>Open a grid of the ticked items</source>
        <translation>Open a grid of the ticked items</translation>
    </message>
    <message id="BulkSettingsDialog__Title">
        <source>Bulk settings:</source>
        <translation>Bulk settings:</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_AddDone">
        <source>A row was added.</source>
        <translation>A row was added.</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_BeingEdited">
        <source>This grid is being edited. Apply or cancel its changes first.</source>
        <translation>This grid is being edited. Apply or cancel its changes first.</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_DiscardRowEdits">
        <source>The changes to the row were undone.</source>
        <translation>The changes to the row were undone.</translation>
    </message>
    <message id="BulkSettingsDialog__Alert_SelectEditMode">
        <source>Another grid is being edited. Apply or cancel its changes first.</source>
        <translation>Another grid is being edited. Apply or cancel its changes first.</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="BulkSettingsDialog__Button_ApplyTip">
        <source>Write the changes into the project</source>
        <translation>Write the changes into the project</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="BulkSettingsDialog__Button_CancelTip">
        <source>Discard the changes</source>
        <translation>Discard the changes</translation>
    </message>
    <message id="BulkSettingsDialog__Button_Export">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="BulkSettingsDialog__Button_ExportTip">
        <source>Copy every row to the clipboard, to edit and paste back</source>
        <translation>Copy every row to the clipboard, to edit and paste back</translation>
    </message>
    <message id="BulkSettingsDialog__DeleteFailed_ErrorMessage">
        <source>The row could not be deleted.</source>
        <translation>The row could not be deleted.</translation>
    </message>
    <message id="BulkSettingsDialog__MenuFlyoutItem_Add">
        <source>Add row</source>
        <translation>Add row</translation>
    </message>
    <message id="BulkSettingsDialog__MenuFlyoutItem_Delete">
        <source>Delete row</source>
        <translation>Delete row</translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_Display">
        <source>Shown: </source>
        <translation>Shown: </translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_Filtered">
        <source>Filtered: </source>
        <translation>Filtered: </translation>
    </message>
    <message id="BulkSettingsDialog__RecordCount_All">
        <source>All: </source>
        <translation>All: </translation>
    </message>
    <message id="ContentDialog__Alert_DiscardEditedData">
        <source>The changes will be discarded. Continue?</source>
        <translation>The changes will be discarded. Continue?</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_Alert_CancelProcessing">
        <source>The paste was cancelled.</source>
        <translation>The paste was cancelled.</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ResultsTitle">
        <source>Paste checks</source>
        <translation>Paste checks</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_NG">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_PJFormatCheck">
        <source>Text format</source>
        <translation>Text format</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_PJInfoCheckSum">
        <source>Checksum</source>
        <translation>Checksum</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck">
        <source>Rows and required values</source>
        <translation>Rows and required values</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ErrorItem">
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_InputValue">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="MsgDialog__BulkSettingsImportResults_ErrorContents">
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
