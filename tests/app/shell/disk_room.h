#pragma once

#include <csignal>

#include <sys/resource.h>

namespace quorvik::testing {

/// While it lives, no file of this process grows past `bytes`, as if the disk were full there: a write beyond fails
/// with an error instead of raising a signal. Only the bound of this process is lowered, and it is put back after.
class DiskRoom
{
public:
    explicit DiskRoom(rlim_t bytes)
    {
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_saved);
        const rlimit tight{bytes, _saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~DiskRoom()
    {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _signal);
    }
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;

private:
    rlimit _saved = {};
    void (*_signal)(int) = SIG_DFL;
};

} // namespace quorvik::testing
