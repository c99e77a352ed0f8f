#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

namespace quorvik::engine {

/// The memory of the objects that a converted model makes and keeps until it dies: its places, transitions, arcs and
/// elements.
///
/// The model of a large plant makes some hundred thousand of them one after another. They are handed out of blocks one
/// after the other and are given back only with the model, so making one costs a few instructions rather than a search
/// of the heap. The blocks are small enough that the heap keeps them among the tables that the objects fill.
class ModelArena final : public std::pmr::memory_resource
{
public:
    ModelArena() = default;
    ModelArena(const ModelArena&) = delete;
    ModelArena& operator=(const ModelArena&) = delete;

private:
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;

    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        void* next = _next;
        if (!std::align(alignment, bytes, next, _left)) {
            // A request larger than a quarter block gets a block of its own, so that the current one goes on.
            if (bytes + alignment > BLOCK_SIZE / 4)
                return _blocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(bytes + alignment)).get() +
                       alignmentPadding(_blocks.back().get(), alignment);
            _next = _blocks.emplace_back(std::make_unique_for_overwrite<std::byte[]>(BLOCK_SIZE)).get();
            _left = BLOCK_SIZE;
            next = _next;
            std::align(alignment, bytes, next, _left);
        }
        _next = static_cast<std::byte*>(next) + bytes;
        _left -= bytes;
        return next;
    }

    /// Nothing is given back before the model dies.
    void do_deallocate(void*, std::size_t, std::size_t) override {}

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return &other == this; }

    static std::size_t alignmentPadding(const std::byte* block, std::size_t alignment)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        return (alignment - address % alignment) % alignment;
    }

    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::byte* _next = nullptr;
    std::size_t _left = 0;
};

} // namespace quorvik::engine
