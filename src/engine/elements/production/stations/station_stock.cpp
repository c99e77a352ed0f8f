/*
 * Counts the parts a station holds or has on their way to it, and lays out the stock with which a
 * run or a remade plan begins. The counts combine what lies in the station's places with the
 * tokens in _myRoutedParts. Opening stock is described by an InitialStock, whose hop, requirement
 * and area are settled first, and createInitialInventory then makes the tokens and books them with
 * the processes on both sides. Remade plans go through SetPlaceStocks and AddReplanProduction
 * instead, which set or take back production counts so that nothing is counted twice.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <typeinfo>

namespace quorvik::engine {

/// One entry of the stock with which a run starts.
struct Station::InitialStock
{
    // Negative on purpose: the surplus test in createInitialInventory only looks at requirements
    // of 0 or more, so with this value every part keeps its hop.
    static constexpr int ALL = -1;

    Symbol PartId;
    Symbol PartName;
    ProcessPair Hop;
    int Count;
    double Time;
    StockArea Area;
    /// How many of the parts the hop needs.
    int Requirement = ALL;
};

namespace {

/// Stock has a hop only when the project leaves no choice.
std::optional<ProcessPair> onlyHop(const List<ProcessPair>& hops)
{
    // No hops and several hops give the same answer, and the parts then belong to no process.
    return hops.Count() == 1 ? std::optional(hops.front()) : std::nullopt;
}

ProcessPair noHop()
{
    return {""_sym, ""_sym};
}

void countOne(Ptr<RequirementInfo> requirement)
{
    if (requirement)
        requirement->ActualCount += 1;
}

} // namespace

// ---- Counts

int Station::CountRoutedMyParts(Symbol partId) const
{
    // An empty part id asks for the total over all parts, and a total of zero saves the lookup.
    if (_myRoutedPartCount == 0 || partId.IsEmpty())
        return _myRoutedPartCount;
    const auto tokens = _myRoutedParts.Find(partId);
    return tokens ? tokens->Count() : 0;
}

// An empty process id accepts every process. Tokens without a part item are left out, since they
// carry no order.
int Station::CountRoutedMyPartsOfOrder(Symbol partId, int orderIndex, Symbol processId) const
{
    const auto tokens = _myRoutedParts.Find(partId);
    if (!tokens)
        return 0;
    return static_cast<int>(std::count_if(tokens->begin(), tokens->end(), [&](const Ref<CpnToken>& token) {
        return token->PartItem() && token->PartItem()->OrderIndex() == orderIndex &&
               (processId.IsEmpty() || token->PartItem()->PostProcess() == processId);
    }));
}

// Adds the idle parts in the received place to those still being routed here. With two idle parts
// and one routed part bound for the process, the answer is 3.
int Station::CountPartsBoundFor(Symbol partId, Symbol processId) const
{
    const auto isBound = [&](const CpnToken& token) {
        return token.PartItem() && token.PartItem()->PostProcess() == processId;
    };
    int bound = 0;
    for (const Ptr<CpnToken> token : ReceivedPlace()->Container()->InquirePartList(Container::Shelf::Idle, partId))
        bound += isBound(*token) ? 1 : 0;
    if (const auto tokens = _myRoutedParts.Find(partId)) {
        for (const Ref<CpnToken>& token : *tokens)
            bound += isBound(*token) ? 1 : 0;
    }
    return bound;
}

// Remembers the last answer of HasBufferFreeSpace together with its part and stamp, and asks again
// as soon as either differs. There is one entry only, so asking for two parts in turn works the
// answer out each time.
bool Station::HasBufferFreeSpaceKept(Symbol partId) const
{
    const std::optional<std::uint64_t> stamp = keptRoomStamp();
    if (!stamp)
        return HasBufferFreeSpace(partId);

    KeptRoom& kept = _keptRoom;
    if (!kept.IsKnown || kept.Stamp != stamp.value() || kept.PartId != partId) {
        kept.IsKnown = true;
        kept.HasRoom = HasBufferFreeSpace(partId);
        kept.PartId = partId;
        kept.Stamp = stamp.value();
    }
    return kept.HasRoom;
}

// Gives no stamp when reception changes are not counted. The caller must then work out the room
// afresh, because nothing would tell it that a kept answer has gone stale.
std::optional<std::uint64_t> Station::keptRoomStamp() const
{
    if (!CountsReceptionChanges())
        return std::nullopt;
    // Every count only grows, so their sum changes with any of them.
    return StockChanges() + _routedChanges + static_cast<std::uint64_t>(_buffer.SizeChanges());
}

bool Station::askOwnsStock() const
{
    // A plain work station counts its stock in its own places alone; a piece count of a batch may change in place.
    KeptRoom& kept = _keptRoom;
    kept.HasAskedOwner = true;
    // The type must match exactly, so a class derived from WorkStation gets false here even when
    // its places are its own.
    kept.OwnsStock = typeid(*this) == typeid(WorkStation) && !Model().IsBatchProcessingForEachOrder();
    if (kept.OwnsStock) {
        // A place that is absent or belongs to another owner is enough to turn the answer to
        // false.
        for (const Ptr<CpnPlace> place : {ReceivedPlace(), WorkedPlace(), WaitAttachPlace(), RoutedPlace(),
                                          WaitReleasePlace(), WaitShippingPlace()})
            kept.OwnsStock = kept.OwnsStock && place && place->Owner().Get() == this;
    }
    return kept.OwnsStock;
}

int Station::GetBatchFreeSpace(Symbol partId) const
{
    int room = GetBufferFreeSpace(partId);
    // Must come before the subtraction, which would turn the marker for an unlimited buffer into
    // an ordinary number.
    if (room == Buffer::UNLIMITED)
        return room;
    for (const auto& [kind, tokens] : _myRoutedParts) {
        for (const Ref<CpnToken>& token : tokens) {
            if (token->PartItem())
                room -= std::max(token->PartItem()->Quantity() - 1, 0);
        }
    }
    // Batches that fill more places than are free leave none, and no less: below none the count would read as a front
    // without a limit.
    return std::max(room, 0);
}

int Station::CountAptpMyParts(Symbol partId) const
{
    return CountInStockParts(partId) + CountRoutedMyParts(partId);
}

int Station::CountAllParts(Symbol partId) const
{
    return CountParts(partId) + CountRoutedMyParts(partId);
}

int Station::CountOutput(Symbol partId) const
{
    return History().GetOutputCount(partId);
}

int Station::CountAgentParts(Symbol partId) const
{
    int count = 0;
    for (const Ptr<AgentUnit> unit : _agentUnits)
        count += unit->CountParts(partId);
    return count;
}

// True while the parts do not make up whole lots. For a quantity of 4, counts of 3 and 6 are still
// short, while 4 and 8 are complete; for a quantity of 1, only an empty stock is short.
bool Station::IsRequiredPartCount(int count, int quantity)
{
    return count < quantity || (quantity > 1 && count % quantity != 0);
}

// ---- The stock at the start of a run

Symbol Station::CreateFrontInitialInventory(Symbol partId, Symbol partName, int count, double time,
                                            const List<ProcessPair>& hops)
{
    // The hops are recorded even when there is no stock to create or when several hops leave the
    // parts without one.
    _frontProcTable.GetOrAdd(partId).Append(hops);

    InitialStock stock{partId, partName, noHop(), count, time, StockArea::Front};
    Symbol product;
    if (const auto hop = onlyHop(hops)) {
        stock.Hop = hop.value();
        product = bom().InquireProcessProductName(stock.Hop.Previous.IsEmpty() ? stock.Hop.Next : stock.Hop.Previous);
        // A part for which no requirement is found counts as needed 0 times, so only the first
        // token keeps the hop. Back stock passes ALL instead and keeps it on every token.
        stock.Requirement = requirementOf(stock, 0);
    }
    createInitialInventory(stock);
    return product;
}

Symbol Station::CreateBackInitialInventory(Symbol partId, Symbol partName, int count, double time,
                                           const List<ProcessPair>& hops)
{
    _backProcTable.GetOrAdd(partId).Append(hops);

    InitialStock stock{partId, partName, onlyHop(hops).value_or(noHop()), count, time, StockArea::Out};
    Symbol product;
    if (!stock.Hop.Next.IsEmpty()) {
        product = bom().InquireProcessProductName(stock.Hop.Next);
        stock.Requirement = requirementOf(stock, InitialStock::ALL);
        // When the next process is placed in this same station, the parts already lie in front of
        // it and go to the received place.
        if (isPlacedHere(stock.Hop.Next))
            stock.Area = StockArea::Front;
    } else if (!stock.Hop.Previous.IsEmpty()) {
        product = bom().InquireProcessProductName(stock.Hop.Previous);
        if (partId == product || partName == product) {
            // The booking needs the previous process, so it runs before the hop is cleared.
            // Clearing it then keeps createInitialInventory from counting the same parts as output
            // a second time.
            stock.Count = registerInitialProduction(stock);
            stock.Hop.Previous = ""_sym;
        }
    }
    createInitialInventory(stock);
    return product;
}

int Station::requirementOf(const InitialStock& stock, int whenNotRequired) const
{
    // Parts that come from no process have no requirement to look up, so none of them is surplus.
    if (stock.Hop.Previous.IsEmpty())
        return InitialStock::ALL;
    const auto requirement = bom().InquirePartRequirement(stock.Hop.Previous, stock.Hop.Next, stock.PartId);
    return requirement ? TruncateToInt(requirement.value()) : whenNotRequired;
}

/// Books finished products in stock towards the goal, and tells how many still lie in the station afterwards.
int Station::registerInitialProduction(const InitialStock& stock)
{
    Product& product = *bom().InquireProcessProduct(stock.Hop.Previous);
    // No more than the product's requirement is booked, and never less than zero. With 10 in stock
    // and a requirement of 6, 6 are booked and 4 stay in the station, or all 10 if the product has
    // a shipping table.
    const int booked = std::max(0, std::min(stock.Count, product.Requirement()));
    History().AddProduction(booked);
    product.AddProduction(stock.Time, booked);
    facade().CountupProcessPartOutputCount(stock.Hop.Previous, ""_sym, stock.PartId, booked);

    // An intermediate product is still to be shipped to its consumers.
    return orderBook().HasShippingTable(product.Name()) ? stock.Count : stock.Count - booked;
}

void Station::createInitialInventory(const InitialStock& stock)
{
    // Booking finished products may have used up the whole stock.
    if (stock.Count <= 0)
        return;

    const bool isInput = stock.Area == StockArea::Front;
    CpnPlace& place = isInput ? *ReceivedPlace() : *RoutedPlace();
    for (int made = 0; made < stock.Count; ++made) {
        // What is not required belongs to no process; the first token always has the hop.
        const bool isSurplus = stock.Requirement >= 0 && made >= std::max(stock.Requirement, 1);
        // With 5 parts and a requirement of 2, the first two tokens get the hop and the other
        // three get none. A requirement of 0 still leaves the hop on the first.
        const ProcessPair hop = isSurplus ? noHop() : stock.Hop;
        PartInfo& part = addStockToken(place, stock.PartId, stock.PartName, hop, stock.Time);
        part.SetPrePlace(Id());
        if (Model().IsRequiredMaterialFlowLog())
            part.AddInputHistory(stock.Time, this, !isInput);
        // Raw material and surplus parts have no supplying process, so there is nothing to count
        // for them.
        if (hop.Previous.IsEmpty())
            continue;
        if (const Ptr<PbomNode> supplier = bom().Item(hop.Previous))
            supplier->AddOutputedPartCount(hop.Next, stock.PartId, 1);
        // The receiving process counts a part as input only if it lies in front; back stock has
        // not reached it yet.
        if (const Ptr<PbomNode> receiver = bom().Item(hop.Next); receiver && isInput) {
            countOne(receiver->GetInputPartRequirementInfo(hop.Previous, stock.PartId));
            receiver->InputWatch().NoteChange();
        }
    }
    place.SetOutputArcsToInitialTarget();
}

// The part item is attached before the token enters the place. The returned reference belongs to
// the token and is valid only as long as the token keeps that item.
PartInfo& Station::addStockToken(CpnPlace& place, Symbol partId, Symbol partName, ProcessPair hop, double time)
{
    const Ref<CpnToken> token = MakeRef<CpnToken>(partId, Model().NextTokenCount(), _loc, CpnTokenType::Part);
    token->SetInputTime(time);
    token->SetPartItem(MakeRef<PartInfo>(partName, hop.Previous, hop.Next));
    place.Add(token, false);
    Model().AddPartToken(*token);
    return *token->PartItem();
}

// ---- The stock of a plan that is being remade

void Station::SetPlaceStocks(Symbol partId, Symbol partName, int orderIndex, int count, Symbol processId,
                             StockArea area, double time)
{
    // Every area other than Out is treated as stock in front of the process.
    const bool isWorked = area == StockArea::Out;
    ProcessPair hop;
    if (isWorked) {
        hop = {processId, facade().GetPartPostProcess(processId, partId)};
        removeReplanProduction(hop, partId, partName, count);
    } else {
        const Ptr<PbomNode> node = bom().Item(processId);
        // A process without a node leaves the previous side of the hop empty, while the parts stay
        // bound for the process itself.
        hop = {node ? node->GetPreProcessId(partId) : ""_sym, processId};
        SetTargetProcess(processId, orderIndex);
    }

    CpnPlace& place = isWorked ? *WorkedPlace() : *ReceivedPlace();
    for (int made = 0; made < count; ++made)
        addStockToken(place, partId, partName, hop, time).AddInputHistory(NO_TIME, this, isWorked);
    place.SetOutputArcsToInitialTarget();
}

/// Worked parts are counted when they are routed, so those that still wait for it must not count yet.
void Station::removeReplanProduction(ProcessPair hop, Symbol partId, Symbol partName, int count)
{
    bom().RemoveProcessOutputedPartCount(hop.Previous, hop.Next, partId, count);
    const Symbol product = bom().InquireProcessProductName(hop.Previous);
    // Production is taken back only for parts that no further process takes and that are the
    // process's own product, by id or by name.
    if (hop.Next.IsEmpty() && (partId == product || partName == product))
        History().RemoveProduction(count);
}

// The process must have a node. Its execution and output counts are set rather than raised, while
// final parts are added to the history: 3 runs with a final part of quantity 2 add 6.
void Station::AddReplanProduction(Symbol processId, int count)
{
    PbomNode& node = *bom().Item(processId);
    node.SetExecuteCount(Id(), count);
    node.SetOutputCount(count);
    for (const Ref<Part>& part : node.OutputParts()) {
        if (part->IsFinal)
            History().AddProduction(part->Quantity * count);
    }
}

} // namespace quorvik::engine
