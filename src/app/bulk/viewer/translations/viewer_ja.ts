<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="BulkSettingViewer__Title">
        <source>Bulk setting viewer</source>
        <translation>一括設定ビューアー</translation>
    </message>
    <message id="BulkSettingViewer__Tab_ProductionProcess">
        <source>Production processes</source>
        <translation>生産工程</translation>
    </message>
    <message id="BulkSettingViewer__Tab_Placement">
        <source>Placement</source>
        <translation>配置</translation>
    </message>
    <message id="BulkSettingViewer__Tab_TransportActivity">
        <source>Transport activities</source>
        <translation>搬送アクティビティ</translation>
    </message>
    <message id="BulkSettingViewer__Tab_StationActivity">
        <source>Station activities</source>
        <translation>ステーションアクティビティ</translation>
    </message>
    <message id="BulkSettingViewer__Tab_Planning">
        <source>Planning</source>
        <translation>生産計画</translation>
    </message>
    <message id="BulkSettingViewer__Button_Detail">
        <source>Detail…</source>
        <translation>詳細…</translation>
    </message>
    <message id="BulkSettingViewer__Button_Detail_Tip">
        <source>Opens the bulk settings of chosen object kinds</source>
        <translation>選んだ種類の一括設定を開きます</translation>
    </message>
    <message id="BulkSettingViewer__Button_Update">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="BulkSettingViewer__Button_Update_Tip">
        <source>Checks every row of this tab and writes it into the project</source>
        <translation>このタブの全行を確認してプロジェクトに書き込みます</translation>
    </message>
    <message id="BulkSettingViewer__Button_Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="BulkSettingViewer__Column_Name">
        <source>Production process</source>
        <translation>生産工程</translation>
    </message>
    <message id="BulkSettingViewer__Column_Product">
        <source>Product</source>
        <translation>製品</translation>
    </message>
    <message id="BulkSettingViewer__Column_ProcessName">
        <source>Process</source>
        <translation>工程</translation>
    </message>
    <message id="BulkSettingViewer__Column_WorkTime">
        <source>Work time</source>
        <translation>作業時間</translation>
    </message>
    <message id="BulkSettingViewer__Column_SetupWork">
        <source>Setup time</source>
        <translation>段取時間</translation>
    </message>
    <message id="BulkSettingViewer__Column_FrequencyWork">
        <source>Frequency</source>
        <translation>頻度</translation>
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
        <translation>最終工程</translation>
    </message>
    <message id="BulkSettingViewer__Column_Individual">
        <source>Individual</source>
        <translation>個別</translation>
    </message>
    <message id="BulkSettingViewer__Column_NextProcess">
        <source>Next processes</source>
        <translation>次工程</translation>
    </message>
    <message id="BulkSettingViewer__Column_Type">
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message id="BulkSettingViewer__Column_ID">
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message id="BulkSettingViewer__Column_StationName">
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message id="BulkSettingViewer__Column_H">
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message id="BulkSettingViewer__Column_V">
        <source>Depth</source>
        <translation>奥行</translation>
    </message>
    <message id="BulkSettingViewer__Column_Color">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="BulkSettingViewer__Column_Parallel">
        <source>Parallel</source>
        <translation>並列数</translation>
    </message>
    <message id="BulkSettingViewer__Column_WorkingGroup">
        <source>Working-hour group</source>
        <translation>勤務体系</translation>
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
        <translation>総バッファ数</translation>
    </message>
    <message id="BulkSettingViewer__Column_InputBufferSize">
        <source>Input buffer size</source>
        <translation>入力バッファ数</translation>
    </message>
    <message id="BulkSettingViewer__Column_InputBuffer">
        <source>Initial input stock</source>
        <translation>初期入力在庫</translation>
    </message>
    <message id="BulkSettingViewer__Column_OutputBufferSize">
        <source>Output buffer size</source>
        <translation>出力バッファ数</translation>
    </message>
    <message id="BulkSettingViewer__Column_OutputBuffer">
        <source>Initial output stock</source>
        <translation>初期出力在庫</translation>
    </message>
    <message id="BulkSettingViewer__Column_Tooling">
        <source>Initial toolings</source>
        <translation>初期治工具</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Copy">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Add_All_Ind_Process_and_Copy">
        <source>Copy with a line for every product</source>
        <translation>全製品の個別工程を加えてコピー</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Paste">
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message id="BulkSettingViewer__Menu_InsertCopied">
        <source>Insert copied rows</source>
        <translation>コピーした行を挿入</translation>
    </message>
    <message id="BulkSettingViewer__Menu_InsertNew">
        <source>Insert new row</source>
        <translation>新しい行を挿入</translation>
    </message>
    <message id="BulkSettingViewer__Menu_Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="BulkSettingViewer__Menu_ReplaceAll">
        <source>Replace all with the clipboard</source>
        <translation>クリップボードで全て置き換え</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateSuccessfully">
        <source>The project has been updated.</source>
        <translation>プロジェクトを更新しました。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_InvalidError">
        <source>An entry is not valid. Correct what is named below, then try again.</source>
        <translation>入力に誤りがあります。下に示す箇所を直してから、もう一度お試しください。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ErrorLine">
        <source>Row {0}</source>
        <translation>{0} 行目</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_UpdateChange">
        <source>Write these changes into the project? This cannot be undone.</source>
        <translation>この変更をプロジェクトに書き込みますか？元に戻すことはできません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DuplicatedIdError">
        <source>The same ID is used more than once. Give each row its own ID, then press Update again.</source>
        <translation>同じIDが重複しています。行ごとに別のIDにしてから、もう一度「更新」を押してください。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DuplicateProcessNameError">
        <source>The same process is listed more than once.</source>
        <translation>同じ工程が重複しています。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductionProcessNameMismachedError">
        <source>The rows of one production process carry different names.</source>
        <translation>同じ生産工程の行で名称が異なります。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNameMismachedError">
        <source>The rows of one product carry different names.</source>
        <translation>同じ製品の行で名称が異なります。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNotExistError">
        <source>No master product has this name.</source>
        <translation>この名称の製品マスタがありません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_DestinationProcessNotExistError">
        <source>The next process is missing or is not unique.</source>
        <translation>次工程が見つからないか、一つに決まりません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_PartNotSetError">
        <source>A part ID is missing.</source>
        <translation>部品IDがありません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_QuantityNotSetError">
        <source>A count is missing or is not a whole number.</source>
        <translation>数量がないか、整数ではありません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_FinalProcessNotSetError">
        <source>Only a final process can send to another production process or make the product.</source>
        <translation>他の生産工程への送り出しと製品の完成は最終工程だけができます。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ParentProcessNotFoundError">
        <source>The named process of this individual process is missing.</source>
        <translation>この個別工程の元になる工程がありません。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ProductNotSetError">
        <source>An individual process needs a product.</source>
        <translation>個別工程には製品が必要です。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_MismachedError">
        <source>The rows do not agree. Make the row named below agree with the others, then press Update again.</source>
        <translation>行の内容が一致しません。下に示す行をほかの行に合わせてから、もう一度「更新」を押してください。</translation>
    </message>
    <message id="BulkSettingViewer__Dialog_ClipboardError">
        <source>The clipboard does not hold rows in the form expected here.</source>
        <translation>クリップボードの内容が、ここで使える行の形式ではありません。</translation>
    </message>
</context>
</TS>
