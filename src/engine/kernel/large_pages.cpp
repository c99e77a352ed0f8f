#include "engine/kernel/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorvik::engine {

#if defined(__linux__)

namespace {

constexpr std::uintptr_t LARGE_PAGE = 2 * 1024 * 1024;
#ifdef MADV_COLLAPSE
constexpr int COLLAPSE = MADV_COLLAPSE;
#else
constexpr int COLLAPSE = 25; // Linux 6.1 and later; older systems refuse it.
#endif

} // namespace

void BackHeapWithLargePages()
{
    // The heap may be listed in several pieces, once parts of it have been advised.
    std::ifstream maps("/proc/self/maps");
    std::uintptr_t first = 0;
    std::uintptr_t last = 0;
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[heap]"))
            continue;
        const std::size_t dash = line.find('-');
        const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
        first = first == 0 ? start : std::min(first, start);
        last = std::max(last, end);
    }
    const std::uintptr_t from = (first + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t to = last & ~(LARGE_PAGE - 1);
    if (first == 0 || to <= from)
        return;
    // Advice only: a refusal leaves the pages as they were.
    static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE));
    static_cast<void>(madvise(reinterpret_cast<void*>(from), to - from, COLLAPSE));
}

#else

void BackHeapWithLargePages() {}

#endif

} // namespace quorvik::engine
