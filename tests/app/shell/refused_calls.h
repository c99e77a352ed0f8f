#pragma once

#include <QString>
#include <QStringList>

#include <cerrno>

namespace quorvik::testing {

/// While it lives, the system refuses to keep the bytes of a file: every `fsync` after the first `passing` ones fails
/// with `error`, as on a network folder that lost its server or a quota that was passed.
class RefusedSync
{
public:
    explicit RefusedSync(int passing = 0, int error = EIO);
    ~RefusedSync();
    RefusedSync(const RefusedSync&) = delete;
    RefusedSync& operator=(const RefusedSync&) = delete;
};

/// While it lives, the system refuses to keep a folder's entries: every `fsync` of a folder fails with `error`, while
/// those of files go through. The folders asked to keep their entries are recorded all the same.
class RefusedFolderSync
{
public:
    explicit RefusedFolderSync(int error = EIO);
    ~RefusedFolderSync();
    RefusedFolderSync(const RefusedFolderSync&) = delete;
    RefusedFolderSync& operator=(const RefusedFolderSync&) = delete;
};

/// While it lives, the system has no locks to give: every `flock` fails with `error`, as on a network folder whose lock
/// service is not there.
class RefusedLocks
{
public:
    explicit RefusedLocks(int error = ENOLCK);
    ~RefusedLocks();
    RefusedLocks(const RefusedLocks&) = delete;
    RefusedLocks& operator=(const RefusedLocks&) = delete;
};

/// The folders that this process has asked the system to keep the entries of, by their full paths, from the first
/// call on; `ForgetSyncedFolders` starts the list anew.
QStringList SyncedFolders();
void ForgetSyncedFolders();

/// While it lives, no file can be put in place at `path`: linking or renaming a file onto it fails with `error`.
class RefusedPlacement
{
public:
    explicit RefusedPlacement(const QString& path, int error = EIO);
    ~RefusedPlacement();
    RefusedPlacement(const RefusedPlacement&) = delete;
    RefusedPlacement& operator=(const RefusedPlacement&) = delete;
};

} // namespace quorvik::testing
