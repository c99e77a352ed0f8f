#pragma once

#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_codes.h"
#include "engine/kernel/kernel_types.h"
#include "engine/support/randomizer.h"

#include <optional>
#include <string>
#include <string_view>

// The behaviour texts of station and tooling activities: items separated by ";", a key and its value by ":".
// Nothing here fails; what cannot be read keeps the value that the caller started with, or the default.

namespace quorvik::engine::convert {

/// What the behaviour of a station activity says. The fields start as a placement's defaults.
struct ProcessBehavior
{
    /// Seconds from the start of the run.
    double StartTime = 0;
    /// Rule codes joined by "+", such as "LS+ND".
    std::string SelectionRule;
    std::optional<WorkPlanItem> WorkPlan;
    /// A condition, as the user wrote it.
    std::string StartCondition;
    DistributionType Distribution = DistributionType::Uniform;
    FinishMode Finish = FinishMode::Undefined;
};

/// What the behaviour of a tooling activity adds.
struct ToolingBehavior
{
    std::optional<ConditionalCycletime> ConditionalCycletimes;
    StartupCode Startup = StartupCode::NA;
    PartStatusCode PartStatus = PartStatusCode::Release;
};

void parseProcessBehavior(std::string_view behavior, ProcessBehavior& result);
/// "S:ST+NE" gives "LS+ND"; an unknown word gives "LW".
std::string generateSelectCondition(std::string_view text);
/// "WORKPLAN,start,order index[,key[,option]]", or nothing.
std::optional<WorkPlanItem> generatePlanCondition(std::string_view text);
DistributionType generateDistributeCondition(std::string_view text);
/// Seconds from "TI,08:00" or "TI,08:00,1" (a day later); 0 when unreadable. Takes the whole item.
double generateTimerCondition(std::string_view item);

void parseToolingActivityBehavior(std::string_view behavior, ToolingBehavior& result);
/// "WT,gap,time", or nothing.
std::optional<ConditionalCycletime> createConditionalCycletimes(std::string_view text);
StartupCode createOverrideStartupCondition(std::string_view text);
PartStatusCode createPartStatusCondition(std::string_view text);

/// The "SQ" keys of a station activity's behaviour, in their order.
struct SequenceKeys
{
    List<std::string> Keys;
    /// The last "SQ" item could not be read; the run warns of the behaviour then.
    bool LastFailed = false;
};

SequenceKeys readSequenceKeys(std::string_view behavior);
/// Notes the placement's "SQ" keys for the station's sequencer. True when the last one could not be read.
bool trySetQvkSequence(Conversion& conversion, Symbol processId, Symbol stationId, Placement& placement,
                       std::string_view behavior);

} // namespace quorvik::engine::convert
