// The kept tests that keep the batches of an order whole and let them into their fronts.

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

#include <algorithm>

namespace quorvik::engine {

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

List<Ptr<const PbomNode>> RoutingControl::takersOfBatch(Station& goal, Symbol partId, Symbol nextProcessId) const
{
    List<Ptr<const PbomNode>> line = takersInLine(goal, partId);
    if (line.IsEmpty() && goal.GetInputPartProcTable(partId).Contains(nextProcessId)) {
        if (const Ptr<const PbomNode> node = _model.EngineeringBom().Pbom().Item(nextProcessId))
            line.push_back(node);
    }
    return line;
}

} // namespace quorvik::engine
