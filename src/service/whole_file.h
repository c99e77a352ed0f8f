#pragma once

#include <QSaveFile>
#include <QString>

#include <optional>

namespace quorvik::service {

/// Puts a file written through `QSaveFile` in the place of the old one, but only once every byte of it is written.
/// `QSaveFile::commit` alone misses a failure of the bytes still held in its buffer, a full disk say, and would put
/// an empty or cut file in place of the old one. Returns why it failed, or nothing once the file is in place; on
/// failure the old file stays as it was. Inline, so that the local service, which links no client, has it too.
inline std::optional<QString> CommitWhole(QSaveFile& file)
{
    if (!file.isOpen())
        return file.errorString();
    if (!file.flush()) {
        // Taken before the cancel, which words the error as its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace quorvik::service
