/*
 * Keeps a station's work plans and prohibited bands in lists ascending by start. Plans enter
 * through InsertWorkPlan, which also tells the order its start times; RecreateByNextStartTime then
 * splits the plans by when the following processes start, and so needs those times from every
 * station. The queries that are not const drop what is over from the front, so time must not run
 * backwards between their calls. _consumedPlans counts the dropped plans, which keeps the index
 * behind PlansProcess valid without rebuilding it.
 */
#include "engine/elements/production/orders/schedule.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {
namespace {

/// Asks for a plan of the right start, whatever its next start.
constexpr double ANY_NEXT_START = -1;

/// One process of one order, as it was planned before the plans are regrouped.
struct PlannedProcess
{
    void AddTo(WorkPlan& target) const
    {
        target.Add(*Source->Order(), *Node, Source->ProcessTable().At(Node), Source->OptionTable().ValueOr(Node));
    }

    // Shared ownership keeps the order plan alive after RecreateByNextStartTime has let go of the
    // list it came from.
    Ref<OrderWorkPlan> Source;
    Ptr<PbomNode> Node;
};

List<PlannedProcess> processesOf(const List<Ref<WorkPlan>>& plans)
{
    List<PlannedProcess> processes;
    for (const Ref<WorkPlan>& plan : plans) {
        for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
            for (const auto& [node, placements] : orderPlan->ProcessTable())
                processes.push_back({orderPlan, node});
        }
    }
    return processes;
}

} // namespace

void Schedule::InsertWorkProhibitedTimes(const WorkProhibitedTime& band)
{
    _workProhibitedTimes.InsertAt(Tools::BinarySearch(_workProhibitedTimes, band.Start, &WorkProhibitedTime::Start),
                                  band);
}

bool Schedule::IsDisturbeWorkProhibitedTime(double time) const
{
    // The front band starts first, so it alone decides; a start exactly at the time does not
    // count.
    return !_workProhibitedTimes.IsEmpty() && _workProhibitedTimes.front().Start < time;
}

bool Schedule::HasWorkProhibitedTime(double now)
{
    while (!_workProhibitedTimes.IsEmpty() && _workProhibitedTimes.front().End <= now)
        _workProhibitedTimes.RemoveAt(0);
    return !_workProhibitedTimes.IsEmpty();
}

bool Schedule::HasWorkProhibitedTimeFinishTime(double from, double to) const
{
    for (const WorkProhibitedTime& band : _workProhibitedTimes) {
        if (from <= band.End && band.End <= to && band.ReleasesToolings())
            return true;
        // Later bands start no earlier, and the second test relies on their ends ascending too.
        // From 10 to 20, a band 5 to 9 is passed over and a band 15 to 25 ends the search.
        if (band.Start >= to || band.End > to)
            break;
    }
    return false;
}

std::optional<WorkProhibitedTime> Schedule::IsInWorkProhibitedTime(double now, double& boundary)
{
    for (; !_workProhibitedTimes.IsEmpty(); _workProhibitedTimes.RemoveAt(0)) {
        // A band includes its start but not its end. For a band 10 to 12, now = 10 returns it with
        // boundary 12; now = 12 drops it, and boundary becomes the start of the next band or,
        // without one, stays untouched.
        const WorkProhibitedTime& band = _workProhibitedTimes.front();
        if (band.Start > now) {
            boundary = band.Start;
            break;
        }
        if (band.End > now) {
            boundary = band.End;
            return band;
        }
    }
    return std::nullopt;
}

void Schedule::InsertWorkPlan(double startTime, PrdInstruction& order, PbomNode& node, Ptr<Placement> placement,
                              Symbol option)
{
    const int position = Tools::BinarySearch(_workPlans, startTime, &WorkPlan::StartTime);
    // Processes with exactly the same start share one plan, so starts are unique until the
    // regrouping.
    if (position == _workPlans.Count() || _workPlans[position]->StartTime() != startTime)
        _workPlans.InsertAt(position, MakeRef<WorkPlan>(startTime));
    _workPlans[position]->Add(order, node, placement, option);
    order.AddToScheduledProcessIds(node.Id(), startTime);
    _lastPlans.reset();
}

/// With an order given, only a plan that already holds it will do.
WorkPlan& Schedule::createWorkPlanIfNA(double startTime, double nextStartTime, Ptr<PrdInstruction> order)
{
    const bool acceptsAnyNextStart = nextStartTime < 0;
    // Among plans with start 8 and next starts 10, 12 and 15, asking for 12 finds the second,
    // while 13 stops at 15 and inserts before it, which keeps the list sorted. The reference
    // returned is to the plan object, so later insertions do not disturb it.
    auto at = std::partition_point(_workPlans.begin(), _workPlans.end(),
                                   [&](const Ref<WorkPlan>& plan) { return plan->StartTime() < startTime; });
    for (; at != _workPlans.end() && (*at)->StartTime() == startTime; ++at) {
        WorkPlan& plan = **at;
        if (acceptsAnyNextStart || plan.NextStartTime() == nextStartTime) {
            if (!order || plan.Find(*order))
                return plan;
        } else if (plan.NextStartTime() > nextStartTime) {
            break;
        }
    }
    return **_workPlans.insert(at,
                               MakeRef<WorkPlan>(startTime, acceptsAnyNextStart ? NO_SCHEDULED_START : nextStartTime));
}

void Schedule::RecreateByNextStartTime(const BRBOM& bom)
{
    _lastPlans.reset();
    SlotMap<double, SlotSet<Ptr<PrdInstruction>>> ordersPlacedAt;
    SlotMap<double, List<PlannedProcess>> lastProcessesAt;

    for (const PlannedProcess& process : processesOf(std::exchange(_workPlans, {}))) {
        const double start = process.Source->StartTime();
        const Ptr<PrdInstruction> order = process.Source->Order();
        const Ptr<const List<Symbol>> nextIds = bom.GetProcessNextProcessIds(process.Node->Id());
        if (!nextIds || nextIds->IsEmpty()) {
            lastProcessesAt.GetOrAdd(start).push_back(process);
            continue;
        }
        for (const Symbol nextId : *nextIds) {
            // The first process of an order at this start may join any plan with the right next
            // start; later ones join only a plan that already holds the order, or get a new one. A
            // process with several successors is added once for each.
            const bool isFirstOfOrder = ordersPlacedAt.GetOrAdd(start).Add(order);
            process.AddTo(
                createWorkPlanIfNA(start, order->GetScheduledStartTime(nextId), isFirstOfOrder ? nullptr : order));
        }
    }

    // A last process has no next start to go by, so it joins the other processes of its order if there are any.
    for (const auto& [start, processes] : lastProcessesAt) {
        for (const PlannedProcess& process : processes) {
            const Ptr<PrdInstruction> order = process.Source->Order();
            // Can be answered only now that the first loop has placed every process that has a
            // successor.
            const bool isPlaced = Tools::Contains(start, order, ordersPlacedAt);
            process.AddTo(createWorkPlanIfNA(start, ANY_NEXT_START, isPlaced ? order : nullptr));
        }
    }
}

Ref<WorkPlan> Schedule::GetNextWorkPlan(Ptr<Station> station)
{
    for (; !_workPlans.IsEmpty(); _workPlans.RemoveAt(0), ++_consumedPlans) {
        for (const Ref<OrderWorkPlan>& orderPlan : _workPlans.front()->OrderWorkPlans()) {
            // Despite the name, a true answer from IsCompletedAllChargeProcesses is taken here as
            // work left for the station. Order plans without any are marked completed, so the
            // other GetNextWorkPlan skips them too.
            const bool hasWorkLeft = !orderPlan->IsCompleted() && orderPlan->IsCompletedAllChargeProcesses(station);
            if (hasWorkLeft)
                return _workPlans.front();
            orderPlan->SetIsCompleted(true);
        }
    }
    return nullptr;
}

Ref<OrderWorkPlan> Schedule::GetNextWorkPlan(const BRBOM& bom, Ptr<Station> station, double now, Symbol processId) const
{
    const Symbol productName = bom.GetProcessProductName(processId);
    for (const Ref<WorkPlan>& plan : _workPlans) {
        if (plan->StartTime() > now)
            break;
        for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
            if (orderPlan->IsCompleted())
                continue;
            const PrdInstruction& order = *orderPlan->Order();
            if (order.ProductName() == productName && order.IsChargeStation(processId, station) &&
                !bom.IsCompletedOrder(processId, order.Position()))
                return orderPlan;
        }
    }
    return nullptr;
}

bool Schedule::PlansProcess(const PrdInstruction& order, Ptr<PbomNode> node) const
{
    // Plans are consumed from the front alone, so a process is planned for as long as its last plan is left.
    const Ptr<const int> last = lastPlans().Find({&order, node.Get()});
    // If the last plan is number 5, the process stays planned until the sixth plan is consumed.
    return last && *last >= _consumedPlans;
}

const SlotMap<Schedule::PlannedProcessKey, int>& Schedule::lastPlans() const
{
    if (!_lastPlans) {
        _lastPlans.emplace();
        for (int position = 0; position < _workPlans.Count(); ++position) {
            for (const Ref<OrderWorkPlan>& orderPlan : _workPlans[position]->OrderWorkPlans()) {
                // Positions ascend, so the last plan that holds the process overwrites the earlier
                // ones.
                for (const auto& entry : orderPlan->ProcessTable())
                    _lastPlans->Set({orderPlan->Order().Get(), entry.first.Get()}, _consumedPlans + position);
            }
        }
    }
    return *_lastPlans;
}

Ref<Schedule> Schedule::Clone(CpnModel& copyModel) const
{
    Ref<Schedule> copy = MakeRef<Schedule>();
    copy->_workProhibitedTimes = _workProhibitedTimes;
    // The copy counts its plans from 0 and makes its own index, since the keys here are addresses
    // of this model's orders and nodes.
    for (const Ref<WorkPlan>& plan : _workPlans)
        copy->_workPlans.push_back(plan->Clone(copyModel));
    return copy;
}

} // namespace quorvik::engine
