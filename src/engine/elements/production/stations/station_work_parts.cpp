#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/load_control.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// A rate above this is a whole execution.
constexpr double FULL_RATE = 0.999;
/// A defined work time with less than this left has passed.
constexpr double SHORTEST_DEFINED_TIME = 0.001;
/// Ends the name of a process that lasts as long as the part says, such as its use by a customer.
constexpr std::string_view DEFINED_TIME_SUFFIX = ".USE";

/// The pieces of the part in one lot token.
int lotQuantity(const Part& part, double rate)
{
    return CeilingToInt(part.Quantity * rate);
}

/// The pieces of the part that a work takes or gives; fewer when it does only a share of an execution.
int pieceQuantity(const Part& part, double rate)
{
    return rate > FULL_RATE ? part.Quantity : lotQuantity(part, rate);
}

void attach(CpnToken& token, Ptr<Station::TokenSet> attached)
{
    if (!attached)
        return;
    attached->Add(token.SelfRef());
    token.SetIsAttached(true);
}

/// The outputs of the last work in a chain of parallel works may not leave before all of them are done.
void holdForParallelWork(PartInfo& part, const WorkInfo& work)
{
    const bool hasFollowers = work.PreviousPlace && !work.PreviousPlace->NextParallelWorkInfos.IsEmpty();
    if (!hasFollowers && work.PreviousParaWorkIndex >= 0)
        part.SetPreParallelWorkIndex(work.PreviousParaWorkIndex);
}

} // namespace

// ---- Whether the parts are at hand

bool Station::IsSatisfiedRequiredInputParts(Symbol processId, int unitIndex, int orderIndex, double rate,
                                            WaitReasonCode& reason)
{
    const auto parts = facade().GetProcessInformation(processId);
    if (!hasRoomForOwnParts(parts.Creates, processId, unitIndex, rate, reason))
        return false;
    const bool hasInputs = isBatchMode() ? hasRequiredInputPartsOfBatch(parts.Inputs, processId, orderIndex)
                                         : hasRequiredInputParts(parts.Inputs, processId, unitIndex, rate, orderIndex);
    if (!hasInputs)
        RaiseWaitReason(reason, WaitReasonCode::InsufficientInputParts);
    return hasInputs;
}

/// Whether the buffer has room for the parts that a work of the process brings in itself, beside those that the units
/// setting up for it will bring in.
bool Station::hasRoomForOwnParts(const Parts& creates, Symbol processId, int unitIndex, double rate,
                                 WaitReasonCode& reason) const
{
    if (creates.IsEmpty() ||
        hasRoomToBringIn(creates, rate, 1 + CountSelectStartUpIncProcessUnits(processId, unitIndex)))
        return true;
    RaiseWaitReason(reason, WaitReasonCode::NoFreeSpaceInFrontBuffer);
    return false;
}

[[gnu::always_inline]] inline bool Station::hasFreePieces(Symbol partId, Symbol processId, int orderIndex,
                                                          std::int64_t need) const
{
    return !orderBook().HasKeptOrders() || countsFreePieces(partId, processId, orderIndex, need);
}

bool Station::hasRequiredInputParts(const Parts& parts, Symbol processId, int unitIndex, double rate,
                                    std::optional<int> orderIndex) const
{
    if (parts.IsEmpty())
        return true;
    // A unit that is setting up for the process has not taken its parts yet, but counts on them.
    const std::int64_t works = 1 + CountSelectStartUpIncProcessUnits(processId, unitIndex);
    const CpnPlace& place = receivedPlace();
    return std::all_of(parts.begin(), parts.end(), [&](const Ref<Part>& part) {
        const std::int64_t need = pieceQuantity(*part, rate) * works;
        const int idle = place.CountIdling(part->Id);
        return need <= idle && (need == 0 || !orderIndex || hasFreePieces(part->Id, processId, *orderIndex, need));
    });
}

bool Station::isKeptForAnotherOrder(const CpnToken& token, Symbol processId, int orderIndex) const
{
    const Ref<PartInfo>& part = token.PartItem();
    if (!part || part->OrderIndex() == orderIndex || part->PostProcess() != processId)
        return false;
    const int keptFor = part->OrderIndex();
    // A lot's pieces are kept for it where they came into the shop; the parts made of them meet those of other lots
    // further on, and are worked in the order they come.
    const bool isKept = orderBook().IsBoundOrder(processId, keptFor) ||
                        (part->PreProcess().IsEmpty() && orderBook().IsTakenUpLot(processId, keptFor));
    return isKept && isInChargeOf(processId, keptFor) && !facade().IsCompletedOrder(processId, keptFor);
}

/// A lot that waits whole at its station is mostly its own order's, so the count stops as soon as it has enough.
bool Station::countsFreePieces(Symbol partId, Symbol processId, int orderIndex, std::int64_t need) const
{
    const Container& container = *receivedPlace().Container();
    std::int64_t free = 0;
    for (const Ptr<CpnToken> token : container.InquirePartList(Container::Shelf::Idle, partId)) {
        if (!isKeptForAnotherOrder(*token, processId, orderIndex) && ++free >= need)
            return true;
    }
    return false;
}

int Station::CountPiecesKeptForOrder(Symbol partId, Symbol processId, int orderIndex) const
{
    if (!orderBook().HasKeptOrders())
        return 0;
    const Container& container = *receivedPlace().Container();
    int kept = 0;
    for (const Ptr<CpnToken> token : container.InquirePartList(Container::Shelf::Idle, partId)) {
        // A part made further up takes the order of the station it is sent to; only a piece that came into the shop
        // here keeps the order it came for. No order has the index -1, so the piece counts when it is kept for its own.
        const Ref<PartInfo>& part = token->PartItem();
        if (part && part->OrderIndex() == orderIndex && part->PreProcess().IsEmpty() &&
            isKeptForAnotherOrder(*token, processId, -1))
            ++kept;
    }
    return kept;
}

bool Station::hasRequiredInputPartsOfBatch(const Parts& parts, Symbol processId, int orderIndex) const
{
    return std::all_of(parts.begin(), parts.end(), [&](const Ref<Part>& part) {
        return receivedPlace().HasSpecificTokens(part->Id, processId, orderIndex);
    });
}

/// Whether the buffer has room for those of the parts that are not here yet.
bool Station::hasInPartsFreeSpace(const Parts& parts, double rate) const
{
    int total = 0;
    for (const Ref<Part>& part : parts) {
        const int missing = pieceQuantity(*part, rate) - receivedPlace().CountInPlace(part->Id);
        if (missing <= 0)
            continue;
        total += missing;
        if (!_buffer.IsEnabledReceive(part->Id, missing, total))
            return false;
    }
    return true;
}

/// Whether the buffer has room for the parts that `works` works of a process bring in themselves when they start. A
/// part already bound to the work of another unit is not there for these, and a unit that is setting up for the
/// process will bring in its own: were there no room, a work would start without its part. The parts already on their
/// way here have their places too, and the works bring in only what is left: so many of each part within its own room,
/// and all of them together within the room for all parts. Pieces released for another process are not theirs.
bool Station::hasRoomToBringIn(const Parts& parts, double rate, std::int64_t works) const
{
    int total = 0;
    for (const Ref<Part>& part : parts) {
        const int missing = static_cast<int>(pieceQuantity(*part, rate) * works) - countOwnIdlePieces(*part);
        if (missing <= 0)
            continue;
        total += missing;
        if (!_buffer.HasFreeSpace(part->Id, missing, total))
            return false;
    }
    return true;
}

/// The same room as the start of the work finds: a work chosen earlier, such as one that a unit has set up for, may
/// meet parts delivered since then in the places it counted on. Bringing in only what fits, it would go on without
/// the rest and make its product from nothing.
bool Station::HasRoomToBringInNow(Symbol processId, double rate) const
{
    return isBatchMode() || hasRoomToBringIn(bom().InquireCreateParts(processId), rate, 1);
}

bool Station::hasTargetParts(Symbol processId) const
{
    const auto parts = facade().GetProcessInformation(processId);
    const CpnPlace& place = receivedPlace();
    return place.ContainsRequiredInPlaceToken(parts.Creates) || place.ContainsRequiredInPlaceToken(parts.Inputs);
}

// ---- The start of a work

Station::OrderStamp Station::stampFor(Symbol processId, int orderIndex) const
{
    return {orderBook().InquireOrderId(orderIndex), orderIndex, facade().IsRushProduct(processId, orderIndex)};
}

void Station::GetProcessParam(double now, WorkInfo& work)
{
    const auto parts = facade().GetProcessInformation(work.ProcessId);
    work.OutputParts = parts.Outputs.Items();
    if (!work.InputPartTokens.IsEmpty())
        return;

    const Ptr<LoadControl> load = Model().LoadPlan().Item(work.LoadCtrlId);
    if (load || !parts.Creates.IsEmpty()) {
        OrderStamp order = stampFor(work.ProcessId, work.OrderIndex);
        if (load) {
            order.Id = load->SerialId;
            generateParts(load->DummyParts, work.ProcessRate, now, order);
            if (!isBatchMode())
                setRequireParts(load->DummyParts, work);
        }
        generateParts(parts.Creates, work.ProcessRate, now, order);
        setRequireParts(parts.Creates, work, OwnPiecesOnly::Yes);
    }

    const PartArray& inputs = load ? load->InputParts : parts.Inputs;
    if (work.ParallelWorkUnit) {
        // A linked work takes what one work of it takes, or in batches the order's lot, of the parts made for it.
        for (const Ref<Part>& input : inputs) {
            const int pieces = isBatchMode() ? MOST_PIECES_AT_ONCE : pieceQuantity(*input, work.ProcessRate);
            work.ParallelWorkUnit->GetReservedInputTokens(*input, pieces, work);
        }
    } else {
        setRequireParts(inputs, work);
    }
    UpdateTokensStatus(work, now, TokenWorkState::Wait, false);
}

/// Binds idle tokens to the work: so many pieces of each part or, in batches, the order's lot of it.
void Station::setRequireParts(const Parts& parts, WorkInfo& work, OwnPiecesOnly own)
{
    CpnPlace& place = receivedPlace();
    const bool keepsOrders = orderBook().HasKeptOrders();
    for (const Ref<Part>& part : parts) {
        if (isBatchMode()) {
            place.SetSpecificToken(part->Id, work.ProcessId, work.OrderIndex, work);
        } else {
            const int total = work.CountInputPartTokens() + pieceQuantity(*part, work.ProcessRate);
            if (!keepsOrders && own == OwnPiecesOnly::No) {
                place.SetSpecificToken(part->Id, total, part->ProcessId, work);
                continue;
            }
            // A piece that came for an order given with this station, or for a lot it took up, is left for that order.
            place.Container()->SetToken(part->ProcessId, part->Id, total, work, [&](const CpnToken& token) {
                return (own == OwnPiecesOnly::Yes && isReleasedForAnotherProcess(token, part->ProcessId)) ||
                       (keepsOrders && isKeptForAnotherOrder(token, work.ProcessId, work.OrderIndex));
            });
        }
    }
}

bool Station::isReleasedForAnotherProcess(const CpnToken& token, Symbol processId)
{
    const Ref<PartInfo>& part = token.PartItem();
    return part && !part->PostProcess().IsEmpty() && part->PostProcess() != processId;
}

int Station::countOwnIdlePieces(const Part& part) const
{
    int count = 0;
    for (const Ptr<CpnToken> token : receivedPlace().Container()->InquirePartList(Container::Shelf::Idle, part.Id)) {
        if (!isReleasedForAnotherProcess(*token, part.ProcessId))
            ++count;
    }
    return count;
}

/// Creates the pieces that are missing and fit or, in batches, one lot of each part whatever the stock. Pieces of
/// the part that were released for another process, one that shares the raw part with this one, are that one's.
void Station::generateParts(const Parts& parts, double rate, double now, const OrderStamp& order)
{
    for (const Ref<Part>& part : parts) {
        int count = lotQuantity(*part, rate);
        if (!isBatchMode()) {
            count = pieceQuantity(*part, rate) - countOwnIdlePieces(*part);
            if (const int room = _buffer.GetFreeSpace(part->Id); room != Buffer::UNLIMITED)
                count = std::min(count, room);
        }
        appearePartTokens(*part, part->ProcessId, order, now, count);
    }
}

void Station::InputPlanParts(Symbol processId, const Parts& parts, double requirement, double now, int orderIndex,
                             Symbol orderId, bool isRush)
{
    for (const Ref<Part>& part : parts)
        appearePartTokens(*part, processId, {orderId, orderIndex, isRush}, now, lotQuantity(*part, requirement));
    SetTargetProcess(processId, orderIndex);
    addSetProcTransToEvaluateTrans();
}

List<Ref<CpnToken>> Station::MakePlannedParts(Symbol processId, const Part& part, int pieces, double now,
                                              int orderIndex, Symbol orderId, bool isRush)
{
    return bringIntoShop(part, processId, {orderId, orderIndex, isRush}, now, pieces);
}

void Station::TakeInPlannedParts(Symbol processId, const List<Ref<CpnToken>>& pieces, int orderIndex)
{
    for (const Ref<CpnToken>& piece : pieces) {
        piece->SetLocation(_loc);
        piece->PartItem()->UpdatePlaceId(Id());
        takeInNewPart(*piece);
    }
    SetTargetProcess(processId, orderIndex);
    addSetProcTransToEvaluateTrans();
}

/// Brings pieces into being in the received place, as one token each or, in batches, as one for all.
void Station::appearePartTokens(const Part& part, Symbol processId, const OrderStamp& order, double now, int pieces)
{
    for (const Ref<CpnToken>& token : bringIntoShop(part, processId, order, now, pieces))
        takeInNewPart(*token);
}

/// New pieces, counted in the shop from now, as one token each or, in batches, as one for all.
List<Ref<CpnToken>> Station::bringIntoShop(const Part& part, Symbol processId, const OrderStamp& order, double now,
                                           int pieces)
{
    const int tokenCount = isBatchMode() ? 1 : pieces;
    if (tokenCount > MOST_PIECES_AT_ONCE)
        throw Error(fmt::format("The station {} would bring {} pieces of {} in at once; at most {} can be.", Name(),
                                tokenCount, part.Name, MOST_PIECES_AT_ONCE));
    List<Ref<CpnToken>> tokens;
    for (int made = 0; made < tokenCount; ++made) {
        // A lot of a million takes a second or more to bring in; a cancellation does not wait for it.
        if (made % PIECES_BETWEEN_CANCELLATION_LOOKS == PIECES_BETWEEN_CANCELLATION_LOOKS - 1)
            ThrowIfRunCancelled(Model());
        const Ref<CpnToken> token = makePartToken(part, {{}, processId}, order, now, isBatchMode() ? pieces : 1);
        token->SetInputTime(now);
        Model().AddPartToken(*token);
        tokens.push_back(token);
    }
    return tokens;
}

/// A new piece enters the received place, and its history begins here when it came into the shop.
void Station::takeInNewPart(CpnToken& token)
{
    ReceivedPlace()->Add(token, false);
    if (Model().IsRequiredMaterialFlowLog())
        token.PartItem()->AddInputHistory(token.InputTime(), this, false);
}

Ref<CpnToken> Station::makePartToken(const Part& part, ProcessPair hop, const OrderStamp& order, double now,
                                     int quantity)
{
    Ref<CpnToken> token = MakeRef<CpnToken>(part.Id, Model().NextTokenCount(), _loc, CpnTokenType::Part);
    token->SetTime(now);
    Ref<PartInfo> item = MakeRef<PartInfo>(part.Name, Id(), hop.Previous, hop.Next, quantity, order.Id, order.Index,
                                           order.IsRush, part.IsFinal);
    item->SetRecordsFlow(Model().KeepsPartAncestry());
    token->SetPartItem(std::move(item));
    return token;
}

void Station::OverWriteByDefinedCycleTime(double executedTime, WorkInfo& work) const
{
    if (work.InputPartTokens.IsEmpty())
        return;
    const std::optional<double> definedTime = work.InputPartTokens.First()->Worktime();
    if (!definedTime || !bom().InquireName(work.ProcessId).Text().ends_with(DEFINED_TIME_SUFFIX))
        return;
    const double remaining = definedTime.value() - executedTime;
    work.CycleTime = remaining < SHORTEST_DEFINED_TIME ? 0.0 : remaining;
}

void Station::UpdateTokensStatus(WorkInfo& work, double now, TokenWorkState status, bool isStart)
{
    for (const Ref<CpnToken>& token : work.InputPartTokens) {
        if (status == TokenWorkState::Work) {
            token->StartWork();
            if (isStart) {
                // The wait for work ends once; a work that goes on after a breakdown or a pause has not waited
                // for it again.
                Model().OutputIndirectCostData(*token, now, WorkString, work.ProcessId);
                enterModelIfNew(*token, now);
                token->PartItem()->AddStartWorkingHistory(now);
            }
        } else if (status == TokenWorkState::Idle) {
            token->EndMove();
        }
        token->Place()->ChangeTokenState(*token, status);
    }
}

/// A part that has been received nowhere yet begins its history here.
void Station::enterModelIfNew(CpnToken& token, double now)
{
    PartInfo& part = *token.PartItem();
    if (part.HasInputTimes())
        return;
    part.AddInputHistory(now, this, false);
    Model().AddPartToken(token);
}

// ---- The end of a work

void Station::ConvertInputsToOutputs(CpnInpArc& inArc, CpnOutArc& outArc, double now, bool create,
                                     const Parts& remainingParts, TokenList& preparedTokens, WorkInfo& work,
                                     Ptr<TokenSet> attached)
{
    // Every input is used up, unless it goes on as an output.
    for (const Ref<CpnToken>& token : work.InputPartTokens) {
        token->PartItem()->AddEndWorkingHistory(now);
        _removeTokens.push_back(token);
    }

    if (!preparedTokens.IsEmpty()) {
        for (const Ref<CpnToken>& token : preparedTokens)
            completePreparedPart(*token, now, work, attached);
        preparedTokens.Clear();
        for (const Ref<Part>& part : remainingParts)
            createOutputParts(outArc, now, *part, work, attached);
    } else if (work.OutputParts) {
        for (const Ref<Part>& part : *work.OutputParts) {
            if (create)
                createOutputParts(outArc, now, *part, work, attached);
            else
                changeToOutputParts(inArc, outArc, now, *part, work);
        }
    }
    removeInputParts(*inArc.Place(), work, attached);
}

void Station::completePreparedPart(CpnToken& token, double now, const WorkInfo& work, Ptr<TokenSet> attached)
{
    token.SetTime(now);
    token.StartWork();
    attach(token, attached);
    token.PartItem()->TakeOverHistory(work.InputPartTokens, Model().KeepsPartAncestry());
    enterModelIfNew(token, now);
    token.PartItem()->InsertOutputHistory(now);
    Model().SaveLateComponentsFlow(token, work.InputPartTokens);
}

void Station::changeToOutputParts(CpnInpArc& inArc, CpnOutArc& outArc, double now, const Part& output,
                                  const WorkInfo& work)
{
    const OrderStamp order = stampFor(work.PreviousProcessId, work.PreviousOrderIndex);
    for (const Ref<CpnToken>& token : work.InputPartTokens) {
        if (token->Name() != output.Id)
            continue;
        PartInfo& part = *token->PartItem();
        part.SetProcess(work.PreviousProcessId, output.ProcessId);
        part.SetOrderId(order.Id, order.Index, order.IsRush);
        token->NoteChange();
        part.ChangeToWork();
        holdForParallelWork(part, work);
        token->SetRoutedTo(nullptr);
        token->SetTime(now);
        inArc.AddTarget(token);
        outArc.AddTarget(token);
    }
    _removeTokens.RemoveIf([&](const Ref<CpnToken>& token) { return token->Name() == output.Id; });
}

void Station::createOutputParts(CpnOutArc& outArc, double now, const Part& output, const WorkInfo& work,
                                Ptr<TokenSet> attached)
{
    const OrderStamp order = stampFor(work.PreviousProcessId, work.PreviousOrderIndex);
    const int tokenCount = isBatchMode() ? 1 : pieceQuantity(output, work.ProcessRate);
    const int quantity = isBatchMode() ? lotQuantity(output, work.ProcessRate) : 1;
    for (int made = 0; made < tokenCount; ++made) {
        Ref<CpnToken> token = makePartToken(output, {work.PreviousProcessId, output.ProcessId}, order, now, quantity);
        CpnToken& part = *token;
        part.StartWork();
        attach(part, attached);
        part.PartItem()->TakeOverHistory(work.InputPartTokens, Model().KeepsPartAncestry());
        holdForParallelWork(*part.PartItem(), work);
        // The arc takes the new part over, so that its reference is not counted up and down again.
        outArc.AddTarget(std::move(token));
        Model().AddPartToken(part);
    }
}

void Station::removeInputParts(CpnPlace& place, WorkInfo& work, Ptr<TokenSet> attached)
{
    for (const Ref<CpnToken>& token : _removeTokens) {
        token->PartItem()->SetProcess(work.PreviousProcessId, ""_sym);
        token->NoteChange();
        place.Remove(*token);
        Model().RemoveToken(*token);
        work.RemoveInputPartToken(*token);
        if (attached) {
            attached->Remove(token);
            token->SetIsAttached(false);
        }
    }
    _removeTokens.Clear();
}

} // namespace quorvik::engine
