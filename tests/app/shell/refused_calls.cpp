// The system calls below stand in for the C library's in this test program, and pass every call on to it unless a
// test has asked for a refusal. Qt's libraries call them through the program, so a file saved through Qt meets them.

#include "refused_calls.h"

#include <QDir>

#include <atomic>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> syncRefused = false;
std::atomic<int> syncsPassing = 0;
std::atomic<int> syncError = 0;

std::atomic<bool> folderSyncRefused = false;
std::atomic<int> folderSyncError = 0;
std::mutex syncedMutex;
QStringList syncedFolders;

std::atomic<int> lockError = 0;

std::mutex placementMutex;
std::string refusedTarget;
int placementError = 0;

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

/// The full path of a name within the folder that `folder` holds open, or of the name itself where it is one.
std::string fullPath(int folder, const char* name)
{
    if (!name || name[0] == '/' || folder == AT_FDCWD)
        return name ? name : "";
    char path[8192] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof(path) - 1);
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0) + "/" + name;
}

/// Refuses a file put at the refused place. Qt names every file by its full path, the application's own writer by its
/// name within its folder.
bool placementRefused(int folder, const char* name)
{
    const std::lock_guard lock(placementMutex);
    if (refusedTarget.empty() || !name || refusedTarget != fullPath(folder, name))
        return false;
    errno = placementError;
    return true;
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    struct stat opened = {};
    if (::fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode)) {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), path, sizeof(path) - 1);
        {
            const std::lock_guard lock(syncedMutex);
            syncedFolders << QString::fromLocal8Bit(path, length > 0 ? length : 0);
        }
        if (folderSyncRefused) {
            errno = folderSyncError;
            return -1;
        }
    }
    if (syncRefused && syncsPassing.fetch_sub(1) <= 0) {
        errno = syncError;
        return -1;
    }
    return real(fd);
}

extern "C" int flock(int fd, int operation)
{
    static const auto real = next<int (*)(int, int)>("flock");
    if (const int error = lockError) {
        errno = error;
        return -1;
    }
    return real(fd, operation);
}

extern "C" int linkat(int fromDirectory, const char* from, int toDirectory, const char* to, int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (placementRefused(toDirectory, to))
        return -1;
    return real(fromDirectory, from, toDirectory, to, flags);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (placementRefused(AT_FDCWD, to))
        return -1;
    return real(from, to);
}

extern "C" int renameat(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    if (placementRefused(toDirectory, to))
        return -1;
    return real(fromDirectory, from, toDirectory, to);
}

namespace quorvik::testing {

RefusedSync::RefusedSync(int passing, int error)
{
    syncsPassing = passing;
    syncError = error;
    syncRefused = true;
}

RefusedSync::~RefusedSync()
{
    syncRefused = false;
}

RefusedFolderSync::RefusedFolderSync(int error)
{
    folderSyncError = error;
    folderSyncRefused = true;
}

RefusedFolderSync::~RefusedFolderSync()
{
    folderSyncRefused = false;
}

RefusedLocks::RefusedLocks(int error)
{
    lockError = error;
}

RefusedLocks::~RefusedLocks()
{
    lockError = 0;
}

QStringList SyncedFolders()
{
    const std::lock_guard lock(syncedMutex);
    return syncedFolders;
}

void ForgetSyncedFolders()
{
    const std::lock_guard lock(syncedMutex);
    syncedFolders.clear();
}

RefusedPlacement::RefusedPlacement(const QString& path, int error)
{
    const std::lock_guard lock(placementMutex);
    refusedTarget = QDir::cleanPath(QDir(path).absolutePath()).toStdString();
    placementError = error;
}

RefusedPlacement::~RefusedPlacement()
{
    const std::lock_guard lock(placementMutex);
    refusedTarget.clear();
}

} // namespace quorvik::testing
