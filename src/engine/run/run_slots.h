#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace quorvik::engine {

/// A place for one run, held until the object dies. The operating system frees a shared one when its process ends,
/// however that happens, so a crashed run never blocks the next.
class RunSlot
{
public:
    /// One of the shared slots, held by the lock on this open file and counted among this process's under `key`.
    RunSlot(int descriptor, std::string key) : _descriptor(descriptor), _key(std::move(key)) {}
    /// One of the slots of this process alone, counted under `key`.
    explicit RunSlot(std::string key) : _key(std::move(key)) {}
    RunSlot(RunSlot&& other) noexcept
        : _descriptor(std::exchange(other._descriptor, -1)), _key(std::exchange(other._key, {}))
    {
    }
    RunSlot& operator=(RunSlot&& other) noexcept;
    RunSlot(const RunSlot&) = delete;
    RunSlot& operator=(const RunSlot&) = delete;
    ~RunSlot();

    /// Whether this is one of the shared slots.
    bool IsShared() const { return _descriptor >= 0; }

private:
    void release();

    int _descriptor = -1;
    /// The folder and name of the shared slots, under which this process counts the slots it holds; empty once
    /// released.
    std::string _key;
};

/// The slots that limit how many runs go at once on this machine: one locked file each, in a folder of the user's.
/// Every process that names the same folder and name shares them.
class RunSlots
{
public:
    /// `name` becomes part of the file names; `count` is at least 1.
    RunSlots(std::filesystem::path folder, const std::string& name, int count);

    /// A free slot, or none when all are taken. When the files cannot be made, the runs of this process still share
    /// as many slots among themselves: those of one project share its converted model, which serves one run at a
    /// time. They go on so, counting the shared slots that the process holds, until the last of them has ended.
    std::optional<RunSlot> TryTake() const;
    /// Waits for a free slot as long as it takes, unless the run is cancelled first: then none.
    std::optional<RunSlot> Take(const std::stop_token& cancellation) const;

    /// A folder of the user's own, for runs that are not told otherwise.
    static std::filesystem::path DefaultFolder();

private:
    std::filesystem::path slotFile(int index) const;
    /// The locked file of a free shared slot, -1 when all are taken, and none when the files cannot be made.
    std::optional<int> tryTakeShared() const;

    std::filesystem::path _folder;
    std::string _name;
    int _count;
};

} // namespace quorvik::engine
