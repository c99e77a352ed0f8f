// Texts that summarise or dump the state of a model, for those who look into a run by hand.
#include "engine/kernel/cpn_model.h"

#include "base/not_built.h"
#include "base/number_text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/plan.h"

namespace quorvik::engine {
namespace {

// Fixed rather than taken from the platform, so that a dump has the same line ends wherever the
// model runs.
constexpr std::string_view LINE_BREAK = "\r\n";

// Appends one row of eight columns parted by tabs, in the order of the header in
// CreateProcessTimeString, so a column added here needs its title there. `guard` indexes the
// measured arrays directly and must be one of the two indexes used by the caller.
void appendGuardTimes(const CpnTransition& transition, int guard, std::string_view position, std::string_view logic,
                      std::string& text)
{
    text += transition.OwnerKey();
    text += '\t';
    text += position;
    text += '\t';
    text += logic;
    text += '\t' + std::to_string(transition.MeasuredExecCounts()[guard]);
    for (const double time : {transition.MeasuredSummaryTimes()[guard], transition.MeasuredMinimumTimes()[guard],
                              transition.MeasuredMaximumTimes()[guard], transition.MeasuredAverageTimes()[guard]})
        text += '\t' + NumberText(time);
    text += LINE_BREAK;
}

} // namespace

std::string CpnModel::CreateProcessTimeString() const
{
    // The places of the two guards in each measured array of a transition.
    constexpr int PRE_GUARD = 0;
    constexpr int POST_GUARD = 1;
    std::string text = "ParentName(Id)\tPosition\tLogicName\tExecuteCount\tSummary[sec]\tMinimum[sec]\tMaximum[sec]\t"
                       "Average[sec]";
    text += LINE_BREAK;
    for (const auto& [name, transition] : _transitions) {
        const auto counts = transition->MeasuredExecCounts();
        const auto sums = transition->MeasuredSummaryTimes();
        // A guard needs both a run and a measured time to get a row: five runs that sum to 0.0 are
        // left out, just as no run is.
        if (counts[PRE_GUARD] > 0 && sums[PRE_GUARD] > 0.0)
            appendGuardTimes(*transition, PRE_GUARD, "PreGuard", transition->PreGuardMethod(), text);
        if (counts[POST_GUARD] > 0 && sums[POST_GUARD] > 0.0) {
            // A post guard without a name borrows that of the pre guard, so that its row can still
            // be traced: beside a pre guard "Check" it reads "DefaultPostGuard of Check".
            const std::string logic = transition->PostGuardMethod().empty()
                                          ? "DefaultPostGuard of " + std::string(transition->PreGuardMethod())
                                          : std::string(transition->PostGuardMethod());
            appendGuardTimes(*transition, POST_GUARD, "PostGuard", logic, text);
        }
    }
    return text;
}

// Gives the quantities by part name of what `processId` hands to `targetId`, and an empty map for
// an unknown process. An output part that has no taking process and is not final goes nowhere and
// is left out.
SlotMap<Symbol, int> CpnModel::GetProcessPartInfos(Symbol processId, Symbol targetId)
{
    SlotMap<Symbol, int> quantities;
    const Ptr<PbomNode> node = Pbom().Item(processId);
    if (!node)
        return quantities;
    // Depends on the process alone, so it is asked once before the loop.
    const Symbol product = Pbom().InquireProcessProductName(processId);
    for (const Ref<Part>& part : node->OutputParts()) {
        // A part that leaves as a product goes to a shipping target; any other goes to the process that takes it.
        const bool goesThere = part->ProcessId.IsEmpty() ? part->IsFinal && Plan().HasShippingTable(product) &&
                                                               Plan().IsShippingTarget(product, targetId)
                                                         : part->ProcessId == targetId;
        if (goesThere)
            quantities.Set(part->Name, part->Quantity);
    }
    return quantities;
}

std::string CpnModel::OutputBaseAgentControllerInfo() const
{
    if (!_baseAgentControllers.IsEmpty())
        NotBuilt("BaseAgentController::OutputResult");
    return {};
}

} // namespace quorvik::engine
