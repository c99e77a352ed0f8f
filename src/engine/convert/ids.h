#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

#include <optional>
#include <string>
#include <string_view>

// The ids that the converter builds, and the ways from the document's objects to the engine's.

namespace quorvik::engine::convert {

// The kinds of activity, as they stand at the start of activity ids.
inline constexpr std::string_view STATION_ACT = "sta";
inline constexpr std::string_view TOOLING_ACT = "tla";
inline constexpr std::string_view TRANS_ACT = "tra";

/// A text of the document as a symbol. Absent stays absent.
Symbol ToSymbol(const std::optional<std::string>& text);

/// The key of a module's layout from that of the layout that carries the module, if any: "1" and "0" give "1.0".
Symbol createLayoutId(Symbol prefix, std::string_view id);
/// The key without its last level; "" when there is only one.
Symbol getParentLayoutId(Symbol layoutKey);

/// The layout key, a tab and the text.
Symbol createUniqueId(Symbol layoutKey, std::string_view text);
/// The engine's id of a station, port, node or arc: the layout key, a tab and the name.
Symbol createUniqueId(Symbol layoutKey, const models::PlacementBase& placement);
/// The key of a process in the converter's tables. The engine never sees it.
Symbol createUniqueProductionProcessId(Symbol layoutKey, const models::Process& process);

/// The engine's id of a product's process: "Shelf.0", "Shelf.1". The numbers go by the order of first asking, so a
/// call must never be skipped or moved. `processId` is the project's, such as "Flow:2".
Symbol createProcessIdIfNA(Conversion& conversion, Symbol layoutKey, Symbol productName, Symbol processId);
Symbol createProcessIdIfNA(Conversion& conversion, Symbol layoutKey, Symbol productName,
                           const models::Process& process);
/// Whether two of the project's process ids lie in one flow. True also when the second is empty.
bool isSameProductionProcessId(std::string_view processId, std::string_view otherId);

// These answer nothing for nothing, and for what was not converted.

Ptr<Station> getExportedStation(const Conversion& conversion, Ptr<models::Station> station);
Ptr<WorkingHourGroup> getWorkingHourGroup(const Conversion& conversion, Ptr<models::WorkingHourGroup> group);
/// The id of the tooling's master.
Symbol getToolingId(const Conversion& conversion, Ptr<models::Tooling> tooling);

/// How a message names an element: "name(id)", or the id alone when either is empty.
std::string createInfoString(std::string_view name, std::string_view id);

} // namespace quorvik::engine::convert
