/*
 * Holds one stop of a transport with its candidate routes and the user's choice among them. The
 * choice is kept as the route's text and looked up in Candidate whenever the route, path or
 * distance is asked for, so the candidates can be replaced without touching it. SetText is to be
 * called once Candidate is filled, since it picks from that list and announces the values that
 * depend on it.
 */
#include "app/production/subdialog/routing_info.h"

#include "app/controls/input_text.h"
#include "app/controls/production_style.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"
#include "models/document/layouts/station.h"

namespace quorvik::app {

QString LocationName(const models::PathPoint* point)
{
    auto text = [](const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); };
    // A null point fails both casts and so gives the empty text.
    if (const auto* port = dynamic_cast<const models::Port*>(point)) {
        if (const Ptr<models::Station> station = port->Parent())
            return text(station->Name()) + QLatin1Char('.') + text(port->Name());
        return text(port->Name());
    }
    if (const auto* node = dynamic_cast<const models::Node*>(point))
        return text(node->Name());
    return {};
}

QString UnitLabel(models::UnitOfLength unit)
{
    const auto& units = ProductionStyle::GetFloorGridUnits();
    const auto found = units.find(unit);
    return found == units.end() ? QString() : QString::fromStdString(found->second.Name);
}

RoutingInfo::RoutingInfo(models::UnitOfLength unitOfLength, const QString& name)
    : name(name), unitOfLength(unitOfLength)
{
}

void RoutingInfo::SetName(const QString& value)
{
    if (value == name)
        return;
    name = value.trimmed();
    NotifyPropertyChanged(QStringLiteral("Name"));
}

void RoutingInfo::SetText(const std::optional<QString>& value)
{
    // An absent value drops the choice. A text given while there are no candidates leaves the
    // earlier choice as it is.
    if (!value || Candidate.empty()) {
        if (!value)
            text.reset();
        NotifyPropertyChanged(QStringLiteral("CandidateVisibility"));
        return;
    }
    const auto named = std::ranges::find_if(Candidate, [&](const Routing& route) { return route.Text == *value; });
    if (value->isEmpty()) {
        if (!text)
            text = Candidate.front().Text;
    } else if (named != Candidate.end()) {
        text = *value;
    } else {
        text = Candidate.front().Text;
    }
    // Distance and its text are worked out from the choice, so they are announced along with it.
    for (const char* property : {"Text", "Distance", "DistanceString", "CandidateVisibility"})
        NotifyPropertyChanged(QString::fromLatin1(property));
}

// The pointer leads into Candidate and holds only until that list is changed.
const Routing* RoutingInfo::selected() const
{
    if (!text)
        return nullptr;
    const auto found = std::ranges::find_if(Candidate, [&](const Routing& route) { return route.Text == *text; });
    return found == Candidate.end() ? nullptr : &*found;
}

Routing RoutingInfo::Selected() const
{
    if (const Routing* route = selected())
        return *route;
    return Routing(1, {}, QString(), 0, {});
}

std::optional<std::vector<QPointF>> RoutingInfo::Path() const
{
    if (const Routing* route = selected())
        return route->Path;
    return std::nullopt;
}

double RoutingInfo::Distance() const
{
    const Routing* route = selected();
    // 12 cells of size 0.5 give 6; without a chosen route the distance is 0, which DistanceString
    // turns into the empty text.
    return route ? route->CellCount * route->cellSize : 0;
}

QString RoutingInfo::DistanceString() const
{
    const double distance = Distance();
    return distance > 0 ? LocaleDoubleText(distance) + UnitLabel(unitOfLength) : QString();
}

void RoutingInfo::Clear()
{
    // With no candidates left, selected() finds nothing and the path is absent, although the
    // chosen text is still stored.
    Candidate.clear();
    NotifyPropertyChanged(QString());
}

} // namespace quorvik::app
