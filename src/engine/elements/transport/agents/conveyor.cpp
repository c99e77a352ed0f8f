// The conveyor's cells and the guard that moves parts along them.
#include "engine/elements/transport/agents/conveyor.h"

#include "engine/convert/cv_graph.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// A unit whose station is full keeps a part that has come round once; one that no unit keeps rests after two rounds,
/// so that it has come round to every unit of its loop before it rests.
constexpr int ROUNDS_IN_VAIN = 2;

std::optional<Conveyor::Conditions> cloneConditions(const std::optional<Conveyor::Conditions>& conditions,
                                                    CpnModel& model)
{
    if (!conditions)
        return std::nullopt;
    Conveyor::Conditions copies;
    for (const auto& [name, condition] : *conditions)
        copies.Add(name, condition.Clone(model));
    return copies;
}

} // namespace

Conveyor::Conveyor(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
                   Ref<IAgentPlugIn> plugIn, CpnModel& model)
    : BaseAgent(id, name, outputId, layoutId, agentModel, module, std::move(plugIn), model)
{
}

Conveyor::Conveyor(const Conveyor& source, CpnModel& model, Ref<IAgentPlugIn> plugIn,
                   std::optional<Conditions> conditions)
    : BaseAgent(source, model, std::move(plugIn)), _fifoIndex(source._fifoIndex), _fifoOrders(source._fifoOrders),
      _arcTable(source._arcTable), _conditions(std::move(conditions))
{
}

const GuardTable& Conveyor::Guards() const
{
    static const GuardTable guards{{"MovePartGuard", &Conveyor::MovePartGuard}};
    return guards;
}

void Conveyor::CreateCpnElements(const CvArc& arc, const List<Symbol>& nodeIds)
{
    for (int index = 1; index < nodeIds.Count(); ++index)
        createCpnPath(arc.Id, arc.Limit, nodeIds[index - 1], nodeIds[index], "MovePartGuard", {});
    _arcTable.Set(arc.Id, nodeIds);
}

Ptr<AgentPathCondition> Conveyor::GetPathCondition(Symbol transitionName)
{
    if (!_conditions || transitionName.Text().empty())
        return nullptr;
    return _conditions->Find(transitionName);
}

bool Conveyor::isSatisfiedRouteCondition(Symbol transitionName, const CpnToken& token)
{
    const Ptr<AgentPathCondition> condition = GetPathCondition(transitionName);
    return !condition || condition->IsSatisfied(token);
}

/// Moves the part that has waited longest at the cell's entry on by one cell, once the units at a node are done
/// with it and the branch it would take lets it in.
CpnGuardCode Conveyor::MovePartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    DeviceStatusCode status = DeviceStatusCode::Idling;
    const double next = GetWorkGroupNextStopEventTime(time, status);
    if (!CpnModel::IsOperationTimeStatus(status)) {
        if (next > time)
            Model().WaitUntil(transition, next);
        return CpnGuardCode::DisableStartFiring;
    }

    CpnOutArc& out = transition.OutArc(0);
    Ptr<CpnInpArc> chosenArc;
    Ptr<CpnToken> chosen;
    double bestTime = -1.0;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        CpnPlace& place = *arc->Place();
        if (place.IsEmpty())
            continue;
        if (!isFinishedWorkUnit(place)) {
            waitUntilUnitFinishedWork(transition, place);
            continue;
        }
        bool hasGoneRound = false;
        const Ptr<CpnToken> token = getMoveTargetToken(place, transition, time, hasGoneRound);
        if (hasGoneRound)
            Model().WaitUntilNextInstant(transition);
        if (!token) {
            waitSatisfyBufferCondition(transition);
            continue;
        }
        // A choice made at time 0 gives way to any later offer.
        if (bestTime <= 0.0 || bestTime > token->InputTime()) {
            bestTime = token->InputTime();
            chosen = token;
            chosenArc = arc;
        }
    }
    if (!chosen)
        return CpnGuardCode::DisableStartFiring;
    if (IsInstantNodeCell(transition, *chosenArc->Place(), time))
        _instantRounds.NoteSetOff(*chosen, *chosenArc->Place(), loadOf(*chosen), time);
    chosenArc->AddTarget(*chosen);
    out.AddTarget(*chosen);
    chosen->StartMove();
    updateUnitStatus(*chosenArc, time);
    return CpnGuardCode::EnableStartFiring;
}

bool Conveyor::isFinishedWorkUnit(const CpnPlace& place) const
{
    const auto node = dynamic_cast<const AgentNode*>(place.Owner().Get());
    if (!node)
        return true;
    const auto units = node->GetMappedAgentUnits(Id());
    if (!units)
        return true;
    return std::ranges::none_of(
        *units, [](Ptr<AgentUnit> unit) { return unit->IsLoadUnloadUnit() && !unit->IsFinishedWork(); });
}

void Conveyor::waitUntilUnitFinishedWork(CpnTransition& transition, const CpnPlace& place)
{
    const auto node = dynamic_cast<const AgentNode*>(place.Owner().Get());
    if (!node)
        return;
    if (const auto units = node->GetMappedAgentUnits(Id())) {
        for (const Ptr<AgentUnit> unit : *units)
            unit->WaitUntilFinishedWork(transition);
    }
}

Ptr<CpnToken> Conveyor::getMoveTargetToken(const CpnPlace& place, const CpnTransition& transition, double time,
                                           bool& hasGoneRound)
{
    const Ptr<AgentPathCondition> condition = GetPathCondition(transition.Name());
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (token->IsMoving())
            continue;
        // Cells that take no time have brought this part round twice to where it set off at this instant, and no unit
        // has kept it for its station: it rests here until the clock moves on, as it would go round for ever.
        if (IsInstantNodeCell(transition, place, time) &&
            _instantRounds.SetOffs(*token, place, loadOf(*token), time) >= ROUNDS_IN_VAIN) {
            hasGoneRound = true;
            continue;
        }
        if (condition && !condition->IsSatisfied(*token))
            continue;
        // A part that rode past a station's unit is no longer bound for that station.
        const auto node = dynamic_cast<const AgentNode*>(place.Owner().Get());
        if (node && node->IsPortWithUnit(Id()))
            token->SetRoutedTo(nullptr);
        return token.Get();
    }
    return nullptr;
}

Conveyor::Load Conveyor::loadOf(const CpnToken& token)
{
    const Ptr<const PartInfo> part = token.PartItem().Get();
    if (!part)
        return {};
    return {part->PrePlace(), part->PreProcess(), part->PostProcess()};
}

void Conveyor::waitSatisfyBufferCondition(CpnTransition& transition)
{
    const Ptr<AgentPathCondition> condition = GetPathCondition(transition.Name());
    if (!condition || !condition->BufCondStation())
        return;
    Station& station = *condition->BufCondStation();
    station.WaitUntilChangeFrontBuffer(transition);
    station.RoutedPlace()->EvaluateAfterChangeState(transition);
}

Ptr<Conveyor> Conveyor::CloneConveyor(CpnModel& model, double /*time*/) const
{
    Ref<IAgentPlugIn> plugIn = PlugIn() ? PlugIn()->Clone() : nullptr;
    const Ptr<Conveyor> copy =
        model.Make<Conveyor>(*this, model, std::move(plugIn), cloneConditions(_conditions, model));
    TakeOver(model, *copy);
    return copy;
}

// ---- The order of a FIFO conveyor

Ptr<SlotSet<int>> Conveyor::registeredNumbers(const CpnToken& token) const
{
    const Ref<AgentParamTable> table = token.PartItem() ? token.AgentParams() : nullptr;
    return table ? table->Find(Id()) : nullptr;
}

void Conveyor::EnqueueFifoControl(CpnToken& token)
{
    if (!_fifoOrders)
        return;
    Ref<AgentParamTable> table = token.AgentParams();
    if (!table) {
        table = MakeRef<AgentParamTable>();
        token.SetAgentParams(table);
    }
    SlotSet<int>& numbers = table->GetOrAdd(Id());
    if (!numbers.IsEmpty())
        removeRegisteredFifoOrderIndex(numbers);
    numbers.Add(_fifoIndex);
    _fifoOrders->push_back(_fifoIndex);
    ++_fifoIndex;
}

void Conveyor::DequeueFifoControl(CpnToken& token)
{
    const Ptr<SlotSet<int>> numbers = _fifoOrders ? registeredNumbers(token) : nullptr;
    if (!numbers)
        return;
    if (numbers->Count() == 1) {
        // Whoever leaves, the oldest number goes.
        if (!_fifoOrders->IsEmpty())
            _fifoOrders->RemoveAt(0);
        numbers->Clear();
        return;
    }
    removeRegisteredFifoOrderIndex(*numbers);
}

void Conveyor::removeRegisteredFifoOrderIndex(SlotSet<int>& numbers)
{
    // Every entry is examined, the oldest too: a number nobody holds would stall the wait units.
    if (_fifoOrders) {
        for (const int number : numbers)
            _fifoOrders->RemoveIf([number](int entry) { return entry == number; });
    }
    numbers.Clear();
}

bool Conveyor::IsNextFifoTarget(const CpnToken& token) const
{
    if (!_fifoOrders || _fifoOrders->IsEmpty())
        return true;
    const Ptr<SlotSet<int>> numbers = registeredNumbers(token);
    return !numbers || numbers->Contains(_fifoOrders->front());
}

void Conveyor::WaitUntilOutputFifoExitUnit(CpnTransition& transition)
{
    const auto units = getAgentUnits("OUTPUT_FIFO_UNIT"_sym);
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        if (const Ptr<CpnTransition> unload = unit->UnloadingTransition())
            unload->EvaluateAfterFiring(transition);
    }
}

} // namespace quorvik::engine
