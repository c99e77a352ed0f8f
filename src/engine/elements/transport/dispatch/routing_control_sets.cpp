#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <typeinfo>

namespace quorvik::engine {

namespace {

int setsOf(int held, int quantity)
{
    return (held + quantity - 1) / quantity;
}

/// The part that `next` takes one of for each of its works from what `node` makes; none where it takes no such part.
Symbol carriedPart(const PbomNode& node, const PbomNode& next)
{
    for (const Ref<Part>& input : next.InputParts()) {
        if (input->Quantity == 1 && node.IsOutputPartId(input->Id))
            return input->Id;
    }
    return {};
}

} // namespace

int RoutingControl::quantityOf(const PbomNode& node, Symbol partId)
{
    const Ptr<Part> input = Tools::SelectPart(node.InputParts(), partId);
    return input ? std::max(input->Quantity, 0) : 0;
}

bool RoutingControl::keepsSetsWhole(Routing& routing, Symbol partId, Symbol nextProcessId, const Routings& routings,
                                    int partOrderIndex) const
{
    Station& goal = *routing.GoalStation;
    return routing.OtherPartsReachGoal && leavesRoomForSet(routing, partId, nextProcessId, partOrderIndex) &&
           findsPiecesOfSet(goal, partId, nextProcessId, partOrderIndex) &&
           keepsBegunSetsWhole(routing, partId, nextProcessId, routings, partOrderIndex) &&
           leavesWorkForNewSet(goal, partId, nextProcessId, routings);
}

bool RoutingControl::takesPlainSets(Routing& routing, Symbol nextProcessId) const
{
    if (routing.PlainSetsFor == nextProcessId)
        return routing.TakesPlainSets;
    routing.PlainSetsFor = nextProcessId;
    routing.TakesPlainSets = false;
    // Where each order is worked as one batch, the begun batches are weighed instead.
    const Ptr<Station> goal = routing.GoalStation;
    if (_model.IsBatchProcessingForEachOrder() || !goal || typeid(*goal) != typeid(WorkStation))
        return false;
    const Ptr<PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node || !node->CreateParts().IsEmpty() || node->InputParts().Count() != 1)
        return false;
    const Part& input = *node->InputParts()[0];
    const List<Symbol>& takers = goal->GetInputPartProcTable(input.Id);
    routing.TakesPlainSets = input.Quantity <= 1 && takers.Count() == 1 && takers[0] == node->Id();
    return routing.TakesPlainSets;
}

bool RoutingControl::holdsSet(Routing& routing, Symbol nextProcessId) const
{
    const int sizes = routing.GoalStation->Buffer().SizeChanges();
    if (routing.HoldsSetAt != sizes || routing.HoldsSetFor != nextProcessId) {
        routing.HoldsSet = canEverHoldSet(*routing.GoalStation, nextProcessId);
        routing.HoldsSetFor = nextProcessId;
        routing.HoldsSetAt = sizes;
    }
    return routing.HoldsSet;
}

/// A work starts only once every part it takes is at the station, and the input side counts the parts being worked
/// as well as those waiting. Lots worked as one token and the other kinds of station are left as they are.
bool RoutingControl::canEverHoldSet(const Station& goal, Symbol nextProcessId) const
{
    if (_model.IsBatchProcessingForEachOrder() || typeid(goal) != typeid(WorkStation))
        return true;
    const Ptr<PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node)
        return true;

    const Buffer& buffer = goal.Buffer();
    int set = 0;
    for (const PartArray* parts : {&node->CreateParts(), &node->InputParts()}) {
        for (const Ref<Part>& part : *parts) {
            const int quantity = std::max(part->Quantity, 0);
            const int room = buffer.GetFrontCapacity(part->Id);
            if (room != Buffer::UNLIMITED && quantity > room)
                return false;
            set += quantity;
        }
    }
    const auto holds = [set](int size) { return size < 0 || set <= size; };
    return holds(buffer.FrontSize()) && holds(buffer.TotalSize());
}

/// The parts bound to a work will go with it, but the idle ones stay until their set is complete. A part beyond what
/// the next set takes, which leaves no room for the rest of that set, stops the goal for good: the others of the set
/// could only come in once it has worked. Judged only where each part of the set serves this one process alone, at
/// a goal of limited size.
bool RoutingControl::leavesRoomForSet(Routing& routing, Symbol partId, Symbol nextProcessId, int partOrderIndex) const
{
    // A piece that is a whole set leaves room for itself. A goal too small for one set is not passed over for want of
    // room: it can never work the process, which the check before the run and the account of the standstill say.
    if (takesPlainSets(routing, nextProcessId) || !holdsSet(routing, nextProcessId))
        return true;
    Station& goal = *routing.GoalStation;
    const Buffer& buffer = goal.Buffer();
    const int front = buffer.FrontSize();
    const int total = buffer.TotalSize();
    if ((front < 0 && total < 0) || typeid(goal) != typeid(WorkStation))
        return true;
    if (_model.IsBatchProcessingForEachOrder())
        return leavesRoomForBatches(goal, partId, nextProcessId, partOrderIndex);
    const Ptr<PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node || node->CreateParts().Count() + node->InputParts().Count() < 2)
        return true;

    bool isInput = false;
    int staying = 0;
    int missing = 0;
    const auto gather = [&](const Part& part) {
        int held = heldForSet(goal, part.Id);
        if (part.Id == partId) {
            isInput = true;
            ++held;
        }
        staying += held;
        missing += std::max(part.Quantity - held, 0);
    };
    for (const Ref<Part>& part : node->CreateParts())
        gather(*part);
    for (const Ref<Part>& part : node->InputParts()) {
        const List<Symbol>& takers = goal.GetInputPartProcTable(part->Id);
        if (takers.Count() != 1 || takers[0] != nextProcessId)
            return true;
        gather(*part);
    }
    // The rest of the set need only find room beside what the sets begun for the other processes hold already: once
    // this one is whole and worked off, its room is theirs.
    const int needed = staying + missing + roomOfOpenSets(goal, nextProcessId);
    return !isInput || ((front < 0 || needed <= front) && (total < 0 || needed <= total));
}

bool RoutingControl::findsPiecesOfSet(Station& goal, Symbol partId, Symbol nextProcessId, int partOrderIndex) const
{
    // Round robin asks at every goal of every pass, and most runs have no lot that waits to be drawn.
    if (!_model.HasReleasesToDraw())
        return true;
    const Ptr<PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId);
    return !node ||
           _model.DrawsLotForNewSet(goal, nextProcessId, begunSets(goal, *node, partId, heldForSet(goal, partId) + 1),
                                    partOrderIndex);
}

/// A station that works for several processes keeps the sets that it has begun for each in one front. Those that still
/// lack parts keep their room until they are completed, so that the beginnings of sets of two products can fill a
/// small front between them with neither ever completed; a set that is whole is worked off and frees its room.
int RoutingControl::roomOfOpenSets(Station& goal, Symbol processId) const
{
    const BRBOM& book = _model.EngineeringBom();
    const Ptr<const List<Symbol>> processIds = book.GetRelatedProcesses(&goal);
    if (!processIds)
        return 0;
    int room = 0;
    for (const Symbol otherId : *processIds) {
        const Ptr<PbomNode> other = book.Pbom().Item(otherId);
        if (otherId == processId || !other)
            continue;
        const int sets = begunSets(goal, *other);
        if (sets == 0)
            continue;
        int taken = 0;
        bool lacksInput = false;
        for (const Ref<Part>& input : other->InputParts()) {
            const List<Symbol>& takers = goal.GetInputPartProcTable(input->Id);
            if (input->Quantity <= 0 || takers.Count() != 1 || takers[0] != otherId)
                continue;
            const int held = heldForSet(goal, input->Id);
            lacksInput = lacksInput || held < sets * input->Quantity;
            taken += held;
        }
        for (const Ref<Part>& created : other->CreateParts())
            taken += heldForSet(goal, created->Id);
        if (lacksInput)
            room += taken;
    }
    return room;
}

/// Where one kind of part serves a line of processes at a goal, as bolts serve the joining of a frame and then its
/// bracing, the kind waiting there is shared by the line's works: a frame that has been joined still takes its
/// bracing bolt. The pieces of work begun at each process of the line, and what they still take of the kind.
struct RoutingControl::LineAccount
{
    /// The works begun at each process of the line by the parts gathered for it, or coming to it from the process
    /// before it there.
    List<int> Begun;
    /// The pieces of the kind that a work begun at each process still takes, there and further down the line.
    List<int> StillTaken;
    int Held = 0;

    int Demand() const
    {
        int demand = 0;
        for (int index = 0; index < Begun.Count(); ++index)
            demand += Begun[index] * StillTaken[index];
        return demand;
    }
    /// The pieces beyond what the begun works take begin new works at the head of the line.
    int NewAtHead() const
    {
        const int spare = Held - Demand();
        return spare > 0 && StillTaken[0] > 0 ? setsOf(spare, StillTaken[0]) : 0;
    }
    int Lacking() const { return Demand() + NewAtHead() * (StillTaken.IsEmpty() ? 0 : StillTaken[0]) - Held; }
};

/// The last parts of a kind are all owed to sets that goals have begun: a part sent to a goal whose sets lack none of
/// them would leave one of those sets incomplete for ever, and sit where it went just as long. A set may be of one
/// kind alone, as three boards for a shelf, when a goal that has begun one is down for a while. Judged only where
/// every goal is a plain work station at which each input of the next process serves that process alone, or a kind
/// that serves a line of processes there, whose demand is that of the whole line.
bool RoutingControl::keepsBegunSetsWhole(Routing& routing, Symbol partId, Symbol nextProcessId,
                                         const Routings& routings, int partOrderIndex) const
{
    // Where each piece is a whole set at every goal, no begun set lacks any.
    const auto isPlain = [&](const Ref<Routing>& other) {
        return other.Get() == &routing || takesPlainSets(*other, nextProcessId);
    };
    if (takesPlainSets(routing, nextProcessId) && std::ranges::all_of(routings, isPlain))
        return true;
    Station& goal = *routing.GoalStation;
    if (_model.IsBatchProcessingForEachOrder())
        return keepsBegunBatchesWhole(goal, partId, nextProcessId, partOrderIndex, routings);
    const Ptr<PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node || !Tools::SelectPart(node->InputParts(), partId))
        return true;

    int owed = 0;
    for (const Ref<Routing>& routing : routings) {
        const std::optional<int> lacking = lackingInBegunSets(*routing->GoalStation, *node, partId);
        if (!lacking || (routing->GoalStation == &goal && lacking.value() > 0))
            return true;
        owed += lacking.value();
    }
    // Where no begun set is owed anything, the parts still to come are nobody's, and need not be counted.
    if (owed <= 0)
        return true;
    const std::optional<double> toCome = stillToCome(goal, *node, partId, routings);
    return !toCome || toCome.value() < 1 || toCome.value() > owed;
}

/// Where orders are given to stations, a goal may run out of orders that it may serve while parts for another set wait
/// there: a part sent to begin one more set than its goal has work for would sit there for ever, while the goal in
/// whose charge the rest of the orders lie waits for it. Sets begun at a goal that no open order is given to can be
/// served only by the orders given to no station, which every goal may serve, so they are counted against each goal.
/// A goal given an order of its own takes the orders in the book's order too, so its sets may well use up orders
/// given to no station that come before its own; those are counted against the other goals as well. A set begun with
/// a piece released there for its own order is kept for that order, and takes none of them.
/// The work left at the goal is that of every open order in its charge. Sets begun at a goal with an order on its
/// schedule may serve the free orders before its schedule starts, so they too are counted against the other goals, as
/// far as the free orders go.
bool RoutingControl::leavesWorkForNewSet(Station& goal, Symbol partId, Symbol nextProcessId,
                                         const Routings& routings) const
{
    const BRBOM& book = _model.EngineeringBom();
    if ((!book.Plan().HasKeptOrders() && !book.Plan().HasScheduledOrders()) || _model.IsBatchProcessingForEachOrder())
        return true;
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    if (!node || !Tools::SelectPart(node->InputParts(), partId))
        return true;
    const std::optional<int> lacking = lackingInBegunSets(goal, *node, partId);
    if (!lacking || lacking.value() > 0)
        return true;

    const PLAN& plan = book.Plan();
    const int orders = plan.PrdInstructions().Count();
    bool isAnyGiven = false;
    for (int index = 0; index < orders && !isAnyGiven; ++index) {
        isAnyGiven = plan.IsBoundOrder(nextProcessId, index) || plan.Item(index)->IsScheduledProcess(nextProcessId);
    }
    if (!isAnyGiven)
        return true;
    double begun = begunSets(goal, *node);
    for (const Ref<Routing>& routing : routings) {
        Station& other = *routing->GoalStation;
        if (&other == &goal)
            continue;
        if (!isChargedWithOpenOrder(other, nextProcessId))
            begun += begunSets(other, *node);
        else
            begun += freeOrdersTakenBy(other, *node, nextProcessId, setsForAnyOrder(other, *node, nextProcessId));
    }
    // No order's open work is below nothing, so the count may stop as soon as it passes the sets begun.
    double open = 0;
    for (int index = 0; index < orders && open <= begun; ++index) {
        if (plan.IsOrderChargeStation(nextProcessId, &goal, index))
            open += book.GetOpenExecutions(nextProcessId, index);
    }
    return begun < open;
}

double RoutingControl::freeOrdersTakenBy(Station& other, const PbomNode& node, Symbol processId, int sets) const
{
    const BRBOM& book = _model.EngineeringBom();
    const PLAN& plan = book.Plan();
    // Ahead of the start of its schedule the other goal may well work the orders that every goal may serve with the
    // sets it has begun.
    double left = sets;
    double taken = 0;
    for (int index = 0; index < plan.PrdInstructions().Count() && left > 0; ++index) {
        if (!plan.IsOrderChargeStation(processId, &other, index) || book.IsScheduledOrder(processId, index, &other))
            continue;
        // The sets begun with pieces released for the order serve it first, and leave the rest of the sets to the
        // orders after it.
        const double open = book.GetOpenExecutions(processId, index);
        const double kept = std::min(open, double(setsKeptForOrder(other, node, processId, index)));
        const double served = std::min(left, open - kept);
        if (!plan.IsBoundOrder(processId, index))
            taken += served + kept;
        left -= served;
    }
    return taken;
}

int RoutingControl::begunSets(Station& goal, const PbomNode& node, Symbol countedId, int counted)
{
    int begun = 0;
    for (const Ref<Part>& input : node.InputParts()) {
        if (input->Quantity > 0) {
            const int held = input->Id == countedId ? counted : heldForSet(goal, input->Id);
            begun = std::max(begun, setsOf(held, input->Quantity));
        }
    }
    return begun;
}

int RoutingControl::setsForAnyOrder(Station& goal, const PbomNode& node, Symbol processId) const
{
    // The kept sets are taken out whole: a batten that waits beside a piece kept for its order completes that order's
    // set, and begins none for another.
    const PLAN& plan = _model.EngineeringBom().Plan();
    int kept = 0;
    for (int index = 0; index < plan.PrdInstructions().Count(); ++index) {
        if (plan.IsBoundOrder(processId, index) || plan.IsTakenUpLot(processId, index))
            kept += setsKeptForOrder(goal, node, processId, index);
    }
    return std::max(begunSets(goal, node) - kept, 0);
}

int RoutingControl::setsKeptForOrder(Station& goal, const PbomNode& node, Symbol processId, int orderIndex)
{
    int kept = 0;
    for (const Ref<Part>& input : node.InputParts()) {
        if (input->Quantity > 0)
            kept =
                std::max(kept, setsOf(goal.CountPiecesKeptForOrder(input->Id, processId, orderIndex), input->Quantity));
    }
    return kept;
}

bool RoutingControl::isChargedWithOpenOrder(Station& goal, Symbol processId) const
{
    const BRBOM& book = _model.EngineeringBom();
    const PLAN& plan = book.Plan();
    for (int index = 0; index < plan.PrdInstructions().Count(); ++index) {
        if ((plan.IsBoundOrder(processId, index) || book.IsOrderOnStationSchedule(processId, goal, index)) &&
            plan.IsOrderChargeStation(processId, &goal, index) && !book.IsCompletedOrder(processId, index))
            return true;
    }
    return false;
}

/// The parts of the kind still to be delivered to the next process, or, for a kind that a line of processes shares at
/// every goal, to the whole line.
std::optional<double> RoutingControl::stillToCome(Station& goal, const PbomNode& node, Symbol partId,
                                                  const Routings& routings) const
{
    // Nearly always the kind serves one process at the goal, and then no line needs putting together.
    if (goal.GetInputPartProcTable(partId).Count() < 2)
        return node.RemainingTransport(partId);
    const List<Ptr<const PbomNode>> line = takersInLine(goal, partId);
    if (line.Count() < 2)
        return node.RemainingTransport(partId);
    for (const Ref<Routing>& routing : routings) {
        if (takersInLine(*routing->GoalStation, partId) != line)
            return std::nullopt;
    }
    double remaining = 0;
    for (const Ptr<const PbomNode> taker : line) {
        const std::optional<double> toCome = taker->RemainingTransport(partId);
        if (!toCome)
            return std::nullopt;
        remaining += toCome.value();
    }
    return remaining;
}

std::optional<int> RoutingControl::lackingInBegunSets(Station& goal, const PbomNode& node, Symbol partId) const
{
    if (typeid(goal) != typeid(WorkStation))
        return std::nullopt;
    Symbol shared;
    for (const Ref<Part>& input : node.InputParts()) {
        const List<Symbol>& takers = goal.GetInputPartProcTable(input->Id);
        if (takers.Count() == 1 && takers[0] == node.Id())
            continue;
        if (shared.IsPresent() || takers.Count() < 2)
            return std::nullopt;
        shared = input->Id;
    }
    if (shared.IsPresent())
        return lackingInLine(goal, node, partId, shared);

    const int quantity = quantityOf(node, partId);
    // A work of one piece of one part begins and completes its set with that piece, so no begun set lacks any.
    if (quantity <= 0 || (quantity == 1 && node.InputParts().Count() == 1))
        return 0;
    const int held = heldForSet(goal, partId);
    return begunSets(goal, node, partId, held) * quantity - held;
}

/// What the works begun at the goal lack of the part, where one input of the next process is shared by a line of
/// processes there: of the shared kind, what the whole line still takes; of another, what the works begun at the next
/// process take.
std::optional<int> RoutingControl::lackingInLine(Station& goal, const PbomNode& node, Symbol partId,
                                                 Symbol sharedId) const
{
    const List<Ptr<const PbomNode>> line = takersInLine(goal, sharedId);
    const int position = line.IndexOf(&node);
    if (position < 0)
        return std::nullopt;
    const std::optional<LineAccount> account = accountOfLine(goal, line, sharedId);
    if (!account)
        return std::nullopt;
    if (partId == sharedId)
        return account->Lacking();

    const int begun = account->Begun[position] + (position == 0 ? account->NewAtHead() : 0);
    const Symbol carried = position > 0 ? carriedPart(*line[position - 1], node) : Symbol();
    const int held = partId == carried ? carriedTo(goal, *line[position - 1], carried) : heldForSet(goal, partId);
    return begun * quantityOf(node, partId) - held;
}

std::optional<RoutingControl::LineAccount>
RoutingControl::accountOfLine(Station& goal, const List<Ptr<const PbomNode>>& line, Symbol sharedId) const
{
    LineAccount account;
    account.Held = heldForSet(goal, sharedId);
    for (int index = 0; index < line.Count(); ++index) {
        const PbomNode& taker = *line[index];
        const Symbol carried = index > 0 ? carriedPart(*line[index - 1], taker) : Symbol();
        int begun = index > 0 ? carriedTo(goal, *line[index - 1], carried) : 0;
        for (const Ref<Part>& input : taker.InputParts()) {
            if (input->Quantity <= 0 || input->Id == sharedId || input->Id == carried)
                continue;
            const List<Symbol>& takers = goal.GetInputPartProcTable(input->Id);
            if (takers.Count() != 1 || takers[0] != taker.Id())
                return std::nullopt;
            begun = std::max(begun, setsOf(heldForSet(goal, input->Id), input->Quantity));
        }
        account.Begun.push_back(begun);
        account.StillTaken.push_back(0);
    }
    int stillTaken = 0;
    for (int index = line.Count() - 1; index >= 0; --index) {
        stillTaken += quantityOf(*line[index], sharedId);
        account.StillTaken[index] = stillTaken;
    }
    return account;
}

/// The pieces of work that have passed the process at the goal, or are passing it, and go on to the next one there.
int RoutingControl::carriedTo(Station& goal, const PbomNode& process, Symbol carried)
{
    const Ptr<WorkStation> station = Ptr<Station>(goal).As<WorkStation>();
    return heldForSet(goal, carried) + goal.WorkedPlace()->Count(carried) +
           (station ? station->CountWorkingUnits(process.Id()) : 0);
}

/// The processes at the goal that take the part kind, in the order in which one piece of work passes through them
/// there: each after the first takes, for each of its works, one of what the one before it makes. Empty where they
/// are not one such line.
List<Ptr<const PbomNode>> RoutingControl::takersInLine(Station& goal, Symbol partId) const
{
    List<Ptr<const PbomNode>> takers;
    for (const Symbol processId : goal.GetInputPartProcTable(partId)) {
        const Ptr<const PbomNode> taker = _model.EngineeringBom().Pbom().Item(processId);
        if (!taker)
            return {};
        takers.push_back(taker);
    }
    if (takers.Count() < 2)
        return takers;

    const auto follows = [](const PbomNode& before, const PbomNode& after) {
        return &before != &after && carriedPart(before, after).IsPresent();
    };
    List<Ptr<const PbomNode>> line;
    for (const Ptr<const PbomNode> taker : takers) {
        if (std::none_of(takers.begin(), takers.end(),
                         [&](Ptr<const PbomNode> other) { return follows(*other, *taker); }))
            line.push_back(taker);
    }
    if (line.Count() != 1)
        return {};
    while (line.Count() < takers.Count()) {
        Ptr<const PbomNode> next;
        for (const Ptr<const PbomNode> taker : takers) {
            if (!follows(*line.back(), *taker))
                continue;
            if (next || line.Contains(taker))
                return {};
            next = taker;
        }
        if (!next)
            return {};
        line.push_back(next);
    }
    return line;
}

/// The parts of the kind that wait at the goal for their set, or are on their way there.
int RoutingControl::heldForSet(Station& goal, Symbol partId)
{
    return goal.ReceivedPlace()->Container()->CountIdleToken(partId) + goal.CountRoutedMyParts(partId);
}

} // namespace quorvik::engine
