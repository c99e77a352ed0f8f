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

/// How many of the slots of this process are taken, by the folder and name of the shared slots they stand in for.
struct ProcessSlots
{
    std::mutex Lock;
    std::map<std::string, int> Taken;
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
        _processKey = std::exchange(other._processKey, {});
    }
    return *this;
}

RunSlot::~RunSlot()
{
    release();
}

void RunSlot::release()
{
    // Closing the file gives up its lock.
    if (_descriptor >= 0)
        ::close(_descriptor);
    _descriptor = -1;
    if (!_processKey.empty()) {
        ProcessSlots& slots = processSlots();
        const std::scoped_lock lock(slots.Lock);
        if (--slots.Taken.at(_processKey) == 0)
            slots.Taken.erase(_processKey);
        _processKey.clear();
    }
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
    std::error_code failure;
    std::filesystem::create_directories(_folder, failure);
    if (failure)
        return tryTakeOfProcess();
    bool canOpen = false;
    for (int index = 0; index < _count; ++index) {
        const std::optional<int> descriptor = tryLock(slotFile(index));
        if (!descriptor)
            continue;
        canOpen = true;
        if (*descriptor >= 0)
            return RunSlot(*descriptor);
    }
    if (!canOpen)
        return tryTakeOfProcess();
    return std::nullopt;
}

std::optional<RunSlot> RunSlots::tryTakeOfProcess() const
{
    std::string key = (_folder / _name).string();
    ProcessSlots& slots = processSlots();
    const std::scoped_lock lock(slots.Lock);
    int& taken = slots.Taken[key];
    if (taken >= _count)
        return std::nullopt;
    ++taken;
    return RunSlot(std::move(key));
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
