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

int quantityOf(const PbomNode& node, Symbol partId)
{
    const Ptr<Part> input = Tools::SelectPart(node.InputParts(), partId);
    return input ? std::max(input->Quantity, 0) : 0;
}

} // namespace

bool RoutingControl::KeepsCarriedSetsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                           int partOrderIndex)
{
    const Ptr<PbomNode> node = model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node || !node->GetPlacements(&goal))
        return true;
    // The goal keeps the routings for the next ask, so that what they work out of the goals' room and sets stands
    // while the goals stay as they were.
    Routings& goals = goal.CarriedSetGoals().GetOrAdd(nextProcessId);
    if (goals.IsEmpty()) {
        for (const auto& [station, placements] : node->Placements())
            goals.push_back(MakeRef<Routing>(station, 0.0, false));
    }
    const auto toGoal =
        std::ranges::find_if(goals, [&](const Ref<Routing>& routing) { return routing->GoalStation == &goal; });
    return toGoal == goals.end() ||
           RoutingControl(model).keepsSetsWhole(**toGoal, partId, nextProcessId, goals, partOrderIndex);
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

/// A batch comes into a front wherever there is a place, whatever it stands for, so the batches that a work is given
/// all get in where those before the largest leave a place, and the parts that the work brings in itself beside them
/// (BatchesOwed).
bool RoutingControl::canEverHoldBatches(const Station& goal, Symbol nextProcessId, int orderIndex) const
{
    if (typeid(goal) != typeid(WorkStation))
        return true;
    const BRBOM& book = _model.EngineeringBom();
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    if (!node)
        return true;

    const Buffer& buffer = goal.Buffer();
    const double rate = book.GetBatchProcessRate(nextProcessId, orderIndex);
    BatchesOwed work;
    for (const Ref<Part>& part : node->InputParts())
        work.Add(CeilingToInt(std::max(part->Quantity, 0) * rate));
    for (const Ref<Part>& part : node->CreateParts()) {
        const int room = buffer.GetFrontCapacity(part->Id);
        if (room != Buffer::UNLIMITED && !Tools::SelectPart(node->InputParts().Items(), part->Id) &&
            CpnModel::CalculateProductionOfPart(std::max(part->Quantity, 0), rate, false) > room)
            return false;
    }
    work.Own = ownPiecesOfWork(*node, rate);
    const auto holds = [&](int size) { return size < 0 || work.Places() <= size; };
    return holds(buffer.FrontSize()) && holds(buffer.TotalSize());
}

int RoutingControl::ownPiecesOfWork(const PbomNode& node, double rate)
{
    int own = 0;
    for (const Ref<Part>& part : node.CreateParts()) {
        if (!Tools::SelectPart(node.InputParts().Items(), part->Id))
            own += CpnModel::CalculateProductionOfPart(std::max(part->Quantity, 0), rate, false);
    }
    return own;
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

/// Where each order is worked as one batch, every process of a line that shares a kind takes one batch of the kind of
/// the order, and the works of one order pass along the line at one goal: the batch for the sanding of an order whose
/// cut has begun at one saw would wait for ever at the other, beside no cut batch of its order. So once an order's work
/// of the line has begun at a goal, its batches of the kind go there. So too a process that takes several kinds works
/// one order's batch of each of them at once: a batch of one kind sent to a goal beside no batch of its order, while
/// the order's batch of another kind waits at another goal, would wait there for ever, and so would that one. A kind
/// that processes take at a goal which are not one line serves each of them apart, as a kind of that process alone.
bool RoutingControl::keepsBegunBatchesWhole(Station& goal, Symbol partId, Symbol nextProcessId, int partOrderIndex,
                                            const Routings& routings) const
{
    if (!_model.IsBatchProcessingForEachOrder() || partOrderIndex < 0)
        return true;
    const List<Ptr<const PbomNode>> line = takersOfBatch(goal, partId, nextProcessId);
    const bool isShared = line.Count() > 1;
    if (line.IsEmpty() || (!isShared && !takesSeveralKinds(*line[0])))
        return true;
    bool isBegunElsewhere = false;
    for (const Ref<Routing>& routing : routings) {
        Station& other = *routing->GoalStation;
        if (typeid(other) != typeid(WorkStation) || takersOfBatch(other, partId, nextProcessId) != line)
            return true;
        if (hasBegunLineForOrder(other, line, partOrderIndex, !isShared)) {
            if (&other == &goal)
                return true;
            isBegunElsewhere = true;
        }
    }
    return !isBegunElsewhere;
}

/// A batch that comes into the front before the batches that the goal must work first may take the room that they need
/// there, and neither would ever be worked: an order's sanding batch may keep out the batch for its cut, where one kind
/// serves a line of processes, and a later order's batch the batches of the order that a station working its orders in
/// the plan's sequence takes up next, which its work there takes together.
int RoutingControl::PlacesOwedAheadOfBatch(CpnModel& model, Station& goal, const CpnToken& batch,
                                           const List<Ref<CpnToken>>& comingIn)
{
    const Ptr<const PartInfo> part = batch.PartItem().Get();
    return part ? PlacesOwedAheadOfBatch(model, goal, batch.Name(), part->PostProcess(), part->OrderIndex(), comingIn)
                : 0;
}

int RoutingControl::PlacesOwedAheadOfBatch(CpnModel& model, Station& goal, Symbol partId, Symbol processId,
                                           int orderIndex, const List<Ref<CpnToken>>& comingIn, bool withOrderAhead)
{
    const List<Symbol>& takers = goal.GetInputPartProcTable(partId);
    if (!model.IsBatchProcessingForEachOrder() || orderIndex < 0 || !takers.Contains(processId))
        return 0;
    const BRBOM& book = model.EngineeringBom();
    // Whether the station has the batch of the kind for the process's work of the order in its front, at work or among
    // `coming`.
    const auto isBoundFor = [&](const Station& station, Symbol kind, Symbol takerId, int order,
                                const List<Ref<CpnToken>>& coming) {
        const auto isBatchFor = [&](const auto& token) {
            return token->Name() == kind && token->PartItem() && token->PartItem()->OrderIndex() == order &&
                   token->PartItem()->PostProcess() == takerId;
        };
        const Container& held = *station.ReceivedPlace()->Container();
        const auto isHere = [&](Container::Shelf shelf) {
            const auto& tokens = held.InquirePartList(shelf, kind);
            return std::any_of(tokens.begin(), tokens.end(), isBatchFor);
        };
        return std::ranges::any_of(coming, isBatchFor) || isHere(Container::Shelf::Idle) ||
               isHere(Container::Shelf::Waiting) || isHere(Container::Shelf::Working);
    };
    const auto batchOf = [&](const PbomNode& taker, Symbol kind, int order) {
        return CeilingToInt(quantityOf(taker, kind) * book.GetBatchProcessRate(taker.Id(), order));
    };
    BatchesOwed ahead;
    // A station that works the process's orders in the plan's sequence works the order it takes up next first, with a
    // batch of each kind that the work brings in from an earlier process, and the parts that it brings in itself at its
    // start beside them. None of them comes here once one of them is bound for another station: the work is done there.
    const int next = withOrderAhead ? goal.OrderServedFor(processId, orderIndex) : -1;
    const Ptr<PbomNode> node = next >= 0 && next != orderIndex ? book.Pbom().Item(processId) : nullptr;
    if (node) {
        const auto isBoundElsewhere = [&](const Ptr<Station> other) {
            return other != &goal && std::ranges::any_of(node->InputParts(), [&](const Ref<Part>& input) {
                       return isBoundFor(*other, input->Id, processId, next, {}) ||
                              other->CountRoutedMyPartsOfOrder(input->Id, next, processId) > 0;
                   });
        };
        if (std::ranges::none_of(node->RelatedStations(), isBoundElsewhere)) {
            ahead.Own = ownPiecesOfWork(*node, book.GetBatchProcessRate(processId, next));
            for (const Ref<Part>& input : node->InputParts()) {
                if (!node->GetPreProcessId(input->Id).IsEmpty() &&
                    goal.GetInputPartProcTable(input->Id).Contains(processId) &&
                    !isBoundFor(goal, input->Id, processId, next, comingIn))
                    ahead.Add(batchOf(*node, input->Id, next));
            }
        }
    }
    if (takers.Count() < 2)
        return ahead.Places();
    BatchesOwed owed = ahead;
    for (const Ptr<const PbomNode> taker : RoutingControl(model).takersInLine(goal, partId)) {
        if (taker->Id() == processId)
            return owed.Places();
        if (!book.IsCompletedOrder(taker->Id(), orderIndex) &&
            !isBoundFor(goal, partId, taker->Id(), orderIndex, comingIn))
            owed.Add(batchOf(*taker, partId, orderIndex));
    }
    // The batch's process is not of the line.
    return ahead.Places();
}

/// A batch is not sent to a goal that would keep it out of its front for the batches to be worked there before it: it
/// would take their room on its way there, and wait at the goal's door for them while they find none.
bool RoutingControl::leavesRoomForBatchesAhead(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const
{
    if (!_model.IsBatchProcessingForEachOrder() || orderIndex < 0)
        return true;
    const BRBOM& book = _model.EngineeringBom();
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    if (!node)
        return true;
    const int pieces = CeilingToInt(quantityOf(*node, partId) * book.GetBatchProcessRate(nextProcessId, orderIndex));
    return !goal.WouldHoldBackBatch(partId, nextProcessId, orderIndex, pieces, true);
}

/// Where each order is worked as one batch, a work takes one batch of each of its kinds for the order, and brings in
/// the parts that it creates at its start. A batch that leaves too few places for the batches of its order's work
/// still to come, or for those parts beside them, keeps them out, and the work is never done: as the feed batch of two
/// that fills a front of two before the blank that it is to be fitted to, or the battens of a later order that take the
/// places where the cut of the order before them brings in its blanks. The batches to come are counted as they may
/// come in best (BatchesOwed); pieces released to the goal are drawn as their set begins, and findsPiecesOfSet judges
/// their room. Judged only where each kind of the work serves this process alone at the goal; a kind that serves a
/// line is weighed by Station::WouldHoldBackBatch.
bool RoutingControl::leavesRoomForBatches(Station& goal, Symbol partId, Symbol nextProcessId, int orderIndex) const
{
    const BRBOM& book = _model.EngineeringBom();
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    if (orderIndex < 0 || !node || !Tools::SelectPart(node->InputParts(), partId))
        return true;
    // A goal that can never hold the work never works it, which the account of the standstill says; the room for the
    // batches to come is not weighed there.
    const int room = goal.GetBatchFreeSpace(partId);
    if (room == Buffer::UNLIMITED || !canEverHoldBatches(goal, nextProcessId, orderIndex))
        return true;
    const double rate = book.GetBatchProcessRate(nextProcessId, orderIndex);
    const Container& held = *goal.ReceivedPlace()->Container();
    const auto isBatchOfWork = [&](const auto& token) {
        return token->PartItem() && token->PartItem()->OrderIndex() == orderIndex &&
               token->PartItem()->PostProcess() == nextProcessId;
    };
    const auto isHeld = [&](Symbol kind) {
        for (const Container::Shelf shelf :
             {Container::Shelf::Idle, Container::Shelf::Waiting, Container::Shelf::Working}) {
            const auto& tokens = held.InquirePartList(shelf, kind);
            if (std::any_of(tokens.begin(), tokens.end(), isBatchOfWork))
                return true;
        }
        return false;
    };
    int pieces = 0;
    BatchesOwed owed{.Own = ownPiecesOfWork(*node, rate)};
    // A batch of the work on its way here has its places in the room already, but may come in after this one.
    bool isAnyOnItsWay = false;
    for (const Ref<Part>& input : node->InputParts()) {
        const List<Symbol>& takers = goal.GetInputPartProcTable(input->Id);
        if (takers.Count() != 1 || takers[0] != nextProcessId)
            return true;
        const int batch = CeilingToInt(std::max(input->Quantity, 0) * rate);
        if (input->Id == partId) {
            pieces = batch;
        } else if (batch > 0 && !node->GetPreProcessId(input->Id).IsEmpty() && !isHeld(input->Id)) {
            if (goal.CountRoutedMyPartsOfOrder(input->Id, orderIndex, nextProcessId) > 0)
                isAnyOnItsWay = true;
            else
                owed.Add(batch);
        }
    }
    // The last batch of the work comes in while one place is free.
    return (owed.Places() == 0 && !isAnyOnItsWay) || owed.Places() <= room - pieces;
}

bool RoutingControl::takesSeveralKinds(const PbomNode& node)
{
    return node.InputParts().Count() + node.CreateParts().Count() > 1;
}

/// Whether the goal holds, has on its way, works or has just worked a batch of the order that one of the line's
/// processes takes; with `withReleased`, also one released there for the order.
bool RoutingControl::hasBegunLineForOrder(Station& goal, const List<Ptr<const PbomNode>>& line, int orderIndex,
                                          bool withReleased)
{
    const auto isOrders = [orderIndex](const CpnToken& token) {
        return token.PartItem() && token.PartItem()->OrderIndex() == orderIndex;
    };
    const Container& held = *goal.ReceivedPlace()->Container();
    SlotSet<Symbol> taken;
    // Of a kind that other processes take here as well, a piece bound for one of them has begun none of this one's
    // work.
    SlotSet<Symbol> sharedWithOthers;
    const Symbol processId = withReleased ? line.front()->Id() : Symbol();
    const auto isForLine = [&](const CpnToken& token) {
        return isOrders(token) &&
               (!sharedWithOthers.Contains(token.Name()) || token.PartItem()->PostProcess() == processId);
    };
    for (const Ptr<const PbomNode> taker : line) {
        for (const PartArray* parts : {&taker->InputParts(), &taker->CreateParts()}) {
            if (parts == &taker->CreateParts() && !withReleased)
                continue;
            for (const Ref<Part>& input : *parts) {
                taken.Add(input->Id);
                const bool isShared = withReleased && goal.GetInputPartProcTable(input->Id).Count() > 1;
                if (isShared)
                    sharedWithOthers.Add(input->Id);
                for (const Container::Shelf shelf :
                     {Container::Shelf::Idle, Container::Shelf::Waiting, Container::Shelf::Working}) {
                    const auto& tokens = held.InquirePartList(shelf, input->Id);
                    if (std::any_of(tokens.begin(), tokens.end(), [&](const auto& token) { return isForLine(*token); }))
                        return true;
                }
                if (goal.CountRoutedMyPartsOfOrder(input->Id, orderIndex, isShared ? processId : Symbol()) > 0)
                    return true;
            }
        }
    }
    const Ptr<CpnPlace> worked = goal.WorkedPlace();
    return worked && std::any_of(worked->Tokens().begin(), worked->Tokens().end(), [&](const Ref<CpnToken>& token) {
               return taken.Contains(token->Name()) && isForLine(*token);
           });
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

bool RoutingControl::LeavesCarriedLotsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                            int orderIndex)
{
    const BRBOM& book = model.EngineeringBom();
    const PLAN& plan = book.Plan();
    if ((orderIndex >= 0 && !plan.IsLotOrder(orderIndex)) || model.IsBatchProcessingForEachOrder())
        return true;
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    const int quantity = node ? quantityOf(*node, partId) : 0;
    if (quantity == 0)
        return true;

    double spare = carriedPartsAt(goal, partId, nextProcessId);
    bool isLeftToOthers = false;
    for (const int index : book.OpenOrdersOfProcess(nextProcessId)) {
        if (book.IsCompletedOrder(nextProcessId, index))
            continue;
        const PrdInstruction& order = *plan.Item(index);
        if (order.IsScheduledProcess(nextProcessId))
            return true;
        if (!plan.IsOrderChargeStation(nextProcessId, &goal, index)) {
            if (!plan.IsTakenUpLot(nextProcessId, index))
                return true;
            isLeftToOthers = true;
            continue;
        }
        if (!order.IsLot())
            return true;
        // A lot that could never come in at the goal beside its set is left to the other stations.
        if (!model.CanEverDrawLot(goal, nextProcessId, index)) {
            isLeftToOthers = true;
            continue;
        }
        spare -= book.GetOpenExecutions(nextProcessId, index) * quantity;
        if (spare < 0)
            return true;
    }
    return !isLeftToOthers;
}

int RoutingControl::CarriedPartOrder(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId)
{
    const BRBOM& book = model.EngineeringBom();
    const PLAN& plan = book.Plan();
    const int next = book.GetPlanNextTargetOrderIndex(nextProcessId, &goal, -1);
    if (next < 0 || !plan.IsLotOrder(next) || model.IsBatchProcessingForEachOrder())
        return next;
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    const int quantity = node ? quantityOf(*node, partId) : 0;
    if (quantity == 0)
        return next;

    // The goal's orders in the order that it serves them, as the next order is chosen.
    double spare = carriedPartsAt(goal, partId, nextProcessId);
    for (const int index : book.OpenOrdersOfProcess(nextProcessId)) {
        const PrdInstruction& order = *plan.Item(index);
        if (book.IsCompletedOrder(nextProcessId, index) || order.IsScheduledProcess(nextProcessId) ||
            !plan.IsOrderChargeStation(nextProcessId, &goal, index))
            continue;
        if (!order.IsLot())
            return index;
        if (!model.CanEverDrawLot(goal, nextProcessId, index))
            continue;
        spare -= book.GetOpenExecutions(nextProcessId, index) * quantity;
        if (spare < 0)
            return index;
    }
    return next;
}

/// Where the kind serves more than one process at the goal, the parts bound for another are not this one's.
double RoutingControl::carriedPartsAt(Station& goal, Symbol partId, Symbol nextProcessId)
{
    return goal.GetInputPartProcTable(partId).Count() > 1 ? goal.CountPartsBoundFor(partId, nextProcessId)
                                                          : heldForSet(goal, partId);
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

List<Ptr<const PbomNode>> RoutingControl::takersOfBatch(Station& goal, Symbol partId, Symbol nextProcessId) const
{
    List<Ptr<const PbomNode>> line = takersInLine(goal, partId);
    if (line.IsEmpty() && goal.GetInputPartProcTable(partId).Contains(nextProcessId)) {
        if (const Ptr<const PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId))
            line.push_back(node);
    }
    return line;
}

/// The parts of the kind that wait at the goal for their set, or are on their way there.
int RoutingControl::heldForSet(Station& goal, Symbol partId)
{
    return goal.ReceivedPlace()->Container()->CountIdleToken(partId) + goal.CountRoutedMyParts(partId);
}

} // namespace quorvik::engine
