#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace quorvik::app {

class ArcLinkElement;
class LayoutPane;

/// Whether a node, port or arc may be given a name. Transports and agents name these elements in texts joined by
/// ":", "," and ".", and a file binds them by their trimmed names, so a name must not be blank, must not hold one
/// of those separators and must not be another element's.
namespace ElementNames {

/// Refuses a blank name and one that holds ":", "," or ".".
bool IsUsable(const QString& name);
/// Whether the trimmed name is already one of `others` (compared trimmed and case-sensitive).
bool IsTaken(const QString& name, const QStringList& others);

/// The names of the pane's nodes and ports, leaving out the point `self` (a Node or a Port).
QStringList PointNames(const LayoutPane& pane, const void* self);
/// The names of the pane's arcs, leaving out `self`.
QStringList ArcNames(const LayoutPane& pane, const void* self);

/// The names of a pane's elements of one kind, leaving out `self`: PointNames or ArcNames.
using NamesOf = QStringList (*)(const LayoutPane& pane, const void* self);
/// Whether an element may take `name` in place of its `own`. Its own name always stands, even one from a file that
/// breaks today's rules; any other must be usable and, on a pane, no other element's of the kind.
bool MayRename(const QString& name, const std::optional<std::string>& own, const LayoutPane* pane, NamesOf others,
               const void* self);

} // namespace ElementNames
} // namespace quorvik::app
