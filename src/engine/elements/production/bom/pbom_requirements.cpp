// Turning the goals of products into required counts on the edges of the process graph.

#include "engine/elements/production/bom/pbom.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/path_walk.h"

namespace quorvik::engine {
namespace {

const List<Ptr<PbomNode>>& suppliersOf(const PbomNode& node)
{
    // The function returns a reference, so the empty list has to be static to outlive the call.
    // Absent inputs end the walk whatever InNodes holds.
    static const List<Ptr<PbomNode>> NONE;
    return node.InputParts().IsAbsent() ? NONE : node.InNodes();
}

/// Passes what a final process needs upstream, as far as that raises a requirement.
void setRequirement(PbomNode& finalProcess)
{
    // CalcRequire comes before the cycle test, so the edge that closes a cycle still gets its
    // requirement, but the walk does not go round again. A path also ends where nothing was
    // raised.
    WalkPaths(finalProcess, suppliersOf, [](PbomNode& receiver, PbomNode& supplier, bool closesCycle) {
        return supplier.CalcRequire(receiver) && !closesCycle;
    });
}

/// Gives the branch that feeds a dead end its input entries, up to where it also feeds a finished product.
void setSubRequirement(PbomNode& deadEnd)
{
    // No count is written, so coming to a process by a second path would change nothing.
    SlotSet<Symbol> entered{deadEnd.Id()};
    // CalcSubRequire runs first, so an edge from a process that was already entered still gets its
    // input entries.
    WalkPaths(deadEnd, suppliersOf, [&](PbomNode& receiver, PbomNode& supplier, bool) {
        return !supplier.CalcSubRequire(receiver) && entered.Add(supplier.Id());
    });
}

} // namespace

void PBOM::CalculateProductsRequirementCounts()
{
    for (const auto& [name, product] : _products)
        CalculateProcessRequirementCounts(*product);
}

// Clearing has to come first: the walk upstream goes on only where a requirement is raised, so
// larger counts left from before would cut it short.
void PBOM::CalculateProcessRequirementCounts(const Product& product)
{
    InitializeRequirements(product);
    SetNodeRequirement(product, product.TargetProduction());
}

void PBOM::InitializeRequirements(const Product& product)
{
    for (const Symbol processId : product.ProcessIds()) {
        if (const Ptr<PbomNode> node = Item(processId))
            node->InitializeRequirements();
    }
}

void PBOM::SetNodeRequirement(const Product& product, int count)
{
    for (const Symbol processId : product.BottomProcIds()) {
        PbomNode& node = *_bom.At(processId);
        node.CalcBottomRequire(count);
        setRequirement(node);
    }
    // Dead ends come second, because setSubRequirement stops where the loop above has put a
    // requirement. In the reverse order it would find none and run on through the shared branches.
    for (const Symbol processId : product.SubBottomProcIds()) {
        PbomNode& node = *_bom.At(processId);
        node.CalcBottomRequire(count);
        setSubRequirement(node);
    }
}

void PBOM::CreateImProductTransportReqTable(Symbol processId, Symbol partId, Symbol preProcessId)
{
    if (const Ptr<PbomNode> receiver = Item(processId)) {
        const std::optional<double> executions = receiver->GetMaximumRemainRequirement();
        if (!executions)
            return;
        // The parts the receiver creates are searched, and only the edge from this supplier gets
        // an entry: 3 executions at 0.5 pieces ask for 1.5, rounded up to 2. The supplier's output
        // requirement is not touched.
        for (const Ref<Part>& part : receiver->CreateParts()) {
            const double quantity = part->GetInPartQuantity(preProcessId);
            if (part->Id == partId && quantity > 0)
                receiver->CreateInputTable(partId, preProcessId, TolerantCeiling(executions.value() * quantity));
        }
    }
    if (const Ptr<PbomNode> supplier = Item(preProcessId))
        supplier->AddNextDiffProcId(processId);
}

std::optional<double> PBOM::InquireRequirement(Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetRequirement(partId) : std::nullopt;
}

// An unknown process gives 0, whereas a known one without a requirement gives no value.
std::optional<double> PBOM::InquirePartRequirement(Symbol processId, Symbol nextProcessId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetOutputPartRequirement(nextProcessId, partId) : 0.0;
}

std::optional<double> PBOM::InquireMaximumRemainRequirement(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetMaximumRemainRequirement() : std::nullopt;
}

double PBOM::InquireProcessRate(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetRemainRequirementRate() : 1;
}

double PBOM::InquireMaxRequirement(Symbol processId, Ptr<const LotRequirements> requirements) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetMaximumRequirement(requirements) : 0;
}

// Inputs match by id or by name, and all matches are added up: 2 and 1 pieces over 3 executions
// make 9. The result is not rounded.
double PBOM::GetIntermediateProductRequirement(Symbol partIdOrName, Symbol processId, double executions) const
{
    double quantity = 0;
    for (const Ref<Part>& part : InquireInputs(processId)) {
        if (part->Id == partIdOrName || part->Name == partIdOrName)
            quantity += part->Quantity;
    }
    return quantity * executions;
}

} // namespace quorvik::engine
