#pragma once

#include "base/errors.h"
#include "base/list.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace quorvik::engine {

/// A contiguous list that is as cheap to change at its front as at its back.
///
/// Stocks and calendars are long, and nearly all that happens to them happens at one end. An insertion or removal
/// moves only the shorter side, and a list that has once reached its size allocates no more. Indexes are checked.
/// A walk goes by index and reads the length anew at each step, so the list may change under it.
template <class T>
class QueueList
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(const QueueList* list, int index) : _list(list), _index(index) {}

        const T& operator*() const { return (*_list)[_index]; }
        const T* operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++_index;
            return *this;
        }
        Iterator operator++(int) { return {_list, _index++}; }
        bool operator==(const Iterator& other) const
        {
            return other._index == END ? isAtEnd() : _index == END ? other.isAtEnd() : _index == other._index;
        }

    private:
        bool isAtEnd() const { return _index == END || _index >= _list->Count(); }

        const QueueList* _list = nullptr;
        int _index = END;
    };

    int Count() const { return _count; }
    int size() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    bool empty() const { return _count == 0; }

    const T& operator[](int index) const
    {
        checkIndex(index, _count);
        return Data()[index];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[_count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, END}; }

    /// The items in a row, good until the next change.
    const T* Data() const { return _cells.data() + _head; }
    List<T> ToList() const { return List<T>(Data(), Data() + _count); }

    /// The position of an item, or -1. The search closes in from both ends.
    template <class U>
    int IndexOf(const U& item) const
    {
        const T* items = Data();
        for (int low = 0, high = _count - 1; low <= high; ++low, --high) {
            if (items[low] == item)
                return low;
            if (items[high] == item)
                return static_cast<int>(std::find(items + low, items + high, item) - items);
        }
        return -1;
    }

    template <class U>
    bool Contains(const U& item) const
    {
        return IndexOf(item) >= 0;
    }

    void push_back(T item)
    {
        if (_head + _count == capacity())
            recentre();
        first()[_count++] = std::move(item);
    }

    void InsertAt(int index, T item)
    {
        checkIndex(index, _count + 1);
        const bool shiftsFront = index < _count - index;
        if (shiftsFront ? _head == 0 : _head + _count == capacity())
            recentre();
        T* items = first();
        if (shiftsFront) {
            std::move(items, items + index, items - 1);
            --_head;
        } else {
            std::move_backward(items + index, items + _count, items + _count + 1);
        }
        ++_count;
        first()[index] = std::move(item);
    }

    /// Takes the item at `index` out and returns it.
    T TakeAt(int index)
    {
        checkIndex(index, _count);
        T* items = first();
        T item = std::move(items[index]);
        if (index < --_count - index) {
            std::move_backward(items, items + index, items + index + 1);
            ++_head;
        } else {
            std::move(items + index + 1, items + _count + 1, items + index);
        }
        return item;
    }

    T TakeFirst() { return TakeAt(0); }

    /// Takes the item out; false when it is not there.
    template <class U>
    bool Remove(const U& item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            TakeAt(index);
        return index >= 0;
    }

    void clear()
    {
        std::fill_n(first(), _count, T());
        _count = 0;
    }

private:
    static constexpr int END = -1;

    static void checkIndex(int index, int limit)
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(limit)) [[unlikely]]
            ThrowIndexError(index, static_cast<std::size_t>(limit));
    }

    int capacity() const { return static_cast<int>(_cells.size()); }
    T* first() { return _cells.data() + _head; }

    /// Makes room at both ends, at least half the length at each, so that the cost per change stays constant.
    [[gnu::noinline]] void recentre()
    {
        if (capacity() < 2 * _count + 2)
            _cells.resize(static_cast<std::size_t>(3 * _count + 2));
        const int head = (capacity() - _count) / 2;
        T* items = first();
        if (head < _head)
            std::move(items, items + _count, _cells.data() + head);
        else if (head > _head)
            std::move_backward(items, items + _count, _cells.data() + head + _count);
        _head = head;
    }

    std::vector<T> _cells;
    int _head = 0;
    int _count = 0;
};

} // namespace quorvik::engine
