#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/work_units/work_codes.h"

#include <string_view>

// Set-ups, tool changes and checks that a station does around the work of a placed process.

namespace quorvik::engine {
class IncProcessTable;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// The incidental processes of one placement of the activity, each entered in the bill of materials.
Ref<IncProcessTable> generateIncProcessTable(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                             Station& station, models::StationActivity& activity, Symbol productName,
                                             int workUnitCount, std::string_view context);
/// Enters the set-up and the recurring work of the activity's process, and returns their ids in order.
List<Symbol> createIncProcessesDefinedInProcess(Conversion& conversion, const models::StationActivity& activity,
                                                Station& station, Symbol productName, Symbol parentId,
                                                int workUnitCount);
/// "Shelf.3.incP5": numbered across the whole run.
Symbol generateIncidentalProcessId(Conversion& conversion, Symbol parentId);
/// A part stays on the machine only for work that follows the process.
PartStatusCode updatePartStatusCodeIfRequired(StartupCode startup, PartStatusCode partStatus);

} // namespace quorvik::engine::convert
