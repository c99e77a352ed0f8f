// Distances, ways and scales on the layout.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <cmath>
#include <limits>

namespace quorvik::engine {
namespace {

constexpr double HALF_TURN = 180.0;
constexpr double FULL_TURN = 360.0;

/// The turn from the angle a vehicle faces to a heading. A way against an arc drawn at 360 degrees heads at 540, and a
/// vehicle's angle runs on below 0 as it turns left: whole turns go first, so that it never turns further than half
/// round. Then one correction only, so that a half turn either way comes out the other way round.
double turnTo(double heading, double facing)
{
    double rotation = heading - facing;
    if (std::abs(rotation) > HALF_TURN + FULL_TURN)
        rotation = std::fmod(rotation, FULL_TURN);
    if (std::abs(rotation) >= HALF_TURN)
        rotation += rotation > 0.0 ? -FULL_TURN : FULL_TURN;
    return rotation;
}

double millimetresIn(UnitOfLength unit)
{
    switch (unit) {
    case UnitOfLength::km:
        return 1'000'000.0;
    case UnitOfLength::m:
        return 1'000.0;
    case UnitOfLength::cm:
        return 10.0;
    default:
        return 1.0;
    }
}

} // namespace

double CpnModel::CalculateDistance(Symbol fromId, Symbol toId) const
{
    return CpnLocation::Distance(*GetLocation(fromId), *GetLocation(toId));
}

double CpnModel::CalculateDistance(const List<Symbol>& ids) const
{
    double distance = 0.0;
    for (int index = 1; index < ids.Count(); ++index)
        distance += CalculateDistance(ids[index - 1], ids[index]);
    return distance;
}

double CpnModel::calcDistance(Symbol a, Symbol b) const
{
    return CpnLocation::EvaluateDistance(*GetLocation(a), *GetLocation(b));
}

double CpnModel::CalculateMovingTime(double speed, Symbol fromId, Symbol toId) const
{
    return CalculateDistance(fromId, toId) / speed;
}

Ptr<PathManager> CpnModel::GetPathManager(Ptr<AgentInfo> agentInfo) const
{
    return agentInfo && agentInfo->PathManager() ? agentInfo->PathManager() : _pathManager;
}

Ptr<GraphNode> CpnModel::GetPathNode(Ptr<AgentInfo> agentInfo, Symbol nodeId) const
{
    const Ptr<engine::PathManager> paths = GetPathManager(agentInfo);
    return paths ? (*paths)[nodeId] : nullptr;
}

Ptr<GraphArc> CpnModel::GetGraphArc(Symbol arcId) const
{
    return _pathManager->GetArc(arcId);
}

Ptr<GraphArc> CpnModel::GetArcStartFromNode(Ptr<AgentInfo> agentInfo, Symbol nodeId) const
{
    const Ptr<engine::PathManager> paths = GetPathManager(agentInfo);
    return paths ? paths->InquireArcStartFromNode(nodeId) : nullptr;
}

Ptr<TowTractor> CpnModel::GetFrontAgv(Ptr<GraphArc> arc, TowTractor& tractor, double time) const
{
    return arc ? GetPathManager(tractor.AgentInfo())->GetClosestAgvOnArc(*arc, tractor, time) : nullptr;
}

List<Symbol> CpnModel::GetMoveViaPoints(Ptr<AgentInfo> agentInfo, Symbol fromId, Symbol toId) const
{
    if (fromId == toId)
        return {};
    engine::PathManager& paths = *GetPathManager(agentInfo);
    const Ptr<Station> station = GetStation(fromId);
    return station ? paths.GetFromStationPath(*station, toId) : paths.GetPathFromPort(fromId, toId);
}

List<Symbol> CpnModel::CreateShortestDistancePath(Ptr<AgentInfo> agentInfo, Symbol fromId, Symbol toId) const
{
    const Station& from = *GetPlaceStation(fromId);
    const Station& to = *GetPlaceStation(toId);
    if (List<Symbol> path = GetPathManager(agentInfo)->SearchShortestPath(from, to); !path.empty())
        return path;

    if (from.PortIds().IsEmpty())
        return {from.Id(), getShortestDistancePoint(from.Id(), to.Id(), to.PortIds())};

    List<Symbol> nearest{from.Id(), to.Id()};
    double shortest = std::numeric_limits<double>::max();
    for (const Symbol exit : from.PortIds()) {
        const Symbol entry = getShortestDistancePoint(exit, to.Id(), to.PortIds());
        if (const double distance = calcDistance(exit, entry); distance < shortest) {
            shortest = distance;
            nearest = {exit, entry};
        }
    }
    return nearest;
}

Symbol CpnModel::getShortestDistancePoint(Symbol fromId, Symbol defaultId, const SlotSet<Symbol>& candidateIds) const
{
    Symbol nearest = defaultId;
    double shortest = std::numeric_limits<double>::max();
    for (const Symbol candidate : candidateIds) {
        if (const double distance = calcDistance(fromId, candidate); distance < shortest) {
            shortest = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

double CpnModel::GetRotateAngle(IPlugInAgentOwner& owner, Symbol targetId)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent)
        return 0.0;
    if (const Ptr<GraphNode> node =
            owner.WorkPoint().IsEmpty() ? nullptr : GetPathNode(agent->AgentInfo(), owner.WorkPoint())) {
        const Ptr<const Route> way = node->GetNextWaysInfo(targetId);
        if (way && way->Arc)
            return turnTo(way->Arc->Angle() + (way->IsRevirse ? HALF_TURN : 0.0), agent->Angle());
    }
    // Off the graph the vehicle heads straight for the target, and turns onto that line from where it faces, as onto a
    // way: the line's heading taken for the turn itself leaves it facing elsewhere than it drives unless it faced east.
    const Ref<CpnLocation> target = GetLocation(targetId);
    return target ? turnTo(CpnLocation::CalculateAngle(*agent->Location(), *target), agent->Angle()) : 0.0;
}

double CpnModel::CalculateAlignmentOfLength(engine::UnitOfLength unit, engine::UnitOfLength inUnit)
{
    return unit == UnitOfLength::undefined ? 1.0 : millimetresIn(inUnit) / millimetresIn(unit);
}

void CpnModel::UpdateToPositionInLayout(Symbol layoutId, double& x, double& y) const
{
    const LayoutDesc& layout = *GetLayoutDescription(layoutId);
    x = (x - layout.X) * layout.Alignment;
    y = (y - layout.Y) * layout.Alignment;
}

} // namespace quorvik::engine
