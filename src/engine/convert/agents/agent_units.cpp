#include "base/not_built.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/support/time_tools.h"
#include "models/document/assets/agent.h"

namespace quorvik::engine::convert {

void createAgentUnits(Conversion& conversion)
{
    // Only conveyors, vehicle fleets and kanban systems have units that the engine makes at their nodes.
    if (!conversion.Assets.BaseAgents.IsEmpty())
        NotBuilt("AgentNode::CreateConveyorLoadUnloadUnit");
}

List<double> createTransportSchedule(const AgentTables& tables)
{
    List<double> schedule;
    const std::optional<List<std::optional<std::string>>> times =
        getPropertiesOnTable<std::optional<std::string>>(tables, "TransportTable", "Time");
    if (!times)
        return schedule;
    for (const std::optional<std::string>& time : *times) {
        double seconds = 0;
        if (time && Tools::TryTimeConversion(*time, seconds))
            schedule.push_back(seconds);
    }
    return schedule;
}

} // namespace quorvik::engine::convert
