/*
 * Decides whether an element may take a name, by collecting the names of the other elements on the
 * pane and testing the wanted one against them. MayRename ties the steps together; the caller
 * picks the collecting function, and with it which elements count as rivals.
 */
#include "app/layout/dialogs/element_names.h"

#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

namespace quorvik::app::ElementNames {

namespace {

QString nameOf(const models::PlacementBase& element)
{
    return QString::fromStdString(element.Name().value_or(std::string())).trimmed();
}

} // namespace

bool IsUsable(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // One separator anywhere is enough to refuse, so "A.1" fails while "A-1" passes.
    for (QChar separator : {QLatin1Char(':'), QLatin1Char(','), QLatin1Char('.')})
        if (trimmed.contains(separator))
            return false;
    return true;
}

bool IsTaken(const QString& name, const QStringList& others)
{
    return others.contains(name.trimmed(), Qt::CaseSensitive);
}

// Nodes and ports are gathered into one list, so a port cannot take a node's name. `self` is
// compared by address and has to be the model object, not its element on the pane.
QStringList PointNames(const LayoutPane& pane, const void* self)
{
    QStringList names;
    for (const NodeElement* element : pane.GetNodeElements())
        if (element->MyNode() && element->MyNode().Get() != self)
            names.push_back(nameOf(*element->MyNode()));
    for (const PortElement* element : pane.GetPortElements(nullptr))
        if (element->MyPort() && element->MyPort().Get() != self)
            names.push_back(nameOf(*element->MyPort()));
    return names;
}

QStringList ArcNames(const LayoutPane& pane, const void* self)
{
    QStringList names;
    for (const ArcLinkElement* element : pane.GetArcLinkElements())
        if (element->MyArc() && element->MyArc().Get() != self)
            names.push_back(nameOf(*element->MyArc()));
    return names;
}

bool MayRename(const QString& name, const std::optional<std::string>& own, const LayoutPane* pane, NamesOf others,
               const void* self)
{
    // An element without a name counts as having a blank one, so leaving it blank is allowed
    // although IsUsable would refuse it.
    if (name.trimmed() == QString::fromStdString(own.value_or(std::string())))
        return true;
    // Without a pane there are no rivals to compare with, and the form of the name alone decides.
    return IsUsable(name) && (pane == nullptr || !IsTaken(name, others(*pane, self)));
}

} // namespace quorvik::app::ElementNames
