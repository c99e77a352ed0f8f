// What the elements ask the bill of materials while the net runs.

#include "engine/elements/production/bom/pbom.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/support/part_tools.h"

namespace quorvik::engine {

// Looks in the table and remembers the node it finds. A miss gives null and leaves the remembered
// node in place.
Ptr<PbomNode> PBOM::findItem(Symbol processId) const
{
    const auto node = _bom.Find(processId);
    if (!node)
        return nullptr;
    // The atomic lets const queries on several threads replace the pointer without a data race.
    // Relaxed order passes on nothing but the pointer itself, so the nodes must be ready before
    // other threads ask for them.
    _lastItem.store(node->Get(), std::memory_order_relaxed);
    return node->Get();
}

// Lets a query take the id of a process node or of an incidental process: the latter is answered
// by the node of its parent. A node that has the id itself goes first.
Ptr<PbomNode> PBOM::ItemOrParent(Symbol id) const
{
    const Ptr<PbomNode> node = Item(id);
    return node ? node : InquireIncProcParent(id);
}

// The lookup returns the entry and not the product, so a process stored with a null product still
// counts as known. Only an id without an entry goes on to findProcessProduct.
Ptr<Product> PBOM::InquireProcessProduct(Symbol id) const
{
    const auto* known = knownProcessProduct(id);
    return known ? known->second : findProcessProduct(id);
}

/// The entry of `_processProducts` for the process, or none.
auto PBOM::knownProcessProduct(Symbol id) const -> const ProcessProducts::value_type*
{
    // The remembered address points into _processProducts, so it holds only while that entry is
    // neither moved nor removed. The key is compared because the last query may have been for
    // another process.
    if (const auto* last = _lastProcessProduct.load(std::memory_order_relaxed); last && last->first == id)
        return last;
    const auto entry = _processProducts.FindEntry(id);
    if (!entry)
        return nullptr;
    _lastProcessProduct.store(entry.Get(), std::memory_order_relaxed);
    return entry.Get();
}

Ptr<IncidentalProcess> PBOM::findIncProcess(Symbol id) const
{
    const auto incidental = _incBom.Find(id);
    return incidental ? incidental->Get() : nullptr;
}

// An absent name throws, while an unknown one gives null. Methods that find their product through
// here, such as AddProductOrder, pass that exception on.
Ptr<Product> PBOM::InquireProduct(Symbol name) const
{
    if (name.IsAbsent())
        throw ArgumentError("The product name is missing.");
    const auto product = _products.Find(name);
    return product ? product->Get() : nullptr;
}

Ptr<const List<Symbol>> PBOM::InquireRelatedProcesses(Ptr<Station> station) const
{
    return _stationKeys.Find(station);
}

Symbol PBOM::InquireName(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->Name() : ""_sym;
}

Symbol PBOM::InquireLayoutId(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->LayoutId() : ""_sym;
}

Symbol PBOM::InquireProductionProcessId(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->PrdProcId() : ""_sym;
}

// An incidental process answers with the name from its parent's node; InquireProductionProcessId
// and InquireName look at nodes only.
Symbol PBOM::InquireProductionProcessName(Symbol id) const
{
    const Ptr<PbomNode> node = ItemOrParent(id);
    return node ? node->Property().ParentName : ""_sym;
}

Symbol PBOM::InquireProcessProductName(Symbol id) const
{
    const Ptr<PbomNode> node = ItemOrParent(id);
    return node && node->Product().IsPresent() ? node->Product() : ""_sym;
}

int PBOM::InquireNodePoint(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->NodePoint() : 0;
}

bool PBOM::InquireIsFinalProcess(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node && node->IsFinalProcess();
}

// Being a create target is not enough: an id that is also known as an incidental process is ruled
// out.
bool PBOM::InquireCreateTarget(Symbol id) const
{
    const Ptr<PbomNode> node = Item(id);
    return node && node->IsCreateTarget() && !IsIncidentalProcess(id);
}

int PBOM::InquireParallelWorkCount(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->ParallelWorkCount() : 0;
}

// The caller gets the address of the node's own list, not a copy, so it must not be kept longer
// than the node. Null means an unknown process, an empty list one without predecessors.
Ptr<const List<Ptr<PbomNode>>> PBOM::InquireInNode(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? &node->InNodes() : nullptr;
}

Ptr<const List<Symbol>> PBOM::InquireNextIds(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? &node->NextProcIds() : nullptr;
}

// An empty set is reported as null too, so a caller that gets a set can count on at least one id.
// CreateImProductTransportReqTable adds to it.
Ptr<const SlotSet<Symbol>> PBOM::InquireNextDiffIds(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node && !node->NextDiffProcIds().IsEmpty() ? &node->NextDiffProcIds() : nullptr;
}

SlotSet<Symbol> PBOM::InquireUpperSideProcessIds(Symbol processId) const
{
    SlotSet<Symbol> ids;
    if (const Ptr<PbomNode> node = Item(processId))
        node->AddInputProcIds(ids);
    return ids;
}

bool PBOM::HasFinalProductProcess(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node && node->HasFinalProductOutput();
}

bool PBOM::IsRushProductProcess(Symbol id) const
{
    const Ptr<Product> product = InquireProcessProduct(id);
    return product && product->IsRush();
}

// The result is a reference, so an unknown process needs a list that outlives the call; a
// temporary would dangle.
const PartArray& PBOM::InquireCreateParts(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->CreateParts() : ABSENT_PARTS;
}

PartArray PBOM::InquireProcInputParts(Symbol processId, Symbol preProcessId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetPreProcInputParts(preProcessId) : PartArray();
}

Symbol PBOM::InquirePartName(Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetPartName(partId) : ""_sym;
}

Symbol PBOM::InquirePreProcess(Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetPreProcessId(partId) : ""_sym;
}

Symbol PBOM::InquirePostProcess(Symbol processId, Symbol partId) const
{
    // In an output part, ProcessId names the consumer, so the part handed over leads to the
    // process that takes it.
    const Ptr<Part> part = Tools::SelectPart(InquireOutputs(processId), partId);
    return part ? part->ProcessId : Symbol();
}

Ptr<const List<Symbol>> PBOM::InquireProductProcessIds(Symbol productName) const
{
    const Ptr<Product> product = InquireProduct(productName);
    return product ? &product->ProcessIds() : nullptr;
}

Ptr<const SlotSet<Symbol>> PBOM::InquireProductBottomProcessIds(Symbol productName) const
{
    const Ptr<Product> product = InquireProduct(productName);
    return product ? &product->BottomProcIds() : nullptr;
}

void PBOM::AddProductOrder(Symbol productName, int orderIndex)
{
    if (const Ptr<Product> product = InquireProduct(productName))
        product->AddOrder(orderIndex);
}

Ptr<const PlacementTable> PBOM::InquirePlacements(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? &node->Placements() : nullptr;
}

Ptr<const PlacementList> PBOM::InquirePlacements(Symbol processId, Ptr<Station> station) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetPlacements(station) : nullptr;
}

Ptr<const List<Ptr<Station>>> PBOM::InquireStations(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? &node->RelatedStations() : nullptr;
}

// A process node picks among its own placements. An incidental process is tried only when no node
// has the id, and then orderIndex and checksTooling play no part. An id known to neither gives
// null and leaves the reason as it was.
Ptr<Placement> PBOM::SelectPlacement(Station& station, Symbol id, double now, Ptr<WorkUnit> unit, int orderIndex,
                                     WaitReasonCode& reason, bool checksTooling) const
{
    if (const Ptr<PbomNode> node = Item(id))
        return node->GetPlacement(station, now, unit, id, orderIndex, reason, checksTooling);

    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    if (!incidental)
        return nullptr;
    // Place is dereferenced here, so the incidental process must have its placement by now.
    const double breakTime = station.GetTerminateBeforeEndtimeModeBreakTime(now, *incidental->Place, unit);
    return incidental->SelectPlacement(now, breakTime, reason);
}

Ptr<Placement> PBOM::GetIndexPlacement(Symbol id, Ptr<Station> station, int index) const
{
    // A negative index gives null for incidental processes as well, although any other index is
    // ignored for them, as they have a single placement.
    if (index < 0)
        return nullptr;
    const Ptr<PbomNode> node = Item(id);
    return node ? node->SelectPlacement(station, index) : InquireIncProcPlacement(id);
}

// The first placement, the preferred one, speaks for the process at the station. If there is none,
// the mean time of an incidental process with this id is used, whatever the station. A result of
// -1 means that no time was found, so it must be tested before it enters a sum.
double PBOM::InquireCycleTime(Ptr<Station> station, Symbol id) const
{
    if (const Ptr<const PlacementList> placements = InquirePlacements(id, station);
        placements && !placements->IsEmpty())
        return placements->front()->GetExpectedCycleTime(id);
    const Ptr<Placement> ofIncidental = InquireIncProcPlacement(id);
    return ofIncidental ? ofIncidental->Cycletime->Mean : -1;
}

OperateCode PBOM::InquireIncProcToolOperation(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental ? incidental->Operation : OperateCode::NA;
}

Ptr<Part> PBOM::InquireIncProcTool(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental ? incidental->Tooling.Get() : nullptr;
}

Ptr<Placement> PBOM::InquireIncProcPlacement(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental ? incidental->Place.Get() : nullptr;
}

// The parent is sought among the nodes only, one step up; a parent id without a node gives null.
Ptr<PbomNode> PBOM::InquireIncProcParent(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental ? Item(incidental->ParentProcess) : nullptr;
}

// Null does not prove the id unknown: incidental processes of other kinds than start-up or its
// change give it too.
Ptr<PbomNode> PBOM::InquireStartupParentProcess(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental && incidental->IsStartOrChangeStartup() ? Item(incidental->ParentProcess) : nullptr;
}

bool PBOM::IsSameConditionIncidentalProcess(Symbol id, StartupCode startCode) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental && incidental->IsSameCondition(startCode);
}

bool PBOM::IsFinishedStartupIncProcId(Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental && incidental->IsFinishedStartup();
}

// Adds to IsFinishedStartupIncProcId that the process must belong to the given parent.
bool PBOM::IsPostSetProcess(Symbol parentProcessId, Symbol id) const
{
    const Ptr<IncidentalProcess> incidental = InquireIncProcess(id);
    return incidental && incidental->ParentProcess == parentProcessId && incidental->IsFinishedStartup();
}

} // namespace quorvik::engine
