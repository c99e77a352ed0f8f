#pragma once

#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace quorvik::service {

/// Writes out every byte of a file written through `QSaveFile` and has the system keep it, without yet putting it in
/// the place of the old file. `QSaveFile::commit` alone misses a failure of the bytes still held in its buffer, a full
/// disk say, and ignores what the system's sync says, which is where a network folder or a quota tells of bytes it
/// could not keep: either would put an empty or cut file in place of the old one. Returns why it failed, and the file
/// is then given up; the old file stays as it was.
inline std::optional<QString> SyncWhole(QSaveFile& file)
{
    if (!file.isOpen())
        return file.errorString();
    std::optional<QString> reason;
    if (!file.flush())
        // Taken before the cancel, which words the error as its own.
        reason = file.errorString();
    else if (::fsync(file.handle()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (reason) {
        file.cancelWriting();
        file.commit();
    }
    return reason;
}

/// Puts a file written through `QSaveFile` in the place of the old one, but only once every byte of it is written and
/// kept (`SyncWhole`). Returns why it failed, or nothing once the file is in place; on failure the old file stays as
/// it was. Inline, so that the local service, which links no client, has it too.
inline std::optional<QString> CommitWhole(QSaveFile& file)
{
    if (std::optional<QString> reason = SyncWhole(file))
        return reason;
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace quorvik::service
