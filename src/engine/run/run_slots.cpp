#include "engine/run/run_slots.h"

#include "base/errors.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvik::engine {
namespace {

constexpr std::chrono::milliseconds RETRY_INTERVAL{50};

/// Opens the slot's file and locks it without waiting: the descriptor, -1 when the slot is taken, and none when the
/// file cannot be opened at all.
std::optional<int> tryLock(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return std::nullopt;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return descriptor;
    ::close(descriptor);
    return -1;
}

/// The slots of this process that are taken, by the folder and name of the shared slots: the shared ones it holds, and
/// those of its own that stand in for them where the shared ones cannot be made.
struct ProcessSlots
{
    struct Held
    {
        int Shared = 0;
        int Own = 0;
    };

    std::mutex Lock;
    std::map<std::string, Held> Taken;
};

ProcessSlots& processSlots()
{
    static ProcessSlots slots;
    return slots;
}

} // namespace

RunSlot& RunSlot::operator=(RunSlot&& other) noexcept
{
    if (this != &other) {
        release();
        _descriptor = std::exchange(other._descriptor, -1);
        _key = std::exchange(other._key, {});
    }
    return *this;
}

RunSlot::~RunSlot()
{
    release();
}

void RunSlot::release()
{
    if (_key.empty())
        return;
    ProcessSlots& slots = processSlots();
    const std::scoped_lock lock(slots.Lock);
    ProcessSlots::Held& taken = slots.Taken.at(_key);
    // Closing the file gives up its lock.
    if (_descriptor >= 0) {
        ::close(_descriptor);
        --taken.Shared;
    } else {
        --taken.Own;
    }
    if (taken.Shared == 0 && taken.Own == 0)
        slots.Taken.erase(_key);
    _descriptor = -1;
    _key.clear();
}

RunSlots::RunSlots(std::filesystem::path folder, const std::string& name, int count)
    : _folder(std::move(folder)), _name(std::filesystem::path(name).filename().string()), _count(count)
{
    if (_count < 1)
        throw ArgumentError("A run needs at least one slot.");
    if (_name.empty() || _name == "." || _name == "..")
        throw ArgumentError("\"" + name + "\" cannot name the run slots.");
}

std::filesystem::path RunSlots::slotFile(int index) const
{
    return _folder / (_name + "." + std::to_string(index) + ".lock");
}

std::optional<RunSlot> RunSlots::TryTake() const
{
    std::string key = (_folder / _name).string();
    ProcessSlots& slots = processSlots();
    const std::scoped_lock lock(slots.Lock);
    const auto found = slots.Taken.find(key);
    const ProcessSlots::Held held = found == slots.Taken.end() ? ProcessSlots::Held{} : found->second;
    // Slots of its own are of this process alone: no other process sees them. While any is held, a shared one would
    // let a run begin beside them that the shared slots do not know of, once their folder can be made again.
    if (held.Own == 0) {
        if (const std::optional<int> descriptor = tryTakeShared()) {
            if (*descriptor < 0)
                return std::nullopt;
            ++slots.Taken[key].Shared;
            return RunSlot(*descriptor, std::move(key));
        }
    }
    // The shared slots that this process holds count as well, should their folder have gone.
    if (held.Shared + held.Own >= _count)
        return std::nullopt;
    ++slots.Taken[key].Own;
    return RunSlot(std::move(key));
}

std::optional<int> RunSlots::tryTakeShared() const
{
    std::error_code failure;
    std::filesystem::create_directories(_folder, failure);
    if (failure)
        return std::nullopt;
    bool canOpen = false;
    for (int index = 0; index < _count; ++index) {
        const std::optional<int> descriptor = tryLock(slotFile(index));
        if (!descriptor)
            continue;
        canOpen = true;
        if (*descriptor >= 0)
            return descriptor;
    }
    if (!canOpen)
        return std::nullopt;
    return -1;
}

std::optional<RunSlot> RunSlots::Take(const std::stop_token& cancellation) const
{
    // The other holders are processes that tell nobody when they let go, so the files are tried again and again;
    // a cancel ends the pause between tries at once.
    std::mutex pause;
    std::condition_variable_any woken;
    std::unique_lock lock(pause);
    while (!cancellation.stop_requested()) {
        if (std::optional<RunSlot> slot = TryTake())
            return slot;
        woken.wait_for(lock, cancellation, RETRY_INTERVAL, [] { return false; });
    }
    return std::nullopt;
}

std::filesystem::path RunSlots::DefaultFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "quorvik";
    return std::filesystem::temp_directory_path() / ("quorvik-" + std::to_string(::getuid()));
}

} // namespace quorvik::engine
