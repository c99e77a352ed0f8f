#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/convert/conversion.h"

// What the stations need to know of the plan: when they may start, the process sequences, and the work plans.

namespace quorvik::engine {
class PbomNode;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// The orders whose process went to a second station through a work plan, with those processes' nodes.
using RechargeTable = SlotMap<Ptr<PrdInstruction>, SlotSet<Ptr<PbomNode>>>;

void createCanStartWorkingTimesOfStations(Conversion& conversion);
/// Hands the stations the "SQ" keys that placing the processes collected.
void setStationSequence(Conversion& conversion);
/// Enters the "WORKPLAN" items in the stations' schedules and decides which station is in charge of what.
void createStationSchedule(Conversion& conversion);
/// A process left with one station passes that station on to the processes after it.
void correctPrdInstructionChargeStations(Conversion& conversion, const RechargeTable& recharged);

} // namespace quorvik::engine::convert
