/*
 * Builds the floor plan's scene from the project document and finds the view that belongs to a
 * model object. Showing the pane queues layoutPane_Loaded, which looks up the project, picks a
 * layout and has PutElements fill the canvas; Reload repeats that work for a document that was
 * changed or replaced. PutElements makes the stations, ports and nodes before the arcs, and the
 * arcs before the port links, because the later views are built from the earlier ones. The element
 * lists hold guarded pointers, so a deleted view reads as null, and reindex rebuilds the
 * model-to-view table from these lists whenever _indexDirty is set.
 */
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/module_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/space_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QGraphicsPixmapItem>

namespace quorvik::app {

namespace {

/// Where a port's glyph stands, in grid cells, from its offsets on the station: an offset on the far edge (or
/// before the near one) puts the glyph half across the outline.
double portViewOffset(double stationCorner, double stationSide, double portOffset)
{
    // With a station corner at 10 and a side of 4, an offset of -1 gives 10 - VIEW_HEIGHT, 4 gives
    // 14 - VIEW_HEIGHT, and 2 gives plainly 12. Both edge tests compare exactly, so an offset of
    // 3.9 counts as inside and is not shifted.
    if (portOffset == -1)
        return stationCorner - PortElement::VIEW_HEIGHT;
    if (portOffset == stationSide)
        return stationCorner + portOffset - PortElement::VIEW_HEIGHT;
    return stationCorner + portOffset;
}

// Copies the views that still exist into a plain vector, in list order. The caller walks a
// snapshot, so the list itself may grow meanwhile; the raw pointers hold only as long as no view
// is deleted during the walk.
template <class View>
std::vector<View*> alive(const QList<QPointer<View>>& views)
{
    std::vector<View*> result;
    result.reserve(views.size());
    for (const QPointer<View>& view : views)
        if (view)
            result.push_back(view.data());
    return result;
}

} // namespace

void LayoutPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first load needs the viewport's real size, which it has once the pane is shown and laid out.
    QMetaObject::invokeMethod(
        this, [this] { layoutPane_Loaded(); }, Qt::QueuedConnection);
}

// This runs after each show, so it has to be repeatable: a set MyLayout marks the load as done.
// The early returns leave it null, and the next show tries again. The same guard keeps
// ProjectReplaced from being connected twice, which would reload the plan twice for one
// replacement.
void LayoutPane::layoutPane_Loaded()
{
    if (!MyLayout) {
        MyProjectPane = QVKServiceEx::GetParent<ProjectPane>(this);
        if (!MyProjectPane)
            return;
        MyProject = MyProjectPane->MyProject();
        if (!MyProject)
            return;
        // A bulk edit puts a copy in the project's place: the floor plan edits that copy from then on, or its
        // edits would be lost with the old object.
        connect(MyProjectPane, &ProjectPane::ProjectReplaced, this, [this](Ref<models::Project> project) {
            MyProject = std::move(project);
            Reload(true);
        });
        chooseLayout();
        SetGridSize();
        PutElements();
        FitSceneRect();
        _IsEnableAnimation = false;
        for (LayoutCanvasItem* canvas : {AnimationCanvas, AssetCanvas, InventoryCanvas})
            canvas->hide();
        subscribeBackground();
        Animation_ProcessColorDic.clear();
    }
    // This stands outside the load block and is reached only with a layout in place, so a failed
    // load does not use up the one reset of the scroller.
    if (IsFirstDraw) {
        ResetScroller(true);
        IsFirstDraw = false;
    }
}

// Takes the project's first layout. A project without one gets a "Root" layout of the default
// size, which is added to the document itself, so the callers can rely on MyLayout being set
// afterwards.
void LayoutPane::chooseLayout()
{
    models::ObjectList<models::Layout>& layouts = MyProject->Layouts();
    if (layouts.IsEmpty()) {
        layouts.Add(MakeRef<models::Layout>(models::OptionalText("Root")));
        layouts.ToList()[0]->SetSize(models::OptionalText(DEFAULT_LAYOUT_SIZE));
    }
    MyLayout = layouts.ToList()[0];
}

void LayoutPane::Reload(bool resetView)
{
    MyProjectPane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!MyProjectPane)
        return;
    // A project already held is kept, because the ProjectReplaced handler stores the new one just
    // before it calls here. The layout is then chosen again, since the old MyLayout may belong to
    // the replaced project.
    if (!MyProject)
        MyProject = MyProjectPane->MyProject();
    if (!MyProject)
        return;
    chooseLayout();
    SetGridSize();
    PutElements();
    FitSceneRect();
    _IsEnableAnimation = false;
    for (LayoutCanvasItem* canvas : {AnimationCanvas, AssetCanvas, InventoryCanvas})
        canvas->hide();
    subscribeBackground();
    Animation_ProcessColorDic.clear();
    if (resetView)
        ResetScroller(true);
}

void LayoutPane::subscribeBackground()
{
    const Ref<models::ImageInfo>& image = MyLayout->Background();
    if (!image)
        return;
    // One subscription per picture: a reload that keeps the picture keeps its handler.
    if (_subscribedImage != Ptr<models::ImageInfo>(image)) {
        _subscribedImage = image;
        _backgroundConnection = image->DataUpdated.Connect([this] { RefreshBackground(); });
    }
    MyBackImage = BackImage;
}

void LayoutPane::PutElements()
{
    // The lists, the selections and the active arc are emptied before the canvas is, so none of
    // them still names a view that is being removed.
    ModuleElements.clear();
    StationElements.clear();
    PortElements.clear();
    NodeElements.clear();
    ArcLinkElements.clear();
    AnnotationElements.clear();
    SelectedStationElementList.clear();
    SelectedNodeElementList.clear();
    SelectedArcList.clear();
    ActiveArcLinkElement = nullptr;
    ClearCurrentRect();
    // childItems returns a copy of the child list, so removing items inside the loop does not
    // disturb the walk.
    for (QGraphicsItem* child : LayoutCanvas->childItems())
        RemoveFromCanvas(child);
    PortNodeLineElements.clear();
    _indexDirty = true;

    for (const Ref<models::Module>& module : MyProject->Modules()) {
        if (!module->Layout())
            continue;
        auto* moduleElement = new ModuleElement(module, this);
        AddToCanvas(moduleElement);
        ModuleElements.append(moduleElement);
    }

    // Space views are kept in no list; they are reached only as children of the canvas.
    for (const Ref<models::Space>& space : MyLayout->Spaces())
        AddToCanvas(new SpaceElement(space));

    for (const Ref<models::Station>& station : MyLayout->Stations()) {
        auto* stationElement = new StationElement(station, this);
        AddToCanvas(stationElement);
        StationElements.append(stationElement);
        stationElement->CreateLatestPortPoint(true);
        for (const Ref<models::Port>& port : station->Ports()) {
            // The horizontal offset is measured against the station's H and the vertical one
            // against its V; swapping them would miss the far edge on a station that is not
            // square.
            const double x = portViewOffset(station->X(), station->H(), port->X());
            const double y = portViewOffset(station->Y(), station->V(), port->Y());
            auto* portElement = new PortElement(x, y, port, stationElement, this);
            AddToCanvas(portElement);
            PortElements.append(portElement);
        }
        stationElement->LayOutTexts();
    }

    for (const Ref<models::Node>& node : MyLayout->Nodes()) {
        auto* nodeElement = new NodeElement(node, this);
        AddToCanvas(nodeElement);
        NodeElements.append(nodeElement);
    }
    // Marked again now that the lists are full: a look-up made while they were being filled could
    // have built the table from half of the views, and the arcs below need every port and node in
    // it.
    _indexDirty = true;

    // An arc may end at a port or node that comes later in the lists than its start, so no arc
    // view is made until all of those views exist. Otherwise GetPathPointElement would find no
    // view for the far end.
    for (PortElement* portElement : alive(PortElements))
        addArcViews(portElement, *portElement->MyPort());
    for (NodeElement* nodeElement : alive(NodeElements))
        addArcViews(nodeElement, *nodeElement->MyNode());

    // The port links are worked out from the arcs, so this follows the arc views. While a
    // RelinkHold is alive the call only notes the request, and the links appear when the last hold
    // ends.
    ViewAllPortNodeAsync(true);

    for (const Ref<models::Annotation>& annotation : MyLayout->Annotations().ToList()) {
        auto* annotationElement = new AnnotationElement(annotation, this);
        AddToCanvas(annotationElement);
        AnnotationElements.append(annotationElement);
        annotationElement->Redraw_ElementInfo();
    }
}

void LayoutPane::addArcViews(FloatingContent* source, const models::PathPoint& start)
{
    for (const Ref<models::Arc>& arc : start.Arcs().ToList())
        addArcView(source, GetPathPointElement(arc->Destination().Get()), arc);
}

// Makes one arc view and enters it in the list and the table at once, so adding a single arc needs
// no rebuild. Both ends are then told to update, as their arcs have changed; an end without a view
// is null and raiseSizeUpdated passes over it.
ArcLinkElement* LayoutPane::addArcView(FloatingContent* source, FloatingContent* destination,
                                       const Ref<models::Arc>& arc)
{
    auto* element = new ArcLinkElement(source, destination, arc);
    AddToCanvas(element);
    ArcLinkElements.append(element);
    indexView(arc.Get(), element);
    raiseSizeUpdated(source);
    raiseSizeUpdated(destination);
    return element;
}

void LayoutPane::raiseSizeUpdated(QObject* element)
{
    if (auto* port = qobject_cast<PortElement*>(element))
        port->OnSizeUpdated();
    else if (auto* node = qobject_cast<NodeElement*>(element))
        node->OnSizeUpdated();
}

void LayoutPane::ReDrawAgentDesigner()
{
    if (MyProjectPane)
        MyProjectPane->ReDrawAgentDesigner();
}

// Look-ups

void LayoutPane::indexView(const void* model, QObject* view)
{
    // A model object keeps the view found first; a table due for a rebuild takes the view then.
    if (!_indexDirty && model && !_byModel.contains(model))
        _byModel.insert(model, view);
}

// Does nothing while the table is current, so it is cheap to call before a look-up. Code that
// changes the lists other than through indexView must set _indexDirty, or the table keeps
// answering from the old lists. One table serves all four kinds of view because the key is the
// model object's address.
void LayoutPane::reindex() const
{
    if (!_indexDirty)
        return;
    _byModel.clear();
    // The first view in list order wins, as a walk of the lists would find it.
    const auto index = [this](const void* model, QObject* view) {
        if (model && !_byModel.contains(model))
            _byModel.insert(model, view);
    };
    for (const QPointer<StationElement>& view : StationElements)
        if (view)
            index(view->MyStation().Get(), view);
    for (const QPointer<PortElement>& view : PortElements)
        if (view)
            index(view->MyPort().Get(), view);
    for (const QPointer<NodeElement>& view : NodeElements)
        if (view)
            index(view->MyNode().Get(), view);
    for (const QPointer<ArcLinkElement>& view : ArcLinkElements)
        if (view && view->MyArc())
            index(view->MyArc().Get(), view);
    _indexDirty = false;
}

// The table knows objects and not names, so this walks the list; of several stations with the same
// name the first one is returned.
StationElement* LayoutPane::GetStationElement(const std::string& name) const
{
    for (const QPointer<StationElement>& view : StationElements)
        if (view && view->MyStation()->Name() == models::OptionalText(name))
            return view;
    return nullptr;
}

StationElement* LayoutPane::GetStationElement(const models::Station* station) const
{
    return viewOf<StationElement>(station);
}

NodeElement* LayoutPane::GetNodeElement(const models::Node* node) const
{
    return viewOf<NodeElement>(node);
}

PortElement* LayoutPane::GetPortElement(const models::Port* port) const
{
    return viewOf<PortElement>(port);
}

ArcLinkElement* LayoutPane::GetArcLinkElement(const models::Arc* arc) const
{
    return viewOf<ArcLinkElement>(arc);
}

// Finds the view by the point's real type. A null point fails both casts and gives null, which is
// how an arc without a destination passes through addArcViews.
FloatingContent* LayoutPane::GetPathPointElement(const models::PathPoint* point) const
{
    if (auto* port = dynamic_cast<const models::Port*>(point))
        return GetPortElement(port);
    if (auto* node = dynamic_cast<const models::Node*>(point))
        return GetNodeElement(node);
    return nullptr;
}

std::vector<StationElement*> LayoutPane::GetStationElements() const
{
    return alive(StationElements);
}

std::vector<NodeElement*> LayoutPane::GetNodeElements() const
{
    return alive(NodeElements);
}

// A null station means the ports of all stations, which is what relinkNow asks for.
std::vector<PortElement*> LayoutPane::GetPortElements(const StationElement* station) const
{
    std::vector<PortElement*> result;
    for (const QPointer<PortElement>& view : PortElements)
        if (view && (!station || view->MyStationElement() == station))
            result.push_back(view);
    return result;
}

std::vector<ArcLinkElement*> LayoutPane::GetArcLinkElements() const
{
    return alive(ArcLinkElements);
}

std::vector<AnnotationElement*> LayoutPane::GetAnnotationElements() const
{
    return alive(AnnotationElements);
}

// Also moves annotationIndex on. PutElements appends to the list directly, so a reload leaves that
// counter alone.
void LayoutPane::AddAnnotationElements(AnnotationElement* element)
{
    AnnotationElements.append(element);
    ++annotationIndex;
}

} // namespace quorvik::app
