<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="App__UnhandledExceptionMessage">
        <source>Quorvik met an unexpected error and has to close. The error has been logged (Ctrl+E copies the log).</source>
        <translation>Quorvik met an unexpected error and has to close. The error has been logged (Ctrl+E copies the log).</translation>
    </message>
    <message id="ExceptionLog__GetAll_Clipboard">
        <source>The error log has been copied to the clipboard.</source>
        <translation>The error log has been copied to the clipboard.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg1">
        <source>Working time bands that began when they ended were removed.</source>
        <translation>Working time bands that began when they ended were removed.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg2">
        <source>Holidays that began when they ended were removed.</source>
        <translation>Holidays that began when they ended were removed.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg3">
        <source>Paths without a name or without a destination were removed.</source>
        <translation>Paths without a name or without a destination were removed.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg4">
        <source>Initial states of stations that are on no layout were removed.</source>
        <translation>Initial states of stations that are on no layout were removed.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg5">
        <source>Goals and orders of products that are not in the product master were removed.</source>
        <translation>Goals and orders of products that are not in the product master were removed.</translation>
    </message>
    <message id="CleansingProject__CleansingMsg6">
        <source>Output links to processes without a name were removed.</source>
        <translation>Output links to processes without a name were removed.</translation>
    </message>
    <message id="LoginPage__Title">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="LoginPage__ServerUrl">
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message id="LoginPage__UserName">
        <source>User name</source>
        <translation>User name</translation>
    </message>
    <message id="LoginPage__Password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="LoginPage__RememberUserName">
        <source>Remember my user name</source>
        <translation>Remember my user name</translation>
    </message>
    <message id="LoginPage__Login">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="LoginPage__FirstUseMessage">
        <source>Enter the address of your Quorvik server, for example http://localhost:5080/. It is remembered for the next start.</source>
        <translation>Enter the address of your Quorvik server, for example http://localhost:5080/. It is remembered for the next start.</translation>
    </message>
    <message id="LoginPage__CloseMessage">
        <source>Close the note</source>
        <translation>Close the note</translation>
    </message>
    <message id="LoginPage__ConnectFailedMessage">
        <source>Could not connect to the server.</source>
        <translation>Could not connect to the server.</translation>
    </message>
    <message id="LoginDialog__FailedMessage">
        <source>Sign-in failed.</source>
        <translation>Sign-in failed.</translation>
    </message>
    <message id="StartBlockPage__Message1">
        <source>Quorvik was started without launch parameters.</source>
        <translation>Quorvik was started without launch parameters.</translation>
    </message>
    <message id="StartBlockPage__Message2">
        <source>The launch link carries no sign-in.</source>
        <translation>The launch link carries no sign-in.</translation>
    </message>
    <message id="StartBlockPage__Message3">
        <source>Could not connect to the service of the launch link.</source>
        <translation>Could not connect to the service of the launch link.</translation>
    </message>
    <message id="StartBlockPage__Message4">
        <source>The launch link did not sign you in.</source>
        <translation>The launch link did not sign you in.</translation>
    </message>
    <message id="StartBlockPage__Server">
        <source>Sign in to a server</source>
        <translation>Sign in to a server</translation>
    </message>
    <message id="StartBlockPage__Close">
        <source>Close Quorvik</source>
        <translation>Close Quorvik</translation>
    </message>
    <message id="StartBlockPage__Debug">
        <source>Development service</source>
        <translation>Development service</translation>
    </message>
    <message id="ReLoginDialog__Message">
        <source>Your sign-in has expired. Enter your password to go on; nothing you changed is lost.</source>
        <translation>Your sign-in has expired. Enter your password to go on; nothing you changed is lost.</translation>
    </message>
    <message id="ReLoginDialog__Apply">
        <source>Sign in again</source>
        <translation>Sign in again</translation>
    </message>
    <message id="ProjectsPage__AuthFailedMessage">
        <source>Sign-in failed.</source>
        <translation>Sign-in failed.</translation>
    </message>
    <message id="MainPage__Menu_Open">
        <source>Open from server</source>
        <translation>Open from server</translation>
    </message>
    <message id="MainPage__Menu_Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="MainPage__Menu_SaveAs">
        <source>Save as new</source>
        <translation>Save as new</translation>
    </message>
    <message id="MainPage__Menu_OpenFile">
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message id="MainPage__Menu_SaveFile">
        <source>Save to folder</source>
        <translation>Save to folder</translation>
    </message>
    <message id="MainPage__Menu_SaveAsFile">
        <source>Save to new folder</source>
        <translation>Save to new folder</translation>
    </message>
    <message id="MainPage__Menu_ProductionProcess">
        <source>Production processes</source>
        <translation>Production processes</translation>
    </message>
    <message id="MainPage__Menu_ActivityEditing">
        <source>Activities</source>
        <translation>Activities</translation>
    </message>
    <message id="MainPage__Menu_AgentDesigner">
        <source>Agent designer</source>
        <translation>Agent designer</translation>
    </message>
    <message id="MainPage__Menu_BulkSettingsPreset">
        <source>Bulk settings</source>
        <translation>Bulk settings</translation>
    </message>
    <message id="MainPage__Menu_BulkSettingViewer">
        <source>Bulk setting viewer</source>
        <translation>Bulk setting viewer</translation>
    </message>
    <message id="MainPage__Menu_FitToScreen">
        <source>Fit to screen</source>
        <translation>Fit to screen</translation>
    </message>
    <message id="MainPage__Menu_ProductMaster">
        <source>Products</source>
        <translation>Products</translation>
    </message>
    <message id="MainPage__Menu_ToolingMaster">
        <source>Toolings</source>
        <translation>Toolings</translation>
    </message>
    <message id="MainPage__Menu_WorkingGMaster">
        <source>Working hours</source>
        <translation>Working hours</translation>
    </message>
    <message id="MainPage__Menu_Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="MainPage__Menu_File">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="MainPage__Menu_Edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="MainPage__Menu_Masters">
        <source>Masters</source>
        <translation>Masters</translation>
    </message>
    <message id="MainPage__Rendering">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="MainPage__RenderingToolTip">
        <source>Check and run the simulation of the active project</source>
        <translation>Check and run the simulation of the active project</translation>
    </message>
    <message id="MainPage__Cockpit">
        <source>Cockpit</source>
        <translation>Cockpit</translation>
    </message>
    <message id="MainPage__CockpitToolTip">
        <source>Show the charts of the last run (Ctrl+P)</source>
        <translation>Show the charts of the last run (Ctrl+P)</translation>
    </message>
    <message id="MainPage__MaterialFlow">
        <source>Material flow</source>
        <translation>Material flow</translation>
    </message>
    <message id="MainPage__MaterialFlowToolTip">
        <source>Show the material flow of the last run</source>
        <translation>Show the material flow of the last run</translation>
    </message>
    <message id="MainPage__Analytics">
        <source>Analysis</source>
        <translation>Analysis</translation>
    </message>
    <message id="MainPage__AnalyticsToolTip">
        <source>Charts, line study and animation export</source>
        <translation>Charts, line study and animation export</translation>
    </message>
    <message id="MainPage__Menu_StackedColumnChart">
        <source>Stacked column chart</source>
        <translation>Stacked column chart</translation>
    </message>
    <message id="MainPage__Menu_Brisko">
        <source>Quick line study</source>
        <translation>Quick line study</translation>
    </message>
    <message id="MainPage__Menu_AnimationExport">
        <source>Export animation</source>
        <translation>Export animation</translation>
    </message>
    <message id="MainPage__Menu_Exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="MainPage__UserToolTip">
        <source>Signed-in user</source>
        <translation>Signed-in user</translation>
    </message>
    <message id="MainPage__HelpToolTip">
        <source>About Quorvik</source>
        <translation>About Quorvik</translation>
    </message>
    <message id="MainPage__Information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="MainPage__InformationToolTip">
        <source>Project information</source>
        <translation>Project information</translation>
    </message>
    <message id="MainPage__Viewer">
        <source>Viewer</source>
        <translation>Viewer</translation>
    </message>
    <message id="MainPage__IconLoading">
        <source>The icons are still loading; open or create a project in a moment.</source>
        <translation>The icons are still loading; open or create a project in a moment.</translation>
    </message>
    <message id="MainPage__ExitMessage">
        <source>Close Quorvik?</source>
        <translation>Close Quorvik?</translation>
    </message>
    <message id="MainPage__ExitMessageNotSaved">
        <source>Some projects have changes that cannot be saved in the viewer. Close Quorvik?</source>
        <translation>Some projects have changes that cannot be saved in the viewer. Close Quorvik?</translation>
    </message>
    <message id="MainPage__WindowSizeChanged">
        <source>The window is smaller than 1200 × 700; some panes may not fit.</source>
        <translation>The window is smaller than 1200 × 700; some panes may not fit.</translation>
    </message>
    <message id="MainPage__Message_ViewMode">
        <source>This is a viewer: nothing can be saved or uploaded.</source>
        <translation>This is a viewer: nothing can be saved or uploaded.</translation>
    </message>
    <message id="MainPage__AnimationExportSavingSuccessful">
        <source>The animation has been saved.</source>
        <translation>The animation has been saved.</translation>
    </message>
    <message id="MainPage__AnimationExportSavedNotKept">
        <source>The animation has been saved, but the system did not confirm that its folder keeps it: should the computer stop now, the folder may show the file as it was before.</source>
        <translation>The animation has been saved, but the system did not confirm that its folder keeps it: should the computer stop now, the folder may show the file as it was before.</translation>
    </message>
    <message id="MainPage__AnimationExportSavingUnSuccessful">
        <source>The animation could not be saved.</source>
        <translation>The animation could not be saved.</translation>
    </message>
    <message id="MainPage__Processing">
        <source>Working…</source>
        <translation>Working…</translation>
    </message>
    <message id="MainPage__AboutReference">
        <source>Reference Manual</source>
        <translation>Reference Manual</translation>
    </message>
    <message id="ProjectPane__AgentModelLoading">
        <source>The agent models are still loading; try again in a moment.</source>
        <translation>The agent models are still loading; try again in a moment.</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_TooltipMessage">
        <source>Drop the process on a station (this drag starts with the A key or Alt held)</source>
        <translation>Drop the process on a station (this drag starts with the A key or Alt held)</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_AssociateTooltipMessage">
        <source>Drop here: {0} will perform {1}</source>
        <translation>Drop here: {0} will perform {1}</translation>
    </message>
    <message id="ProjectPane__MoveProcessElement_ReleaseTooltipMessage">
        <source>Drop here: {0} will no longer perform {1}</source>
        <translation>Drop here: {0} will no longer perform {1}</translation>
    </message>
    <message id="ProjectsPage__AddTab">
        <source>New project</source>
        <translation>New project</translation>
    </message>
    <message id="ProjectsPage__LoadFailedMessage">
        <source>The project could not be opened.</source>
        <translation>The project could not be opened.</translation>
    </message>
    <message id="ProjectsPage__ClosingMessage">
        <source>The project has unsaved changes. Close it anyway?</source>
        <translation>The project has unsaved changes. Close it anyway?</translation>
    </message>
    <message id="ProjectsPage__ExitClosingMessage">
        <source>“{0}” has unsaved changes. Close Quorvik without saving them?</source>
        <translation>“{0}” has unsaved changes. Close Quorvik without saving them?</translation>
    </message>
    <message id="ProjectsPage__SavedMessage">
        <source>The project has been saved to the server.</source>
        <translation>The project has been saved to the server.</translation>
    </message>
    <message id="ProjectsPage__SavedFileMessage">
        <source>The project has been saved to its folder.</source>
        <translation>The project has been saved to its folder.</translation>
    </message>
    <message id="ProjectsPage__DiscardChangesMessage">
        <source>Discard all changes and open the project again?</source>
        <translation>Discard all changes and open the project again?</translation>
    </message>
    <message id="ProjectsPage__DiscardRenderingResultConfirmMessage">
        <source>Discard the results of the last run?</source>
        <translation>Discard the results of the last run?</translation>
    </message>
    <message id="ProjectsPage__SaveProjectMessage">
        <source>Save the project to the server?</source>
        <translation>Save the project to the server?</translation>
    </message>
    <message id="ProjectsPage__SaveFailedMessage">
        <source>The project could not be saved.</source>
        <translation>The project could not be saved.</translation>
    </message>
    <message id="ProjectsPage__SaveFailedMessageByProduction">
        <source>No production process uses these products: {0}. Save anyway?</source>
        <translation>No production process uses these products: {0}. Save anyway?</translation>
    </message>
    <message id="ProjectsPage__TabClickMenuDiscardChangesAndReload">
        <source>Discard changes and reload</source>
        <translation>Discard changes and reload</translation>
    </message>
    <message id="ProjectsPage__TabClickMenuDiscardRenderingResults">
        <source>Discard run results</source>
        <translation>Discard run results</translation>
    </message>
    <message id="ProjectsPage__ProjectFileNotFoundMessage">
        <source>The folder holds no project file:</source>
        <translation>The folder holds no project file:</translation>
    </message>
    <message id="ProjectsPage__LoadProjectFileFailedMessage">
        <source>The project file could not be read.</source>
        <translation>The project file could not be read.</translation>
    </message>
    <message id="ProjectsPage__LoadBackgroundImageFileFailedMessage">
        <source>The background picture could not be read.</source>
        <translation>The background picture could not be read.</translation>
    </message>
    <message id="ProjectsPage__BackgroundImageFileNotFoundMessage">
        <source>The folder holds no background picture:</source>
        <translation>The folder holds no background picture:</translation>
    </message>
    <message id="ProjectsPage__ProjectNotChangedMessage">
        <source>The project has not changed since it was saved.</source>
        <translation>The project has not changed since it was saved.</translation>
    </message>
    <message id="ProjectsPage__OverwriteProjectFileMessage">
        <source>Replace the project in its folder?</source>
        <translation>Replace the project in its folder?</translation>
    </message>
    <message id="ProjectsPage__OverwriteChangedProjectFileMessage">
        <source>The files of this folder (project.json, or the background picture that the save replaces) have been changed or removed by another program since the project was opened or last saved here. Replacing them loses those changes. Replace them?</source>
        <translation>The files of this folder (project.json, or the background picture that the save replaces) have been changed or removed by another program since the project was opened or last saved here. Replacing them loses those changes. Replace them?</translation>
    </message>
    <message id="ProjectsPage__OverwriteSameProjectFileMessage">
        <source>A folder named {0} exists. Replace the project in it?</source>
        <translation>A folder named {0} exists. Replace the project in it?</translation>
    </message>
    <message id="ProjectsPage__SaveBackgroundImageFileFailedMessage">
        <source>The background picture could not be written; nothing was saved.</source>
        <translation>The background picture could not be written; nothing was saved.</translation>
    </message>
    <message id="ProjectsPage__SaveProjectFileFailedMessage">
        <source>The project file could not be written; the folder is as it was.</source>
        <translation>The project file could not be written; the folder is as it was.</translation>
    </message>
    <message id="ProjectOpenPage__NotAFileDetail">
        <source>not a file</source>
        <translation>not a file</translation>
    </message>
    <message id="ProjectsPage__LinkToNoFileDetail">
        <source>a link to something that is not a file</source>
        <translation>a link to something that is not a file</translation>
    </message>
    <message id="ProjectsPage__SaveProjectFileFailedAfterPictureMessage">
        <source>The project file could not be written. The folder holds the new background picture, but its project file is as it was.</source>
        <translation>The project file could not be written. The folder holds the new background picture, but its project file is as it was.</translation>
    </message>
    <message id="ProjectsPage__CreateProjectFolderFailedMessage">
        <source>The folder could not be made.</source>
        <translation>The folder could not be made.</translation>
    </message>
    <message id="ProjectsPage__ProjectFileAlreadyOpenMessage">
        <source>This folder is open in another tab.</source>
        <translation>This folder is open in another tab.</translation>
    </message>
    <message id="ProjectsPage__ChooseFolder">
        <source>Choose a project folder</source>
        <translation>Choose a project folder</translation>
    </message>
    <message id="ProjectsPage__ChooseParentFolder">
        <source>Choose where to make the project folder</source>
        <translation>Choose where to make the project folder</translation>
    </message>
    <message id="ProjectsPage__ActiveProjectFailedMessage">
        <source>An open project cannot be deleted; close its tab first.</source>
        <translation>An open project cannot be deleted; close its tab first.</translation>
    </message>
    <message id="ProjectsPage__DeleteFailedMessage">
        <source>The project could not be deleted.</source>
        <translation>The project could not be deleted.</translation>
    </message>
    <message id="ProjectsPage__ExportFailedMessage">
        <source>The projects could not be exported.</source>
        <translation>The projects could not be exported.</translation>
    </message>
    <message id="ProjectsPage__ImportFailedMessage">
        <source>The file could not be imported.</source>
        <translation>The file could not be imported.</translation>
    </message>
    <message id="ProjectNameDialog__Title">
        <source>Folder name</source>
        <translation>Folder name</translation>
    </message>
    <message id="ProjectNameDialog__NameEmptyMessage">
        <source>Enter a name for the folder.</source>
        <translation>Enter a name for the folder.</translation>
    </message>
    <message id="ProjectNameDialog__InvalidProjectNameMessage">
        <source>A folder cannot be named so. Not allowed:</source>
        <translation>A folder cannot be named so. Not allowed:</translation>
    </message>
    <message id="ProjectInfoPage__Title">
        <source>Project information</source>
        <translation>Project information</translation>
    </message>
    <message id="ProjectInfoPage__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ProjectInfoPage__Description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProjectInfoPage__Share">
        <source>Shared with others</source>
        <translation>Shared with others</translation>
    </message>
    <message id="ProjectInfoPage__Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="ProjectInfoPage__Apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="ProjectInfoPage__SaveAsFailedMessage">
        <source>Enter a name for the project.</source>
        <translation>Enter a name for the project.</translation>
    </message>
    <message id="Shared__None">
        <source>Not shared</source>
        <translation>Not shared</translation>
    </message>
    <message id="Shared__Read">
        <source>Read</source>
        <translation>Read</translation>
    </message>
    <message id="Shared__Write">
        <source>Read and write</source>
        <translation>Read and write</translation>
    </message>
    <message id="AppSettingsPage__Title">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="AppSettingsPage__Language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="AppSettingsPage__LanguageNote">
        <source>The window now speaks {0}. The language chosen here is used from the next start on; a link that starts the program and names a language decides over it.</source>
        <translation>The window now speaks {0}. The language chosen here is used from the next start on; a link that starts the program and names a language decides over it.</translation>
    </message>
    <message id="AppSettingsPage__Language_English">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="AppSettingsPage__Language_Japanese">
        <source>Japanese</source>
        <translation>Japanese</translation>
    </message>
    <message id="AppSettingsPage__Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="ProjectOpenPage__Title">
        <source>Projects on the server</source>
        <translation>Projects on the server</translation>
    </message>
    <message id="ProjectOpenPage__TabUser">
        <source>My projects</source>
        <translation>My projects</translation>
    </message>
    <message id="ProjectOpenPage__TabShare">
        <source>Shared with me</source>
        <translation>Shared with me</translation>
    </message>
    <message id="ProjectOpenPage__TabImage">
        <source>Image library</source>
        <translation>Image library</translation>
    </message>
    <message id="ProjectOpenPage__SelectAll">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="ProjectOpenPage__Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="ProjectOpenPage__Import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="ProjectOpenPage__Refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="ProjectOpenPage__Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="ProjectOpenPage__TextBlock_Page">
        <source>{0} projects · page {1}</source>
        <translation>{0} projects · page {1}</translation>
    </message>
    <message id="ProjectOpenPage__TextBlock_Page_One">
        <source>{0} project · page {1}</source>
        <translation>{0} project · page {1}</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ProjectOpenPage__RightTapped_Export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="ProjectOpenPage__ProjectDeleteConfirmMessage">
        <source>Delete the selected projects from the server?</source>
        <translation>Delete the selected projects from the server?</translation>
    </message>
    <message id="ProjectOpenPage__ColumnName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="ProjectOpenPage__ColumnDesc">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="ProjectOpenPage__ColumnTags">
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message id="ProjectOpenPage__ColumnOwner">
        <source>Owner</source>
        <translation>Owner</translation>
    </message>
    <message id="ProjectOpenPage__ColumnShare">
        <source>Shared</source>
        <translation>Shared</translation>
    </message>
    <message id="ProjectOpenPage__ColumnCreated">
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message id="ProjectOpenPage__ColumnUpdated">
        <source>Updated</source>
        <translation>Updated</translation>
    </message>
    <message id="MainPage__AnimationExportCancelHint">
        <source>Double-click to cancel</source>
        <translation>Double-click to cancel</translation>
    </message>
    <message id="MainPage__AnimationExportSaving">
        <source>Saving the file: {0}%</source>
        <translation>Saving the file: {0}%</translation>
    </message>
    <message id="QVKServiceEx__ConnectionRefused">
        <source>The server is not answering. Check that the service is running, then try again.</source>
        <translation>The server is not answering. Check that the service is running, then try again.</translation>
    </message>
    <message id="QVKServiceEx__HostNotFound">
        <source>The server's address was not found. Check the server address.</source>
        <translation>The server's address was not found. Check the server address.</translation>
    </message>
    <message id="QVKServiceEx__TimedOut">
        <source>The server did not answer in time. Try again later.</source>
        <translation>The server did not answer in time. Try again later.</translation>
    </message>
    <message id="QVKServiceEx__ConnectionBroken">
        <source>The connection to the server failed. Try again later.</source>
        <translation>The connection to the server failed. Try again later.</translation>
    </message>
    <message id="ProjectsPage__JsonFaults">
        <source>The file is not valid JSON at line {0}, character {1}.|The file ends before its JSON does.|The file&apos;s JSON is nested more than {0} levels deep.</source>
        <extracomment>What is wrong with a project file that is not JSON, one after each |: at a place, cut short, nested too deep.</extracomment>
        <translation>The file is not valid JSON at line {0}, character {1}.|The file ends before its JSON does.|The file&apos;s JSON is nested more than {0} levels deep.</translation>
    </message>
    <message id="ProjectsPage__DocumentFaults">
        <source>Expected {0} but found {1} at {2}.|{0} must not be blank at {1}.|the top level|true or false|a text|a whole number of {0} bits|a number|Base64|an object|an array|null|string|boolean|object|array</source>
        <extracomment>A value of a project file that is not of its kind, one after each |: a value of another kind ({0} what the place takes, {1} what stood there, {2} the place), a blank name ({0} the name, {1} the place), the place at the top level; then what a place takes: true or false, a text, a whole number of {0} bits, a number, Base64, an object, an array; then what stood there: null, a text, true or false, an object, an array.</extracomment>
        <translation>Expected {0} but found {1} at {2}.|{0} must not be blank at {1}.|the top level|true or false|a text|a whole number of {0} bits|a number|Base64|an object|an array|null|string|boolean|object|array</translation>
    </message>
    <message id="System__Reasons">
        <source>No space left on the disk|The disk quota of this user is used up|The file is too large|Permission denied|The disk can only be read|The disk could not read or write the data|No such file or folder|A part of the path is not a folder|It is a folder|It exists already|The name or the path is too long|Too many files are open|It is in use|The folder is not empty|It lies on another disk</source>
        <extracomment>The reasons the system gives, one after each |, in this order.</extracomment>
        <translation>No space left on the disk|The disk quota of this user is used up|The file is too large|Permission denied|The disk can only be read|The disk could not read or write the data|No such file or folder|A part of the path is not a folder|It is a folder|It exists already|The name or the path is too long|Too many files are open|It is in use|The folder is not empty|It lies on another disk</translation>
    </message>
    <message id="ProjectsPage__SavedNotKeptMessage">
        <source>The project's files are in place in its folder, but the system did not confirm that the folder keeps them: should the computer stop now, the folder may show the project as it was before. The project still counts as unsaved, so that you can save it again once the cause is mended.</source>
        <translation>The project's files are in place in its folder, but the system did not confirm that the folder keeps them: should the computer stop now, the folder may show the project as it was before. The project still counts as unsaved, so that you can save it again once the cause is mended.</translation>
    </message>
</context>
</TS>
