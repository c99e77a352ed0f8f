// Building a bill of materials, and copying it for a run.

#include "engine/elements/production/bom/pbom.h"

#include "engine/elements/production/bom/path_walk.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvik::engine {
namespace {

// Refuses an absent key before any table is touched, so a failed insertion leaves the bill as it
// was.
void requireKey(Symbol key, std::string_view what)
{
    if (key.IsAbsent())
        throw ArgumentError(fmt::format("The {} is missing.", what));
}

/// Files the process among the first, final or dead-end processes of its product.
void classify(const PbomNode& node, Product& product)
{
    // A process can be filed on both sides: one that creates parts and also puts out the final
    // product is a first and a final process at once.
    if (!node.CreateParts().IsEmpty())
        product.AddTopProcId(node.Id());

    const PartArray& outputs = node.OutputParts();
    const auto hasReceiver = [](const Ref<Part>& part) { return !part->ProcessId.IsEmpty(); };
    // The flag tells a dead end (true) from a final process (false). A process without any outputs
    // is a dead end too, since none_of holds for an empty range. One output with a receiver is
    // enough to keep a process that makes no final product out of both groups.
    if (node.HasFinalProductOutput())
        product.AddBottomProcId(node.Id(), false);
    else if (std::none_of(outputs.begin(), outputs.end(), hasReceiver))
        product.AddBottomProcId(node.Id(), true);
}

} // namespace

void PBOM::InsertMasterProduct(Symbol name, int goal, int finishedCount, bool isRush)
{
    requireKey(name, "product name");
    _products.TryAdd(name, MakeRef<Product>(name, goal, finishedCount, isRush));
    // Even a product can change the answers for processes already in, because their product is
    // looked up by name.
    forgetProcessProducts();
}

// Unlike products and incidental processes, a second process with the same id is an error. The
// process is filed with its product only if that product is already registered, so products go in
// first.
bool PBOM::Insert(const ProcessDefinition& definition)
{
    requireKey(definition.Id, "process id");
    if (_bom.Contains(definition.Id))
        ThrowDuplicateKey();
    const PbomNode& node = *_bom.Add(definition.Id, MakeRef<PbomNode>(definition));
    forgetProcessProducts();
    if (const auto product = _products.Find(definition.ProductName))
        classify(node, **product);
    return true;
}

void PBOM::InsertIncidentalProcess(Symbol id, Ref<Placement> placement, Ref<Part> tooling, PartStatusCode partStatus,
                                   StartupCode startCode, std::optional<int> conditionValue, OperateCode operation,
                                   Symbol parentProcessId)
{
    requireKey(id, "incidental process id");
    _incBom.TryAdd(id, MakeRef<IncidentalProcess>(id, std::move(placement), std::move(tooling), partStatus, startCode,
                                                  conditionValue, operation, parentProcessId));
    forgetProcessProducts();
}

// Insert files a process by the parts of its definition. Parts created that are only added here
// make it a first process as well, so it is filed again.
void PBOM::AddPartsInfo(Symbol processId, const PartList& inputs, const PartList& creates)
{
    PbomNode& node = *_bom.At(processId);
    node.AddPartsInfo(inputs, creates);
    if (!creates.IsEmpty())
        _products.At(node.Product())->AddTopProcId(processId);
}

void PBOM::InsertStationProcessIds(Station& station, List<Symbol> processIds)
{
    _stationKeys.Add(station, std::move(processIds));
}

void PBOM::ChangeCreateToInputs(Symbol processId)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->ChangeCreateToInputs();
}

void PBOM::ChangeCreateToInputs(Symbol processId, const List<int>& indexes)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->ChangeCreateToInputs(indexes);
}

// Next ids without a node, such as those of incidental processes, are passed over. The product
// index comes last, when the tables are complete.
void PBOM::ConnectProcesses()
{
    for (const auto& [id, node] : _bom) {
        for (const Symbol nextId : node->NextProcIds()) {
            if (const Ptr<PbomNode> next = Item(nextId))
                node->ConnectTo(*next);
        }
        node->ParsePlaceBahavior();
    }
    indexProcessProducts();
}

void PBOM::indexProcessProducts()
{
    forgetProcessProducts();
    for (const auto& [id, node] : _bom)
        _processProducts.Set(id, findProcessProduct(id));
    for (const auto& [id, incidental] : _incBom)
        _processProducts.Set(id, findProcessProduct(id));
}

// The entry found last points into the table, so both must go together or it would dangle. The
// relaxed store orders nothing between threads, so the bill must not be queried by one thread
// while another builds it.
void PBOM::forgetProcessProducts()
{
    _processProducts.Clear();
    _lastProcessProduct.store(nullptr, std::memory_order_relaxed);
}

void PBOM::SortProcess()
{
    for (const auto& [id, node] : _bom) {
        if (!node->IsTopNode())
            continue;
        // An edge back onto the current path is refused before TrySetPoint is asked, which ends
        // the walk of a loop. With A to B and B back to A, A is not offered a depth from B. A node
        // reached by several paths is entered again each time TrySetPoint accepts.
        WalkPaths(*node, &PbomNode::OutNodes, [](const PbomNode& from, PbomNode& next, bool closesCycle) {
            return !closesCycle && next.TrySetPoint(from.NodePoint());
        });
    }
}

Ref<PBOM> PBOM::Clone(CpnModel& copyModel) const
{
    Ref<PBOM> copy = MakeRef<PBOM>();
    for (const auto& [name, product] : _products)
        copy->_products.Add(name, product->Clone());
    // A required product may come later in the table than the one requiring it, so this second
    // pass starts when all copies exist. It links copies to copies, never to products of this
    // bill.
    for (const auto& [name, product] : _products) {
        for (const Ptr<Product>& required : product->RequiredImProducts())
            copy->_products.At(name)->AddRequiredImProduct(copy->_products.At(required->Name()));
    }

    // The table is keyed by the station object, not its id, so each key is replaced by the other
    // model's station with the same id.
    for (const auto& [station, processIds] : _stationKeys)
        copy->_stationKeys.Set(*copyModel.GetStation(station->Id()), processIds);

    // The placements of the nodes refer to the incidental processes, which therefore come first.
    for (const auto& [id, incidental] : _incBom)
        copy->_incBom.Add(id, incidental->Clone(copyModel));
    for (const auto& [id, node] : _bom)
        copy->_bom.Add(id, node->Clone(copyModel, copy->_incBom));

    // The edges must join the copied nodes, so they are drawn anew from the next ids, which also
    // indexes the products of the copy.
    copy->ConnectProcesses();
    return copy;
}

} // namespace quorvik::engine
