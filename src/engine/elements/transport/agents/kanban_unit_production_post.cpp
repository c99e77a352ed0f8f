// The production kanban post: its net, the kanbans coming back from the store, and the orders it gives.
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

#include <algorithm>

namespace quorvik::engine {

void KanbanUnit::createProductionKanbanPostCpnElement()
{
    const Ref<CpnLocation>& location = station().Location();
    CpnPlace& unused = AddPlace(location);
    CpnTransition& receive = AddTransition("PkpReceivePkanbanGuard");
    CpnTransition& use = AddTransition("PkpUseProductionKanbanGuard");
    AddOutputArc(0, receive, unused);
    AddInputArc(0, unused, use);
    addWorkUnitControlArcs();
}

bool KanbanUnit::HasEnableProductionOrder(Symbol processId) const
{
    return _productionOrders && _productionOrders->ValueOr(processId, 0) > 0;
}

void KanbanUnit::UpdateProductionOrder(Symbol processId, int made)
{
    if (!_productionOrders)
        return;
    const Ptr<int> order = _productionOrders->Find(processId);
    if (!order)
        return;
    if (*order > made) {
        *order -= made;
        return;
    }
    // A batch goes whole: what it makes beyond the order is the next kanbans' lots, or the first of them.
    _madeAhead.GetOrAdd(processId) += made - *order;
    _productionOrders->Remove(processId);
}

/// Takes back, of each kanban the post accepts, the first that the store has detached from its lot.
CpnGuardCode KanbanUnit::PkpReceivePkanbanGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& from = transition.InpArc(0);
    CpnOutArc& to = transition.OutArc(0);
    const CpnPlace& issued = *from.Place();
    if (issued.IsEmpty() || !_pkanbanList)
        return CpnGuardCode::DisableStartFiring;
    bool received = false;
    for (const Symbol name : *_pkanbanList) {
        const Ptr<TokenList> tokens = issued.GetKeyTokens(name);
        if (!tokens || tokens->IsEmpty())
            continue;
        CpnToken& kanban = *tokens->front();
        if (kanban.IsMoving())
            continue;
        PassToken(kanban, from, to);
        received = true;
    }
    if (!received)
        return CpnGuardCode::DisableStartFiring;
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

/// Opens an order of a waiting kanban's lot for every process that has none open, less what was made beyond the
/// orders before, and sends the kanban to the store; a waiting kanban of another loop out of a process whose order is
/// open goes to the store with that order. A lot that was made already opens no order: its kanban goes to the store,
/// whose stock holds it.
CpnGuardCode KanbanUnit::PkpUseProductionKanbanGuard(CpnTransition& transition, double time)
{
    return useWaitingKanbans(transition, time, [&](Symbol name, TokenList& tokens, CpnInpArc& from, CpnOutArc& to) {
        const KanbanManager& kanbans = manager();
        const Symbol processId = kanbans.GetKanbanProcessIds(name)[0];
        SlotSet<Symbol>& ordering = _orderingKanbans.GetOrAdd(processId);
        if (!HasEnableProductionOrder(processId)) {
            const int lot = kanbans.GetKanbanCmndQuantity(name, processId);
            int& ahead = _madeAhead.GetOrAdd(processId);
            const int made = std::min(ahead, lot);
            ahead -= made;
            if (lot > made)
                _productionOrders->Set(processId, lot - made);
            ordering.Clear();
        } else if (ordering.Contains(name)) {
            return false;
        }
        // The lots that an order makes for the loops of the system out of the process go to one kanban of each.
        ordering.Add(name);
        PassToken(*tokens.front(), from, to);
        return true;
    });
}

} // namespace quorvik::engine
