/*
 * Works out how many bytes the process may still take, as the smallest of several independent
 * limits. Resource limits, control groups and physical memory each give a room, already reduced by
 * what is in use and never below zero. A source that cannot be read or sets no limit gives
 * `UNLIMITED_ROOM`, or no value in the inner helpers, so it drops out of the minimum. The figures
 * are read afresh on each call.
 */
#include "engine/elements/records/memory_room.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvik::engine {
namespace {

/// A limit of the older hierarchy at or above this is none: it stands at the largest page-aligned number.
constexpr std::int64_t NO_GROUP_LIMIT = std::int64_t(1) << 62;
constexpr std::int64_t KIBIBYTE = 1024;

// Gives a value only if the first word is a whole number that fits. The word 'max', with which the
// unified hierarchy says that there is no limit, therefore counts as none, as does a file that is
// not there.
std::optional<std::int64_t> readNumber(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::string text;
    if (!(stream >> text))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// What the group in `folder` leaves, where it has a limit.
std::optional<std::int64_t> groupRoom(const std::filesystem::path& folder, const char* limitFile, const char* usageFile)
{
    const std::optional<std::int64_t> limit = readNumber(folder / limitFile);
    if (!limit || *limit >= NO_GROUP_LIMIT)
        return std::nullopt;
    // Usage that cannot be read counts as zero. A group already over its limit, such as 130 used
    // of 100, leaves 0 and not -30.
    return std::max<std::int64_t>(0, *limit - readNumber(folder / usageFile).value_or(0));
}

/// The least room left by the group at `path` under `mount` and by those above it.
std::int64_t roomAlong(const std::filesystem::path& mount, std::string_view path, const char* limitFile,
                       const char* usageFile)
{
    std::int64_t room = UNLIMITED_ROOM;
    std::error_code error;
    if (!std::filesystem::is_directory(mount, error))
        return room;
    // The leading slash has to go, because joining an absolute path to `mount` would replace it.
    std::filesystem::path group = std::filesystem::path(std::string(path)).relative_path();
    for (;;) {
        if (const std::optional<std::int64_t> left = groupRoom(mount / group, limitFile, usageFile))
            room = std::min(room, *left);
        // Tested after reading, so that the mount itself is included: 'a/b' is followed by 'a' and
        // then by the empty path. The parent of an empty path is empty again, so the loop has to
        // end here.
        if (group.empty())
            return room;
        group = group.parent_path();
    }
}

/// The sizes that /proc/self/status gives in kibibytes, in bytes.
struct ProcessSizes
{
    std::int64_t Virtual = 0;
    std::int64_t Data = 0;
    std::int64_t Resident = 0;
};

ProcessSizes processSizes()
{
    ProcessSizes sizes;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        std::int64_t kibibytes = 0;
        // Lines whose value is not a number, such as the one with the process name, are skipped.
        if (!(fields >> name >> kibibytes))
            continue;
        if (name == "VmSize:")
            sizes.Virtual = kibibytes * KIBIBYTE;
        else if (name == "VmData:")
            sizes.Data = kibibytes * KIBIBYTE;
        else if (name == "VmRSS:")
            sizes.Resident = kibibytes * KIBIBYTE;
    }
    return sizes;
}

/// What the soft limit `resource` leaves beside `used`.
std::int64_t resourceRoom(int resource, std::int64_t used)
{
    rlimit limit{};
    // The comparison is made unsigned, before the cast below, so that a huge limit cannot turn
    // negative.
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(UNLIMITED_ROOM))
        return UNLIMITED_ROOM;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(limit.rlim_cur) - used);
}

std::int64_t physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    // Widened before multiplying, so that the product does not overflow where `long` has 32 bits.
    return pages > 0 && page > 0 ? std::int64_t(pages) * page : UNLIMITED_ROOM;
}

std::string readText(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::ostringstream text;
    // A file that cannot be opened gives an empty text, which names no groups.
    text << stream.rdbuf();
    return text.str();
}

} // namespace

std::int64_t ControlGroupRoom(std::string_view root, std::string_view cgroups)
{
    const std::filesystem::path mounts{std::string(root)};
    std::int64_t room = UNLIMITED_ROOM;
    std::istringstream lines{std::string(cgroups)};
    std::string line;
    while (std::getline(lines, line)) {
        // hierarchy-ID:controllers:path, the controllers empty for the unified hierarchy.
        const std::size_t first = line.find(':');
        // Searches for the second colon only if there was a first, as `npos` plus one would start
        // again at 0.
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        // Everything after the second colon belongs to the path, even further colons.
        // '4:cpu,memory:/a/b' gives the controllers 'cpu,memory' and the path '/a/b'.
        const std::string_view path = std::string_view(line).substr(second + 1);
        if (controllers.empty()) {
            // The unified hierarchy is mounted at the root itself or, beside the older ones, in
            // 'unified'; a mount that is missing limits nothing.
            for (const std::filesystem::path& mount : {mounts, mounts / "unified"})
                room = std::min(room, roomAlong(mount, path, "memory.max", "memory.current"));
            continue;
        }
        std::istringstream names{std::string(controllers)};
        std::string name;
        while (std::getline(names, name, ','))
            if (name == "memory")
                room = std::min(room,
                                roomAlong(mounts / "memory", path, "memory.limit_in_bytes", "memory.usage_in_bytes"));
    }
    return room;
}

std::int64_t MemoryRoomOfProcess()
{
    const ProcessSizes sizes = processSizes();
    // Each limit is set against the size that it governs: address space against the virtual size,
    // data against the data size, and physical memory below against the resident size.
    std::int64_t room = resourceRoom(RLIMIT_AS, sizes.Virtual);
    room = std::min(room, resourceRoom(RLIMIT_DATA, sizes.Data));
    room = std::min(room, ControlGroupRoom("/sys/fs/cgroup", readText("/proc/self/cgroup")));
    room = std::min(room, std::max<std::int64_t>(0, physicalMemory() - sizes.Resident));
    return room;
}

} // namespace quorvik::engine
