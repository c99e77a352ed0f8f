#include "engine/kernel/large_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace quorvik::engine {
namespace {

TEST(LargePages, TheHeapKeepsItsContents)
{
    // Blocks small enough to lie in the heap, some megabytes of them.
    std::vector<std::unique_ptr<int[]>> blocks;
    for (int block = 0; block < 2000; ++block) {
        blocks.push_back(std::make_unique<int[]>(1000));
        std::iota(blocks.back().get(), blocks.back().get() + 1000, block);
    }
    BackHeapWithLargePages();
    BackHeapWithLargePages();
    for (int block = 0; block < 2000; ++block) {
        for (int index = 0; index < 1000; index += 97)
            ASSERT_EQ(blocks[block][index], block + index);
    }
}

} // namespace
} // namespace quorvik::engine
