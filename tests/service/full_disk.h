#pragma once

namespace quorvik::service::testing {

/// Makes the disk look full to the store: while it lives, every write to a database file opened meanwhile fails as a
/// write to a full disk does. Files opened before keep writing; those opened meanwhile go on failing.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Whether a write has been refused.
    bool Refused() const;
};

} // namespace quorvik::service::testing
