#pragma once

#include <QString>

#include <optional>

class QSaveFile;

namespace quorvik::app {

/// Puts a file written through `QSaveFile` in the place of the old one, but only once every byte of it is written.
/// `QSaveFile::commit` alone misses a failure of the bytes still held in its buffer, a full disk say, and would put
/// an empty or cut file in place of the old one. Returns why it failed, or nothing once the file is in place; on
/// failure the old file stays as it was.
std::optional<QString> CommitWhole(QSaveFile& file);

} // namespace quorvik::app
