#pragma once

#include "base/list.h"
#include "base/observable_list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/part_array.h"
#include "models/document/core/document_object.h"

#include <array>
#include <utility>

// How the stations start: their units idle or failed, the parts already in their buffers, the toolings already set
// and the times in which they may not work.

namespace quorvik::engine::convert {

/// By part id: the pairs (the process the part comes from, the process it goes to).
using PartTargetTable = SlotMap<Symbol, SlotSet<std::pair<Symbol, Symbol>>>;

/// Starts every station and gives it its first target processes.
void initializeStations(Conversion& conversion, double clock);

void setInitialInventories(Conversion& conversion, Station& station,
                           const models::ObjectList<models::Inventory>& inventories);
/// Puts the stock into the front or back buffer. The product whose requirements change joins `productNames`.
void setStationInitialMarking(Conversion& conversion, Station& station, Symbol key, Symbol name, int count,
                              bool isFront, const SlotSet<std::pair<Symbol, Symbol>>& pairs,
                              SlotSet<Symbol>& productNames);
/// The parts of the station's processes: the front table for the input side, then the back one.
std::array<PartTargetTable, 2> createPartTargetProcTable(const BRBOM& book, Station& station);
void appendPartTargetProcesses(const PartArray& parts, PartTargetTable& table);

void setInitialToolSettings(Conversion& conversion, WorkStation& station,
                            const models::ObjectList<models::Tooling>& toolings);
/// Each time is [start, end] or [start, end, kind], in seconds after `offset`.
void setWorkProhibitedTimes(Conversion& conversion, WorkStation& station, const ObservableList<List<double>>& times,
                            double offset);

} // namespace quorvik::engine::convert
