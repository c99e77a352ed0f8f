<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="BulkSettingViewer__Title">
        <source>Bulk setting viewer</source>
        <translation>Bulk setting viewer</translation>
    </message>
    <message id="BulkSettingViewer__Tab_ProductionProcess">
        <source>Production processes</source>
        <translation>Production processes</translation>
    </message>
    <message id="BulkSettingViewer__Tab_Placement">
        <source>Placement</source>
        <translation>Placement</translation>
    </message>
    <message id="BulkSettingViewer__Tab_TransportActivity">
        <source>Transport activities</source>
        <translation>Transport activities</translation>
    </message>
    <message id="BulkSettingViewer__Tab_StationActivity">
        <source>Station activities</source>
        <translation>Station activities</translation>
    </message>
    <message id="BulkSettingViewer__Tab_Planning">
        <source>Planning</source>
        <translation>Planning</translation>
    </message>
    <message id="BulkSettingViewer__Button_Detail">
        <source>Detail…</source>
        <translation>Detail…</translation>
    </message>
    <message id="BulkSettingViewer__Button_Detail_Tip">
        <source>Opens the bulk settings of chosen object kinds</source>
        <translation>Opens the bulk settings of chosen object kinds</translation>
    </message>
    <message id="BulkSettingViewer__Button_Update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="BulkSettingViewer__Button_Update_Tip">
        <source>Checks every row of this tab and writes it into the project</source>
        <translation>Checks every row of this tab and writes it into the project</translation>
    </message>
    <message id="BulkSettingViewer__Button_Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="BulkSettingViewer__Column_Name">
        <source>Production process</source>
        <translation>Production process</translation>
    </message>
    <message id="BulkSettingViewer__Column_Product">
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message id="BulkSettingViewer__Column_ProcessName">
        <source>Process</source>
        <translation>Process</translation>
    </message>
    <message id="BulkSettingViewer__Column_WorkTime">
        <source>Work time</source>
        <translation>Work time</translation>
    </message>
    <message id="BulkSettingViewer__Column_SetupWork">
        <source>Setup time</source>
        <translation>Setup time</translation>
    </message>
    <message id="BulkSettingViewer__Column_FrequencyWork">
        <source>Frequency</source>
        <translation>Frequency</translation>
    </message>
    <message id="BulkSettingViewer__Column_X">
        <source>X</source>
        <translation>X</translation>
    </message>
    <message id="BulkSettingViewer__Column_Y">
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message id="BulkSettingViewer__Column_FinalProcess">
        <source>Final process</source>
        <translation>Final process</translation>
    </message>
    <message id="BulkSettingViewer__Column_Individual">
        <source>Individual</source>
        <translation>Individual</translation>
    </message>
    <message id="BulkSettingViewer__Column_NextProcess">
        <source>Next processes</source>
        <translation>Next processes</translation>
    </message>
    <message id="BulkSettingViewer__Column_Type">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="BulkSettingViewer__Column_ID">
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message id="BulkSettingViewer__Column_StationName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="BulkSettingViewer__Column_H">
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message id="BulkSettingViewer__Column_V">
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message id="BulkSettingViewer__Column_Color">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="BulkSettingViewer__Column_Parallel">
        <source>Parallel</source>
        <translation>Parallel</translation>
    </message>
    <message id="BulkSettingViewer__Column_WorkingGroup">
        <source>Working-hour group</source>
        <translation>Working-hour group</translation>
    </message>
    <message id="BulkSettingViewer__Column_MTBF">
        <source>MTBF</source>
        <translation>MTBF</translation>
    </message>
    <message id="BulkSettingViewer__Column_MTTR">
        <source>MTTR</source>
        <translation>MTTR</translation>
    </message>
    <message id="BulkSettingViewer__Column_TotalBufferSize">
        <source>Total buffer</source>
        <translation>Total buffer</translation>
    </message>
    <message id="BulkSettingViewer__Column_InputBufferSize">
        <source>Input buffer size</source>
        <translation>Input buffer size</translation>
    </message>
    <message id="BulkSettingViewer__Column_InputBuffer">
        <source>Initial input stock</source>
        <translation>Initial input stock</translation>
    </message>
    <message id="BulkSettingViewer__Column_OutputBufferSize">
        <source>Output buffer size</source>
        <translation>Output buffer size</translation>
    </message>
    <message id="BulkSettingViewer__Column_OutputBuffer">
        <source>Initial output stock</source>
        <translation>Initial output stock</translation>
    </message>
    <message id="BulkSettingViewer__Column_Tooling">
        <source>Initial toolings</source>
        <translation>Initial toolings</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Add_All_Ind_Process_and_Copy">
        <source>Copy with a line for every product</source>
        <translation>Copy with a line for every product</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="BulkSettingViewer__Menu_InsertCopied">
        <source>Insert copied rows</source>
        <translation>Insert copied rows</translation>
    </message>
    <message id="BulkSettingViewer__Menu_InsertNew">
        <source>Insert new row</source>
        <translation>Insert new row</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="BulkSettingViewer__Menu_ReplaceAll">
        <source>Replace all with the clipboard</source>
        <translation>Replace all with the clipboard</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateSuccessfully">
        <source>The project has been updated.</source>
        <translation>The project has been updated.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_InvalidError">
        <source>An entry is not valid. Correct what is named below, then try again.</source>
        <translation>An entry is not valid. Correct what is named below, then try again.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ErrorLine">
        <source>Row {0}</source>
        <translation>Row {0}</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>Write these changes into the project? This cannot be undone.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DuplicatedIdError">
        <source>The same ID is used more than once. Give each row its own ID, then press Update again.</source>
        <translation>The same ID is used more than once. Give each row its own ID, then press Update again.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DuplicateProcessNameError">
        <source>The same process is listed more than once.</source>
        <translation>The same process is listed more than once.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductionProcessNameMismachedError">
        <source>The rows of one production process carry different names.</source>
        <translation>The rows of one production process carry different names.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNameMismachedError">
        <source>The rows of one product carry different names.</source>
        <translation>The rows of one product carry different names.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNotExistError">
        <source>No master product has this name.</source>
        <translation>No master product has this name.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DestinationProcessNotExistError">
        <source>The next process is missing or is not unique.</source>
        <translation>The next process is missing or is not unique.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_PartNotSetError">
        <source>A part ID is missing.</source>
        <translation>A part ID is missing.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_QuantityNotSetError">
        <source>A count is missing or is not a whole number.</source>
        <translation>A count is missing or is not a whole number.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_FinalProcessNotSetError">
        <source>Only a final process can send to another production process or make the product.</source>
        <translation>Only a final process can send to another production process or make the product.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ParentProcessNotFoundError">
        <source>The named process of this individual process is missing.</source>
        <translation>The named process of this individual process is missing.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNotSetError">
        <source>An individual process needs a product.</source>
        <translation>An individual process needs a product.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_MismachedError">
        <source>The rows do not agree. Make the row named below agree with the others, then press Update again.</source>
        <translation>The rows do not agree. Make the row named below agree with the others, then press Update again.</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ClipboardError">
        <source>The clipboard does not hold rows in the form expected here.</source>
        <translation>The clipboard does not hold rows in the form expected here.</translation>
    </message>
</context>
</TS>
