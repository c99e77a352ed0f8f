// The bill of materials as the ledger of a run: what has been made and delivered, and when.

#include "engine/elements/production/bom/pbom.h"

#include "base/rounding.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// Ends the name of a process that marks the start of production.
constexpr std::string_view START_POINT_SUFFIX = "___SP";

} // namespace

// A batch counts its rate as executions, rounded up, while any other work counts as one. With a
// rate of 2.5, a batch adds 3 executions and other work 1; the output count is given the unrounded
// 2.5 either way.
void PBOM::CountUpProcExecNo(Symbol elementId, Symbol processId, double rate, bool isBatch)
{
    if (const Ptr<PbomNode> node = Item(processId)) {
        node->SetExecuteCount(elementId, isBatch ? CeilingToInt(rate) : 1);
        node->SetOutputCount(rate, isBatch);
    }
}

// The process comes first here, but the element comes first in CountUpProcExecNo and the two
// queries of execution counts. Both are Symbols, so the compiler does not notice a swap.
void PBOM::SetNodeExecuteCount(Symbol processId, Symbol elementId, int count)
{
    if (const Ptr<PbomNode> node = Item(processId)) {
        node->SetExecuteCount(elementId, count);
        node->SetOutputCount(count);
    }
}

int PBOM::InquireExecCount(Symbol elementId, Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetExecuteCount(elementId) : 0;
}

int PBOM::InquireLastExecCount(Symbol elementId, Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetLastExecuteCount(elementId) : 0;
}

// Outputs are booked at the process that makes them, under the receiver and the part. Removal must
// name the same three ids to take back what was added.
void PBOM::AddProcessOutputedPartCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->AddOutputedPartCount(nextProcessId, partId, count);
}

void PBOM::RemoveProcessOutputedPartCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->RemoveOutputedPartCount(nextProcessId, partId, count);
}

double PBOM::InquirePartActuralCount(Symbol processId, Symbol nextProcessId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetOutputedPartCount(nextProcessId, partId) : 0;
}

double PBOM::InquirePartInitialInvCount(Symbol processId, Symbol nextProcessId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetInitialInvPartCount(nextProcessId, partId) : 0;
}

// An unknown process and one that has made nothing both give 0.
int PBOM::InquireProduction(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->CountSumOutputParts() : 0;
}

Ptr<const RequirementTable> PBOM::InquireOutputInfoTable(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->OutputInfoTable() : nullptr;
}

std::optional<double> PBOM::InquireOutputRate(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->GetOutputRate() : std::nullopt;
}

// Deliveries are booked at the consuming process, under the process they come from, whereas
// outputs are booked at the producer. IsCompletedTransportNode and HasRequiredTransportNode
// therefore ask the consumer too.
void PBOM::CountUpTransportedCount(Symbol preProcessId, Symbol processId, Symbol partId)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->AddTransportedPartCount(preProcessId, partId);
}

void PBOM::CountUpProduction(Symbol productName, double time, int count)
{
    if (const Ptr<Product> product = InquireProduct(productName))
        product->AddProduction(time, count);
}

// Applies to every process at once, so a call in the middle of a run would turn what was made
// until then into initial inventory.
void PBOM::InitializeProcessProduction()
{
    for (const auto& [id, node] : _bom)
        node->InputInitialInvCounts();
}

bool PBOM::IsCompletedTransportNode(Symbol preProcessId, Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node && node->IsCompletedTransport(preProcessId, partId);
}

bool PBOM::HasRequiredTransportNode(Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node && node->HasRequiredTransport(partId);
}

// An unknown process counts as complete and so holds nothing up, while an unknown product in
// IsCompletedMasterProduct counts as not complete.
bool PBOM::IsCompletedNode(Symbol processId, int runningCount, bool countsReservedUnits) const
{
    const Ptr<PbomNode> node = Item(processId);
    return !node || node->IsCompleted(runningCount, countsReservedUnits);
}

bool PBOM::IsCompletedMasterProduct(Symbol productName) const
{
    const Ptr<Product> product = InquireProduct(productName);
    return product && product->IsCompleted();
}

// The full look behind IsFinishedAllProducts. If A is finished and B is short, B is remembered and
// answers alone until it is complete; the next look then goes through all products again and may
// stop at C. A bill without products counts as finished.
bool PBOM::findsAllProductsFinished() const
{
    for (const auto& [name, product] : _products) {
        if (!product->IsCompleted()) {
            // Relaxed order is enough, since the product is only a hint: it is asked again before
            // it is believed, and an outdated one costs no more than another full look.
            _shortProduct.store(product.Get(), std::memory_order_relaxed);
            return false;
        }
    }
    _shortProduct.store(nullptr, std::memory_order_relaxed);
    return true;
}

void PBOM::SetStartTime(Symbol processId, double time)
{
    // A process started at 5 and again at 9 keeps 5.
    if (const Ptr<PbomNode> node = Item(processId); node && !node->StartTime())
        node->SetStartTime(time);
}

void PBOM::SetEndTime(Symbol processId, double time)
{
    // Completion is judged without running or reserved units, so work still under way does not
    // count. Unlike the start, an end already set does not stop a later call from passing on its
    // time.
    if (const Ptr<PbomNode> node = Item(processId); node && node->IsCompleted(0, false))
        node->SetEndTime(time);
}

std::optional<double> PBOM::InquireStartTime(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->StartTime() : std::nullopt;
}

std::optional<double> PBOM::InquireEndTime(Symbol processId) const
{
    const Ptr<PbomNode> node = Item(processId);
    return node ? node->EndTime() : std::nullopt;
}

std::optional<double> PBOM::InquireFirstStartTime() const
{
    std::optional<double> ofStartPoints;
    std::optional<double> ofOthers;
    for (const auto& [id, node] : _bom) {
        if (!node->StartTime())
            continue;
        const double start = node->StartTime().value();
        // The reference picks which of the two minima this process belongs to. With start points
        // begun at 12 and 8 and another process at 3, the answer is 8, although 3 is earlier.
        std::optional<double>& earliest = node->Name().Text().ends_with(START_POINT_SUFFIX) ? ofStartPoints : ofOthers;
        // The first start met is compared with itself, so no artificial starting value is needed.
        earliest = std::min(earliest.value_or(start), start);
    }
    return ofStartPoints ? ofStartPoints : ofOthers;
}

std::optional<double> PBOM::InquireLastEndTime() const
{
    std::optional<double> latest;
    for (const auto& [name, product] : _products) {
        // A negative end time marks a product still short of its goal, and one such product makes
        // the whole answer absent. Ends of 40 and 65 give 65. Without products the answer is
        // absent as well.
        if (product->EndTime() < 0)
            return std::nullopt;
        latest = std::max(latest.value_or(0), product->EndTime());
    }
    return latest;
}

void PBOM::AddToExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->ExecutedToolingActUnits().Add(unit);
}

void PBOM::RemoveFromExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit)
{
    if (const Ptr<PbomNode> node = Item(processId))
        node->ExecutedToolingActUnits().Remove(unit);
}

bool PBOM::IsExecutedToolingActWorkUnit(Symbol id, Ptr<WorkUnit> unit) const
{
    // An incidental process is answered for by its parent, whose units are looked up. Adding and
    // removing go through Item instead and ignore the id of an incidental process, so they need
    // the parent's id.
    const Ptr<PbomNode> node = ItemOrParent(id);
    return node && node->ExecutedToolingActUnits().Contains(unit);
}

} // namespace quorvik::engine
