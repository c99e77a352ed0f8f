#include "engine/elements/transport/dispatch/routing_control.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <array>
#include <typeinfo>

namespace quorvik::engine {

namespace {

using RoutingType = RoutingControl::RoutingType;

struct Policy
{
    std::string_view Word;
    RoutingType Type;
    RoutingLogic Logic;
    bool HasTolerance;
};

/// The first is also the policy of any unknown word.
constexpr std::array<Policy, 6> POLICIES{{
    {"PRIORITY", RoutingType::Priority, AverageNumberOfPartRouting, false},
    {"ROUNDROBIN", RoutingType::RoundRobin, nullptr, false},
    {"MinSetupCountRouting", RoutingType::MinSetupCount, MinSetupCountRouting, false},
    {"MinSetupAndIdlingStatusRouting", RoutingType::MinSetupAndIdling, MinSetupAndIdleStatusRouting, false},
    {"MinSetupAndAveragePartCountRouting", RoutingType::MinSetupAndAveragePart, MinSetupAndAveragePartCountRouting,
     true},
    {"MinSetupAndAverageWorkBalanceRouting", RoutingType::MinSetupAndAverageWork, MinSetupAndAverageWorkBalanceRouting,
     true},
}};

const Policy& policyNamed(std::string_view word)
{
    const auto found = std::ranges::find(POLICIES, word, &Policy::Word);
    return found == POLICIES.end() ? POLICIES.front() : *found;
}

} // namespace

/// Follows one pass over the goals and tells which of them the order book leaves in the running: a goal with an order
/// to serve outranks all without one, and none may serve a later order than the goal chosen so far.
class RoutingControl::OrderFilter
{
public:
    OrderFilter(const BRBOM& book, Symbol nextProcessId, int partOrderIndex)
        : _book(book), _nextProcessId(nextProcessId), _partOrder(partOrderIndex),
          _isPartOrderScheduled(book.IsScheduledOrder(nextProcessId, partOrderIndex)),
          _scheduledOrder(bindsPart(book, nextProcessId, partOrderIndex, _isPartOrderScheduled) ? partOrderIndex : -1)
    {
    }

    /// BRBOM::IsScheduledOrder for the next process, answered for the part's own order as the pass found it first.
    bool IsScheduled(int order) const
    {
        return order == _partOrder ? _isPartOrderScheduled : _book.IsScheduledOrder(_nextProcessId, order);
    }

    /// The order that the part would serve at the routing's goal (-1 for none), or nothing when the goal is out.
    std::optional<int> Admit(const Routing& routing, double now)
    {
        if (!routing.GoalStation->IsSatisfyTtwsBehavior(routing, now))
            return std::nullopt;

        const int order = _scheduledOrder >= 0 ? _scheduledOrder
                                               : _book.GetPlanNextTargetOrderIndex(_nextProcessId, routing.GoalStation);
        if (order >= 0 && !_isOrdered) {
            _isOrdered = true;
            _chosen = nullptr;
            _chosenOrder = -1;
        }
        if ((order < 0 && _isOrdered) || (_chosenOrder >= 0 && order > _chosenOrder))
            return std::nullopt;
        return order;
    }

    void Choose(Routing& routing, int order)
    {
        _chosen = routing;
        _chosenOrder = order;
    }

    Ptr<Routing> Chosen() const { return _chosen; }

private:
    /// A part made for a scheduled order goes only where that order may be served. Kept: the station of the schedule
    /// may have finished the order with parts made for others, and the part then serves the orders left, as theirs
    /// would have, instead of waiting for an order that takes nothing more: the pins made for the order scheduled at
    /// the second bench, which has made it with the pins of the free order, wait for the first bench, which is down
    /// (ScheduledOrders.PinsMadeForAScheduledOrderThatIsDoneServeTheOrderLeft).
    static bool bindsPart(const BRBOM& book, Symbol nextProcessId, int partOrderIndex, bool isScheduled)
    {
        if (!isScheduled)
            return false;
        const Ptr<PrdInstruction> order = book.Plan().Item(partOrderIndex);
        return !order || !order->IsScheduledProcess(nextProcessId) ||
               !book.IsCompletedOrder(nextProcessId, partOrderIndex);
    }

    const BRBOM& _book;
    Symbol _nextProcessId;
    int _partOrder;
    bool _isPartOrderScheduled;
    int _scheduledOrder;
    bool _isOrdered = false;
    Ptr<Routing> _chosen;
    int _chosenOrder = -1;
};

RoutingControl::RoutingControl(CpnModel& model) : _model(model) {}

Ref<RoutingControl> RoutingControl::Clone(CpnModel& model) const
{
    Ref<RoutingControl> copy = MakeRef<RoutingControl>(model);
    copy->_type = _type;
    copy->_condition = _condition;
    copy->_routingLogic = _routingLogic;
    copy->_itr = _itr;
    for (const auto& [nextProcessId, routings] : _routingTable) {
        Routings& copies = copy->_routingTable.GetOrAdd(nextProcessId);
        for (const Ref<Routing>& routing : routings)
            copies.push_back(routing->Clone(model));
    }
    return copy;
}

void RoutingControl::CreateRouting(Symbol nextProcessId, std::string_view rule, Routings routings)
{
    const List<std::string> words = Split(rule, ',');
    const Policy& policy = policyNamed(words[0]);
    if (policy.HasTolerance) {
        if (words.Count() < 2)
            throw FormatError(fmt::format("The routing rule \"{}\" lacks its tolerance.", rule));
        _condition = ParseInt(words[1]);
    }
    _type = policy.Type;
    _routingLogic = policy.Logic;
    if (_type == RoutingType::RoundRobin)
        _itr.Set(nextProcessId, 0);
    _routingTable.Set(nextProcessId, std::move(routings));
    noteChange(_routingChanges);
}

void RoutingControl::Clear(Symbol nextProcessId)
{
    _routingTable.Remove(nextProcessId);
    noteChange(_routingChanges);
}

List<Symbol> RoutingControl::ProcessIds() const
{
    return _routingTable.Keys();
}

Ptr<const RoutingControl::Routings> RoutingControl::GetRoutings(Symbol nextProcessId) const
{
    return _routingTable.Find(nextProcessId);
}

bool RoutingControl::ContainsToStationRouting(Symbol nextProcessId, Symbol stationId) const
{
    const Ptr<const Routings> routings = GetRoutings(nextProcessId);
    return routings && std::ranges::any_of(*routings, [&](const Ref<Routing>& routing) {
               return routing->GoalStation && routing->GoalStation->Id() == stationId;
           });
}

bool RoutingControl::HasEnableProcessRouting(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId,
                                             int orderIndex, double now, bool keepsChoice,
                                             Ptr<const Routings> receiving)
{
    if (keepsChoice)
        _kept.Chosen = nullptr;
    const bool isReceiving = receiving && receiving == GetRoutings(nextProcessId);
    const Ptr<const Routings> routings = isReceiving ? receiving : openRoutings(partId, processId, nextProcessId);
    if (!routings || (!isReceiving && !mayAnyGoalReceive(*routings, partId)))
        return false;

    // The pass cannot stop at the first willing goal: a later one with an order disqualifies it. Round robin sends the
    // part to the goal whose turn it is even where every goal would leave a set incomplete, so the room for a set is
    // not asked of its goals here; but it never sends it where the rest of its set cannot come, nor where its pieces
    // are a lot that is not drawn there.
    const bool testsRoomForSet = _type != RoutingType::RoundRobin;
    OrderFilter filter(_model.EngineeringBom(), nextProcessId, orderIndex);
    int chosenOrder = -1;
    for (const Ref<Routing>& routing : *routings) {
        const std::optional<int> order = filter.Admit(*routing, now);
        Station& goal = *routing->GoalStation;
        // The goal's own tests, in their order: its charge, start and room, its production limit, its work plan and
        // the routing's condition; then the kept tests, as the choice asks them (DefaultRouting).
        if (order && canReceive(goal, partId, nextProcessId, order.value()) &&
            mayProduce(goal, nextProcessId, filter.IsScheduled(order.value())) &&
            !goal.HasWorkPlanConflict(source, nextProcessId, orderIndex) &&
            isSatisfiedCondition(partId, now, *routing) &&
            (testsRoomForSet
                 ? keepsSetsWhole(*routing, partId, nextProcessId, *routings, orderIndex)
                 : routing->OtherPartsReachGoal && findsPiecesOfSet(goal, partId, nextProcessId, orderIndex) &&
                       keepsBegunBatchesWhole(goal, partId, nextProcessId, orderIndex, *routings)) &&
            leavesRoomForBatchesAhead(goal, partId, nextProcessId, orderIndex)) {
            filter.Choose(*routing, order.value());
            chosenOrder = order.value();
        }
    }
    if (keepsChoice && filter.Chosen())
        keepChoice(source, partId, processId, nextProcessId, orderIndex, now, *routings, filter.Chosen(), chosenOrder);
    return static_cast<bool>(filter.Chosen());
}

/// Only the priority policy's choice of a single goal is kept: the goal passed every test that the choice makes of
/// it, in the same state, so that the choice has only its own tests left, those that ask with the goal's order.
void RoutingControl::keepChoice(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId, int orderIndex,
                                double now, const Routings& routings, Ptr<Routing> chosen, int order)
{
    // A condition of these kinds always lets the part go.
    const Ptr<const CauseCondition> condition = chosen->Condition;
    if (_type != RoutingType::Priority || routings.Count() != 1 ||
        (condition && condition->Type != CauseType::ANY && condition->Type != CauseType::PUSH) ||
        chosen->TransportToWorkableStation || !chosen->GoalStation->CountsReceptionChanges())
        return;
    _kept = {.Chosen = chosen,
             .Source = &source,
             .PartId = partId,
             .ProcessId = processId,
             .NextProcessId = nextProcessId,
             .OrderIndex = orderIndex,
             .Order = order,
             .Time = now,
             .Steps = _model.Steps(),
             .GoalChanges = chosen->GoalStation->ReceptionChanges(),
             .RoutingChanges = _routingChanges,
             .LotChanges = _model.EngineeringBom().Plan().LotChanges(),
             .ChargeChanges = _model.EngineeringBom().Plan().ChargeChanges()};
}

std::optional<Ptr<Routing>> RoutingControl::takeKeptChoice(Station& source, Symbol partId, Symbol processId,
                                                           Symbol nextProcessId, int orderIndex, double now,
                                                           const Routings& routings)
{
    const KeptChoice kept = std::exchange(_kept, KeptChoice{});
    // The firing's own start is the one step between the guard and its firing.
    if (!kept.Chosen || kept.Steps + 1 != _model.Steps() || kept.Time != now || kept.Source != &source ||
        kept.PartId != partId || kept.ProcessId != processId || kept.NextProcessId != nextProcessId ||
        kept.OrderIndex != orderIndex || routings.Count() != 1 || routings[0].Get() != kept.Chosen ||
        kept.RoutingChanges != _routingChanges || kept.LotChanges != _model.EngineeringBom().Plan().LotChanges() ||
        kept.GoalChanges != kept.Chosen->GoalStation->ReceptionChanges() ||
        kept.ChargeChanges != _model.EngineeringBom().Plan().ChargeChanges())
        return std::nullopt;

    // As DefaultRouting goes on with the only goal, which takes the part.
    Station& goal = *kept.Chosen->GoalStation;
    if (goal.HasWorkPlanConflict(source, nextProcessId, kept.Order))
        return Ptr<Routing>();
    int required = 0;
    if (!goal.IsRequiredProcPart(nextProcessId, partId, required))
        (void)goal.ExecutedCount();
    return kept.Chosen;
}

Ptr<Routing> RoutingControl::SelectPartRouting(Station& source, Symbol partId, Symbol processId, Symbol nextProcessId,
                                               int orderIndex, double now)
{
    // A kept choice was made among the routings filed, found open, and holds only while nothing has moved since: they
    // are open still, and the order book need not be asked again. Whatever it answers, the choice is used up, so that
    // the passes below never find one: where no routings are filed, none are open either.
    if (_kept.Chosen) {
        if (const Ptr<const Routings> filed = GetRoutings(nextProcessId)) {
            if (const auto kept = takeKeptChoice(source, partId, processId, nextProcessId, orderIndex, now, *filed))
                return *kept;
        }
    }
    const Ptr<const Routings> routings = openRoutings(partId, processId, nextProcessId);
    if (!routings)
        return nullptr;
    if (_type == RoutingType::RoundRobin)
        return RoundRobinRouting(partId, nextProcessId, orderIndex, *routings);
    return DefaultRouting(source, partId, nextProcessId, orderIndex, now, *routings);
}

bool RoutingControl::RefusesAtEveryGoal(CpnTransition& waiter, const Routings& routings, Symbol partId,
                                        Symbol nextProcessId, bool isTransportComplete, double now,
                                        Ptr<const CpnWaitRecord>& standing)
{
    // With the transport open, the routings are those that HasEnableProcessRouting would find.
    if (isTransportComplete || mayAnyGoalReceive(routings, partId))
        return false;
    standing = waitAtGoals(waiter, nextProcessId, routings, now);
    return true;
}

void RoutingControl::WaitSatisfyTunnelRoutingCondition(CpnTransition& waiter, Symbol nextProcessId, double now)
{
    if (const Ptr<const Routings> routings = GetRoutings(nextProcessId))
        waitAtGoals(waiter, nextProcessId, *routings, now);
}

Ptr<const CpnWaitRecord> RoutingControl::WaitAtEveryGoal(CpnTransition& waiter, Symbol nextProcessId, double now)
{
    const Ptr<const Routings> routings = GetRoutings(nextProcessId);
    return routings ? waitAtGoals(waiter, nextProcessId, *routings, now) : nullptr;
}

Ptr<const CpnWaitRecord> RoutingControl::waitAtGoals(CpnTransition& waiter, Symbol nextProcessId,
                                                     const Routings& routings, double now)
{
    TunnelWait& wait = _tunnelWaits.GetOrAdd(nextProcessId);
    if (isNotedAt(wait, waiter, routings)) {
        if (!wait.Record.Stands())
            renewReleasedLinks(wait, waiter);
        return &wait.Record;
    }

    // The waiter is named only once the registration is through, so that one which fails is never trusted. The lists
    // keep their room for the next registration.
    wait.Waiter = nullptr;
    wait.Routings.clear();
    wait.UnitsDown.clear();
    wait.Record.Links.clear();
    wait.Record.IsComplete = true;
    noteChange(_tunnelWaitRegistrations);
    {
        struct Recording
        {
            CpnTransition& Waiter;
            Ptr<CpnWaitRecord> Previous;
            ~Recording() { (void)Waiter.RecordWaits(Previous); }
        } recording{waiter, waiter.RecordWaits(&wait.Record)};
        for (const Ref<Routing>& routing : routings)
            registerTunnelWait(waiter, routing, now);
    }
    wait.Record.IsComplete = wait.Record.IsComplete && std::ranges::all_of(routings, [](const Ref<Routing>& routing) {
                                 return isPlainGoal(*routing);
                             });
    if (wait.Record.IsComplete)
        noteGoals(wait, routings);
    wait.Waiter = &waiter;
    // Complete, the wait stands as made: the goals and their units are as noted, and registering lets nobody go.
    return wait.Record.IsComplete ? &wait.Record : nullptr;
}

void RoutingControl::registerTunnelWait(CpnTransition& waiter, const Ref<Routing>& routing, double now)
{
    if (!routing->GoalStation)
        return;
    Station& goal = *routing->GoalStation;
    if (routing->TransportToWorkableStation)
        goal.WaitUntilStationWakeupTime(waiter, now);

    const Ptr<CauseCondition> condition = routing->Condition;
    if (condition && condition->IsScheduled()) {
        if (const double start = condition->GetNextStartTime(now); start > now)
            _model.WaitUntil(waiter, start);
    } else if (condition && condition->Type == CauseType::INV && condition->HasInventoryCondition()) {
        condition->WaitSatisfyInvCondition(waiter);
    } else {
        goal.WaitUntilChangeFrontBuffer(waiter);
        goal.RoutedPlace()->EvaluateAfterChangeState(waiter);
    }
    goal.WaitUntilFinishStopTime(waiter);
}

bool RoutingControl::isPlainGoal(const Routing& routing)
{
    const Ptr<const CauseCondition> condition = routing.Condition;
    const bool waitsForCondition =
        condition &&
        (condition->IsScheduled() || (condition->Type == CauseType::INV && condition->HasInventoryCondition()));
    return routing.GoalStation && typeid(*routing.GoalStation) == typeid(WorkStation) &&
           !routing.TransportToWorkableStation && !waitsForCondition;
}

void RoutingControl::noteGoals(TunnelWait& wait, const Routings& routings)
{
    for (const Ref<Routing>& routing : routings) {
        wait.Routings.push_back(routing.Get());
        for (const Ptr<WorkUnit> unit : routing->GoalStation->WorkUnits())
            wait.UnitsDown.push_back(IsOutOfOrder(unit->Status()) ? 1 : 0);
    }
}

bool RoutingControl::isNotedAt(const TunnelWait& wait, const CpnTransition& waiter, const Routings& routings)
{
    if (wait.Waiter != &waiter || !wait.Record.IsComplete || wait.Routings.Count() != routings.Count())
        return false;
    int unitIndex = 0;
    for (int index = 0; index < routings.Count(); ++index) {
        const Routing& routing = *routings[index];
        if (wait.Routings[index] != &routing || !isPlainGoal(routing))
            return false;
        for (const Ptr<WorkUnit> unit : routing.GoalStation->WorkUnits()) {
            if (unitIndex == wait.UnitsDown.Count() ||
                wait.UnitsDown[unitIndex++] != (IsOutOfOrder(unit->Status()) ? 1 : 0))
                return false;
        }
    }
    return unitIndex == wait.UnitsDown.Count();
}

void RoutingControl::renewReleasedLinks(TunnelWait& wait, CpnTransition& waiter)
{
    noteChange(_tunnelWaitRegistrations);
    // Noted by nobody: the record is brought up to date here, link by link in the order made.
    const Ptr<CpnWaitRecord> previous = waiter.RecordWaits(nullptr);
    for (CpnWaitRecord::Link& link : wait.Record.Links) {
        if (link.Notifier->RestartReleases() != link.Releases) {
            link.Notifier->EvaluateAfterFiring(waiter);
            link.Releases = link.Notifier->RestartReleases();
        }
    }
    (void)waiter.RecordWaits(previous);
}

/// The routings to the next process, unless it has had all it needs of the part.
Ptr<const RoutingControl::Routings> RoutingControl::openRoutings(Symbol partId, Symbol processId, Symbol nextProcessId)
{
    const Ptr<const Routings> routings = GetRoutings(nextProcessId);
    const BRBOM& book = _model.EngineeringBom();
    if (!routings || !book.IsCompletedTransportProcess(processId, nextProcessId, partId))
        return routings;

    if (!book.HasRequiredTransportProcess(processId, nextProcessId))
        Clear(nextProcessId);
    return nullptr;
}

Ptr<Routing> RoutingControl::RoundRobinRouting(Symbol partId, Symbol nextProcessId, int orderIndex,
                                               const Routings& routings)
{
    // A next process filed under another rule has no position yet.
    int& position = _itr.GetOrAdd(nextProcessId);

    // The turns go round whatever the goals' hours, failures, orders and conditions: the part waits for the goal whose
    // turn it is. Kept: a goal without room for the part passes its turn to the next that has room, and so does one
    // where, by the set tests of the pass, the part would leave a set that is never completed: the rest of the set
    // never comes there, the part leaves no room for the rest, the lot that its set draws never fits, or the part
    // is owed to a set begun at another goal. Parts that wait for room at a full goal are not yet counted there, and
    // would fill the room that its set needs: a bench of four places that is dealt frames and their bolts by turns
    // with another bench would otherwise be dealt bolts while it joins, until they leave its next frame no room
    // (AssemblyRoutingTest.RoundRobinPassesOverABenchThatCannotTakeTheBolt). Where no goal passes, the turn stands as
    // it is.
    for (int step = 0; step < routings.Count(); ++step) {
        const int next = (position + step) % routings.Count();
        Routing& candidate = *routings[next];
        Station& goal = *candidate.GoalStation;
        if (goal.HasBufferFreeSpaceKept(partId) && candidate.OtherPartsReachGoal &&
            leavesRoomForSet(candidate, partId, nextProcessId, orderIndex) &&
            findsPiecesOfSet(goal, partId, nextProcessId, orderIndex) &&
            keepsBegunSetsWhole(candidate, partId, nextProcessId, routings, orderIndex)) {
            position = next;
            break;
        }
    }
    // Where the turn stands at a goal that the rest of the set never reaches, or where the lot does not fit, the part
    // waits for a goal that it does reach.
    const Ptr<Routing> routing = routings[position];
    if (!routing->OtherPartsReachGoal || !findsPiecesOfSet(*routing->GoalStation, partId, nextProcessId, orderIndex))
        return nullptr;
    // A batch whose order's work of the line has begun at another goal goes there, out of turn: at the goal whose turn
    // it is, beside no batch of its order, it would wait for ever.
    if (!keepsBegunBatchesWhole(*routing->GoalStation, partId, nextProcessId, orderIndex, routings)) {
        for (const Ref<Routing>& begun : routings) {
            if (begun->OtherPartsReachGoal &&
                keepsBegunBatchesWhole(*begun->GoalStation, partId, nextProcessId, orderIndex, routings) &&
                findsPiecesOfSet(*begun->GoalStation, partId, nextProcessId, orderIndex))
                return begun;
        }
        return nullptr;
    }
    // Nor does a batch go where it would keep out the batches to be worked there before it.
    if (!leavesRoomForBatchesAhead(*routing->GoalStation, partId, nextProcessId, orderIndex))
        return nullptr;

    // A goal keeps its turn while it holds an incomplete set of the part.
    int lag = 0;
    if (!routing->GoalStation->IsRequiredProcPart(nextProcessId, partId, lag))
        position = (position + 1) % routings.Count();
    return routing;
}

/// One pass over the goals in the order filed, each goal weighed at most once, so that its turns count each time it is
/// weighed and no more. A goal is passed over at the first test that fails:
/// 1. its hours at the time, and the order it would serve: once one goal serves an order, goals without one are out,
///    and so is a goal whose order comes after the chosen goal's (OrderFilter::Admit);
/// 2. it may work that order, takes up work and has room for the part (canReceive), has no work plan in the way of the
///    source, and meets the routing's condition;
/// 3. the kept tests, each of which keeps a drawn factory that works from a standstill that the others lead it into;
/// 4. a goal that completes a set begun there takes the part at once;
/// 5. a scheduled order, or else room under the goal's production limit;
/// 6. the policy's rule, which a goal always wins while none is chosen.
Ptr<Routing> RoutingControl::DefaultRouting(Station& source, Symbol partId, Symbol nextProcessId, int orderIndex,
                                            double now, const Routings& routings)
{
    // Where no goal takes up work with room for the part, every goal would fail canReceive.
    if (!mayAnyGoalReceive(routings, partId))
        return nullptr;
    OrderFilter filter(_model.EngineeringBom(), nextProcessId, orderIndex);
    GoalFigures best;
    for (const Ref<Routing>& routing : routings) {
        Station& goal = *routing->GoalStation;
        const std::optional<int> order = filter.Admit(*routing, now);
        if (!order || !canReceive(goal, partId, nextProcessId, order.value()) ||
            goal.HasWorkPlanConflict(source, nextProcessId, order.value()) ||
            !isSatisfiedCondition(partId, now, *routing))
            continue;

        // The kept tests: the rest of the part's set can come to the goal, the part leaves room there for the rest
        // of its set, the lot that its set draws fits there, it is owed to no set begun at another goal, the goal has
        // an order left for a set that it begins, and a batch leaves room for the batches to be worked before it.
        if (!routing->OtherPartsReachGoal || !leavesRoomForSet(*routing, partId, nextProcessId, orderIndex) ||
            !findsPiecesOfSet(goal, partId, nextProcessId, orderIndex) ||
            !keepsBegunSetsWhole(*routing, partId, nextProcessId, routings, orderIndex) ||
            !leavesWorkForNewSet(goal, partId, nextProcessId, routings) ||
            !leavesRoomForBatchesAhead(goal, partId, nextProcessId, orderIndex))
            continue;

        int required = 0;
        if (goal.IsRequiredProcPart(nextProcessId, partId, required))
            return routing;
        if (!mayProduce(goal, nextProcessId, filter.IsScheduled(order.value())))
            continue;

        // The last goal, with none chosen before it, wins the rule whatever its figures: only its turn is read, as the
        // rule reads it.
        if (!filter.Chosen() && &routing == &routings.back() && _type == RoutingType::Priority) {
            (void)goal.ExecutedCount();
            filter.Choose(*routing, order.value());
            break;
        }
        const GoalFigures figures = measure(goal, nextProcessId, required);
        if (!filter.Chosen() || _routingLogic(figures, best, _condition)) {
            best = figures;
            filter.Choose(*routing, order.value());
        }
    }
    return filter.Chosen();
}

/// Kept: the order is asked together with the schedules that hold it (BRBOM::MayStationWorkOrder), not by the
/// stations in its charge alone. An order that the schedules of two benches hold is in neither's charge, and so looks
/// in the charge of a third bench without a schedule, which would be sent the order's pins and keep them for good
/// (OrderOnTwoSchedules.HasItsPartsSentOnlyToTheBenchesOfTheSchedules).
bool RoutingControl::canReceive(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const
{
    // Kept while the goal's stock stands: the pass has mostly asked it already, for the same part, to tell whether any
    // goal may take it.
    return _model.EngineeringBom().MayStationWorkOrder(nextProcessId, goal, orderIndex) &&
           goal.IsEnableStartWorking() && goal.HasBufferFreeSpaceKept(partId);
}

bool RoutingControl::mayAnyGoalReceive(const Routings& routings, Symbol partId) const
{
    // A goal that takes parts only while it works has its calendar asked in the full pass, so it always counts.
    return std::ranges::any_of(routings, [&](const Ref<Routing>& routing) {
        const Ptr<Station> goal = routing->GoalStation;
        return !goal || routing->TransportToWorkableStation ||
               (goal->IsEnableStartWorking() && goal->HasBufferFreeSpaceKept(partId));
    });
}

/// A production limit does not hold back a scheduled order.
bool RoutingControl::mayProduce(Station& goal, Symbol nextProcessId, bool isScheduledOrder)
{
    return isScheduledOrder || goal.HasProductionCapacity(nextProcessId);
}

GoalFigures RoutingControl::measure(Station& goal, Symbol nextProcessId, int required) const
{
    GoalFigures figures{.Required = required, .Parts = goal.CountAptpMyParts({})};
    if (_type == RoutingType::Priority) {
        figures.Capacity = goal.GetProductionCapacity(nextProcessId);
        figures.OutStock = goal.CountOutStockParts();
        figures.Turn = goal.ExecutedCount();
    } else {
        figures.Setups = goal.CountRequiredSetupCount(nextProcessId);
        figures.Volume = goal.WorkVolume();
    }
    return figures;
}

bool RoutingControl::isSatisfiedCondition(Symbol partId, double now, const Routing& routing) const
{
    if (!routing.Condition)
        return true;

    CauseCondition& condition = *routing.Condition;
    Station& goal = *routing.GoalStation;
    switch (condition.Type) {
    case CauseType::ST:
    case CauseType::FT:
        return condition.IsSatisfyStartTime(now);
    case CauseType::INV:
        if (condition.Values.empty())
            return condition.IsSatisfyInvCondition();
        [[fallthrough]];
    case CauseType::PULL:
        return !goal.HasOverThreshold(partId, condition.PullThreshold());
    case CauseType::OBOP:
        return isNextExecuteTargetPart(goal, partId);
    default:
        return true;
    }
}

/// One-by-one production: the goal must be quite empty, and the process that it is to run next must lack the part.
bool RoutingControl::isNextExecuteTargetPart(Station& goal, Symbol partId) const
{
    const Ptr<WorkStation> workStation = Ptr<Station>(goal).As<WorkStation>();
    if (goal.IsWorking() || (workStation && workStation->IsSelectedProcess()) || !goal.WorkedPlace()->IsEmpty() ||
        goal.CountOutStockParts() > 0)
        return false;

    const BRBOM& book = _model.EngineeringBom();
    const Ptr<const List<Symbol>> processIds = book.Pbom().InquireRelatedProcesses(goal);
    if (!processIds)
        return false;

    Symbol nextProcessId;
    int earliestOrder = -1;
    for (const Symbol processId : *processIds) {
        const int order = book.GetPlanNextTargetOrderIndex(processId, goal);
        if (order >= 0 && (earliestOrder < 0 || order < earliestOrder)) {
            nextProcessId = processId;
            earliestOrder = order;
        }
    }
    if (earliestOrder < 0)
        return false;

    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    const Ptr<Part> input = node ? Tools::SelectPart(node->InputParts(), partId) : nullptr;
    return input && input->Quantity > goal.CountAptpMyParts(partId);
}

} // namespace quorvik::engine
