#include "engine/elements/transport/agents/fifo_conveyor_unit.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

FifoConveyorUnit::FifoConveyorUnit(const FifoConveyorUnit& source, CpnModel& model, AgentNode& node,
                                   Ptr<BaseAgent> agent)
    : ConveyorUnit(source, model, node, agent)
{
}

Ptr<AgentUnit> FifoConveyorUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<FifoConveyorUnit>(*this, model, node, agent);
}

void FifoConveyorUnit::createLoadUnloadUnitCpnElement(CpnPlace& nodePlace)
{
    ConveyorUnit::createLoadUnloadUnitCpnElement(nodePlace);
    if (UnitType() == "INPUT_FIFO_UNIT"_sym)
        conveyor().CreateFifoOrders();
}

/// Loads the parts of the station in their order: an input unit only while the conveyor has room for more, a wait
/// unit only the oldest part on the conveyor.
CpnGuardCode FifoConveyorUnit::LoadingGuard(CpnTransition& transition, double time)
{
    const Ptr<CpnPlace> from = readyInputPlace(transition, time);
    if (!from)
        return CpnGuardCode::DisableStartFiring;
    CpnPlace& routed = *from;

    FinishedWork();
    Conveyor& owner = conveyor();
    const bool isInput = UnitType() == "INPUT_FIFO_UNIT"_sym;
    const bool isWait = UnitType() == "WAIT_FIFO_UNIT"_sym;
    // A conveyor without "INPUT_COUNT" reads -1 and so takes nothing in.
    if (isInput && owner.InputedPartsCount() >= owner.GetIntegerParam("INPUT_COUNT"_sym)) {
        owner.WaitUntilOutputFifoExitUnit(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    const Ptr<CpnToken> token = isWait ? AgentUnit::selectLoadPart(routed) : selectLoadPart(routed);
    if (!token) {
        if (isWait && !routed.IsEmpty())
            owner.WaitUntilOutputFifoExitUnit(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    startLoading(transition, *token, time);
    if (isInput)
        owner.EnqueueFifoControl(*token);
    return CpnGuardCode::EnableStartFiring;
}

/// Takes the part at the head of the node into the station, one at a time; an output unit strikes it off the order.
CpnGuardCode FifoConveyorUnit::UnloadingGuard(CpnTransition& transition, double time)
{
    const Ptr<CpnPlace> node = readyInputPlace(transition, time);
    if (!node)
        return CpnGuardCode::DisableStartFiring;
    // One part at a time: the one unloaded before is still on its way into the station.
    if (!transition.OutArc(0).Place()->IsEmpty()) {
        FinishedWork();
        return CpnGuardCode::DisableStartFiring;
    }
    const Ref<CpnToken> head = headToUnload(transition, *node, time, false);
    if (!head)
        return CpnGuardCode::DisableStartFiring;
    if (UnitType() == "OUTPUT_FIFO_UNIT"_sym)
        conveyor().DequeueFifoControl(*head);
    startUnloading(transition, *head, time);
    StartIdling();
    return CpnGuardCode::EnableStartFiring;
}

Ptr<CpnToken> FifoConveyorUnit::selectLoadPart(CpnPlace& place)
{
    const Symbol stationId = place.Owner()->Id();
    for (const Ref<CpnToken>& token : place.Tokens()) {
        // A part that another unit or a worker is already taking is not there to load.
        if (token->IsMoving())
            continue;
        const Ptr<const AgentWork> work = LoadTable().Find(token->Name());
        const PartInfo& part = *token->PartItem();
        if (work && work->IsTargetProcess(part.PreProcess(), stationId, part.PostProcess()))
            return token.Get();
    }
    return nullptr;
}

Ptr<CpnToken> FifoConveyorUnit::getPartToken(CpnPlace& place, Symbol partId, const AgentWork& work)
{
    // Where a wait unit stands beside this one, only the part that came on first may go.
    if (!Node().HasMappedTypeAgentUnits(OwnerAgentId(), "WAIT_FIFO_UNIT"_sym))
        return AgentUnit::getPartToken(place, partId, work);
    const Conveyor& owner = conveyor();
    return findTransferredToken(place, partId, work,
                                [&owner](const CpnToken& token) { return owner.IsNextFifoTarget(token); });
}

} // namespace quorvik::engine
