/*
 * Serves the canvas's context menu, the information line about an element, and the marks that show
 * which stations a process leads to. The menu is built afresh for each right click from the
 * current selection, grid and picture state, plus the modules under the pointer. The information
 * methods turn model or view positions into text, with sizes and lengths scaled by the layout's
 * CellSize. The process marks work in two steps: Mapping_Process gathers station pairs in
 * LinkStations, and Link_Station draws them. Unmapping_Process undoes both and switches the
 * highlights off.
 */
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/module_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/station_link_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "models/document/document.h"

#include <QGraphicsPixmapItem>
#include <QLabel>

#include <cmath>

namespace quorvik::app {

namespace {

// Uses the default locale, so 12.34 reads "12.3" in English and "12,3" in German. The text is for
// display and is not meant to be parsed back.
QString oneDecimal(double value)
{
    return QLocale().toString(value, 'f', 1);
}

QString elementName(const models::PlacementBase& item)
{
    return QString::fromStdString(models::OrEmpty(item.Name()));
}

/// A point of the path network in grid cells: a node's own, or a port's station corner plus its offsets.
QPointF cellsOf(const models::PathPoint& point)
{
    // A port's own X and Y are offsets on its station: a station at 10 with a port offset of 2
    // gives 12. Without a parent station the offset stands alone.
    if (auto* port = dynamic_cast<const models::Port*>(&point)) {
        const Ptr<models::Station> station = port->Parent();
        return QPointF((station ? station->X() : 0) + port->X(), (station ? station->Y() : 0) + port->Y());
    }
    return QPointF(point.X(), point.Y());
}

} // namespace

// The canvas menu

void LayoutPane::LayoutCanvas_RightTapped(QPointF position, QPoint globalPosition)
{
    // No menu opens while transport work is showing, so none of the editing commands below can be
    // started from here then.
    if (transportWorkVisible())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, [this] { RightTappedMenu_Closing(); });
    // The text is looked up when the menu is built. Passing the pane as context ties each handler
    // to its lifetime, which matters because the handlers capture it.
    const auto item = [&](const char* key, auto handler) { menu->addAction(Texts::Get(key), this, handler); };
    item("LayoutCanvas__CreateStation", [this] { LayoutCanvas_CreateStation_Click(); });
    menu->addSeparator();
    // Duplicating is offered only when a station, a node or an arc is selected.
    if (!SelectedStationElementList.isEmpty() || !SelectedNodeElementList.isEmpty() || !SelectedArcList.empty()) {
        item("LayoutCanvas__DuplicateStation", [this] { LayoutCanvas_DuplicateElement_Click(); });
        menu->addSeparator();
    }
    item("LayoutCanvas__CreateNode", [this] { LayoutCanvas_CreateNode_Click(); });
    menu->addSeparator();
    // The toggles are labelled with what a click will do and not with the present state: a visible
    // grid offers to hide it.
    item(DrawGridFlg ? "LayoutCanvas__HideGrid" : "LayoutCanvas__ShowGrid", [this] { LayoutCanvas_Grid_Click(); });
    item(DoAlignGrid ? "LayoutCanvas__NotAlignGrid" : "LayoutCanvas__AlignGrid",
         [this] { LayoutCanvas_AlignGrid_Click(); });
    // The picture's item appears only when there is a picture to show or hide.
    if (!BackImage->pixmap().isNull())
        item(BackImage->isVisible() ? "LayoutPane__Menu_HideImage" : "LayoutPane__Menu_ShowImage",
             [this] { Delete_Click(); });
    menu->addSeparator();
    item("LayoutCanvas__Annotation", [this] { LayoutCanvas_Annotation_Click(); });
    item("LayoutPane__Menu_Background", [this] { MenuBackgroundItem_Click(); });
    menu->addSeparator();
    item("LayoutCanvas__ScaleUp", [this] { MenuUpScaleItem_Click(); });
    item("LayoutCanvas__ScaleDown", [this] { MenuDownScaleItem_Click(); });
    addModuleItems(*menu, position);

    // popup returns at once and does not wait for a choice, so the two lines after it run while
    // the menu is open. The clicked position is thus stored before a handler can need it.
    menu->popup(globalPosition);
    _lastMenu = menu;
    SetRightTappedPosition(position);
}

// Adds an entry for each module whose rectangle holds the point, so overlapping modules are all
// offered. The edges count as inside: with X at 100 and H at 50, both 100 and 150 match. The
// submenu is created at the first hit, and a click beside all modules leaves no empty one behind.
void LayoutPane::addModuleItems(QMenu& menu, QPointF position)
{
    QMenu* modules = nullptr;
    for (const QPointer<ModuleElement>& view : ModuleElements) {
        if (!view || position.x() < view->X || position.x() > view->X + view->H || position.y() < view->Y ||
            position.y() > view->Y + view->V)
            continue;
        if (modules == nullptr) {
            menu.addSeparator();
            modules = menu.addMenu(Texts::Get("LayoutCanvas__ModuleOperation"));
        }
        const models::Module& module = *view->MyModule();
        // A module whose project has not been loaded still names the project it stands for.
        const Ref<models::Project>& project = module.Project();
        // The loaded project's id comes first; failing that, a ProjectValue other than 0 is used.
        // If neither gives an id, the entry is still listed but MenuModuleItem_Click does nothing
        // with it.
        std::optional<int> projectId = project ? project->Id() : std::nullopt;
        if (!project && module.ProjectValue() != 0)
            projectId = module.ProjectValue();
        const QString text = QString::fromStdString(models::OrEmpty(module.Name())) + QLatin1Char('.') +
                             (project ? QString::fromStdString(models::OrEmpty(project->Name())) : QString());
        // The id is captured by value, so the entry does not depend on the module or its view
        // still being there when it is clicked.
        modules->addAction(ElementSupport::MenuText(text), this,
                           [this, projectId] { MenuModuleItem_Click(projectId); });
    }
}

// Despite its name this removes nothing: it flips the background picture between shown and hidden,
// and the picture stays loaded.
void LayoutPane::Delete_Click()
{
    BackImage->setVisible(!BackImage->isVisible());
}

// Opening goes through the projects page that is currently shown; without an id, a pane, a main
// page or such a page the click has no effect.
void LayoutPane::MenuModuleItem_Click(std::optional<int> projectId)
{
    if (!projectId || !MyProjectPane)
        return;
    MainPage* main = MyProjectPane->MyMainPage();
    if (!main)
        return;
    if (ProjectsPage* page = main->ShownProjectsPage())
        Tasks::Spawn(page, page->OpenProjectById(*projectId));
}

// The information line. It names an element's kind as the element's own dialog is titled.

void LayoutPane::SetNodeInfo(const models::Node& node)
{
    ElementInfo->setText(Texts::Get("NodeAttributeDialog__Title") + QStringLiteral(": (") + elementName(node) +
                         QStringLiteral(") (") + oneDecimal(node.X()) + QStringLiteral(",") + oneDecimal(node.Y()) +
                         QStringLiteral(")"));
}

void LayoutPane::SetPortInfo(const PortElement& element)
{
    // Ports are shown in cells, like nodes: the unit's magnification is no factor between cells and pixels.
    const QString name = element.MyPort() ? elementName(*element.MyPort()) : QString();
    // The position is read from the view, which is in pixels, and divided by PixelScale to get
    // cells: X at 120 with a scale of 40 shows 3.0.
    ElementInfo->setText(Texts::Get("PortAttributeDialog__Title") + QStringLiteral(": (") + name +
                         QStringLiteral(") (") + oneDecimal(element.X / PixelScale) + QStringLiteral(",") +
                         oneDecimal(element.Y / PixelScale) + QStringLiteral(")"));
}

void LayoutPane::SetStationInfo(const models::Station& station)
{
    const QString name = elementName(station);
    QString label = name;
    // The description leads and the name follows in brackets, unless the description already
    // contains the name. Name "S1" with description "Drill" shows "Drill(S1)", while "Drill S1"
    // leaves just "S1".
    if (station.Desc() && !station.Desc()->empty() &&
        station.Desc()->find(models::OrEmpty(station.Name())) == std::string::npos)
        label = QString::fromStdString(*station.Desc()) + QStringLiteral("(") + name + QStringLiteral(")");
    // The position stays in cells, but the size is converted to the layout's unit: H of 4 with a
    // CellSize of 0.5 shows 2.0. A layout without a CellSize counts one unit to the cell.
    const double cell = MyLayout && MyLayout->CellSize() ? *MyLayout->CellSize() : 1.0;
    const QString unit = unitName();
    ElementInfo->setText(Texts::Get("LayoutPane__InfoStation") + QStringLiteral("(") +
                         (station.Parallel() ? QString::number(*station.Parallel()) : QString()) +
                         QStringLiteral("): ") + label + QStringLiteral(" (") + oneDecimal(station.X()) +
                         QStringLiteral(",") + oneDecimal(station.Y()) + QStringLiteral(") ") +
                         oneDecimal(station.H() * cell) + unit + QStringLiteral(" x ") +
                         oneDecimal(station.V() * cell) + unit);
}

void LayoutPane::SetArkInfo(const models::Arc& arc)
{
    QString sourceName;
    QPointF source;
    // The start is found by searching for the port or node whose arc list contains this arc, by
    // object and not by name. The position comes from the model, so moving a glyph on the outline
    // does not change the length.
    for (const QPointer<PortElement>& view : PortElements)
        if (view && view->MyPort()->Arcs().Contains(&arc)) {
            sourceName = elementName(*view->MyPort());
            source = cellsOf(*view->MyPort());
            break;
        }
    for (const QPointer<NodeElement>& view : NodeElements)
        if (view && view->MyNode()->Arcs().Contains(&arc)) {
            sourceName = elementName(*view->MyNode());
            source = cellsOf(*view->MyNode());
            break;
        }
    QString destinationName;
    QPointF destination;
    if (const Ptr<models::PathPoint> end = arc.Destination()) {
        destinationName = elementName(*end);
        destination = cellsOf(*end);
    }
    const QPointF span = source - destination;
    // The length is in cells; the unit it is labelled with counts CellSize to the cell.
    const double cell = MyLayout && MyLayout->CellSize() ? *MyLayout->CellSize() : 1.0;
    // A straight-line distance: from (0,0) to (3,4) is 5 cells, which a CellSize of 2 turns into
    // 10.0.
    const double length = std::sqrt(span.x() * span.x() + span.y() * span.y()) * cell;
    ElementInfo->setText(Texts::Get("ArcAttributeDialog__Title") + QStringLiteral(": ") + elementName(arc) +
                         QStringLiteral(" ") + sourceName + QStringLiteral("→") + destinationName +
                         QStringLiteral(" ") + oneDecimal(length) + unitName());
}

void LayoutPane::ClearElementInfo()
{
    ElementInfo->clear();
}

// Gives an empty text when there is no layout or its unit is not in the table, so the numbers are
// then shown bare.
QString LayoutPane::unitName() const
{
    if (!MyLayout)
        return {};
    const auto& units = ProductionStyle::GetFloorGridUnits();
    const auto found = units.find(MyLayout->Unit());
    return found == units.end() ? QString() : QString::fromStdString(found->second.Name);
}

// Process mapping

void LayoutPane::Mapping_Process(models::Process& source, const List<Ptr<models::Process>>& destinations)
{
    // Compares by identity, so two processes with the same name stay distinct.
    const auto carries = [](const StationElement& view, const models::Process& process) {
        for (const WeakRef<models::Process>& carried : view.MyActivityList)
            if (carried.Get() == &process)
                return true;
        return false;
    };
    const std::vector<StationElement*> stations = GetStationElements();
    for (StationElement* from : stations) {
        if (!carries(*from, source))
            continue;
        // Each station carrying the source process is highlighted, even if no link to a next
        // station follows.
        from->SetIsHighlight(true);
        // Holds the stations already linked from this one, so two next processes on the same
        // station give one line. It starts empty for each source station, because another source
        // may lead to the same target.
        std::vector<StationElement*> linked;
        for (const Ptr<models::Process>& next : destinations) {
            if (!next)
                continue;
            for (StationElement* to : stations) {
                if (!carries(*to, *next) || std::find(linked.begin(), linked.end(), to) != linked.end())
                    continue;
                // A link is left out when a disabled transport matches both stations and both
                // processes. The target is not put in linked then: if stations A and B are
                // switched off for one next process but not for another, the second still draws
                // the line from A to B.
                const bool switchedOff =
                    std::any_of(MyProject->TransportActivities().begin(), MyProject->TransportActivities().end(),
                                [&](const Ref<models::TransportActivity>& transport) {
                                    return !transport->Enabled() &&
                                           transport->Station().Get() == from->MyStation().Get() &&
                                           transport->Process().Get() == &source &&
                                           transport->NextStation().Get() == to->MyStation().Get() &&
                                           transport->NextProcess().Get() == next.Get();
                                });
                if (switchedOff)
                    continue;
                LinkStations.push_back({from, to});
                linked.push_back(to);
            }
        }
    }
}

// Adds one given pair without highlighting anything, and without checking whether the pair is
// already there.
void LayoutPane::Mapping_Process(const models::Station& source, const models::Station& destination)
{
    StationElement* from = GetStationElement(&source);
    StationElement* to = GetStationElement(&destination);
    if (from && to)
        LinkStations.push_back({from, to});
}

// Draws a line for each gathered pair and leaves existing lines in place, so a redraw needs
// UnLink_Station first or the lines double up.
void LayoutPane::Link_Station()
{
    for (const LinkStation& pair : LinkStations)
        if (pair.SrcStation && pair.DestStation)
            AddToCanvas(new StationLinkElement(pair.SrcStation, pair.DestStation));
}

// The lines are kept in no list and are recognised by type among the canvas's children.
// LinkStations is left untouched, so Link_Station can draw the same pairs again.
void LayoutPane::UnLink_Station()
{
    for (QGraphicsItem* child : LayoutCanvas->childItems())
        if (dynamic_cast<StationLinkElement*>(child))
            RemoveFromCanvas(child);
}

void LayoutPane::Unmapping_Process()
{
    for (StationElement* view : GetStationElements())
        view->SetIsHighlight(false);
    UnLink_Station();
    // Without this, the next Link_Station would draw the old pairs along with the new ones.
    LinkStations.clear();
}

// Only the highlights go; the gathered pairs and drawn lines stay, unlike in Unmapping_Process.
void LayoutPane::ClearHighlightStationElement()
{
    for (StationElement* view : GetStationElements())
        if (view->IsHighlight())
            view->SetIsHighlight(false);
}

// Hands the request to the project pane; without one, nothing is mapped.
void LayoutPane::Mapping_Station(StationElement* element, bool on)
{
    if (MyProjectPane)
        MyProjectPane->Mapping_Station(element, on);
}

} // namespace quorvik::app
