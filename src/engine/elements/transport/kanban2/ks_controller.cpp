/*
 * Keeps the tables of a kanban system, with kanbans by id, post units by station and part ids by
 * part name, and answers lookups from them. GetTargetKanbans asks each kanban whether it covers a
 * given route, and KsActivity builds on the answer. Copying takes two steps: CloneKsController
 * builds the kanbans, then the post units, then the controller that holds them, and TakeOver later
 * fills in what refers to other elements of the new model.
 */
#include "engine/elements/transport/kanban2/ks_controller.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

KsController::KsController(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, CpnModel& model)
    : BaseAgent(id, name, outputId, layoutId, Symbol(AGENT_MODEL), Symbol(), nullptr, model)
{
}

KsController::KsController(const KsController& source, CpnModel& model, KanbanTable kanbans, PostUnitTable postUnits,
                           PartTable partTable)
    : BaseAgent(source, model, nullptr), _kanbanTable(std::move(kanbans)), _postUnitTable(std::move(postUnits)),
      _partTable(std::move(partTable))
{
    // The post units are cloned before their controller exists, so only here can they be pointed
    // at it.
    for (const auto& [station, postUnit] : _postUnitTable)
        postUnit->SetKsController(this);
}

void KsController::AddKanban(KsKanban& kanban)
{
    _kanbanTable.Set(kanban.Id(), &kanban);
}

void KsController::AddPartTable(Symbol partName, List<Symbol> partIds)
{
    _partTable.Set(partName, std::move(partIds));
}

void KsController::AddKstPostUnit(Station& station, KsPostUnit& postUnit)
{
    _postUnitTable.Set(&station, &postUnit);
}

SlotMap<Symbol, Ptr<KsPostUnit>> KsController::PostUnitIdTable() const
{
    // Built afresh on each call, so a post unit registered later does not show up in a table
    // fetched earlier.
    SlotMap<Symbol, Ptr<KsPostUnit>> table;
    for (const auto& [station, postUnit] : _postUnitTable)
        table.Set(station->Id(), postUnit);
    return table;
}

Ptr<KsKanban> KsController::GetKanban(Symbol id) const
{
    return _kanbanTable.ValueOr(id);
}

Ptr<KsPostUnit> KsController::GetKsPostUnit(Ptr<Station> station) const
{
    // Catches the null here, so that this method and the two lookups built on it can be given the
    // result of a station search unchecked.
    if (!station)
        return nullptr;
    return _postUnitTable.ValueOr(station);
}

Ptr<const List<Symbol>> KsController::GetPartIds(Symbol partName) const
{
    return _partTable.Find(partName);
}

Ptr<CpnPlace> KsController::GetWaitTransportKanbanPlace(Ptr<Station> station) const
{
    const Ptr<KsPostUnit> postUnit = GetKsPostUnit(station);
    return postUnit ? &postUnit->WaitTransportKanbanPlace() : nullptr;
}

Ptr<CpnTransition> KsController::GetReceiveKanbanTransition(Ptr<Station> station) const
{
    const Ptr<KsPostUnit> postUnit = GetKsPostUnit(station);
    return postUnit ? &postUnit->ReceiveKanbanTransition() : nullptr;
}

std::optional<List<Ptr<KsKanban>>> KsController::GetTargetKanbans(Symbol fromProcessId, Symbol fromStationId,
                                                                  Symbol toProcessId, Symbol toStationId) const
{
    // If either search gives null, both kinds of kanban refuse the route and the result is
    // nullopt.
    const Ptr<Station> from = Model().GetStation(fromStationId);
    const Ptr<Station> to = Model().GetStation(toStationId);
    List<Ptr<KsKanban>> targets;
    for (const auto& [id, kanban] : _kanbanTable) {
        // Leveling withdrawal kanbans take the withdrawal test too, since IsProduction holds for
        // the production type alone.
        const bool served = kanban->IsProduction()
                                ? kanban->IsTargetProductionKanban(fromProcessId, toProcessId, from, to)
                                : kanban->IsTargetWithdrawalKanban(fromProcessId, toProcessId, from, to);
        if (served)
            targets.push_back(kanban);
    }
    // KsActivity depends on this difference: with nullopt it acts as a plain transport, while with
    // an empty list it would wait for a kanban that can never come and would not start.
    if (targets.IsEmpty())
        return std::nullopt;
    return targets;
}

CpnGuardCode KsController::ElectricKanbanTransportGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    bool taken = false;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        for (const Ref<CpnToken>& token : arc->Place()->Tokens()) {
            const Ptr<KsKanban> kanban = GetKanban(token->Name());
            if (token->IsMoving() || !kanban)
                continue;
            arc->AddTarget(*token);
            token->StartMove();
            token->SetRoutedTo(GetReceiveKanbanTransition(kanban->FromStation()));
            taken = true;
        }
    }
    if (!taken)
        return CpnGuardCode::DisableStartFiring;
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode KsController::PostElectricKanbanTransportGuard(CpnTransition& /*transition*/, double /*now*/)
{
    return CpnGuardCode::EnableFinishFiring;
}

Ptr<KsController> KsController::CloneKsController(CpnModel& model) const
{
    KanbanTable kanbans;
    // Pending events point at kanbans rather than naming their ids, so this map leads from each
    // original to its clone.
    SlotMap<Ptr<KsKanban>, Ptr<KsKanban>> clones;
    for (const auto& [id, kanban] : _kanbanTable) {
        const Ptr<KsKanban> clone = kanban->Clone(model);
        kanbans.Set(id, clone);
        clones.Set(kanban, clone);
    }

    PostUnitTable postUnits;
    for (const auto& [station, postUnit] : _postUnitTable) {
        KsPostUnit::EventList events;
        // An event without a kanban stays without one; the others must point at the clone, or the
        // run would work on the kanbans of the source model.
        for (const KsPostUnit::GenerateEvent& event : postUnit->GenerateEvents())
            events.push_back({event.Kanban ? clones.ValueOr(event.Kanban) : nullptr, event.Count, event.Time});
        const Ptr<KsPostUnit> clone = postUnit->Clone(model, std::move(events));
        // Keyed by the new model's own station, which is found by id, so the stations must be in
        // the model before the kanban system is cloned.
        postUnits.Set(model.GetStation(station->Id()), clone);
    }
    // The part table holds only symbols, no pointers into a model, so a plain copy will do.
    return model.Make<KsController>(*this, model, std::move(kanbans), std::move(postUnits), _partTable);
}

void KsController::TakeOver(CpnModel& model, KsController& clone) const
{
    // The results of the lookups are dereferenced unchecked here and below. This holds when the
    // clone comes from CloneKsController on this same controller, for its tables then have the
    // same ids and stations.
    for (const auto& [id, kanban] : _kanbanTable)
        kanban->TakeOver(model, *clone.GetKanban(id));
    for (const auto& [station, postUnit] : _postUnitTable) {
        const Ptr<Station> cloned = model.GetStation(station->Id());
        postUnit->TakeOver(model, *clone.GetKsPostUnit(cloned), clone);
    }
}

} // namespace quorvik::engine
