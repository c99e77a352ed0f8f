#pragma once

#include "base/list.h"
#include "engine/support/collection_tools.h"

#include <string>
#include <string_view>

namespace quorvik::engine::Tools {

constexpr int OneDaySecond = 86'400;

/// Reads "h:m", "h:m:s" or "d:h:m:s". The fields are any whole numbers; only a negative total is refused.
/// `seconds` is always written, with -1 for a text that has none of these forms.
bool TryTimeConversion(std::string_view text, double& seconds);

// The seconds that the fields add up to, or -1 when one is not a whole number.
double TimeConversionHM(const List<std::string>& fields);
double TimeConversionHMS(const List<std::string>& fields);
double TimeConversionDHMS(const List<std::string>& fields);

// A zone whose end is not after its start runs over midnight. Times within 0.0001 s of a boundary lie on it.

/// The end does not belong to the zone.
bool InTimeZone(double time, double start, double end);
/// The end belongs to the zone.
bool InJustTimeZone(double time, double start, double end);

/// The time of day; `days` receives the whole days taken off. A negative time is left as it is.
double ReviseUnderDay(double time, double& days);
double ReviseUnderDay(double time);

/// Keeps a list of zones, or of pointers to zones, in order of their starts.
template <class Zone>
void InsertToSortedList(Zone zone, List<Zone>& zones)
{
    const auto startOf = [](const Zone& item) {
        if constexpr (requires { item->Start; })
            return item->Start;
        else
            return item.Start;
    };
    const int index = InsertionIndex(zones, startOf(zone), startOf);
    zones.InsertAt(index, std::move(zone));
}

template <class Slot>
void InsertToMaintenaceTimes(Slot slot, List<Slot>& slots)
{
    InsertToSortedList(std::move(slot), slots);
}

} // namespace quorvik::engine::Tools
