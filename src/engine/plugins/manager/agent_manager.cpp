// The path system's nets and its copy for a run.
#include "engine/plugins/manager/agent_manager.h"

#include "base/errors.h"
#include "base/rounding.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <fmt/format.h>

#include <cmath>

namespace quorvik::engine {

namespace {

// Pi divided by 180. std::cos and std::sin take radians, so an angle in degrees is multiplied by
// this first: 90 becomes about 1.5708.
constexpr double RADIANS_PER_WHOLE_DEGREE = 0.017453292519943295;

} // namespace

AgentManager::AgentManager(Symbol id, Symbol name, Ptr<engine::BasePlugInAgent> agent, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Agent, model), _basePlugInAgent(agent)
{
}

// Takes nodes and routings that Clone has already rebuilt for the target model. The agent is not
// set here; Clone fills it in afterwards.
AgentManager::AgentManager(const AgentManager& source, CpnModel& model, NodeTable nodes,
                           SlotMap<int, Ref<Routing>> routings)
    : PremiseElement(source, model), _nodes(std::move(nodes)),
      _disableParts(source._disableParts.value_or(SlotSet<Symbol>()))
{
    // The node places are listed with the system, so that they are copied with it, but belong to their nodes.
    for (const auto& [nodeId, node] : _nodes) {
        if (const Ptr<CpnPlace> place = node->Place())
            place->SetOwner(node);
    }
    // Set moving tokens mark a source with a direct connection. The copy then starts with no
    // tokens under way, but keeps the routings and the disabled parts. For a source without one,
    // the routings passed in are dropped.
    if (source._movingTokens) {
        _movingTokens.emplace();
        _disableLotsOfParts.emplace();
        _removeInpArcs.emplace();
        _transTable = std::move(routings);
    }
}

const GuardTable& AgentManager::Guards() const
{
    // Built on the first call and shared by all path systems. The keys are the same texts that
    // CreateCpnElements and createDirectLinkNvnElements hand to AddTransition, so a guard has to
    // be renamed in both places.
    static const GuardTable guards{
        {"StartMovingGuard", &AgentManager::StartMovingGuard},
        {"PostStartMovingGuard", &AgentManager::PostStartMovingGuard},
        {"EndMovingGuard", &AgentManager::EndMovingGuard},
        {"MovePartGuard", &AgentManager::MovePartGuard},
        {"PostMovePartGuard", &AgentManager::PostMovePartGuard},
        {"MoveDeviceGuard", &AgentManager::MoveDeviceGuard},
        {"PostMoveDeviceGuard", &AgentManager::PostMoveDeviceGuard},
    };
    return guards;
}

// ---- Path nets

void AgentManager::CreateCpnElements(engine::BasePlugInAgent& agent, Symbol layoutId, Symbol arcId,
                                     const List<CvPlugInBaseInfo>& nodes, double speed, double cellLength,
                                     std::string_view transport)
{
    // Any text other than PART_TRANSPORT selects the device guards; an unknown transport raises no
    // error.
    const GuardPair guards = transport == PART_TRANSPORT ? GuardPair{"MovePartGuard", "PostMovePartGuard"}
                                                         : GuardPair{"MoveDeviceGuard", "PostMoveDeviceGuard"};
    // Each pair of neighbours gives one stretch: A, B, C lays A-B and B-C. A list of fewer than
    // two nodes lays nothing.
    for (int index = 0; index + 1 < nodes.Count(); ++index) {
        const CvPlugInBaseInfo& from = nodes[index];
        // A stretch counts as laid once its start node has a transition for this arc, so repeating
        // the call adds no second net. The entry is made at the end of createCpnPath.
        if (const Ptr<AgentNode> laid = GetAgentNode(from.Id); laid && !laid->GetTransitionName(arcId).IsEmpty())
            continue;
        createCpnPath(agent, layoutId, arcId, from, nodes[index + 1], guards, speed, cellLength);
    }
}

void AgentManager::createCpnPath(engine::BasePlugInAgent& agent, Symbol layoutId, Symbol arcId,
                                 const CvPlugInBaseInfo& from, const CvPlugInBaseInfo& to, GuardPair guards,
                                 double speed, double cellLength)
{
    // Set for each stretch that is laid; a call that skips all its stretches leaves the agent's
    // speed as it was.
    agent.SetMoveSpeed(speed);
    AgentNode& fromNode = *nodeOf(agent, from, layoutId);
    AgentNode& toNode = *nodeOf(agent, to, layoutId);
    // Prefix for the names of all cells: system S from A to B gives "S.A-B", and its first
    // transition is "S.A-B.agnt.trn.1".
    const std::string baseName = fmt::format("{}.{}-{}", Id(), from.Id, to.Id);
    const Ptr<CpnTransition> first =
        createPathPetrinet(*fromNode.Place(), *toNode.Place(), speed, cellLength, baseName, guards);
    // Only the first cell's transition is filed with the start node; the rest of the stretch is
    // reached through the arcs.
    if (first)
        fromNode.AddPathInfo(arcId, *first);
}

/// The node of the system at a point of the arc, made on first use. A point that the model cannot place has no
/// node, and no path can lead to or from it.
Ptr<AgentNode> AgentManager::nodeOf(engine::BasePlugInAgent& agent, const CvPlugInBaseInfo& node, Symbol layoutId)
{
    Ptr<AgentNode> found = GetAgentNode(node.Id);
    if (!found)
        found = CreateAgentNodeIfNA(agent, node.Id, node.Name, layoutId);
    if (!found)
        throw KeyError(fmt::format("The path system {} of the agent {} finds no location for the node {}.", Id(),
                                   agent.Id(), node.Id));
    return found;
}

/// Cuts the stretch into cells of at most one vehicle's length. A vehicle needs the same time for every cell.
Ptr<CpnTransition> AgentManager::createPathPetrinet(CpnPlace& from, CpnPlace& to, double speed, double cellLength,
                                                    const std::string& baseName, GuardPair guards)
{
    // Written as a negation so that NaN is refused along with zero and negative lengths, before
    // the length is used as a divisor.
    if (!(cellLength > 0.0))
        throw ArgumentError(
            fmt::format("The path {} needs a vehicle length greater than 0, not {}.", baseName, cellLength));
    const CpnLocation& start = *from.Location();
    const CpnLocation& end = *to.Location();
    const double degrees = CpnLocation::CalculateAngle(start, end);
    const double radians = degrees * RADIANS_PER_WHOLE_DEGREE;
    const double distance = CpnLocation::Distance(start, end);

    // Two nodes at one spot are joined by a single cell that takes no time.
    const int count = std::max(1, CeilingToInt(distance / cellLength));
    // A distance of 10 with vehicles of length 3 gives 4 cells of 2.5 each, so cells shrink to
    // fill the stretch exactly.
    const double step = distance / count;
    const double dx = RoundHalfEven(std::cos(radians) * step, 5);
    const double dy = RoundHalfEven(std::sin(radians) * step, 5);
    // Uses the rounded offsets, so the time matches the spacing of the places made below. A 2.5
    // cell at speed 0.5 takes 5; a speed of zero or less gives time 0 rather than a division by
    // zero.
    const double firingTime = speed > 0.0 ? std::sqrt(dx * dx + dy * dy) / speed : 0.0;
    // The cast drops the fraction, so 89.9 becomes 89. Each transition of the stretch carries this
    // direction as its tag.
    const int direction = static_cast<int>(degrees);

    Ptr<CpnTransition> first;
    CpnPlace* previous = &from;
    for (int cell = 1; cell <= count; ++cell) {
        CpnPlace* next = &to;
        // Only inner cells get a new place, with room for one token. The last cell ends in the
        // target node's own place, so rounding errors summed over the offsets never shift the end.
        // Four cells make three places and four transitions.
        if (cell < count) {
            const CpnLocation& last = *previous->Location();
            next = &AddPlace(Symbol(fmt::format("{}.agnt.plc.{}", baseName, cell)),
                             MakeRef<CpnLocation>(last.X() + dx, last.Y() + dy), 1);
        }
        CpnTransition& transition =
            AddTransition(Symbol(fmt::format("{}.agnt.trn.{}", baseName, cell)), guards.PreGuard, guards.PostGuard);
        transition.SetFiringTime(firingTime);
        transition.SetTag(direction);
        AddInputArc(Symbol(fmt::format("{}.agnt.inarc.{}", baseName, cell)), *previous, transition);
        AddOutputArc(Symbol(fmt::format("{}.agnt.outarc.{}", baseName, cell)), transition, *next);
        if (!first)
            first = &transition;
        previous = next;
    }
    return first;
}

// Does not look for an existing node, and would replace the entry of one; nodeOf therefore checks
// first. Returns null when the model has no location for the node, which nodeOf turns into a
// KeyError.
Ptr<AgentNode> AgentManager::CreateAgentNodeIfNA(engine::BasePlugInAgent& agent, Symbol nodeId, Symbol nodeName,
                                                 Symbol layoutId)
{
    CpnModel& model = Model();
    const Ref<CpnLocation> location = model.GetLocation(nodeId);
    if (!location)
        return nullptr;

    // This id serves both the node and its place. The tab separates the layout from the rest:
    // layout L, system S and node N give "L", a tab, then "S.N".
    const Symbol id(fmt::format("{}\t{}.{}", layoutId, Id(), nodeId));
    const Symbol name(fmt::format("{}\t{}.{}", layoutId, Id(), nodeName));
    const Symbol outputId(fmt::format("{}.{}", OutputId(), nodeId));
    const Ptr<AgentNode> node = model.Make<AgentNode>(id, name, outputId, nodeId, layoutId, model);
    _nodes.Set(nodeId, node);

    // A unit that lets agents wait at the node makes room for them; one that lets any number wait, for all.
    int capacity = 1;
    if (const Ptr<BasePlugInFunctionUnit> unit = model.GetBasePlugInFunctionUnit(agent, nodeId)) {
        const int waiting = unit->EnableWaitAgentCount();
        // The extra one is the agent being served: 2 waiting gives room for 3, and 0 gives 1, the
        // same as with no unit.
        capacity = waiting < 0 ? UNBOUNDED : 1 + waiting;
    }
    CpnPlace& place = AddPlace(id, location, capacity);
    // Place and node refer to each other. A copied system has to restore the owner link itself,
    // which the copying constructor does.
    place.SetOwner(node);
    node->SetPlace(&place);
    return node;
}

// ---- Direct connection

void AgentManager::createDirectLinkNvnElements()
{
    // The net is built once; a second call would add the same names again and empty the tables.
    if (HasDirectLink())
        return;
    _movingTokens.emplace();
    _disableParts.emplace();
    _disableLotsOfParts.emplace();
    _removeInpArcs.emplace();
    _transTable.emplace();

    // Tokens run from start through moving and end to arrived. Neither place has a location or a
    // limit, and end has no post guard.
    CpnTransition& start = AddTransition(NetName(".trn.0"), "StartMovingGuard", "PostStartMovingGuard");
    CpnTransition& end = AddTransition(NetName(".trn.1"), "EndMovingGuard");
    CpnPlace& moving = AddPlace(NetName(".plc.0"), nullptr, UNBOUNDED);
    CpnPlace& arrived = AddPlace(NetName(".plc.1"), nullptr, UNBOUNDED);
    AddOutputArc(NetName(".outarc.0"), start, moving);
    AddInputArc(NetName(".inarc.0"), moving, end);
    AddOutputArc(NetName(".outarc.1"), end, arrived);

    moving.SetTypeCode(CpnPlaceTypeCode::ProductPlace);
    arrived.SetTypeCode(CpnPlaceTypeCode::ProductPlace);
    start.CreateTargetArcs();
    arrived.CreateTargetArcs();
    start.SetOrder(0);
    end.SetOrder(0);
}

// ---- Copy

Ptr<AgentManager> AgentManager::Clone(CpnModel& model) const
{
    NodeTable nodes;
    for (const auto& [key, node] : _nodes) {
        AgentNode::PathTable path;
        // Looks up the transition of the same name in the target model, so that the copied path
        // does not point into the source's net.
        for (const auto& [arcId, transition] : node->Path())
            path.Set(arcId, model.GetCpnTransition(transition->Name()));
        const Ptr<AgentNode> copy = node->Clone(key, std::move(path), model);
        // TakeOver needs a map to work with; its contents are not used afterwards.
        AgentNode::UnitMap units;
        node->TakeOver(model, nullptr, *copy, units);
        nodes.Set(key, copy);
    }
    SlotMap<int, Ref<Routing>> routings;
    if (_transTable) {
        // Routings keep their serial numbers as keys, while each routing is cloned for the target
        // model.
        for (const auto& [serial, routing] : *_transTable)
            routings.Set(serial, routing->Clone(model));
    }
    const Ptr<AgentManager> copy = model.Make<AgentManager>(*this, model, std::move(nodes), std::move(routings));
    // The agent is found by id in the target model, so the copy does not hold on to the source's
    // agent. A system without an agent yields a copy without one.
    if (_basePlugInAgent)
        copy->_basePlugInAgent = model.GetBasePlugInAgent(_basePlugInAgent->Id());
    return copy;
}

} // namespace quorvik::engine
