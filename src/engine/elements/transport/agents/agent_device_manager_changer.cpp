// A pallet changer's member and its positions: the arcs between them and the changer's questions about them.
#include "base/errors.h"
#include "base/not_built.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// The positions' own transitions that take a pallet off a member and put one on it.
constexpr int TRANS_UNLOAD_FROM_DEVICE = 0;
constexpr int TRANS_LOAD_ONTO_DEVICE = 1;
// The main position's transition of the work between its pallet's moves.
constexpr int TRANS_SUB_WORK = 0;

} // namespace

void AgentDeviceManager::connectApcUnitToElement(AgentDevice& device)
{
    const Ptr<const List<Ptr<AgentUnit>>> setups = getAgentUnits("SETUP_POSITION_UNIT"_sym);
    if (!setups || setups->IsEmpty())
        return;
    const Ptr<const List<Ptr<AgentUnit>>> loadUnits = getAgentUnits("LOAD/UNLOAD_UNIT"_sym);
    if (!loadUnits || loadUnits->IsEmpty())
        return;

    CpnPlace& parts = device.LoadedPartPlace();
    const auto connect = [&](AgentUnit& unit) {
        AddOutputArc(Symbol(fmt::format("{}-{}.outarc", device.Id(), unit.Id())),
                     unit.TransitionAt(TRANS_LOAD_ONTO_DEVICE), parts);
        AddInputArc(Symbol(fmt::format("{}-{}.inarc", device.Id(), unit.Id())), parts,
                    unit.TransitionAt(TRANS_UNLOAD_FROM_DEVICE));
    };
    connect(*setups->front());
    for (const Ptr<AgentUnit> unit : *loadUnits)
        connect(*unit);
}

bool AgentDeviceManager::HasApcAgentFreeSpace() const
{
    NotBuilt("ApcUnit::HasPartToken");
}

bool AgentDeviceManager::HasApcRetractedToken() const
{
    NotBuilt("ApcUnit::HasPartToken");
}

bool AgentDeviceManager::IsApcSpuEndedSubWork() const
{
    NotBuilt("ApcUnit::IsEndedSubWork");
}

void AgentDeviceManager::WaitApcSpuEndSubWork(CpnTransition& transition)
{
    const Ptr<const List<Ptr<AgentUnit>>> mains = getAgentUnits("MAIN_POSITION_UNIT"_sym);
    if (!mains || mains->IsEmpty())
        throw Error(fmt::format("The pallet changer {} has no main position.", Name()));
    mains->front()->TransitionAt(TRANS_SUB_WORK).EvaluateAfterFiring(transition);
}

} // namespace quorvik::engine
