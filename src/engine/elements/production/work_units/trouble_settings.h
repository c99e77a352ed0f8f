#pragma once

#include "base/ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

/// The setting, "MTBF" or "MTTR" with its text, that keeps a station from failing though it was given failure
/// settings: one that does not read, or one left empty beside the other. None where the settings read or where none
/// were given at all.
std::optional<std::pair<std::string_view, std::string>>
FindUnreadTroubleSetting(std::string_view stationName, std::string_view mtbf, std::string_view mttr);

} // namespace quorvik::engine
