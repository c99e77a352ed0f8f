#include "base/rounding.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/instant_rounds.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <cmath>
#include <variant>

namespace quorvik::engine {

namespace {

constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr int INSTANT_MOVE_LANE = LANE_COUNT - 1;

/// One arc of more cells than this is a slip of the keyboard, some fifty kilometres of path, and laying it would hold
/// the conversion for hours and take all memory.
constexpr int MOST_CELLS_ON_AN_ARC = 100'000;

/// How many cells a path of that length has at that step; one for a path of no length. A length of whole steps keeps
/// that many cells although its quotient lands a hair above: 0.3 m between 0.1 and 0.4 is 3.0000000000000004 steps
/// of 0.1 m.
int segmentCount(double distance, double step)
{
    const double count = TolerantCeiling(distance / step);
    if (count == 0.0)
        return 1;
    // Tested before the cast, which is undefined for what no integer holds.
    if (!std::isfinite(count) || count < -2147483648.0 || count > 2147483647.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(count);
}

/// Whether a clock that reads a second or more cannot tell `duration` from no time. Nearer the start of a run it still
/// could, and a loop of cells that short would go round by the smallest steps of time, next to for ever.
bool isTooShortForTheClock(double duration)
{
    return 1.0 + duration == 1.0;
}

} // namespace

bool IsInstantNodeCell(const CpnTransition& cell, const CpnPlace& place, double now)
{
    return now + cell.FiringTime() == now && place.Owner().As<AgentNode>();
}

Ptr<AgentNode> BaseAgent::CreateAgentNode(Symbol nodeId, bool withPlace)
{
    CpnModel& model = Model();
    const engine::PathManager& paths = PathManager() ? *PathManager() : model.PathManager();
    const Ptr<GraphNode> graphNode = paths.get_Item(nodeId);
    if (!graphNode)
        throw KeyError(fmt::format("The agent {} has no node {} on its paths.", label(), nodeId));

    const Ref<CpnLocation> location = model.GetLocation(nodeId);
    if (!location)
        return nullptr;

    const Symbol id(fmt::format("{}\t{}.{}", graphNode->LayoutId(), OutputId(), graphNode->OutputId()));
    const Symbol name(fmt::format("{}.{}", OutputId(), graphNode->Name()));
    const Symbol outputId(fmt::format("{}.{}", OutputId(), graphNode->OutputId()));
    const Ptr<AgentNode> node = model.Make<AgentNode>(id, name, outputId, nodeId, graphNode->LayoutId(), model);
    Nodes().Set(nodeId, node);

    if (withPlace) {
        // The agent lists the place, so that it is cloned with the agent; the node owns the tokens in it.
        CpnPlace& place = AddPlace(id, location, 1);
        place.SetOwner(node);
        node->SetPlace(&place);
    }
    return node;
}

void BaseAgent::CreateAgentNodeOfMappedPorts(Symbol nodeId, const List<Symbol>& portIds)
{
    for (const Symbol portId : portIds) {
        Ptr<AgentNode> node = GetAgentNode(nodeId);
        if (!node)
            node = CreateAgentNode(nodeId, true);
        Nodes().Set(portId, node);
    }
}

Ptr<AgentNode> BaseAgent::GetAgentNode(Symbol id) const
{
    return Nodes().ValueOr(id);
}

void BaseAgent::createCpnPath(Symbol arcId, double limit, Symbol fromId, Symbol toId, std::string_view preGuard,
                              std::string_view postGuard)
{
    const auto nodeOf = [this](Symbol id) {
        Ptr<AgentNode> node = GetAgentNode(id);
        if (!node)
            node = CreateAgentNode(id, true);
        if (!node || !node->Place())
            throw KeyError(fmt::format("The agent {} has no place at the node {}.", label(), id));
        return node;
    };
    AgentNode& from = *nodeOf(fromId);
    AgentNode& to = *nodeOf(toId);
    const std::string pathName = fmt::format("{}.{}-{}", Id(), fromId, toId);
    const Ptr<CpnTransition> first =
        createPathPetrinet(*from.Place(), *to.Place(), pathName, limit, preGuard, postGuard);
    if (!first)
        throw ArgumentError(fmt::format("The agent {} lays no path from {} to {}.", label(), fromId, toId));
    from.AddPathInfo(arcId, *first);
}

/// Lays a chain of cells of capacity 1 from place to place. A cell's transition takes as long as the agent needs
/// to cross one cell, at its speed or the arc's limit, whichever is lower.
Ptr<CpnTransition> BaseAgent::createPathPetrinet(CpnPlace& from, CpnPlace& to, const std::string& pathName,
                                                 double limit, std::string_view preGuard, std::string_view postGuard)
{
    const bool isConveyor = AgentModel() == "BeltConveyor"_sym || AgentModel() == "ConveyorAsyncFifo"_sym;
    const Symbol stepName = isConveyor ? "Pitch"_sym : "Length"_sym;
    const auto numberParameter = [this](Symbol name) {
        const std::optional<ParameterValue> value = GetAgentParam(name);
        if (!value || !std::holds_alternative<double>(*value))
            throw FormatError(fmt::format("The agent {} needs a number as its parameter \"{}\".", label(), name));
        return std::get<double>(*value);
    };
    const double step = numberParameter(stepName);
    double speed =
        CpnModel::CalculateAlignmentOfLength(Model().UnitOfLength(), UnitOfLength::m) * numberParameter("Speed"_sym);

    const CpnLocation& start = *from.Location();
    const CpnLocation& end = *to.Location();
    const double degrees = CpnLocation::CalculateAngle(start, end);
    const double radians = degrees * RADIANS_PER_DEGREE;
    const double distance = CpnLocation::Distance(start, end);

    // A step that is not positive would lay no path at all, and the parts would never move.
    if (step <= 0.0)
        throw ArgumentError(
            fmt::format("The agent {} needs a \"{}\" greater than 0, not {}.", label(), stepName, step));
    const int count = segmentCount(distance, step);
    if (count < 1)
        return nullptr;
    if (count > MOST_CELLS_ON_AN_ARC)
        throw ArgumentError(fmt::format("The agent {} would lay {} cells on the path {}; at most {} can be.", label(),
                                        count, pathName, MOST_CELLS_ON_AN_ARC));
    const double segment = distance / count;
    const double dx = RoundHalfEven(std::cos(radians) * segment, 5);
    const double dy = RoundHalfEven(std::sin(radians) * segment, 5);

    double firingTime = 0.0;
    if (speed > 0.0) {
        if (limit > 0.0)
            speed = std::min(speed, limit);
        if (speed > 0.0)
            firingTime = std::sqrt(dx * dx + dy * dy) / speed;
        if (isTooShortForTheClock(firingTime))
            firingTime = 0.0;
    }
    // A vehicle that crosses its cells in no time crosses them last in their instant, after every other step of it:
    // it is then where it goes at once, yet finds what the stations hand over at that instant, as a fast one would.
    const bool isInstant = !isConveyor && speed <= 0.0;
    // The whole degrees, as the vehicles that follow the path turn by them.
    const int angle = static_cast<int>(degrees);

    Ptr<CpnTransition> first;
    CpnPlace* previous = &from;
    double x = start.X();
    double y = start.Y();
    for (int cell = 1; cell <= count; ++cell) {
        CpnPlace* next = &to;
        if (cell < count) {
            x += dx;
            y += dy;
            next = &AddPlace(Symbol(fmt::format("{}.agnt.plc.{}", pathName, cell)), MakeRef<CpnLocation>(x, y), 1);
        }
        CpnTransition& transition =
            AddTransition(Symbol(fmt::format("{}.agnt.trn.{}", pathName, cell)), preGuard, postGuard);
        transition.SetFiringTime(firingTime);
        if (isInstant)
            transition.SetOrder(INSTANT_MOVE_LANE);
        transition.SetTag(angle);
        AddInputArc(Symbol(fmt::format("{}.agnt.inarc.{}", pathName, cell)), *previous, transition);
        AddOutputArc(Symbol(fmt::format("{}.agnt.outarc.{}", pathName, cell)), transition, *next);
        if (!first)
            first = &transition;
        previous = next;
    }
    return first;
}

void BaseAgent::CreateAgentTransportTunnel()
{
    AddTransition(NetName(".trn.0"), "StartMovingGuard");
    AddPlace(NetName(".plc.0"), nullptr, UNBOUNDED);
    AddOutputArc(NetName(".outarc.0"), TransitionAt(TRANS_STARTMOVE), PlaceAt(PLACE_ARRIVED));

    PlaceAt(PLACE_ARRIVED).SetTypeCode(CpnPlaceTypeCode::ProductPlace);
    TransitionAt(TRANS_STARTMOVE).CreateTargetArcs();
    PlaceAt(PLACE_ARRIVED).CreateTargetArcs();
    TransitionAt(TRANS_STARTMOVE).SetOrder(TIMER_LANE);
    if (!TransitionAt(TRANS_STARTMOVE).IsInitTarget())
        TransitionAt(TRANS_STARTMOVE).SetInitialTarget();
}

/// A token has left the node along one of the agent's paths: its load points wait for the next part, and its
/// parking units use up the departure.
void BaseAgent::updateUnitStatus(const CpnInpArc& arc, double now)
{
    const Ptr<AgentNode> node = arc.Place()->Owner().As<AgentNode>();
    if (!node)
        return;
    const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(Id());
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        if (unit->IsLoadUnloadUnit())
            unit->StartIdling();
        else if (unit->UnitType() == "WAIT_UNIT"_sym)
            unit->UpdateTransportSchedule(now);
    }
}

} // namespace quorvik::engine
