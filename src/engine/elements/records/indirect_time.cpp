/*
 * Sorts handling times into one list per phase and writes their averages in a fixed order.
 */
#include "engine/elements/records/indirect_time.h"

#include "models/reports/report_text.h"
#include "models/reports/shared_sections.h"

namespace quorvik::engine {

List<double>& IndirectTime::TimesOf(CostPhase phase)
{
    // Any phase other than the two tested counts as input wait.
    return phase == CostPhase::Load ? OutputWaits : phase == CostPhase::Receive ? Conveys : InputWaits;
}

std::string IndirectTime::ToString() const
{
    return models::JoinFields(',', models::Average(OutputWaits), models::Average(Conveys), models::Average(InputWaits));
}

} // namespace quorvik::engine
