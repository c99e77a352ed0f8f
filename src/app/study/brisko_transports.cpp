/*
 * Reads the static transports of the first layout and works out a table row for each one the study
 * can take over. CalcTransportParameters goes through the list and makeRow does the work: it
 * checks the assignment, averages the crew's speed, walks the stops to find the loading and
 * unloading stop and the way between them, and derives the transport time from distance and speed.
 * A transport that fails a check adds a warning and yields a null row, which is left out. The
 * position and distance helpers turn layout coordinates into metres.
 */
#include "app/study/brisko_transports.h"

#include "app/controls/texts.h"
#include "app/study/brisko_process_rows.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "models/document/document.h"

#include <cmath>

namespace quorvik::app {

namespace {

/// What walking a transport's stops found: the loading and the unloading stop and the way between them.
struct TransportLeg
{
    // Both indexes count the transport's stops and stay -1 until the walk in makeRow finds the
    // stop.
    int LoadIndex = -1;
    int UnloadIndex = -1;
    std::string LoadName;
    std::string UnloadName;
    // Totals over the operations of the one loading stop and the one unloading stop; makeRow
    // refuses the transport when they differ.
    int Loaded = 0;
    int Unloaded = 0;
    double Distance = 0;
    bool HasLoad = false;
    bool HasUnload = false;
};

const models::Port* AsPort(const models::DocumentObject* location)
{
    // A dynamic_cast of a null pointer gives null, so the name and position helpers accept a
    // missing location and fall through to "" or 0.
    return dynamic_cast<const models::Port*>(location);
}

const models::Node* AsNode(const models::DocumentObject* location)
{
    return dynamic_cast<const models::Node*>(location);
}

// The member pointer picks the quantity, Load or Unload, so that one loop serves both. A quantity
// of 0 does not make the stop a loading or unloading stop.
bool AnyOperation(const models::TransportWork& work, int models::Operation::*quantity)
{
    for (const auto& operation : work.Operations())
        if ((*operation).*quantity > 0)
            return true;
    return false;
}

int SumOfOperations(const models::TransportWork& work, int models::Operation::*quantity)
{
    // Operations of 3 and 2 give 5, the quantity of one trip.
    int total = 0;
    for (const auto& operation : work.Operations())
        total += (*operation).*quantity;
    return total;
}

} // namespace

std::string BriskoTransports::GetLocationName(const models::DocumentObject* location)
{
    if (const models::Port* port = AsPort(location)) {
        const std::string& name = models::OrEmpty(port->Name());
        // A port without a station has no prefix to show and goes by its bare name.
        if (const Ptr<models::Station> station = port->Parent())
            return BriskoProcessRows::GetStationViewName(*station) + "." + name;
        return name;
    }
    if (const models::Node* node = AsNode(location))
        return models::OrEmpty(node->Name());
    return "";
}

std::optional<std::string> BriskoTransports::getAgentPropertyValue(const models::Agent& agent, const std::string& name)
{
    // The agent's own list comes first, so its value hides the model's default.
    // BriskoWriteBack::setAgentPropertyValue searches in the same order, and a value written there
    // is the one found here.
    if (const auto& properties = agent.Properties())
        for (const Ref<models::AgentProperty>& property : *properties)
            if (property->Name == name)
                return property->Value;
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (model && model->Parameters() && model->Parameters()->Properties)
        for (const Ref<models::Property>& parameter : *model->Parameters()->Properties)
            if (parameter->Name == name)
                return parameter->Defvalue;
    return std::nullopt;
}

std::vector<Ref<models::Member>> BriskoTransports::CrewOf(const models::Project& project,
                                                          const models::WorkingHourGroup& team)
{
    std::vector<Ref<models::Member>> crew;
    for (const Ref<models::Member>& member : project.Assets().Members())
        if (member->WorkingHourGroup().Get() == &team)
            crew.push_back(member);
    return crew;
}

// The factor comes from the first layout alone, the one whose transports are read. A length of
// 2500 in millimetres becomes 2500 * 0.001 = 2.5 metres.
double BriskoTransports::getUnitLengthToMeters() const
{
    if (_project.Layouts().IsEmpty())
        return 1;
    switch (_project.Layouts().front()->Unit()) {
    case models::UnitOfLength::mm:
        return 0.001;
    case models::UnitOfLength::cm:
        return 0.01;
    case models::UnitOfLength::m:
        return 1;
    case models::UnitOfLength::km:
        return 1000;
    }
    return 1;
}

double BriskoTransports::getLocX(const models::DocumentObject* location)
{
    // A port's coordinates are relative to its station: a port at 5 in a station at 100 lies at
    // 105. Without a station they are taken as they are.
    if (const models::Port* port = AsPort(location))
        return port->X() + (port->Parent() ? port->Parent()->X() : 0);
    if (const models::Node* node = AsNode(location))
        return node->X();
    return 0;
}

double BriskoTransports::getLocY(const models::DocumentObject* location)
{
    if (const models::Port* port = AsPort(location))
        return port->Y() + (port->Parent() ? port->Parent()->Y() : 0);
    if (const models::Node* node = AsNode(location))
        return node->Y();
    return 0;
}

std::pair<double, double> BriskoTransports::getNodeOrPortRoutePosition(const models::DocumentObject* location)
{
    // Each coordinate falls back by itself, so a port with only Nx set combines it with its own Y
    // position.
    if (const models::Port* port = AsPort(location))
        return {port->Nx().value_or(getLocX(location)), port->Ny().value_or(getLocY(location))};
    return {getLocX(location), getLocY(location)};
}

double BriskoTransports::CalcDistance(const models::DocumentObject* from, const models::DocumentObject* to) const
{
    return CalcDistance({getLocX(from), getLocY(from)}, getLocX(to), getLocY(to));
}

double BriskoTransports::CalcDistance(std::pair<double, double> from, std::optional<double> toX,
                                      std::optional<double> toY) const
{
    if (!toX || !toY)
        return 0;
    // From (0, 0) to (3000, 4000) in a layout in millimetres the hypotenuse is 5000, which gives 5
    // metres.
    return std::hypot(*toX - from.first, *toY - from.second) * getUnitLengthToMeters();
}

double BriskoTransports::CalcRouteDistance(const models::DocumentObject* from, const models::DocumentObject* to) const
{
    // Uses the points where ports join the path network, unlike CalcDistance, which measures
    // between the locations themselves.
    const auto [toX, toY] = getNodeOrPortRoutePosition(to);
    return CalcDistance(getNodeOrPortRoutePosition(from), toX, toY);
}

double BriskoTransports::getTransportWorkDistance(const models::TransportWork& work) const
{
    const auto& items = work.RouteItems();
    double distance = 0;
    // Adds up the legs between neighbouring items, starting at the second; with no item or a
    // single one the length is 0.
    for (int i = 1; i < items.Count(); ++i)
        distance += CalcRouteDistance(items[i - 1].Get(), items[i].Get());
    return distance;
}

std::string BriskoTransports::MakeTransportErrorMessage(const char* key,
                                                        const models::StaticTransportActivity& activity) const
{
    QStringList stops;
    // The names of all stops in their order identify the transport to the user, whichever stop the
    // problem lies in.
    for (const auto& work : activity.TransportWorks())
        stops.append(QString::fromStdString(GetLocationName(work->Location().Get())));
    return Texts::Format(Texts::Get(key), {stops.join(QLatin1Char('-'))}).toStdString();
}

bool BriskoTransports::SingleWorkingHourGroupAssignedToTransportActivity(
    const models::StaticTransportActivity& activity, std::vector<std::string>& warnings) const
{
    // The order of the checks matters: the type of the first assignment is looked at only once it
    // is known that there is exactly one.
    const auto& assignments = activity.Assignments();
    const char* key = nullptr;
    if (assignments.IsEmpty())
        key = "BriskoMainDialog__NoAssignTransport";
    else if (assignments.Count() > 1)
        key = "BriskoMainDialog__MultipleAssignTransport";
    else if (assignments.front().Is<models::Member>())
        key = "BriskoMainDialog__MemberAssignTransport";
    if (!key)
        return true;
    warnings.push_back(MakeTransportErrorMessage(key, activity));
    return false;
}

std::vector<BriskoTransportRow> BriskoTransports::CalcTransportParameters(std::vector<std::string>& warnings) const
{
    std::vector<BriskoTransportRow> rows;
    if (_project.Layouts().IsEmpty())
        throw Error("The project has no layout.");
    const auto& transports = _project.Layouts().front()->StaticTransportActivities();
    // The index handed on is the place in the full list, not among the rows: if transport 0 is
    // refused, the first row still carries index 1. The write-back relies on this to find the
    // transport again.
    for (int i = 0; i < transports.Count(); ++i)
        if (BriskoTransportRow row = makeRow(*transports[i], i, warnings))
            rows.push_back(std::move(row));
    return rows;
}

BriskoTransportRow BriskoTransports::makeRow(const models::StaticTransportActivity& activity, int index,
                                             std::vector<std::string>& warnings) const
{
    if (!SingleWorkingHourGroupAssignedToTransportActivity(activity, warnings))
        return nullptr;
    const auto team = activity.Assignments().front().Cast<models::WorkingHourGroup>();
    const std::vector<Ref<models::Member>> crew = CrewOf(_project, *team);

    // Members without an agent or without a readable speed are left out of the mean. Speeds of 1
    // and 2 give 1.5; each member counts once, whatever its head count.
    std::vector<double> speeds;
    for (const Ref<models::Member>& member : crew) {
        const Ptr<models::Agent> agent = member->Agent();
        if (!agent)
            continue;
        if (const auto text = getAgentPropertyValue(*agent, SPEED_PROPERTY))
            if (const auto speed = TryParseDouble(*text))
                speeds.push_back(*speed);
    }
    // Also keeps the division by the number of speeds below from dividing by zero.
    if (speeds.empty()) {
        warnings.push_back(MakeTransportErrorMessage("BriskoMainDialog__FailtoGetSpeed", activity));
        return nullptr;
    }
    double speed = 0;
    for (double value : speeds)
        speed += value;
    speed /= static_cast<double>(speeds.size());

    // The way counts from the leg into the loading stop to the arrival at the unloading stop.
    TransportLeg leg;
    // What the last stop left for the next leg: the length of its route or, when it has no route
    // items, the stop itself in `previous` for a straight line. Both are empty at the first stop,
    // so a transport that loads there starts with distance 0.
    double pendingRoute = 0;
    const models::PathPoint* previous = nullptr;
    const auto& works = activity.TransportWorks();
    for (int k = 0; k < works.Count(); ++k) {
        const models::TransportWork& work = *works[k];
        const models::PathPoint* location = work.Location().Get();
        bool countLeg = false;
        // The stop that loads is not examined for unloading; the unloading stop has to come later.
        // With straight legs of 4, 10 and 6 metres between stops A, B, C and D, loading at B and
        // unloading at D, the distance is 4 + 10 + 6 = 20.
        if (!leg.HasLoad) {
            if (AnyOperation(work, &models::Operation::Load)) {
                leg.LoadIndex = k;
                leg.LoadName = GetLocationName(location);
                leg.Loaded = SumOfOperations(work, &models::Operation::Load);
                leg.HasLoad = true;
                countLeg = true;
            }
        } else {
            if (AnyOperation(work, &models::Operation::Unload)) {
                leg.UnloadIndex = k;
                leg.UnloadName = GetLocationName(location);
                leg.Unloaded = SumOfOperations(work, &models::Operation::Unload);
                leg.HasUnload = true;
            }
            countLeg = true;
        }
        if (countLeg) {
            if (pendingRoute > 0)
                leg.Distance += pendingRoute;
            else if (previous)
                leg.Distance += CalcDistance(location, previous);
            // Leaves only after the leg into the unloading stop has been added; later stops do not
            // count.
            if (leg.HasUnload)
                break;
        }
        if (work.RouteItems().IsEmpty()) {
            pendingRoute = 0;
            previous = location;
        } else {
            pendingRoute = getTransportWorkDistance(work);
            previous = nullptr;
        }
    }

    // Only the first problem is reported, and the quantities are compared only when both stops
    // were found.
    const char* key = nullptr;
    if (!leg.HasLoad)
        key = "BriskoMainDialog__NoLoadTransport";
    else if (!leg.HasUnload)
        key = "BriskoMainDialog__NoUnloadTransport";
    else if (leg.Loaded != leg.Unloaded)
        key = "BriskoMainDialog__LoadUnloadCountUnmatchTransport";
    if (key) {
        warnings.push_back(MakeTransportErrorMessage(key, activity));
        return nullptr;
    }
    // Scaled before the time is derived, so that the row's time and distance belong together.
    if (_cellSize)
        leg.Distance *= *_cellSize;

    auto row = std::make_shared<BriskoTransportParameter>();
    // The transport index and the two stop indexes are how BriskoWriteBack finds what to change;
    // they hold only as long as the project keeps these lists as they are.
    row->TransActivityIndexs = {index};
    row->LoadTwIndex = leg.LoadIndex;
    row->UnoadTwIndex = leg.UnloadIndex;
    row->LoadStation = QString();
    row->UnloadStation = QString();
    row->LoadLocation = row->LoadLocName = QString::fromStdString(leg.LoadName);
    row->UnloadLocation = row->UnloadLocName = QString::fromStdString(leg.UnloadName);
    row->SetLotSize(leg.Loaded);
    // A distance of 18 at a speed of 1.5 takes 12. The setter ignores 0, so a transport without
    // distance keeps the time 0, from which the write-back derives no speed.
    row->SetTransportTime(leg.Distance / speed);
    // Head count, not number of entries: members with counts 2 and 3 make a crew of 5.
    int crewSize = 0;
    for (const Ref<models::Member>& member : crew)
        crewSize += member->Count();
    row->SetMemberNumber(crewSize);
    row->Distance = leg.Distance;
    return row;
}

} // namespace quorvik::app
