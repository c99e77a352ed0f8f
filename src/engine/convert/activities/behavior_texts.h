#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the run reads every item of an activity's behaviour texts. Where it does not, the run keeps the default for
// what it cannot read and warns of the text; the check before a run asks these to warn of it beforehand.

namespace quorvik::engine::convert {

/// The behaviour of a station activity: its "SQ" items, the only ones of which the run warns.
bool StationBehaviorReads(std::string_view behavior);
/// The behaviour of the workers or vehicles of any activity: its finish mode and its selection items.
bool WorkerBehaviorReads(const std::optional<std::string>& behavior);
/// The behaviour of a transport, carried or static: the item that decides when it sets off.
bool TransportBehaviorReads(std::string_view behavior);

} // namespace quorvik::engine::convert
