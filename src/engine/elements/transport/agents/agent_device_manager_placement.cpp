// Where the vehicles stand before the run: the wait room they still lack, and their parking.
#include "base/slot_set.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"

namespace quorvik::engine {

namespace {

/// The agent's nodes, each once: a node stands under its layout node and under every port mapped onto it.
List<Ptr<AgentNode>> distinctNodes(const AgentInfo::NodeTable& nodes)
{
    SlotSet<Ptr<AgentNode>> seen;
    List<Ptr<AgentNode>> distinct;
    for (const auto& [key, node] : nodes)
        if (seen.Add(node))
            distinct.push_back(node);
    return distinct;
}

} // namespace

int AgentDeviceManager::GetRequiredWaitDeviceSize() const
{
    int missing = Devices().Count();
    if (missing == 0)
        return 0;
    for (const Ptr<AgentNode> node : distinctNodes(Nodes())) {
        const int size = node->GetWaitUnitDeviceSize(Id());
        if (size < 0)
            return 0;
        missing -= size;
    }
    return missing;
}

void AgentDeviceManager::SetElementsInitialPosition(double time)
{
    const List<Ptr<AgentNode>> nodes = distinctNodes(Nodes());
    // The timetables go by the clock: a run begun later has missed the departures before its start.
    for (const Ptr<AgentNode> node : nodes)
        if (const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(Id()))
            for (const Ptr<AgentUnit> unit : *units)
                if (unit->UnitType() == "WAIT_UNIT"_sym)
                    unit->SkipDeparturesBefore(time);
    for (const auto& [id, device] : Devices()) {
        if (device->HasLocation())
            continue;
        [&] {
            for (const Ptr<AgentNode> node : nodes) {
                const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(Id());
                if (!units)
                    continue;
                for (const Ptr<AgentUnit> unit : *units)
                    if (unit->UnitType() == "WAIT_UNIT"_sym && unit->TrySetDeviceInitialPosition(*device, time))
                        return;
            }
        }();
    }
}

} // namespace quorvik::engine
