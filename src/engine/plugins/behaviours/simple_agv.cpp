/*
 * Moves a vehicle between the function units of its operation area and lays out the path of a
 * conveyor. Convert has to run first for the vehicle: it creates the path, finds or makes a wait
 * unit to start from and collects the units reachable along the area's arcs.
 * AgentOrUnitSituationChanged works from that list and, unless something holds the vehicle where
 * it is, schedules a move to the nearest other unit. Departure times from the transport table are
 * kept per wait unit in _transportSchedules. The conveyor plans no moves here; Convert only builds
 * its path.
 */
#include "engine/plugins/behaviours/simple_agv.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

constexpr int HOUR_SECONDS = 3600;
constexpr int MINUTE_SECONDS_OF_DAY = 60;
constexpr int HOURS_A_DAY = 24;
// Also bounds the seconds field, which has to stay below 60 as well.
constexpr int MINUTES_AN_HOUR = 60;

/// A time span written [days.]hours:minutes[:seconds[.fraction]] gives the seconds of its hours and minutes; days and
/// seconds are not part of a time of day.
std::optional<double> departureSeconds(std::string_view text)
{
    const List<std::string> fields = Split(Trim(text), ':');
    if (fields.Count() < 2 || fields.Count() > 3)
        return std::nullopt;
    // Only the hours field is searched for a point, so the point of a seconds fraction is never
    // taken for the end of a day count.
    std::string_view hoursText = fields[0];
    if (const std::size_t point = hoursText.find('.'); point != std::string_view::npos) {
        const std::optional<int> days = TryParseInt(hoursText.substr(0, point));
        if (!days || *days < 0)
            return std::nullopt;
        hoursText = hoursText.substr(point + 1);
    }
    const std::optional<int> hours = TryParseInt(hoursText);
    const std::optional<int> minutes = TryParseInt(fields[1]);
    // The hour stops at 23, so "24:00" is refused and the latest result is 86340, for 23:59.
    if (!hours || !minutes || *hours < 0 || *hours >= HOURS_A_DAY || *minutes < 0 || *minutes >= MINUTES_AN_HOUR)
        return std::nullopt;
    // The seconds are checked although they do not count: "08:30:75" is refused as a whole.
    if (fields.Count() == 3) {
        const std::optional<double> seconds = TryParseDouble(fields[2]);
        if (!seconds || *seconds < 0 || *seconds >= MINUTES_AN_HOUR)
            return std::nullopt;
    }
    // "1.08:30:15" gives 8 * 3600 + 30 * 60 = 30600.
    return static_cast<double>(*hours * HOUR_SECONDS + *minutes * MINUTE_SECONDS_OF_DAY);
}

} // namespace

Ref<IPlugInAgent> SimpleAgv::Clone(INvnModel& /*model*/, AgentActionMap& /*actions*/) const
{
    return MakeRef<SimpleAgv>();
}

void SimpleAgv::Convert(INvnModel& model, const CvPlugInAgent& definition)
{
    // Read before the model is touched, because a row without a time throws and then no path or
    // wait unit has been made yet.
    const List<double> departures = readDepartureTimes();
    const double speed =
        owner().GetDoubleParameter("Speed"_sym).value_or(-1.0) * LengthUnitFactor(model.UnitCodeOfLength());
    const double length = owner().GetDoubleParameter("Length"_sym).value_or(1.0);
    model.CreateMobileTypePlugInAgentPath(owner(), definition.CvOperationArea, speed, length, false);

    // Without a start node the vehicle gets no initial position and its list of served units stays
    // empty, so it never finds a way to go.
    const Symbol startNode = selectWaitPositionPlaceId(model, definition, departures);
    if (startNode.IsEmpty())
        return;
    model.SetInitialPosition(_owner, startNode, std::nullopt);

    // The vehicle serves what it can reach from its start along its own arcs.
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = model.GetPlugInFunctionUnits(owner());
    if (!units)
        return;
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        // A unit at the start node needs no path; for the others each step of the shortest path
        // has to follow an arc of the area.
        if (unit->WorkPoint() == startNode ||
            isConnectedByArc(model.GetShortestPath(owner(), startNode, unit->WorkPoint()), definition.CvOperationArea))
            _plugInFunctionUnits.push_back(unit);
    }
}

// Keeps the order of the table rows, which is the order in which the schedule takes the
// departures. No table gives an empty list, a row without a time throws, and a time that cannot be
// read is left out.
List<double> SimpleAgv::readDepartureTimes() const
{
    List<double> departures;
    const Ptr<const ParameterTable<std::string>> table = owner().GetStringParametersOfTable("TransportTable"_sym);
    if (!table)
        return departures;
    for (const ParameterRow<std::string>& row : *table) {
        const Ptr<const std::string> time = row.Find("Time"_sym);
        if (!time)
            throw ArgumentError(fmt::format("A row of the transport table of {} has no time.", owner().Id()));
        if (const std::optional<double> seconds = departureSeconds(*time))
            departures.push_back(*seconds);
    }
    return departures;
}

/// The first wait unit the vehicle may use; without one, a wait unit at the first node of the area that has no unit.
/// When every node has one, there is nowhere to wait and no unit is made.
Symbol SimpleAgv::selectWaitPositionPlaceId(INvnModel& model, const CvPlugInAgent& definition,
                                            const List<double>& departures)
{
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = model.GetPlugInFunctionUnits(owner());
    if (units) {
        // The order of the model's list decides between several usable wait units.
        for (const Ptr<IPlugInFunctionUnit> unit : *units) {
            if (isEnableWaitFunctionUnit(*unit))
                return unit->WorkPoint();
        }
    }
    const Symbol node = FirstNodeWithoutUnit(definition.CvOperationArea, units);
    if (node.IsEmpty())
        return {};
    const Ptr<IPlugInFunctionUnit> created =
        CreateWaitUnit(model, owner(), CvPlugInFunctionUnit("WAIT_UNIT"_sym, node));
    if (!created)
        return {};
    // Departures and wait count are attached only to a unit made here; an existing wait unit is
    // returned as it is.
    createPlugInPropertyTable(*created, departures);
    return created->WorkPoint();
}

void SimpleAgv::createPlugInPropertyTable(IPlugInFunctionUnit& unit, const List<double>& departures)
{
    // No entry is stored for an empty list, so a schedule found later has at least one departure.
    if (!departures.IsEmpty()) {
        TransportSchedule& schedule = _transportSchedules.Set(&unit, TransportSchedule());
        for (const double departure : departures)
            schedule.Add(departure);
    }
    // Without the parameter the unit keeps the wait count it already has.
    if (const std::optional<int> waitNumber = unit.GetIntParameter("WaitNumber"_sym))
        unit.SetEnableWaitAgentCount(*waitNumber);
}

void SimpleAgv::AgentOrUnitSituationChanged(INvnModel& model, double time)
{
    const Ptr<IPlugInFunctionUnit> unit = model.GetCurrentFunctionUnitOfPlugInAgent(owner());
    const Ptr<TransportSchedule> departures = unit ? _transportSchedules.Find(unit) : nullptr;

    // A loaded vehicle at its wait unit sits out the time off, and otherwise waits for its departure.
    if (unit && isEnableWaitFunctionUnit(*unit) && owner().HasLoadedParts()) {
        const WorkingTimeCode code = model.GetCurrentWorkingTimeCode(owner(), time);
        // Returns before the schedule is asked, so time off does not use up a departure.
        if (code != WorkingTimeCode::OperationTime) {
            _nextEventTime = model.GetNextStartOperationTime(owner(), time);
            owner().UpdateAgentStatusCode(StatusOfWorkingTime(code), time, Symbol());
            return;
        }
        if (departures) {
            const double next = departures->GetNextTransportTime();
            // A departure that is not later than now leaves the next event time as it was.
            if (next > time)
                _nextEventTime = next;
        }
    }
    // Actions still in the schedule are carried out first; planning on would add a second route to
    // them.
    if (!owner().ActionSchedule().IsEmpty())
        return;
    if (unit && isRequiredWaiting(model, *unit))
        return;
    const List<Symbol> path = getShortestDistancePath(model);
    if (path.IsEmpty())
        return;
    owner().CreateMoveAndRotateActions(path);
    if (departures)
        departures->UpdateNextTransportTime();
}

/// A wait unit takes the vehicle when no other vehicle there is at work and its wait count leaves room for those
/// sitting out their time off.
bool SimpleAgv::isEnableWaitFunctionUnit(IPlugInFunctionUnit& unit) const
{
    if (unit.Name() != "WAIT_UNIT"_sym)
        return false;
    int othersWorking = 0;
    int othersOff = 0;
    for (const Ptr<IPlugInAgentOwner> agent : unit.OnUnitAgents()) {
        // The count ends at this vehicle, so only those listed before it matter. If it is itself
        // off, it already has its place and may stay whatever the wait count says.
        if (agent == _owner) {
            if (!IsInOperationTime(*agent))
                return true;
            break;
        }
        if (IsInOperationTime(*agent))
            ++othersWorking;
        else
            ++othersOff;
    }
    if (othersWorking > 0)
        return false;
    // A negative count sets no limit. With a count of 2, one vehicle off ahead leaves room and two
    // do not; a count of 0 leaves none.
    return unit.EnableWaitAgentCount() < 0 || unit.EnableWaitAgentCount() > othersOff;
}

/// The vehicle stays while it still has something to unload here, or while a load here is short and more parts are
/// still to come.
bool SimpleAgv::isRequiredWaiting(INvnModel& model, IPlugInFunctionUnit& unit) const
{
    for (const Ref<AgentAction>& action : unit.AgentActions()) {
        for (const PlugInTransportWork& work : action->TransportWorks) {
            if (action->AgentActionCode == AgentActionCode::Unload) {
                // A part that is not in the table, or has an empty list, gives no reason to stay.
                const Ptr<const List<PlugInPartInfo>> loaded = owner().LoadedPartTable().Find(work.PartId);
                if (loaded && !loaded->IsEmpty())
                    return true;
            } else if (action->AgentActionCode == AgentActionCode::Load) {
                const int held = _loadPartTable.ValueOr(work.PartId, 0);
                // With a quantity of 4 and no minimum, 3 held is short and 4 is full. Without a
                // quantity the load never counts as full, so only the model's report of completion
                // ends the wait.
                const bool isFull = work.Quantity && held >= *work.Quantity && held >= work.MinQuantity.value_or(-1);
                if (!isFull && !model.IsCompletedTransportAndProduction(unit.WorkPoint(), work.PartId))
                    return true;
            }
        }
    }
    return false;
}

/// The way to the nearest served unit elsewhere, the first of equally near ones; empty when there is none.
List<Symbol> SimpleAgv::getShortestDistancePath(INvnModel& model) const
{
    List<Symbol> shortest;
    double shortestLength = 0.0;
    // Lets the first candidate in whatever its length; compared with the starting 0.0, no path
    // would be shorter.
    bool found = false;
    for (const Ptr<IPlugInFunctionUnit> unit : _plugInFunctionUnits) {
        // The unit at the vehicle's own node would otherwise be the nearest and keep it from
        // moving on.
        if (unit->WorkPoint() == owner().WorkPoint())
            continue;
        List<Symbol> path = model.GetShortestPath(owner(), owner().WorkPoint(), unit->WorkPoint());
        const double length = model.CalculateDistance(path);
        // Strictly shorter, so of lengths 12, 8 and 8 the second path is kept. The length is taken
        // before the path is moved from.
        if (!found || length < shortestLength) {
            shortest = std::move(path);
            shortestLength = length;
            found = true;
        }
    }
    return shortest;
}

bool SimpleAgv::isConnectedByArc(const List<Symbol>& path, const List<CvPlugInArc>& arcs)
{
    // Each pair of neighbours may lie on a different arc. A path of fewer than two nodes has no
    // pair to check and counts as connected.
    for (int i = 1; i < path.Count(); ++i) {
        if (!hasArc(path[i - 1], path[i], arcs))
            return false;
    }
    return true;
}

/// Some arc lists `from` and, further along, `to`.
bool SimpleAgv::hasArc(Symbol from, Symbol to, const List<CvPlugInArc>& arcs)
{
    for (const CvPlugInArc& arc : arcs) {
        bool isFromPassed = false;
        for (const CvPlugInBaseInfo& node : arc.CvPlugInNodes) {
            // Tested before the mark is set, so a node does not follow itself unless it is listed
            // twice. An arc of A, B, C connects A to C but not C to A.
            if (isFromPassed && node.Id == to)
                return true;
            if (node.Id == from)
                isFromPassed = true;
        }
    }
    return false;
}

void SimpleAgv::ActionEnded(INvnModel& /*model*/, double /*time*/, AgentAction& action)
{
    // Loading and unloading leave the part tables alone; any other action that ends, such as a
    // move, empties both, so nothing carries over to the next stop.
    if (action.AgentActionCode == AgentActionCode::Load || action.AgentActionCode == AgentActionCode::Unload)
        return;
    _loadPartTable.Clear();
    _unloadPartTable.Clear();
}

double SimpleAgv::GetMovingSpeed()
{
    // The parameter as written, without the length factor that Convert applies.
    return owner().GetDoubleParameter("Speed"_sym).value_or(-1.0);
}

void SimpleAgv::OperationTimeStarted(INvnModel& /*model*/, double time)
{
    // The vehicle may still be off when the event comes, and then it keeps its status; otherwise
    // this ends the status set while it sat out its time off.
    if (IsInOperationTime(owner()))
        owner().UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

Ref<IPlugInAgent> SimpleConveyor::Clone(INvnModel& /*model*/, AgentActionMap& /*actions*/) const
{
    return MakeRef<SimpleConveyor>();
}

void SimpleConveyor::Convert(INvnModel& model, const CvPlugInAgent& definition)
{
    // Without a speed parameter the path receives -1 times the length factor.
    const double speed =
        owner().GetDoubleParameter("Speed"_sym).value_or(-1.0) * LengthUnitFactor(model.UnitCodeOfLength());
    const double length = owner().GetDoubleParameter("Length"_sym).value_or(1.0);
    model.CreatePlugInStationaryTypeAgentPath(owner(), definition.CvOperationArea, speed, length);
}

double SimpleConveyor::GetMovingSpeed()
{
    return owner().GetDoubleParameter("Speed"_sym).value_or(-1.0);
}

void SimpleConveyor::AgentOrUnitSituationChanged(INvnModel& model, double /*time*/)
{
    model.GetPlugInFunctionUnits(owner());
}

void SimpleConveyor::NodeOrPortArrived(INvnModel& model, double /*time*/)
{
    model.GetCurrentFunctionUnitOfPlugInAgent(owner());
}

SlotSet<Symbol> SimpleConveyor::createMappingNodeIds(const CvPlugInAgent& definition)
{
    SlotSet<Symbol> nodeIds;
    for (const CvPlugInArc& arc : definition.CvOperationArea) {
        // A node shared by neighbouring arcs enters the set once.
        for (const CvPlugInBaseInfo& node : arc.CvPlugInNodes)
            nodeIds.Add(node.Id);
    }
    return nodeIds;
}

} // namespace quorvik::engine
