// Tells how far the caches reach for a program that runs now, or takes them from others.
//
//   cache_probe chase MIB STEPS   follows a random ring of 64-byte links over MIB MiB on large pages STEPS million
//                                 times and prints the nanoseconds a link: the latency of the cache level that the
//                                 ring fits in, or of memory where others' work has pushed it out
//   cache_probe stream MIB SECONDS   reads MIB MiB over and over for SECONDS, a neighbour that fills the shared cache
//
// Built by bench/run/spread with the system's compiler; it is no part of the build.
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int chase(std::size_t mib, long steps)
{
    constexpr std::size_t LARGE_PAGE = 2 << 20;
    const std::size_t bytes = mib << 20;
    void* mapped = mmap(nullptr, bytes + LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return 1;
    auto* base =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1));
    madvise(base, bytes, MADV_HUGEPAGE);
    const std::size_t links = bytes / 64;
    std::vector<std::size_t> order(links);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::uint64_t state = 88172645463325252ULL;
    for (std::size_t i = links - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::swap(order[i], order[state % (i + 1)]);
    }
    for (std::size_t i = 0; i < links; ++i)
        *reinterpret_cast<char**>(base + order[i] * 64) = base + order[(i + 1) % links] * 64;
    char* at = base;
    const auto start = Clock::now();
    for (long i = 0; i < steps; ++i)
        at = *reinterpret_cast<char**>(at);
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    std::printf("%.1f %p\n", took.count() / static_cast<double>(steps), static_cast<void*>(at));
    return 0;
}

int stream(std::size_t mib, double seconds)
{
    std::vector<std::uint64_t> words((mib << 20) / sizeof(std::uint64_t), 1);
    std::uint64_t sum = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end)
        for (std::size_t i = 0; i < words.size(); i += 8)
            sum += words[i];
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "chase") == 0)
        return chase(std::strtoul(argv[2], nullptr, 10), std::atol(argv[3]) * 1000000L);
    if (argc == 4 && std::strcmp(argv[1], "stream") == 0)
        return stream(std::strtoul(argv[2], nullptr, 10), std::atof(argv[3]));
    std::fprintf(stderr, "usage: cache_probe chase MIB STEPS | stream MIB SECONDS\n");
    return 2;
}
