#pragma once

#include "base/ref.h"

#include <string_view>

namespace quorvik::engine {

class TroubleGenerator;

/// Reads a station's time between failures and its time to repair, each "mean", "mean:variation" or
/// "EXP:mean:variation" (or UNI, GAU, WAL).
///
/// When one of them is empty, both are taken from a name such as "Press@TROUBLE,3600,600". Without two valid settings
/// there is no generator, and the station never fails. A mean time between failures of 0 or less, or a negative time to
/// repair, is refused.
Ref<TroubleGenerator> CreateTroubleGenerator(std::string_view stationName, std::string_view mtbf,
                                             std::string_view mttr);

} // namespace quorvik::engine
