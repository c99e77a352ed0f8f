#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace quorvik::engine {

/// Room that nothing limits.
inline constexpr std::int64_t UNLIMITED_ROOM = std::numeric_limits<std::int64_t>::max();

/// How much more memory this process may take before an allocation fails or the system ends it: the least of what
/// its address-space and data limits, its control group and the machine's physical memory leave beside what it holds
/// already.
std::int64_t MemoryRoomOfProcess();

/// What of the room that a run may take its records may fill: the rest is left to everything else that it holds and
/// to writing its result.
inline std::int64_t RoomForRecords(std::int64_t room)
{
    return room / 10 * 9;
}

/// What the memory limits of control groups leave to their members, the least over the groups that /proc/self/cgroup
/// names in `cgroups` and the groups above them, as they stand under `root`, where the groups are mounted: for the
/// unified hierarchy `memory.max` less `memory.current`, for the older one of memory `memory.limit_in_bytes` less
/// `memory.usage_in_bytes`. Groups that are not to be seen from here are passed over.
std::int64_t ControlGroupRoom(std::string_view root, std::string_view cgroups);

} // namespace quorvik::engine
