#include "engine/elements/transport/agents/agent_work.h"

namespace quorvik::engine {

AgentWork::AgentWork(bool isForced, double workTime, int minimum, int maximum)
    : AgentWork(isForced, workTime, minimum, maximum, {})
{
}

AgentWork::AgentWork(bool isForced, double workTime, int minimum, int maximum, TransferTable table)
    : _isForced(isForced), _workTime(workTime), _minimum(minimum), _maximum(maximum), _transTable(std::move(table))
{
}

void AgentWork::AddProcess(Symbol previousProcessId, Symbol previousStationId, Symbol nextProcessId)
{
    _transTable.GetOrAdd(previousProcessId).GetOrAdd(previousStationId).Add(nextProcessId);
}

bool AgentWork::IsTargetProcess(Symbol previousProcessId, Symbol previousStationId, Symbol nextProcessId) const
{
    const auto stations = _transTable.Find(previousProcessId);
    if (!stations)
        return false;
    const auto nextProcesses = stations->Find(previousStationId);
    return nextProcesses && nextProcesses->Contains(nextProcessId);
}

} // namespace quorvik::engine
