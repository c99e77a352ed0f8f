/*
 * Serves a few thousand requests from one arena, fills each block with a pattern taken from its
 * position, and checks the patterns only after the last request, so that a later write into an
 * earlier block would show.
 */
#include "engine/model/model_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace quorvik::engine {
namespace {

struct Request
{
    std::size_t Bytes;
    std::size_t Alignment;
};

/// Many small requests of mixed alignment, one that needs a block of its own, and more small ones after it.
TEST(ModelArenaTest, ItHandsOutAlignedBlocksThatNeverOverlapAndKeepWhatIsWrittenIntoThem)
{
    std::vector<Request> requests;
    // Sizes run from 8 to 104 bytes and alignments from 1 to 16.
    for (int index = 0; index < 3000; ++index)
        requests.push_back({static_cast<std::size_t>(8 + index % 97), std::size_t{1} << (index % 5)});
    requests.insert(requests.begin() + 1500, {100'000, 64});

    ModelArena arena;
    std::vector<std::pair<std::byte*, Request>> made;
    for (const Request& request : requests) {
        auto* block = static_cast<std::byte*>(arena.allocate(request.Bytes, request.Alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % request.Alignment, 0u);
        // The fill must match the one computed at the check; 251 keeps it within a byte.
        std::memset(block, static_cast<int>(made.size() % 251), request.Bytes);
        made.emplace_back(block, request);
    }

    std::vector<std::pair<std::byte*, std::byte*>> spans;
    for (std::size_t index = 0; index < made.size(); ++index) {
        const auto [block, request] = made[index];
        const auto fill = static_cast<std::byte>(index % 251);
        EXPECT_TRUE(std::all_of(block, block + request.Bytes, [&](std::byte value) { return value == fill; }));
        spans.emplace_back(block, block + request.Bytes);
    }
    std::sort(spans.begin(), spans.end());
    // Sorted by start address, it is enough to compare neighbours; end equal to start is allowed,
    // as blocks may touch.
    for (std::size_t index = 1; index < spans.size(); ++index)
        EXPECT_LE(spans[index - 1].second, spans[index].first);
}

} // namespace
} // namespace quorvik::engine
