#include "full_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace quorvik::service::testing {

namespace {

std::atomic<int> refusedWrites{0};

int refuseWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    ++refusedWrites;
    return SQLITE_FULL;
}

/// The methods of a kind of the system's files, but for writing; each kind made once and kept, as a file opened
/// meanwhile may outlive the full disk.
const sqlite3_io_methods* fullFilesLike(const sqlite3_io_methods* system)
{
    static std::mutex guard;
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods> kinds;
    const std::lock_guard lock(guard);
    const auto [kind, isNew] = kinds.try_emplace(system, *system);
    kind->second.xWrite = &refuseWrite;
    return &kind->second;
}

sqlite3_vfs* systemDisk()
{
    static sqlite3_vfs* const disk = sqlite3_vfs_find(nullptr);
    return disk;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const int opened = systemDisk()->xOpen(systemDisk(), name, file, flags, outFlags);
    if (opened != SQLITE_OK || !file->pMethods)
        return opened;
    file->pMethods = fullFilesLike(file->pMethods);
    return opened;
}

/// The system's disk, but for opening files; the store's files find it when they are opened without naming one.
sqlite3_vfs& fullDisk()
{
    static sqlite3_vfs disk = [] {
        sqlite3_vfs made = *systemDisk();
        made.pNext = nullptr;
        made.zName = "full-disk";
        made.xOpen = &openFile;
        return made;
    }();
    return disk;
}

} // namespace

FullDisk::FullDisk()
{
    refusedWrites = 0;
    if (sqlite3_vfs_register(&fullDisk(), 1) != SQLITE_OK)
        throw std::runtime_error("The full disk could not be set up.");
}

FullDisk::~FullDisk()
{
    sqlite3_vfs_unregister(&fullDisk());
}

bool FullDisk::Refused() const
{
    return refusedWrites > 0;
}

} // namespace quorvik::service::testing
