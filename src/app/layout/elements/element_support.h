#pragma once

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

double RoundTo2(double value);
QString TextOf(const std::optional<std::string>& text);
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
/// Deletes the pane's selection once no selected station or node is still named elsewhere; otherwise shows why not.
QCoro::Task<> DeleteSelection(QPointer<LayoutPane> pane);
/// The number of selected stations, nodes and arcs.
int SelectionCount(const LayoutPane& pane);

/// Shows a context menu at the pointer; it deletes itself when closed.
void Popup(QMenu* menu, QGraphicsSceneContextMenuEvent* event);

} // namespace ElementSupport
} // namespace quorvik::app
