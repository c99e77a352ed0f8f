// The production and delivery figures of a run.

#include "engine/elements/production/orders/brbom.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "models/results/base_result.h"
#include "models/results/summary_result.h"

#include <fmt/format.h>

#include <cmath>

namespace quorvik::engine {
namespace {

/// A sum has no value until something is added to it.
void addTo(std::optional<double>& sum, double value)
{
    sum = sum.value_or(0) + value;
}

// Gives an empty text for a missing time. Ties at the third decimal go to the even digit, so
// 0.0625 becomes 0.062.
std::string timeText(std::optional<double> time)
{
    return time ? NumberText(RoundHalfEven(time.value(), 3)) : "";
}

} // namespace

int BRBOM::SumActualProduction() const
{
    int sum = 0;
    for (const auto& [name, product] : _pbom->Products())
        sum += product->ActualProduction();
    return sum;
}

// Returns -1 unless both a first start and a last end are known.
double BRBOM::GetProductTime() const
{
    const std::optional<double> first = GetFirstStartTime();
    const std::optional<double> last = GetLastEndTime();
    return first && last ? last.value() - first.value() : -1;
}

void BRBOM::CalculateDeliveryKPIs(models::BaseResult& result) const
{
    // Clears figures of an earlier calculation, which would otherwise be added to. Sums stay
    // without a value if no order counts.
    result.DelayedDeliveryDate.reset();
    result.MarginUpToDeliveryDate.reset();
    result.AbsStabilityOfDeliveryDate.reset();
    result.StabilityOfDeliveryDate.reset();
    result.OnTimeDeliveryCount = 0;

    for (const Ref<PrdInstruction>& order : _plan->PrdInstructions()) {
        // Only orders with a delivery time that have been completed count; a completion time of 0
        // or less means not completed.
        if (!order->DeliveryTime() || order->CompletionTime() <= 0)
            continue;
        // Positive when late. Orders 2 late and 3 early give a delay of 2, a margin of 3, an
        // absolute sum of 5, a signed sum of -1 and one on-time delivery. Exactly on time counts
        // as on time.
        const double lateness = order->CompletionTime() - order->DeliveryTime().value();
        if (lateness > 0) {
            addTo(result.DelayedDeliveryDate, lateness);
        } else {
            addTo(result.MarginUpToDeliveryDate, std::abs(lateness));
            ++result.OnTimeDeliveryCount;
        }
        addTo(result.AbsStabilityOfDeliveryDate, std::abs(lateness));
        addTo(result.StabilityOfDeliveryDate, lateness);
    }
}

// Appends one line to the text. The leading text goes in unchanged, without quoting, so it may
// itself hold several columns.
void BRBOM::SetProcessString(Symbol processId, std::string_view leadingText, std::string& text) const
{
    text += fmt::format("{},{},{},{}\r\n", leadingText, GetProcessProduction(processId),
                        timeText(GetProcessStartTime(processId)), timeText(GetProcessEndTime(processId)));
}

void BRBOM::CreateActivityStatusInfos(models::SummaryResult& summary)
{
    _pbom->CreateActivityStatusInfos(summary.StatusesOfActivity);
}

} // namespace quorvik::engine
