/*
 * Helpers shared by the floor's element views: they reach the project pane and display factor
 * through a layout pane, turn views into document objects, and guard deletions. SelectionRefusal
 * gathers the shown arcs and selected elements for the reference check; DeleteSelection shows a
 * refusal it finds and otherwise deletes everything selected. The deletion helpers are coroutines
 * that wait for dialogs, so they take their arguments by value or as guarded pointers.
 */
#include "app/layout/elements/element_support.h"

#include "app/controls/color_picker.h"
#include "app/controls/colors.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/production/subdialog/transport_work_dialog.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

namespace quorvik::app::ElementSupport {

QColor ColorOf(const QString& argb)
{
    return ToQColor(ColorExtensions::ColorFromARGBString(argb.toStdString()));
}

// Qt reads a single "&" in a menu text as the shortcut mark; doubled, it is shown as typed. "A&B"
// becomes "A&&B".
QString MenuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

ProjectPane* ProjectPaneOf(const LayoutPane* pane)
{
    return pane != nullptr ? pane->MyProjectPane.data() : nullptr;
}

// Without a pane or layout the factor is 1, so line widths keep their base value.
double FontFactorOf(const LayoutPane* pane)
{
    return pane != nullptr && pane->MyLayout ? LayoutFontFactor(*pane->MyLayout) : 1.0;
}

bool TransportWorkOpen(const LayoutPane* pane)
{
    const ProjectPane* projectPane = ProjectPaneOf(pane);
    return projectPane != nullptr && projectPane->IsVisibleTransportWork();
}

// Does nothing unless the transport work dialog is visible, so views can call it without asking
// first.
void PickTransportLocation(const LayoutPane* pane, Ptr<models::Port> port, Ptr<models::Node> node)
{
    const ProjectPane* projectPane = ProjectPaneOf(pane);
    if (projectPane == nullptr || !projectPane->IsVisibleTransportWork())
        return;
    if (TransportWorkDialog* dialog = projectPane->MyTransportWork())
        dialog->SelectLocationList(port, node);
}

// Null for a null element and for one that is neither port nor node.
Ptr<const models::PathPoint> PointOf(const QObject* element)
{
    if (const auto* port = qobject_cast<const PortElement*>(element))
        return port->MyPort().Get();
    if (const auto* node = qobject_cast<const NodeElement*>(element))
        return node->MyNode().Get();
    return nullptr;
}

std::vector<ShownArc> ShownArcs(const LayoutPane& pane)
{
    std::vector<ShownArc> arcs;
    // Skips views that have been destroyed, whose QPointer is null, and the rubber arrow, which
    // has no arc. An arc with a missing end is kept, with null for that end.
    for (const QPointer<ArcLinkElement>& element : pane.ArcLinkElements)
        if (element && element->MyArc())
            arcs.push_back(
                {element->MyArc().Get(), PointOf(element->GetSourceElement()), PointOf(element->GetDestElement())});
    return arcs;
}

// Selected arcs are not collected, since only stations and nodes can be refused.
std::optional<ReferenceRefusal> SelectionRefusal(const LayoutPane& pane)
{
    const ProjectPane* projectPane = ProjectPaneOf(&pane);
    if (projectPane == nullptr)
        return std::nullopt;
    List<Ptr<const models::Station>> stations;
    for (const QPointer<StationElement>& element : pane.SelectedStationElementList)
        if (element)
            stations.push_back(element->MyStation().Get());
    List<Ptr<const models::Node>> nodes;
    for (const QPointer<NodeElement>& element : pane.SelectedNodeElementList)
        if (element)
            nodes.push_back(element->MyNode().Get());
    return ElementReferences::CheckSelection(*projectPane->MyProject(), ShownArcs(pane), stations, nodes);
}

// The refusal is taken by value because the coroutine may still be waiting after the caller's own
// copy is gone.
QCoro::Task<> ShowRefusal(LayoutPane* pane, ReferenceRefusal refusal)
{
    const QString id = QString::fromStdString(refusal.messageId);
    const std::optional<QString> detail = QString::fromStdString(refusal.detail);
    auto showing = MsgDialog::SimpleDialog(pane, id, detail);
    co_await std::move(showing);
}

// True means that a message was shown and the caller must stop.
QCoro::Task<bool> ShowAnyRefusal(LayoutPane* pane, std::optional<ReferenceRefusal> refusal)
{
    if (!refusal)
        co_return false;
    auto showing = ShowRefusal(pane, std::move(*refusal));
    co_await std::move(showing);
    co_return true;
}

// One refused element stops the whole deletion: the check covers the full selection before
// anything is removed.
QCoro::Task<> DeleteSelection(QPointer<LayoutPane> pane)
{
    auto refusing = ShowAnyRefusal(pane.data(), SelectionRefusal(*pane));
    if (co_await std::move(refusing))
        co_return;
    auto deleting = pane->DeleteAllSelectedElement();
    co_await std::move(deleting);
}

// True tells the caller to delete the element itself. False covers a cancelled question and a
// vanished pane, but also the selection case, where DeleteSelection has already done the work and
// a second deletion must not follow.
QCoro::Task<bool> MayDeleteAlone(QObject* view, QPointer<LayoutPane> pane, bool inSelection, bool linked)
{
    if (inSelection) {
        // Every selected station and node is checked, not only this one.
        auto deleting = DeleteSelection(pane);
        co_await std::move(deleting);
        co_return false;
    }
    if (linked) {
        auto asking = MsgDialog::OkCancelDialogDefaultCancel(pane, QStringLiteral("StationElement__DeletePortMessage"));
        const MsgDialog::Result answer = co_await Tasks::Guard(view, std::move(asking));
        // The pane can be destroyed while the question is open; its QPointer is then null and the
        // answer no longer matters.
        if (answer != MsgDialog::Result::Ok || !pane)
            co_return false;
    }
    co_return true;
}

int SelectionCount(const LayoutPane& pane)
{
    return static_cast<int>(pane.SelectedStationElementList.size() + pane.SelectedNodeElementList.size() +
                            pane.SelectedArcList.size());
}

void Popup(QMenu* menu, QGraphicsSceneContextMenuEvent* event)
{
    // popup() returns at once, so no caller is left to free the menu; it must be heap-allocated
    // and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->screenPos());
    event->accept();
}

} // namespace quorvik::app::ElementSupport
