<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="App__UnhandledExceptionMessage">
        <source>Quorvik met an unexpected error and has to close. The error has been logged (Ctrl+E copies the log).</source>
        <translation>予期しないエラーが発生したため Quorvik を終了します。エラーは記録されました（Ctrl+E でログをコピーできます）。</translation>
    </message>
    <message id="ExceptionLog__GetAll_Clipboard">
        <source>The error log has been copied to the clipboard.</source>
        <translation>エラーログをクリップボードにコピーしました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg1">
        <source>Working time bands that began when they ended were removed.</source>
        <translation>開始と終了が同じ勤務時間帯を削除しました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg2">
        <source>Holidays that began when they ended were removed.</source>
        <translation>開始と終了が同じ休日を削除しました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg3">
        <source>Paths without a name or without a destination were removed.</source>
        <translation>名前または行き先のない経路を削除しました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg4">
        <source>Initial states of stations that are on no layout were removed.</source>
        <translation>どのレイアウトにもないステーションの初期状態を削除しました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg5">
        <source>Goals and orders of products that are not in the product master were removed.</source>
        <translation>製品マスタにない製品の目標と注文を削除しました。</translation>
    </message>
    <message id="CleansingProject__CleansingMsg6">
        <source>Output links to processes without a name were removed.</source>
        <translation>名前のない工程への出力を削除しました。</translation>
    </message>
    <message id="LoginPage__Title">
        <source>Sign in</source>
        <translation>サインイン</translation>
    </message>
    <message id="LoginPage__ServerUrl">
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message id="LoginPage__UserName">
        <source>User name</source>
        <translation>ユーザー名</translation>
    </message>
    <message id="LoginPage__Password">
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message id="LoginPage__RememberUserName">
        <source>Remember my user name</source>
        <translation>ユーザー名を記憶する</translation>
    </message>
    <message id="LoginPage__Login">
        <source>Sign in</source>
        <translation>サインイン</translation>
    </message>
    <message id="LoginPage__FirstUseMessage">
        <source>Enter the address of your Quorvik server, for example http://localhost:5080/. It is remembered for the next start.</source>
        <translation>Quorvik サーバーのアドレスを入力してください（例: http://localhost:5080/）。次回の起動時のために記憶されます。</translation>
    </message>
    <message id="LoginPage__CloseMessage">
        <source>Close the note</source>
        <translation>メモを閉じる</translation>
    </message>
    <message id="LoginPage__ConnectFailedMessage">
        <source>Could not connect to the server.</source>
        <translation>サーバーに接続できませんでした。</translation>
    </message>
    <message id="LoginDialog__FailedMessage">
        <source>Sign-in failed.</source>
        <translation>サインインに失敗しました。</translation>
    </message>
    <message id="StartBlockPage__Message1">
        <source>Quorvik was started without launch parameters.</source>
        <translation>起動パラメーターなしで Quorvik が起動されました。</translation>
    </message>
    <message id="StartBlockPage__Message2">
        <source>The launch link carries no sign-in.</source>
        <translation>起動リンクにサインイン情報がありません。</translation>
    </message>
    <message id="StartBlockPage__Message3">
        <source>Could not connect to the service of the launch link.</source>
        <translation>起動リンクのサービスに接続できませんでした。</translation>
    </message>
    <message id="StartBlockPage__Message4">
        <source>The launch link did not sign you in.</source>
        <translation>起動リンクでサインインできませんでした。</translation>
    </message>
    <message id="StartBlockPage__Server">
        <source>Sign in to a server</source>
        <translation>サーバーにサインイン</translation>
    </message>
    <message id="StartBlockPage__Close">
        <source>Close Quorvik</source>
        <translation>Quorvik を閉じる</translation>
    </message>
    <message id="StartBlockPage__Debug">
        <source>Development service</source>
        <translation>開発用サービス</translation>
    </message>
    <message id="ReLoginDialog__Message">
        <source>Your sign-in has expired. Enter your password to go on; nothing you changed is lost.</source>
        <translation>サインインの有効期限が切れました。続けるにはパスワードを入力してください。変更内容は失われません。</translation>
    </message>
    <message id="ReLoginDialog__Apply">
        <source>Sign in again</source>
        <translation>再サインイン</translation>
    </message>
    <message id="ProjectsPage__AuthFailedMessage">
        <source>Sign-in failed.</source>
        <translation>サインインに失敗しました。</translation>
    </message>
    <message id="MainPage__Menu_Open">
        <source>Open from server</source>
        <translation>サーバーから開く</translation>
    </message>
    <message id="MainPage__Menu_Save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="MainPage__Menu_SaveAs">
        <source>Save as new</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message id="MainPage__Menu_OpenFile">
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message id="MainPage__Menu_SaveFile">
        <source>Save to folder</source>
        <translation>フォルダーに保存</translation>
    </message>
    <message id="MainPage__Menu_SaveAsFile">
        <source>Save to new folder</source>
        <translation>新しいフォルダーに保存</translation>
    </message>
    <message id="MainPage__Menu_ProductionProcess">
        <source>Production processes</source>
        <translation>生産工程</translation>
    </message>
    <message id="MainPage__Menu_ActivityEditing">
        <source>Activities</source>
        <translation>アクティビティ</translation>
    </message>
    <message id="MainPage__Menu_AgentDesigner">
        <source>Agent designer</source>
        <translation>エージェント設計</translation>
    </message>
    <message id="MainPage__Menu_BulkSettingsPreset">
        <source>Bulk settings</source>
        <translation>一括設定</translation>
    </message>
    <message id="MainPage__Menu_BulkSettingViewer">
        <source>Bulk setting viewer</source>
        <translation>一括設定ビューアー</translation>
    </message>
    <message id="MainPage__Menu_FitToScreen">
        <source>Fit to screen</source>
        <translation>画面に合わせる</translation>
    </message>
    <message id="MainPage__Menu_ProductMaster">
        <source>Products</source>
        <translation>製品マスタ</translation>
    </message>
    <message id="MainPage__Menu_ToolingMaster">
        <source>Toolings</source>
        <translation>治具マスタ</translation>
    </message>
    <message id="MainPage__Menu_WorkingGMaster">
        <source>Working hours</source>
        <translation>勤務体系マスタ</translation>
    </message>
    <message id="MainPage__Menu_Settings">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="MainPage__Menu_File">
        <source>Project</source>
        <translation>プロジェクト</translation>
    </message>
    <message id="MainPage__Menu_Edit">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="MainPage__Menu_Masters">
        <source>Masters</source>
        <translation>マスタ</translation>
    </message>
    <message id="MainPage__Rendering">
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message id="MainPage__RenderingToolTip">
        <source>Check and run the simulation of the active project</source>
        <translation>アクティブなプロジェクトのシミュレーションを確認して実行</translation>
    </message>
    <message id="MainPage__Cockpit">
        <source>Cockpit</source>
        <translation>コックピット</translation>
    </message>
    <message id="MainPage__CockpitToolTip">
        <source>Show the charts of the last run (Ctrl+P)</source>
        <translation>前回の実行のグラフを表示（Ctrl+P）</translation>
    </message>
    <message id="MainPage__MaterialFlow">
        <source>Material flow</source>
        <translation>マテリアルフロー</translation>
    </message>
    <message id="MainPage__MaterialFlowToolTip">
        <source>Show the material flow of the last run</source>
        <translation>前回の実行のマテリアルフローを表示</translation>
    </message>
    <message id="MainPage__Analytics">
        <source>Analysis</source>
        <translation>分析</translation>
    </message>
    <message id="MainPage__AnalyticsToolTip">
        <source>Charts, line study and animation export</source>
        <translation>グラフ、ライン検討、アニメーション出力</translation>
    </message>
    <message id="MainPage__Menu_StackedColumnChart">
        <source>Stacked column chart</source>
        <translation>積み上げ縦棒グラフ</translation>
    </message>
    <message id="MainPage__Menu_Brisko">
        <source>Quick line study</source>
        <translation>簡易ライン検討</translation>
    </message>
    <message id="MainPage__Menu_AnimationExport">
        <source>Export animation</source>
        <translation>アニメーション出力</translation>
    </message>
    <message id="MainPage__Menu_Exit">
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message id="MainPage__UserToolTip">
        <source>Signed-in user</source>
        <translation>サインイン中のユーザー</translation>
    </message>
    <message id="MainPage__HelpToolTip">
        <source>About Quorvik</source>
        <translation>Quorvik について</translation>
    </message>
    <message id="MainPage__Information">
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message id="MainPage__InformationToolTip">
        <source>Project information</source>
        <translation>プロジェクト情報</translation>
    </message>
    <message id="MainPage__Viewer">
        <source>Viewer</source>
        <translation>ビューアー</translation>
    </message>
    <message id="MainPage__IconLoading">
        <source>The icons are still loading; open or create a project in a moment.</source>
        <translation>アイコンを読み込んでいます。しばらくしてからプロジェクトを開くか作成してください。</translation>
    </message>
    <message id="MainPage__ExitMessage">
        <source>Close Quorvik?</source>
        <translation>Quorvik を終了しますか？</translation>
    </message>
    <message id="MainPage__ExitMessageNotSaved">
        <source>Some projects have changes that cannot be saved in the viewer. Close Quorvik?</source>
        <translation>ビューアーでは保存できない変更があるプロジェクトがあります。Quorvik を終了しますか？</translation>
    </message>
    <message id="MainPage__WindowSizeChanged">
        <source>The window is smaller than 1200 × 700; some panes may not fit.</source>
        <translation>ウィンドウが 1200 × 700 より小さいため、一部のペインが収まらない場合があります。</translation>
    </message>
    <message id="MainPage__Message_ViewMode">
        <source>This is a viewer: nothing can be saved or uploaded.</source>
        <translation>ビューアーのため、保存やアップロードはできません。</translation>
    </message>
    <message id="MainPage__AnimationExportSavingSuccessful">
        <source>The animation has been saved.</source>
        <translation>アニメーションを保存しました。</translation>
    </message>
    <message id="MainPage__AnimationExportSavedNotKept">
        <source>The animation has been saved, but the system did not confirm that its folder keeps it: should the computer stop now, the folder may show the file as it was before.</source>
        <translation>アニメーションを保存しましたが、フォルダーがそれを保持したことをシステムが確認しませんでした。いまコンピューターが止まると、フォルダーには以前のファイルが残る場合があります。</translation>
    </message>
    <message id="MainPage__AnimationExportSavingUnSuccessful">
        <source>The animation could not be saved.</source>
        <translation>アニメーションを保存できませんでした。</translation>
    </message>
    <message id="MainPage__Processing">
        <source>Working…</source>
        <translation>処理中…</translation>
    </message>
    <message id="MainPage__AboutReference">
        <source>Reference Manual</source>
        <translation>リファレンスマニュアル</translation>
    </message>
    <message id="ProjectPane__AgentModelLoading">
        <source>The agent models are still loading; try again in a moment.</source>
        <translation>エージェントモデルを読み込んでいます。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_TooltipMessage">
        <source>Drop the process on a station (this drag starts with the A key or Alt held)</source>
        <translation>工程をステーションにドロップしてください（A キーまたは Alt キーを押したままドラッグします）</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_AssociateTooltipMessage">
        <source>Drop here: {0} will perform {1}</source>
        <translation>離すと {0} で {1} を行います</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_ReleaseTooltipMessage">
        <source>Drop here: {0} will no longer perform {1}</source>
        <translation>離すと {0} で {1} を行わなくなります</translation>
    </message>
    <message id="ProjectsPage__AddTab">
        <source>New project</source>
        <translation>新しいプロジェクト</translation>
    </message>
    <message id="ProjectsPage__LoadFailedMessage">
        <source>The project could not be opened.</source>
        <translation>プロジェクトを開けませんでした。</translation>
    </message>
    <message id="ProjectsPage__ClosingMessage">
        <source>The project has unsaved changes. Close it anyway?</source>
        <translation>プロジェクトに保存されていない変更があります。閉じますか？</translation>
    </message>
    <message id="ProjectsPage__ExitClosingMessage">
        <source>“{0}” has unsaved changes. Close Quorvik without saving them?</source>
        <translation>「{0}」に保存されていない変更があります。保存せずに Quorvik を閉じますか？</translation>
    </message>
    <message id="ProjectsPage__SavedMessage">
        <source>The project has been saved to the server.</source>
        <translation>プロジェクトをサーバーに保存しました。</translation>
    </message>
    <message id="ProjectsPage__SavedFileMessage">
        <source>The project has been saved to its folder.</source>
        <translation>プロジェクトをフォルダーに保存しました。</translation>
    </message>
    <message id="ProjectsPage__DiscardChangesMessage">
        <source>Discard all changes and open the project again?</source>
        <translation>すべての変更を破棄してプロジェクトを開き直しますか？</translation>
    </message>
    <message id="ProjectsPage__DiscardRenderingResultConfirmMessage">
        <source>Discard the results of the last run?</source>
        <translation>前回の実行結果を破棄しますか？</translation>
    </message>
    <message id="ProjectsPage__SaveProjectMessage">
        <source>Save the project to the server?</source>
        <translation>プロジェクトをサーバーに保存しますか？</translation>
    </message>
    <message id="ProjectsPage__SaveFailedMessage">
        <source>The project could not be saved.</source>
        <translation>プロジェクトを保存できませんでした。</translation>
    </message>
    <message id="ProjectsPage__SaveFailedMessageByProduction">
        <source>No production process uses these products: {0}. Save anyway?</source>
        <translation>次の製品はどの生産工程にも使われていません: {0}。保存しますか？</translation>
    </message>
    <message id="ProjectsPage__TabClickMenuDiscardChangesAndReload">
        <source>Discard changes and reload</source>
        <translation>変更を破棄して再読み込み</translation>
    </message>
    <message id="ProjectsPage__TabClickMenuDiscardRenderingResults">
        <source>Discard run results</source>
        <translation>実行結果を破棄</translation>
    </message>
    <message id="ProjectsPage__ProjectFileNotFoundMessage">
        <source>The folder holds no project file:</source>
        <translation>フォルダーにプロジェクトファイルがありません:</translation>
    </message>
    <message id="ProjectsPage__LoadProjectFileFailedMessage">
        <source>The project file could not be read.</source>
        <translation>プロジェクトファイルを読み込めませんでした。</translation>
    </message>
    <message id="ProjectsPage__LoadBackgroundImageFileFailedMessage">
        <source>The background picture could not be read.</source>
        <translation>背景画像を読み込めませんでした。</translation>
    </message>
    <message id="ProjectsPage__BackgroundImageFileNotFoundMessage">
        <source>The folder holds no background picture:</source>
        <translation>フォルダーに背景画像がありません:</translation>
    </message>
    <message id="ProjectsPage__ProjectNotChangedMessage">
        <source>The project has not changed since it was saved.</source>
        <translation>保存後、プロジェクトは変更されていません。</translation>
    </message>
    <message id="ProjectsPage__OverwriteProjectFileMessage">
        <source>Replace the project in its folder?</source>
        <translation>フォルダー内のプロジェクトを置き換えますか？</translation>
    </message>
    <message id="ProjectsPage__OverwriteChangedProjectFileMessage">
        <source>The files of this folder (project.json, or the background picture that the save replaces) have been changed or removed by another program since the project was opened or last saved here. Replacing them loses those changes. Replace them?</source>
        <translation>このフォルダーのファイル（project.json、または保存で置き換える背景画像）は、開いた後または前回の保存後に別のプログラムによって変更または削除されています。置き換えると、その変更は失われます。置き換えますか？</translation>
    </message>
    <message id="ProjectsPage__OverwriteSameProjectFileMessage">
        <source>A folder named {0} exists. Replace the project in it?</source>
        <translation>{0} という名前のフォルダーがあります。その中のプロジェクトを置き換えますか？</translation>
    </message>
    <message id="ProjectsPage__SaveBackgroundImageFileFailedMessage">
        <source>The background picture could not be written; nothing was saved.</source>
        <translation>背景画像を書き込めなかったため、保存しませんでした。</translation>
    </message>
    <message id="ProjectsPage__SaveProjectFileFailedMessage">
        <source>The project file could not be written; the folder is as it was.</source>
        <translation>プロジェクトファイルを書き込めなかったため、フォルダーは変更されていません。</translation>
    </message>
    <message id="ProjectOpenPage__NotAFileDetail">
        <source>not a file</source>
        <translation>ファイルではありません</translation>
    </message>
    <message id="ProjectsPage__LinkToNoFileDetail">
        <source>a link to something that is not a file</source>
        <translation>ファイルではないものへのリンクです</translation>
    </message>
    <message id="ProjectsPage__SaveProjectFileFailedAfterPictureMessage">
        <source>The project file could not be written. The folder holds the new background picture, but its project file is as it was.</source>
        <translation>プロジェクトファイルを書き込めませんでした。フォルダーの背景画像は新しいものに置き換わりましたが、プロジェクトファイルは変更されていません。</translation>
    </message>
    <message id="ProjectsPage__CreateProjectFolderFailedMessage">
        <source>The folder could not be made.</source>
        <translation>フォルダーを作成できませんでした。</translation>
    </message>
    <message id="ProjectsPage__ProjectFileAlreadyOpenMessage">
        <source>This folder is open in another tab.</source>
        <translation>このフォルダーは別のタブで開いています。</translation>
    </message>
    <message id="ProjectsPage__ChooseFolder">
        <source>Choose a project folder</source>
        <translation>プロジェクトフォルダーを選択</translation>
    </message>
    <message id="ProjectsPage__ChooseParentFolder">
        <source>Choose where to make the project folder</source>
        <translation>プロジェクトフォルダーの作成場所を選択</translation>
    </message>
    <message id="ProjectsPage__ActiveProjectFailedMessage">
        <source>An open project cannot be deleted; close its tab first.</source>
        <translation>開いているプロジェクトは削除できません。先にタブを閉じてください。</translation>
    </message>
    <message id="ProjectsPage__DeleteFailedMessage">
        <source>The project could not be deleted.</source>
        <translation>プロジェクトを削除できませんでした。</translation>
    </message>
    <message id="ProjectsPage__ExportFailedMessage">
        <source>The projects could not be exported.</source>
        <translation>プロジェクトをエクスポートできませんでした。</translation>
    </message>
    <message id="ProjectsPage__ImportFailedMessage">
        <source>The file could not be imported.</source>
        <translation>ファイルをインポートできませんでした。</translation>
    </message>
    <message id="ProjectNameDialog__Title">
        <source>Folder name</source>
        <translation>フォルダー名</translation>
    </message>
    <message id="ProjectNameDialog__NameEmptyMessage">
        <source>Enter a name for the folder.</source>
        <translation>フォルダー名を入力してください。</translation>
    </message>
    <message id="ProjectNameDialog__InvalidProjectNameMessage">
        <source>A folder cannot be named so. Not allowed:</source>
        <translation>このフォルダー名は使えません。使用できない文字:</translation>
    </message>
    <message id="ProjectInfoPage__Title">
        <source>Project information</source>
        <translation>プロジェクト情報</translation>
    </message>
    <message id="ProjectInfoPage__Name">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="ProjectInfoPage__Description">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProjectInfoPage__Share">
        <source>Shared with others</source>
        <translation>共有</translation>
    </message>
    <message id="ProjectInfoPage__Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ProjectInfoPage__Apply">
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message id="ProjectInfoPage__SaveAsFailedMessage">
        <source>Enter a name for the project.</source>
        <translation>プロジェクト名を入力してください。</translation>
    </message>
    <message id="Shared__None">
        <source>Not shared</source>
        <translation>共有しない</translation>
    </message>
    <message id="Shared__Read">
        <source>Read</source>
        <translation>閲覧</translation>
    </message>
    <message id="Shared__Write">
        <source>Read and write</source>
        <translation>編集</translation>
    </message>
    <message id="AppSettingsPage__Title">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="AppSettingsPage__Language">
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message id="AppSettingsPage__LanguageNote">
        <source>The window now speaks {0}. The language chosen here is used from the next start on; a link that starts the program and names a language decides over it.</source>
        <translation>現在の画面の言語は{0}です。ここで選んだ言語は次回の起動から使われます。言語を指定したリンクからプログラムを起動した場合は、その言語が優先されます。</translation>
    </message>
    <message id="AppSettingsPage__Language_English">
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message id="AppSettingsPage__Language_Japanese">
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message id="AppSettingsPage__Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ProjectOpenPage__Title">
        <source>Projects on the server</source>
        <translation>サーバー上のプロジェクト</translation>
    </message>
    <message id="ProjectOpenPage__TabUser">
        <source>My projects</source>
        <translation>自分のプロジェクト</translation>
    </message>
    <message id="ProjectOpenPage__TabShare">
        <source>Shared with me</source>
        <translation>共有されたプロジェクト</translation>
    </message>
    <message id="ProjectOpenPage__TabImage">
        <source>Image library</source>
        <translation>画像ライブラリ</translation>
    </message>
    <message id="ProjectOpenPage__SelectAll">
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message id="ProjectOpenPage__Open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="ProjectOpenPage__Import">
        <source>Import</source>
        <translation>インポート</translation>
    </message>
    <message id="ProjectOpenPage__Refresh">
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message id="ProjectOpenPage__Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ProjectOpenPage__TextBlock_Page">
        <source>{0} projects · page {1}</source>
        <translation>{0} 件 · {1} ページ目</translation>
    </message>
    <message id="ProjectOpenPage__TextBlock_Page_One">
        <source>{0} project · page {1}</source>
        <translation>{0} 件 · {1} ページ目</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Open">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Delete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Export">
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message id="ProjectOpenPage__ProjectDeleteConfirmMessage">
        <source>Delete the selected projects from the server?</source>
        <translation>選択したプロジェクトをサーバーから削除しますか？</translation>
    </message>
    <message id="ProjectOpenPage__ColumnName">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="ProjectOpenPage__ColumnDesc">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="ProjectOpenPage__ColumnTags">
        <source>Tags</source>
        <translation>タグ</translation>
    </message>
    <message id="ProjectOpenPage__ColumnOwner">
        <source>Owner</source>
        <translation>所有者</translation>
    </message>
    <message id="ProjectOpenPage__ColumnShare">
        <source>Shared</source>
        <translation>共有</translation>
    </message>
    <message id="ProjectOpenPage__ColumnCreated">
        <source>Created</source>
        <translation>作成日</translation>
    </message>
    <message id="ProjectOpenPage__ColumnUpdated">
        <source>Updated</source>
        <translation>更新日</translation>
    </message>
    <message id="MainPage__AnimationExportCancelHint">
        <source>Double-click to cancel</source>
        <translation>ダブルクリックで中止します</translation>
    </message>
    <message id="MainPage__AnimationExportSaving">
        <source>Saving the file: {0}%</source>
        <translation>ファイルを保存しています: {0}%</translation>
    </message>
    <message id="QVKServiceEx__ConnectionRefused">
        <source>The server is not answering. Check that the service is running, then try again.</source>
        <translation>サーバーが応答しません。サービスが動いていることを確かめてから、もう一度お試しください。</translation>
    </message>
    <message id="QVKServiceEx__HostNotFound">
        <source>The server's address was not found. Check the server address.</source>
        <translation>サーバーのアドレスが見つかりません。サーバーのアドレスを確かめてください。</translation>
    </message>
    <message id="QVKServiceEx__TimedOut">
        <source>The server did not answer in time. Try again later.</source>
        <translation>サーバーが時間内に応答しませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="QVKServiceEx__ConnectionBroken">
        <source>The connection to the server failed. Try again later.</source>
        <translation>サーバーとの通信に失敗しました。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="ProjectsPage__JsonFaults">
        <source>The file is not valid JSON at line {0}, character {1}.|The file ends before its JSON does.|The file&apos;s JSON is nested more than {0} levels deep.</source>
        <extracomment>What is wrong with a project file that is not JSON, one after each |: at a place, cut short, nested too deep.</extracomment>
        <translation>{0} 行目の {1} 文字目から先は JSON として読めません。|ファイルが JSON の途中で終わっています。|JSON の入れ子が {0} 段を超えています。</translation>
    </message>
    <message id="ProjectsPage__DocumentFaults">
        <source>Expected {0} but found {1} at {2}.|{0} must not be blank at {1}.|the top level|true or false|a text|a whole number of {0} bits|a number|Base64|an object|an array|null|string|boolean|object|array</source>
        <extracomment>A value of a project file that is not of its kind, one after each |: a value of another kind ({0} what the place takes, {1} what stood there, {2} the place), a blank name ({0} the name, {1} the place), the place at the top level; then what a place takes: true or false, a text, a whole number of {0} bits, a number, Base64, an object, an array; then what stood there: null, a text, true or false, an object, an array.</extracomment>
        <translation>{2} には{0}が入るはずですが、{1}がありました。|{1} の {0} が空です。|最上位|true か false|テキスト|{0} ビットの整数|数値|Base64|オブジェクト|配列|null|テキスト|true か false|オブジェクト|配列</translation>
    </message>
    <message id="System__Reasons">
        <source>No space left on the disk|The disk quota of this user is used up|The file is too large|Permission denied|The disk can only be read|The disk could not read or write the data|No such file or folder|A part of the path is not a folder|It is a folder|It exists already|The name or the path is too long|Too many files are open|It is in use|The folder is not empty|It lies on another disk</source>
        <extracomment>The reasons the system gives, one after each |, in this order.</extracomment>
        <translation>ディスクの空き容量がありません|このユーザーのディスク割り当て量を使い切りました|ファイルが大きすぎます|アクセスが許可されていません|ディスクは読み取り専用です|ディスクがデータを読み書きできませんでした|ファイルまたはフォルダーがありません|パスの一部がフォルダーではありません|フォルダーです|すでに存在します|名前またはパスが長すぎます|開いているファイルが多すぎます|使用中です|フォルダーが空ではありません|別のディスクにあります</translation>
    </message>
    <message id="ProjectsPage__SavedNotKeptMessage">
        <source>The project's files are in place in its folder, but the system did not confirm that the folder keeps them: should the computer stop now, the folder may show the project as it was before. The project still counts as unsaved, so that you can save it again once the cause is mended.</source>
        <translation>プロジェクトのファイルはフォルダーに置かれましたが、フォルダーがそれを保持したことをシステムが確認できませんでした。今コンピューターが止まると、フォルダーは以前のプロジェクトに戻っている可能性があります。原因を解決してからもう一度保存できるよう、プロジェクトは未保存のままとして扱います。</translation>
    </message>
</context>
</TS>
