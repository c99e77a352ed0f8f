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
    /// One of the shared slots, held by the lock on this open file.
    explicit RunSlot(int descriptor) : _descriptor(descriptor) {}
    /// One of the slots of this process alone, counted under `key`.
    explicit RunSlot(std::string key) : _processKey(std::move(key)) {}
    RunSlot(RunSlot&& other) noexcept
        : _descriptor(std::exchange(other._descriptor, -1)), _processKey(std::exchange(other._processKey, {}))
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
    /// Empty for a shared slot.
    std::string _processKey;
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
    /// time.
    std::optional<RunSlot> TryTake() const;
    /// Waits for a free slot as long as it takes, unless the run is cancelled first: then none.
    std::optional<RunSlot> Take(const std::stop_token& cancellation) const;

    /// A folder of the user's own, for runs that are not told otherwise.
    static std::filesystem::path DefaultFolder();

private:
    std::filesystem::path slotFile(int index) const;
    std::optional<RunSlot> tryTakeOfProcess() const;

    std::filesystem::path _folder;
    std::string _name;
    int _count;
};

} // namespace quorvik::engine
