/*
 * Forwards two Qt events to QWidget, reads the zoom from the scroller, and answers nearly every
 * other operation of the pane by passing that operation's own qualified name to NotBuilt. Those
 * bodies read none of their arguments and change no member of the pane, so there is no order of
 * calls to keep among them. Where a result is declared, the body has no return of its own and
 * depends on NotBuilt never coming back. The two operations that return a QCoro task make the same
 * call from inside a coroutine.
 */
#include "app/layout/layout_pane.h"
#include "base/not_built.h"

#include <QEvent>

// The operations below need the element views, which are being written beside the pane.

namespace quorvik::app {

void LayoutPane::showEvent(QShowEvent* event)
{
    // The show event goes to QWidget unchanged; the pane adds no work of its own when it becomes
    // visible.
    QWidget::showEvent(event);
}

bool LayoutPane::eventFilter(QObject* watched, QEvent* event)
{
    // The base answer is passed back as it is. QWidget inherits QObject's filter, which returns
    // false, so a watched object still receives its event.
    return QWidget::eventFilter(watched, event);
}

// The flag is unnamed because the body does not read it; true and false take the same path. The
// same holds for the unnamed parameters of the operations that follow.
void LayoutPane::Reload(bool)
{
    NotBuilt("LayoutPane::Reload");
}
void LayoutPane::PutElements()
{
    NotBuilt("LayoutPane::PutElements");
}
void LayoutPane::ReDrawAgentDesigner()
{
    NotBuilt("LayoutPane::ReDrawAgentDesigner");
}
StationElement* LayoutPane::GetStationElement(const std::string&) const
{
    // There is no return after this call, and in C++ running off the end of a function that
    // returns a value is undefined behaviour. NotBuilt must therefore not return to its caller.
    // The same condition binds each body below that declares a result and ends in this call.
    NotBuilt("LayoutPane::GetStationElement");
}
StationElement* LayoutPane::GetStationElement(const models::Station*) const
{
    // Passes the same text as the overload taking a string, so the name alone does not tell which
    // of the two lookups was called.
    NotBuilt("LayoutPane::GetStationElement");
}
NodeElement* LayoutPane::GetNodeElement(const models::Node*) const
{
    NotBuilt("LayoutPane::GetNodeElement");
}
PortElement* LayoutPane::GetPortElement(const models::Port*) const
{
    NotBuilt("LayoutPane::GetPortElement");
}
ArcLinkElement* LayoutPane::GetArcLinkElement(const models::Arc*) const
{
    NotBuilt("LayoutPane::GetArcLinkElement");
}
// The result type is the general FloatingContent, while the lookups for stations, nodes, ports and
// arcs each return their own element type.
FloatingContent* LayoutPane::GetPathPointElement(const models::PathPoint*) const
{
    NotBuilt("LayoutPane::GetPathPointElement");
}
// No vector is built here, not even an empty one. A caller cannot read the outcome as a pane
// without stations, and the same goes for the other list getters.
std::vector<StationElement*> LayoutPane::GetStationElements() const
{
    NotBuilt("LayoutPane::GetStationElements");
}
std::vector<NodeElement*> LayoutPane::GetNodeElements() const
{
    NotBuilt("LayoutPane::GetNodeElements");
}
std::vector<PortElement*> LayoutPane::GetPortElements(const StationElement*) const
{
    NotBuilt("LayoutPane::GetPortElements");
}
std::vector<ArcLinkElement*> LayoutPane::GetArcLinkElements() const
{
    NotBuilt("LayoutPane::GetArcLinkElements");
}
std::vector<AnnotationElement*> LayoutPane::GetAnnotationElements() const
{
    NotBuilt("LayoutPane::GetAnnotationElements");
}
// The pointer is neither stored nor deleted here, so ownership of the element stays where it was
// before the call.
void LayoutPane::AddAnnotationElements(AnnotationElement*)
{
    NotBuilt("LayoutPane::AddAnnotationElements");
}
void LayoutPane::SetGridSize()
{
    NotBuilt("LayoutPane::SetGridSize");
}
void LayoutPane::ResetScroller(bool)
{
    NotBuilt("LayoutPane::ResetScroller");
}
// A coroutine, so NotBuilt runs in the coroutine body and not in a plain call. An exception thrown
// there would be kept in the task and would surface where the task is awaited, not at the call
// itself.
QCoro::Task<> LayoutPane::SetBackGroundImageAsync(Ptr<models::ImageInfo>)
{
    NotBuilt("LayoutPane::SetBackGroundImageAsync");
    // This statement is what makes the function a coroutine. Without it the body would be an
    // ordinary function that owes its caller a Task and returns none.
    co_return;
}
void LayoutPane::RefreshBackground()
{
    NotBuilt("LayoutPane::RefreshBackground");
}
void LayoutPane::LayoutCanvas_Grid_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_Grid_Click");
}
void LayoutPane::LayoutCanvas_AlignGrid_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_AlignGrid_Click");
}
void LayoutPane::MenuUpScaleItem_Click()
{
    NotBuilt("LayoutPane::MenuUpScaleItem_Click");
}
void LayoutPane::MenuDownScaleItem_Click()
{
    NotBuilt("LayoutPane::MenuDownScaleItem_Click");
}
void LayoutPane::MenuBackgroundItem_Click()
{
    NotBuilt("LayoutPane::MenuBackgroundItem_Click");
}
void LayoutPane::ButtonRefresh_Tapped()
{
    NotBuilt("LayoutPane::ButtonRefresh_Tapped");
}
void LayoutPane::LayoutName_Click()
{
    NotBuilt("LayoutPane::LayoutName_Click");
}
// Deliberately callable with no effect: unlike its neighbours it does not reach NotBuilt, so a
// change of scroll offset or zoom passes quietly.
void LayoutPane::Scroller_ViewChanged() {}
float LayoutPane::ZoomFactor() const
{
    // The factor is read from the scroller on each call and not cached in the pane, so it cannot
    // go stale. Scroller is used without a null check and must be set before anyone asks for the
    // zoom.
    return Scroller->ZoomFactor();
}
double LayoutPane::GridStep() const
{
    // No default step is supplied, so code that divides by the step or snaps to it gets no number
    // to work with from here.
    NotBuilt("LayoutPane::GridStep");
}
void LayoutPane::ViewAllPortNodeAsync(bool)
{
    NotBuilt("LayoutPane::ViewAllPortNodeAsync");
}
std::vector<PlaceInfo*> LayoutPane::GetPlaceInfoList(PlaceGraph&) const
{
    NotBuilt("LayoutPane::GetPlaceInfoList");
}
PlaceInfo* LayoutPane::FindPlaceInfo(ItemType, const QString&, const std::vector<PlaceInfo*>&)
{
    NotBuilt("LayoutPane::FindPlaceInfo");
}
// Results would travel through the two reference parameters. Nothing is written to either, so the
// caller's type and name keep the values they had before the call.
void LayoutPane::GetItemTypeNameByObject(ItemType&, QString&, const models::DocumentObject*)
{
    NotBuilt("LayoutPane::GetItemTypeNameByObject");
}
// Takes any QObject where its sibling takes a document object; here too both output parameters are
// left as the caller set them.
void LayoutPane::GetItemTypeNameByElement(ItemType&, QString&, const QObject*)
{
    NotBuilt("LayoutPane::GetItemTypeNameByElement");
}
PlaceInfo* LayoutPane::GetPlaceInfoPortNodePort(const models::Port&, const std::vector<PlaceInfo*>&)
{
    NotBuilt("LayoutPane::GetPlaceInfoPortNodePort");
}
PlaceInfo* LayoutPane::GetPlaceInfoPortNodeSource(const models::Node&, const std::vector<PlaceInfo*>&)
{
    NotBuilt("LayoutPane::GetPlaceInfoPortNodeSource");
}
// Unlike the two port node lookups before it, this one is const and is declared to return a list,
// so one arc may answer with several entries.
std::vector<PlaceInfo*> LayoutPane::GetPlaceInfoSameArc(const PlaceInfo&, const std::vector<PlaceInfo*>&) const
{
    NotBuilt("LayoutPane::GetPlaceInfoSameArc");
}
void LayoutPane::LayoutCanvas_PointerPressed(const PointerArgs&)
{
    NotBuilt("LayoutPane::LayoutCanvas_PointerPressed");
}
void LayoutPane::LayoutCanvas_PointerMoved(const PointerArgs&)
{
    NotBuilt("LayoutPane::LayoutCanvas_PointerMoved");
}
void LayoutPane::LayoutCanvas_PointerReleased(const PointerArgs&)
{
    NotBuilt("LayoutPane::LayoutCanvas_PointerReleased");
}
void LayoutPane::LayoutCanvas_PointerExited(const PointerArgs&)
{
    NotBuilt("LayoutPane::LayoutCanvas_PointerExited");
}
void LayoutPane::BackGrid_PointerMoved(const PointerArgs&)
{
    NotBuilt("LayoutPane::BackGrid_PointerMoved");
}
void LayoutPane::BackGrid_PointerPressed(const PointerArgs&)
{
    NotBuilt("LayoutPane::BackGrid_PointerPressed");
}
// The bool has no fallback value: neither "handled" nor "not handled" is reported from this body.
bool LayoutPane::Scroller_PointerPressed(const PointerArgs&, QPoint)
{
    NotBuilt("LayoutPane::Scroller_PointerPressed");
}
void LayoutPane::ClearSelectedStations()
{
    NotBuilt("LayoutPane::ClearSelectedStations");
}
void LayoutPane::ClearSelectedNodes()
{
    NotBuilt("LayoutPane::ClearSelectedNodes");
}
// Differs from the overload without arguments only in taking the pointer state; both pass the same
// text to NotBuilt.
void LayoutPane::ClearSelectedStations(const PointerArgs&)
{
    NotBuilt("LayoutPane::ClearSelectedStations");
}
void LayoutPane::ClearSelectedNodes(const PointerArgs&)
{
    NotBuilt("LayoutPane::ClearSelectedNodes");
}
// The declared result is a count, and no zero is returned in its place, so a caller cannot take
// the outcome for an empty selection.
int LayoutPane::SelectStations()
{
    NotBuilt("LayoutPane::SelectStations");
}
int LayoutPane::SelectNodes()
{
    NotBuilt("LayoutPane::SelectNodes");
}
void LayoutPane::ClearCurrentRect()
{
    NotBuilt("LayoutPane::ClearCurrentRect");
}
void LayoutPane::DragMenu_Closing()
{
    NotBuilt("LayoutPane::DragMenu_Closing");
}
bool LayoutPane::CheckStationNodePortAnnotation(QPointF) const
{
    NotBuilt("LayoutPane::CheckStationNodePortAnnotation");
}
FloatingContent* LayoutPane::GetStationNodePort(QPointF) const
{
    NotBuilt("LayoutPane::GetStationNodePort");
}
// One of four overloads told apart only by the element type of the second argument. A bare nullptr
// would be ambiguous between them, so a caller needs a typed pointer. All four pass the same text
// to NotBuilt.
void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers, AnnotationElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_KeyDown");
}
void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers, StationElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_KeyDown");
}
void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers, PortElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_KeyDown");
}
void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers, NodeElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_KeyDown");
}
void LayoutPane::MyLayoutPane_PointerPressed(const PointerArgs&)
{
    NotBuilt("LayoutPane::MyLayoutPane_PointerPressed");
}
// Node and port versions are chosen by the static type of the pointer, even when its value is
// null; a caller with no active element must still pass a typed null.
void LayoutPane::MyLayoutPane_PointerMoved(const PointerArgs&, NodeElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_PointerMoved");
}
void LayoutPane::MyLayoutPane_PointerMoved(const PointerArgs&, PortElement*)
{
    NotBuilt("LayoutPane::MyLayoutPane_PointerMoved");
}
void LayoutPane::MyLayoutPane_PointerReleased(const PointerArgs&)
{
    NotBuilt("LayoutPane::MyLayoutPane_PointerReleased");
}
void LayoutPane::MyLayoutPane_PointerExited()
{
    NotBuilt("LayoutPane::MyLayoutPane_PointerExited");
}
void LayoutPane::ClearActiveArcLinkElement()
{
    NotBuilt("LayoutPane::ClearActiveArcLinkElement");
}
void LayoutPane::SelectArk()
{
    NotBuilt("LayoutPane::SelectArk");
}
void LayoutPane::AllSelectedElement_ManipulationStarted()
{
    NotBuilt("LayoutPane::AllSelectedElement_ManipulationStarted");
}
void LayoutPane::AllSelectedElement_ManipulationDelta(QPointF)
{
    NotBuilt("LayoutPane::AllSelectedElement_ManipulationDelta");
}
void LayoutPane::AllSelectedElement_ManipulationCompleted()
{
    NotBuilt("LayoutPane::AllSelectedElement_ManipulationCompleted");
}
// The integer is unread, and the five name generators are all const, so asking for a name cannot
// reserve it in the pane.
QString LayoutPane::GenerateStationName(int) const
{
    NotBuilt("LayoutPane::GenerateStationName");
}
QString LayoutPane::GeneratePortName(int) const
{
    NotBuilt("LayoutPane::GeneratePortName");
}
QString LayoutPane::GenerateNodeName(int) const
{
    NotBuilt("LayoutPane::GenerateNodeName");
}
QString LayoutPane::GenerateArcName(int) const
{
    NotBuilt("LayoutPane::GenerateArcName");
}
QString LayoutPane::GenerateAnnotationName(int) const
{
    NotBuilt("LayoutPane::GenerateAnnotationName");
}
void LayoutPane::LayoutCanvas_CreateStation_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_CreateStation_Click");
}
void LayoutPane::LayoutCanvas_CreatePort(StationElement*)
{
    NotBuilt("LayoutPane::LayoutCanvas_CreatePort");
}
void LayoutPane::LayoutCanvas_CreateNode_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_CreateNode_Click");
}
NodeElement* LayoutPane::CreateNodeElement(bool)
{
    NotBuilt("LayoutPane::CreateNodeElement");
}
void LayoutPane::LayoutCanvas_Annotation_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_Annotation_Click");
}
// The station comes by reference, so null cannot be passed; nothing is removed from the document
// here. The other single deletions take their objects in the same way.
void LayoutPane::DeleteStation(models::Station&)
{
    NotBuilt("LayoutPane::DeleteStation");
}
void LayoutPane::DeletePort(models::Station&, models::Port&)
{
    NotBuilt("LayoutPane::DeletePort");
}
void LayoutPane::DeleteNode(models::Node&, bool)
{
    NotBuilt("LayoutPane::DeleteNode");
}
void LayoutPane::DeleteArc(models::Arc&, bool)
{
    NotBuilt("LayoutPane::DeleteArc");
}
void LayoutPane::DeleteAnnotation(models::Annotation&)
{
    NotBuilt("LayoutPane::DeleteAnnotation");
}
// A coroutine for the same reason as the background setter: the co_return at its end makes it one,
// and the call to NotBuilt happens inside the task.
QCoro::Task<> LayoutPane::DeleteAllSelectedElement()
{
    NotBuilt("LayoutPane::DeleteAllSelectedElement");
    co_return;
}
void LayoutPane::Arc_ChangeSource(models::Arc&, FloatingContent*, FloatingContent*)
{
    NotBuilt("LayoutPane::Arc_ChangeSource");
}
void LayoutPane::Arc_ChangeDestination(models::Arc&, FloatingContent*, FloatingContent*)
{
    NotBuilt("LayoutPane::Arc_ChangeDestination");
}
void LayoutPane::ArcRouteSplit(models::Arc&)
{
    NotBuilt("LayoutPane::ArcRouteSplit");
}
void LayoutPane::LayoutCanvas_DuplicateElement_Click()
{
    NotBuilt("LayoutPane::LayoutCanvas_DuplicateElement_Click");
}
void LayoutPane::LayoutCanvas_RightTapped(QPointF, QPoint)
{
    NotBuilt("LayoutPane::LayoutCanvas_RightTapped");
}
void LayoutPane::Delete_Click()
{
    NotBuilt("LayoutPane::Delete_Click");
}
// An empty optional and a held number are distinct inputs for the caller, but this body looks at
// neither.
void LayoutPane::MenuModuleItem_Click(std::optional<int>)
{
    NotBuilt("LayoutPane::MenuModuleItem_Click");
}
void LayoutPane::SetNodeInfo(const models::Node&)
{
    NotBuilt("LayoutPane::SetNodeInfo");
}
void LayoutPane::SetPortInfo(const PortElement&)
{
    NotBuilt("LayoutPane::SetPortInfo");
}
void LayoutPane::SetStationInfo(const models::Station&)
{
    NotBuilt("LayoutPane::SetStationInfo");
}
void LayoutPane::SetArkInfo(const models::Arc&)
{
    NotBuilt("LayoutPane::SetArkInfo");
}
void LayoutPane::Mapping_Process(models::Process&, const List<Ptr<models::Process>>&)
{
    NotBuilt("LayoutPane::Mapping_Process");
}
// The two stations are const here, while the other overload takes a process it may change and a
// list. Both pass the same text to NotBuilt.
void LayoutPane::Mapping_Process(const models::Station&, const models::Station&)
{
    NotBuilt("LayoutPane::Mapping_Process");
}
void LayoutPane::Link_Station()
{
    NotBuilt("LayoutPane::Link_Station");
}
void LayoutPane::UnLink_Station()
{
    NotBuilt("LayoutPane::UnLink_Station");
}
void LayoutPane::Unmapping_Process()
{
    NotBuilt("LayoutPane::Unmapping_Process");
}
void LayoutPane::ClearHighlightStationElement()
{
    NotBuilt("LayoutPane::ClearHighlightStationElement");
}
// Neither the element nor the flag is read, so no station's highlight or mapping changes through
// this call.
void LayoutPane::Mapping_Station(StationElement*, bool)
{
    NotBuilt("LayoutPane::Mapping_Station");
}

} // namespace quorvik::app
