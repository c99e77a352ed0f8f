// A pallet changer's member and its positions: the arcs between them and the changer's questions about them.
#include "base/errors.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/apc_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

/// The first of the changer's positions of that kind; a changer without one cannot answer.
ApcUnit& firstApcPosition(const BaseAgent& changer, Symbol unitType, std::string_view kind)
{
    // The list may be absent or empty, and both end in the error. The cast relies on units filed
    // under the given type being ApcUnit objects.
    const Ptr<const List<Ptr<AgentUnit>>> units = changer.getAgentUnits(unitType);
    if (!units || units->IsEmpty())
        throw Error(fmt::format("The pallet changer {} has no {} position.", changer.Name(), kind));
    return *units->front().Cast<ApcUnit>();
}

} // namespace

void AgentDeviceManager::connectApcUnitToElement(AgentDevice& device)
{
    // The positions must exist before the member joins: without them no arcs are laid, and
    // AddMember ignores a device it already holds.
    const Ptr<const List<Ptr<AgentUnit>>> setups = getAgentUnits("SETUP_POSITION_UNIT"_sym);
    if (!setups || setups->IsEmpty())
        return;
    // Checked before any arc is laid, so a changer without load units gets no arcs to its set-up
    // position either.
    const Ptr<const List<Ptr<AgentUnit>>> loadUnits = getAgentUnits("LOAD/UNLOAD_UNIT"_sym);
    if (!loadUnits || loadUnits->IsEmpty())
        return;

    // The set-up position takes pallets off and puts them on through the same transitions as a load/unload one.
    static_assert(ApcUnit::TRANS_APC_UNLOAD == ApcUnit::TRANS_DEV_UNLOAD &&
                  ApcUnit::TRANS_APC_LOAD == ApcUnit::TRANS_DEV_LOAD);
    CpnPlace& parts = device.LoadedPartPlace();
    // Loading ends in the device's part place and unloading draws from it. Device and unit id
    // together keep the arc names distinct for each pair.
    const auto connect = [&](AgentUnit& unit) {
        AddOutputArc(Symbol(fmt::format("{}-{}.outarc", device.Id(), unit.Id())),
                     unit.TransitionAt(ApcUnit::TRANS_DEV_LOAD), parts);
        AddInputArc(Symbol(fmt::format("{}-{}.inarc", device.Id(), unit.Id())), parts,
                    unit.TransitionAt(ApcUnit::TRANS_DEV_UNLOAD));
    };
    // Only the first set-up position is joined, but every load unit is.
    connect(*setups->front());
    for (const Ptr<AgentUnit> unit : *loadUnits)
        connect(*unit);
}

bool AgentDeviceManager::HasApcAgentFreeSpace() const
{
    // An empty main position settles the answer. If it is taken, one empty set-up position is
    // enough, and with no set-up positions the answer is false.
    if (!firstApcPosition(*this, "MAIN_POSITION_UNIT"_sym, "main").HasPartToken())
        return true;
    const Ptr<const List<Ptr<AgentUnit>>> setups = getAgentUnits("SETUP_POSITION_UNIT"_sym);
    return setups &&
           std::ranges::any_of(*setups, [](Ptr<AgentUnit> unit) { return !unit.Cast<ApcUnit>()->HasPartToken(); });
}

bool AgentDeviceManager::HasApcRetractedToken() const
{
    // A changer without a retract position raises an error here rather than answering false.
    return firstApcPosition(*this, "RETRACT_POSITION_UNIT"_sym, "retract").HasPartToken();
}

bool AgentDeviceManager::IsApcSpuEndedSubWork() const
{
    return firstApcPosition(*this, "MAIN_POSITION_UNIT"_sym, "main").IsEndedSubWork();
}

void AgentDeviceManager::WaitApcSpuEndSubWork(CpnTransition& transition)
{
    // This waits on the same first main position that IsApcSpuEndedSubWork asks, so the wake-up
    // and the answer concern one unit.
    firstApcPosition(*this, "MAIN_POSITION_UNIT"_sym, "main").WaitEndSubWork(transition);
}

} // namespace quorvik::engine
