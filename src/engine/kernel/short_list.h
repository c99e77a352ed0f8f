#pragma once

#include "base/errors.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quorvik::engine {

/// A list that keeps its first `INLINE` items inside itself, and all of them elsewhere only once it has more.
///
/// A place reaches the transitions of its arcs at nearly every event, and most places have one or two of each kind:
/// kept in the place, they come with it instead of from a list of their own. Indexes are checked. It only grows, and
/// a walk by index that reads the length anew at each step sees the items added during it.
template <class T, int INLINE>
class ShortList
{
public:
    ShortList() = default;
    ShortList(const ShortList&) = delete;
    ShortList& operator=(const ShortList&) = delete;

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

    const T& operator[](int index) const
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(_count)) [[unlikely]]
            ThrowIndexError(index, static_cast<std::size_t>(_count));
        return Data()[index];
    }

    const T* Data() const { return _count <= INLINE ? _inline : _spilled->data(); }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + _count; }

    void push_back(T item)
    {
        if (_count < INLINE) {
            _inline[_count++] = item;
            return;
        }
        if (!_spilled)
            _spilled = std::make_unique<std::vector<T>>();
        if (_count == INLINE)
            _spilled->assign(_inline, _inline + INLINE);
        _spilled->push_back(item);
        ++_count;
    }

    void clear()
    {
        _count = 0;
        if (_spilled)
            _spilled->clear();
    }

private:
    T _inline[INLINE] = {};
    int _count = 0;
    std::unique_ptr<std::vector<T>> _spilled; ///< All the items, once there are more than `INLINE`.
};

} // namespace quorvik::engine
