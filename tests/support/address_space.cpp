/*
 * Tests how work fares when address space is short: a forked child caps its own limit, runs the
 * work and sends the text back through a pipe. The parent reads to the end and then collects the
 * exit status, so its own limit stays as it was.
 */
#include "support/address_space.h"

#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvik::test {
namespace {

/// What the process maps now, in bytes.
std::int64_t mappedNow()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7)) * 1024;
    return 0;
}

} // namespace

ChildOutcome RunWithAddressSpaceTo(std::int64_t extraBytes, const std::function<std::string()>& work)
{
    int fromChild[2];
    if (::pipe(fromChild) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        return {};
    }
    if (child == 0) {
        ::close(fromChild[0]);
        // The limit counts what is mapped already: with 100 MiB mapped and 16 MiB extra, the cap
        // is 116 MiB.
        const rlimit limit{static_cast<rlim_t>(mappedNow() + extraBytes), RLIM_INFINITY};
        // A first byte says whether the limit was taken, the rest is what the work told.
        const std::string told = ::setrlimit(RLIMIT_AS, &limit) == 0 ? "+" + work() : "-";
        for (std::size_t written = 0; written < told.size();) {
            const ssize_t now = ::write(fromChild[1], told.data() + written, told.size() - written);
            if (now <= 0)
                break;
            written += static_cast<std::size_t>(now);
        }
        ::_exit(0);
    }
    ::close(fromChild[1]);
    std::string told;
    char buffer[512];
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t read = 0; (read = ::read(fromChild[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(read));
    ::close(fromChild[0]);
    int ended = 0;
    ::waitpid(child, &ended, 0);
    ChildOutcome outcome;
    outcome.EndedOfItself = WIFEXITED(ended) && WEXITSTATUS(ended) == 0;
    // "+ok" gives "ok" and "+" an empty text; "-" or silence leaves Told absent.
    if (!told.empty() && told.front() == '+')
        outcome.Told = told.substr(1);
    return outcome;
}

} // namespace quorvik::test
