<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="ProcessPane__FitToContent">
        <source>Fit the diagram to the view</source>
        <translation>Fit the diagram to the view</translation>
    </message>
    <message id="ProcessPane__UpperLeftPoint">
        <source>Upper left corner of the view, in diagram coordinates</source>
        <translation>Upper left corner of the view, in diagram coordinates</translation>
    </message>
    <message id="ProcessPane__BottomRightPoint">
        <source>Lower right corner of the view, in diagram coordinates</source>
        <translation>Lower right corner of the view, in diagram coordinates</translation>
    </message>
    <message id="ProcessPane__Zoom">
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message id="ProcessPane__HideProductionProcessList">
        <source>Hide the production process list</source>
        <translation>Hide the production process list</translation>
    </message>
    <message id="ProcessPane__ShowProductionProcessList">
        <source>Show the production process list</source>
        <translation>Show the production process list</translation>
    </message>
    <message id="ProcessPane__CreateProcess">
        <source>New production process</source>
        <translation>New production process</translation>
    </message>
    <message id="StationElement__DeleteSelectedAllMessage">
        <source>Delete all selected elements?</source>
        <translation>Delete all selected elements?</translation>
    </message>
    <message id="LinkElement__ConnectToDifferentProductionProcess">
        <source>Link to the other production process</source>
        <translation>Link to the other production process</translation>
    </message>
    <message id="LinkElement__ConnectAsProductionProcess">
        <source>Join into {0}</source>
        <translation>Join into {0}</translation>
    </message>
    <message id="LinkElement__CreateHere">
        <source>Insert a process here</source>
        <translation>Insert a process here</translation>
    </message>
    <message id="LinkElement__DeleteLink">
        <source>Delete the link</source>
        <translation>Delete the link</translation>
    </message>
    <message id="ProcessPane__Associate">
        <source>Associate with the selected stations</source>
        <translation>Associate with the selected stations</translation>
    </message>
    <message id="ProcessPane__Disassociate">
        <source>Remove from all stations</source>
        <translation>Remove from all stations</translation>
    </message>
    <message id="ProcessPane__CreateBefore">
        <source>New process before</source>
        <translation>New process before</translation>
    </message>
    <message id="ProcessPane__CreateAfter">
        <source>New process after</source>
        <translation>New process after</translation>
    </message>
    <message id="ProcessPane__DeleteProcess">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ProcessPane__SelectTheRelevantElementWorkFromHere">
        <source>Select this and all following processes</source>
        <translation>Select this and all following processes</translation>
    </message>
    <message id="ProcessPane__SelectAllElementOperations">
        <source>Select all processes</source>
        <translation>Select all processes</translation>
    </message>
    <message id="ProcessPane__EditHyperlink">
        <source>Edit links…</source>
        <translation>Edit links…</translation>
    </message>
    <message id="ProcessPane__ShowMaterialFlowWithSelectedElementWork">
        <source>Material flow of the selected processes</source>
        <translation>Material flow of the selected processes</translation>
    </message>
    <message id="ProcessPane__HyperlinkNotOpened">
        <source>This link is not a web address and was not opened.</source>
        <translation>This link is not a web address and was not opened.</translation>
    </message>
    <message id="EditHyperlinkDialog__Title">
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message id="EditHyperlinkDialog__Address">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="EditHyperlinkDialog__Name">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="EditHyperlinkDialog__Hint">
        <source>Right-click to add, move or delete a link.</source>
        <translation>Right-click to add, move or delete a link.</translation>
    </message>
    <message id="EditHyperlinkDialog__New">
        <source>New link</source>
        <translation>New link</translation>
    </message>
    <message id="EditHyperlinkDialog__MoveUp">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="EditHyperlinkDialog__MoveDown">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="EditHyperlinkDialog__Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ProcessElement__ToolTip">
        <source>Double-click to edit the process.
Hold the A key (or Alt) and drag it onto a station of the floor plan to have the station perform it;
drag it there again to take it away. Where the desktop moves windows with Alt-drag, use the A key.</source>
        <translation>Double-click to edit the process.
Hold the A key (or Alt) and drag it onto a station of the floor plan to have the station perform it;
drag it there again to take it away. Where the desktop moves windows with Alt-drag, use the A key.</translation>
    </message>
    <message id="ProcessPane__EmptyHint">
        <source>Right-click here to add a production process; a double-click on one of its processes edits it.</source>
        <translation>Right-click here to add a production process; a double-click on one of its processes edits it.</translation>
    </message>
</context>
</TS>
