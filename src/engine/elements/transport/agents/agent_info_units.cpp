/*
 * Files each unit under its type, making the type's list with its first unit.
 */
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_unit.h"

namespace quorvik::engine {

void AgentInfo::AddAgentUnit(Ptr<AgentUnit> unit)
{
    if (unit)
        _unitTable.GetOrAdd(unit->UnitType()).push_back(unit);
}

} // namespace quorvik::engine
