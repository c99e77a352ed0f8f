#pragma once

#include "base/errors.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace quorvik::engine {

/// A list that keeps its first `INLINE` items inside itself, and all of them elsewhere only once it has more.
///
/// A place reaches the transitions of its arcs at nearly every event, and most places have one or two of each kind:
/// kept in the place, they come with it instead of from a list of their own. Once the items are elsewhere, the cells
/// that held them hold the way to them, so that the list takes no more room than its items and its count. Indexes are
/// checked. It only grows, and a walk by index that reads the length anew at each step sees the items added during it.
template <class T, int INLINE>
class ShortList
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ShortList() = default;
    ShortList(const ShortList&) = delete;
    ShortList& operator=(const ShortList&) = delete;
    ~ShortList()
    {
        if (isSpilled())
            delete _cells.Spilled;
    }

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

    const T& operator[](int index) const
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(_count)) [[unlikely]]
            ThrowIndexError(index, static_cast<std::size_t>(_count));
        return Data()[index];
    }

    const T* Data() const { return isSpilled() ? _cells.Spilled->data() : _cells.Inline; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + _count; }

    void push_back(T item)
    {
        if (_count < INLINE) {
            _cells.Inline[_count++] = item;
            return;
        }
        if (_count == INLINE) {
            auto* const spilled = new std::vector<T>(_cells.Inline, _cells.Inline + INLINE);
            _cells.Spilled = spilled;
        }
        _cells.Spilled->push_back(item);
        ++_count;
    }

    void clear()
    {
        if (isSpilled())
            delete _cells.Spilled;
        _cells.Spilled = nullptr;
        _count = 0;
    }

private:
    bool isSpilled() const { return _count > INLINE; }

    union Cells {
        Cells() : Inline{} {}

        T Inline[INLINE];
        std::vector<T>* Spilled; ///< All the items, once there are more than `INLINE`.
    } _cells;
    int _count = 0;
};

} // namespace quorvik::engine
