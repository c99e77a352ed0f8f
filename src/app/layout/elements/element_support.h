#pragma once

#include "app/controls/document_text.h"
#include "app/layout/elements/element_references.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QGraphicsSceneContextMenuEvent;
class QMenu;
class QObject;

namespace quorvik::models {
class Node;
class PathPoint;
class Port;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class ProjectPane;

/// What the floor's views share: reaching their panes, reading colours, showing menus and refusals.
namespace ElementSupport {

using app::TextOf;
/// An "A,R,G,B" text as a colour; an empty text is transparent.
QColor ColorOf(const QString& argb);
/// A document text as a menu entry, whose "&" would otherwise mark a shortcut.
QString MenuText(const QString& text);

ProjectPane* ProjectPaneOf(const LayoutPane* pane);
/// The layout's display factor for names and glyphs; 1 without a layout.
double FontFactorOf(const LayoutPane* pane);
/// The transport-work dialog is shown.
bool TransportWorkOpen(const LayoutPane* pane);
/// Picks the pressed port or node as a location in the transport-work dialog.
void PickTransportLocation(const LayoutPane* pane, Ptr<models::Port> port, Ptr<models::Node> node);

/// The port or node a view shows; none for anything else.
Ptr<const models::PathPoint> PointOf(const QObject* element);
/// The pane's arcs with the points their views join.
std::vector<ShownArc> ShownArcs(const LayoutPane& pane);
/// The refusal of deleting the pane's whole selection.
std::optional<ReferenceRefusal> SelectionRefusal(const LayoutPane& pane);
/// Shows a refusal and waits until it is closed.
QCoro::Task<> ShowRefusal(LayoutPane* pane, ReferenceRefusal refusal);
/// Shows the refusal, if there is one, and waits until it is closed; true when one was shown.
QCoro::Task<bool> ShowAnyRefusal(LayoutPane* pane, std::optional<ReferenceRefusal> refusal);
/// Deletes the pane's selection once no selected station or node is still named elsewhere; otherwise shows why not.
QCoro::Task<> DeleteSelection(QPointer<LayoutPane> pane);
/// Whether a station or node that nothing names may be deleted on its own. Within a larger selection the whole
/// selection is deleted instead; one that still has ports or arcs asks first, a question that ends with `view`.
QCoro::Task<bool> MayDeleteAlone(QObject* view, QPointer<LayoutPane> pane, bool inSelection, bool linked);
/// The number of selected stations, nodes and arcs.
int SelectionCount(const LayoutPane& pane);

/// Shows a context menu at the pointer; it deletes itself when closed.
void Popup(QMenu* menu, QGraphicsSceneContextMenuEvent* event);

/// Why a view's station, port or node may not be deleted: the route of a static transport that still names it,
/// else the agent whose area holds it, each under the view's own message. The agents are asked only when no
/// transport names the element.
template <class View>
std::optional<ReferenceRefusal> DeleteRefusal(const View& view, LayoutPane* pane, const char* transportMessageId,
                                              const char* agentMessageId)
{
    if (const auto route = view.CheckStaticTransportActivities(pane))
        return ReferenceRefusal{transportMessageId, route->toStdString()};
    if (const auto agent = view.CheckAgentParameter(pane))
        return ReferenceRefusal{agentMessageId, agent->toStdString()};
    return std::nullopt;
}

} // namespace ElementSupport
} // namespace quorvik::app
