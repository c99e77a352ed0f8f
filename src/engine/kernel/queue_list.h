#pragma once

#include "base/errors.h"
#include "base/list.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvik::engine {

/// The cells of a queue list that keeps its first `INLINE` cells inside itself: a place holds a token or none most of
/// the time, and its list is then read and changed on the place's own lines instead of on a block of its own. The
/// cells only grow, and those beyond the inline ones lie elsewhere all together, as a vector's would.
template <class T, int INLINE>
class InlineCells
{
public:
    InlineCells() = default;
    InlineCells(const InlineCells& other) { *this = other; }
    InlineCells(InlineCells&& other) noexcept { *this = std::move(other); }
    InlineCells& operator=(const InlineCells& other)
    {
        if (this != &other) {
            reset();
            if (other.isSpilled())
                spill(other._size);
            std::copy(other._data, other._data + other._size, _data);
        }
        return *this;
    }
    InlineCells& operator=(InlineCells&& other) noexcept
    {
        if (this == &other)
            return *this;
        reset();
        if (other.isSpilled()) {
            _data = std::exchange(other._data, other._inline);
            _size = std::exchange(other._size, INLINE);
        } else {
            std::move(other._inline, other._inline + INLINE, _inline);
        }
        return *this;
    }
    ~InlineCells() { reset(); }

    T* data() { return _data; }
    const T* data() const { return _data; }
    std::size_t size() const { return _size; }
    const T& operator[](std::size_t index) const { return _data[index]; }

    /// Grows to `size` cells; the cells there stay as they are.
    void resize(std::size_t size)
    {
        if (size <= _size)
            return;
        T* const old = _data;
        const std::size_t oldSize = _size;
        const bool wasSpilled = isSpilled();
        T* const cells = new T[size]();
        std::move(old, old + oldSize, cells);
        _data = cells;
        _size = size;
        if (wasSpilled)
            delete[] old;
        else
            std::fill_n(_inline, INLINE, T());
    }

private:
    bool isSpilled() const { return _data != _inline; }
    void spill(std::size_t size)
    {
        _data = new T[size]();
        _size = size;
    }
    void reset()
    {
        if (isSpilled())
            delete[] _data;
        else
            std::fill_n(_inline, INLINE, T());
        _data = _inline;
        _size = INLINE;
    }

    T* _data = _inline;
    std::size_t _size = INLINE;
    T _inline[INLINE] = {};
};

/// A contiguous list that is as cheap to change at its front as at its back.
///
/// Stocks and calendars are long, and nearly all that happens to them happens at one end. An insertion or removal
/// moves only the shorter side, and a list that has once reached its size allocates no more. Indexes are checked.
/// A walk goes by index and reads the length anew at each step, so the list may change under it.
///
/// Removals deep inside a long list, one after another, may leave a gap where the last one was taken, and the next one
/// moves only what lies between the two: a sweep that takes many items out of the middle costs one pass. The gap is
/// closed before anything else reads or changes the list, by moving its shorter side, which is what the removal would
/// have moved at once. TakeNear and InsertNear work so; the other changes close the gap first. A list made with
/// `CanKeepGap` false, such as a calendar's, never has one, and its reads and changes do not look for it. One made with
/// `INLINE` cells keeps that many inside itself (InlineCells).
template <class T, bool CanKeepGap = true, int INLINE = 0>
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

        [[gnu::always_inline]] const T& operator*() const { return (*_list)[_index]; }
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

    [[gnu::always_inline]] const T& operator[](int index) const
    {
        checkIndex(index, _count);
        return Data()[index];
    }
    /// The list read by Peek, for a search between changes that leaves a gap open.
    class Peeked
    {
    public:
        explicit Peeked(const QueueList& list) : _list(list) {}
        std::size_t size() const { return static_cast<std::size_t>(_list.Count()); }
        const T& operator[](int index) const { return _list.Peek(index); }

    private:
        const QueueList& _list;
    };
    Peeked Peek() const { return Peeked(*this); }

    /// The item at `index`, read without closing a gap.
    const T& Peek(int index) const
    {
        checkIndex(index, _count);
        if constexpr (CanKeepGap)
            index += index >= _gapAt ? _gapSize : 0;
        return _cells[static_cast<std::size_t>(_head + index)];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[_count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, END}; }

    /// Whether a gap is open, which Peek reads across and Data closes.
    bool HasGap() const { return hasGap(); }
    /// The items in a row, good until the next change.
    [[gnu::always_inline]] const T* Data() const
    {
        if (hasGap()) [[unlikely]]
            closeGap();
        return _cells.data() + _head;
    }
    List<T> ToList() const { return List<T>(Data(), Data() + _count); }

    /// The position of an item, or -1. The search closes in from both ends.
    template <class U>
    int IndexOf(const U& item) const
    {
        if (_count == 0)
            return -1;
        const T* items = Data();
        for (int low = 0, high = _count - 1; low <= high; ++low, --high) {
            if (items[low] == item)
                return low;
            if (items[high] == item)
                return static_cast<int>(std::find(items + low, items + high, item) - items);
        }
        return -1;
    }

    /// The position of an item that the list holds once at most, or -1: the first match from either end. For such an
    /// item that is where IndexOf finds it, without IndexOf's walk on to the front after a match at the back, which
    /// made items taken one by one from the back of a long list cost time with their square.
    template <class U>
    [[gnu::always_inline]] int IndexOfOnce(const U& item) const
    {
        // Many of the lists searched are empty, and then the gap is not looked for.
        if (_count == 0)
            return -1;
        const T* items = Data();
        for (int low = 0, high = _count - 1; low <= high; ++low, --high) {
            if (items[low] == item)
                return low;
            if (items[high] == item)
                return high;
        }
        return -1;
    }

    /// The same, looked for first at `cursor`, just behind it and just before it. The cursor moves to where the item
    /// is found and stays where it was when none is: items taken out one after another, each where the one before it
    /// was or next to it, are so found at once, and a cursor left anywhere by other changes costs only the search.
    template <class U>
    int IndexOfOnceFrom(int& cursor, const U& item) const
    {
        for (const int position : {cursor, cursor + 1, cursor - 1}) {
            if (static_cast<unsigned>(position) < static_cast<unsigned>(_count) && Peek(position) == item)
                return cursor = position;
        }
        const int found = IndexOfOnce(item);
        if (found >= 0)
            cursor = found;
        return found;
    }

    /// The position of an item whose `keyOf` is `key` in a list that is in ascending order of `keyOf`, or -1. It is
    /// found by halving, and by IndexOf where the order does not hold.
    template <class U, class Key, class KeyOf>
    int IndexOfOrdered(const U& item, const Key& key, KeyOf keyOf) const
    {
        int low = 0;
        for (int high = _count; low < high;) {
            const int middle = low + (high - low) / 2;
            if (keyOf(Peek(middle)) < key)
                low = middle + 1;
            else
                high = middle;
        }
        return low < _count && Peek(low) == item ? low : IndexOf(item);
    }

    template <class U>
    bool Contains(const U& item) const
    {
        return IndexOf(item) >= 0;
    }

    void push_back(T item)
    {
        if (hasGap()) [[unlikely]]
            closeGap();
        if (_head + _count == capacity())
            recentre();
        first()[_count++] = std::move(item);
    }

    /// Inserts at the front, as InsertAt(0) does.
    void PushFront(T item)
    {
        if (hasGap()) [[unlikely]]
            closeGap();
        if (_head == 0)
            recentre();
        --_head;
        ++_count;
        *first() = std::move(item);
    }

    void InsertAt(int index, T item)
    {
        checkIndex(index, _count + 1);
        if (hasGap()) [[unlikely]]
            closeGap();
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

    /// Inserts as InsertAt does, for a list whose insertions come one after another deep inside it and which is read
    /// by Peek between them: a gap a quarter of the length wide is opened there, and the next insertion moves only
    /// what lies between the two.
    void InsertNear(int index, T item) requires CanKeepGap
    {
        checkIndex(index, _count + 1);
        if (_gapSize == 0 && index == _count) [[likely]]
            push_back(std::move(item));
        else if ((_gapSize == 0 && std::min(index, _count - index) < GAP_FROM_END) || !insertAtGap(index, item))
            InsertAt(index, std::move(item));
    }

    /// Takes the item at `index` out and returns it.
    T TakeAt(int index)
    {
        checkIndex(index, _count);
        if (hasGap()) [[unlikely]]
            closeGap();
        // Nearly every removal is at an end, where nothing moves.
        if (index == 0 || index == _count - 1) [[likely]]
            return takeAtEnd(index);
        return takeInside(index);
    }

    T TakeFirst() { return TakeAt(0); }

    /// Takes the item out as TakeAt does, for a list whose removals come one after another deep inside it: a gap is
    /// left where the item was, and the next removal moves only what lies between the two.
    [[gnu::always_inline]] T TakeNear(int index) requires CanKeepGap
    {
        checkIndex(index, _count);
        if (_gapSize == 0 && (index == 0 || index == _count - 1)) [[likely]]
            return takeAtEnd(index);
        return takeAtGap(index);
    }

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
        if (hasGap()) [[unlikely]]
            closeGap();
        std::fill_n(first(), _count, T());
        _count = 0;
    }

private:
    static constexpr int END = -1;
    /// A removal that would move fewer items than this moves them at once, without leaving a gap.
    static constexpr int GAP_FROM_END = 32;

    static void checkIndex(int index, int limit)
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(limit)) [[unlikely]]
            ThrowIndexError(index, static_cast<std::size_t>(limit));
    }

    bool hasGap() const
    {
        if constexpr (CanKeepGap)
            return _gapSize > 0;
        else
            return false;
    }
    int capacity() const { return static_cast<int>(_cells.size()); }
    T* first() { return _cells.data() + _head; }

    /// Takes out the first or the last item of a list without a gap.
    T takeAtEnd(int index)
    {
        T item = std::move(first()[index]);
        if (--_count != index)
            ++_head;
        return item;
    }

    /// Takes out an item that is at neither end of a list without a gap, and moves the shorter side over its cell.
    [[gnu::noinline]] T takeInside(int index)
    {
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

    /// Takes the item out and leaves the gap where it was, moving the items between the old gap and it; or, where that
    /// would move more, closes the gap and moves the shorter side as ever. Without a gap, an item near an end is taken
    /// out at once.
    [[gnu::noinline]] T takeAtGap(int index)
    {
        if (_gapSize == 0 && std::min(index, _count - 1 - index) < GAP_FROM_END)
            return takeInside(index);
        T* cells = _cells.data() + _head;
        if (_gapSize > 0) {
            const int between = index >= _gapAt ? index - _gapAt : _gapAt - index - 1;
            const int closing = std::min(_gapAt, _count - _gapAt) + std::min(index, _count - 1 - index);
            if (between > closing) {
                closeGap();
                return TakeNear(index);
            }
            if (index >= _gapAt)
                std::move(cells + _gapAt + _gapSize, cells + index + _gapSize, cells + _gapAt);
            else
                std::move_backward(cells + index + 1, cells + _gapAt, cells + _gapAt + _gapSize);
        }
        // Behind the gap the item lies one gap further on; before it, the items up to the gap now lie after it.
        T item = std::move(cells[index >= _gapAt ? index + _gapSize : index]);
        _gapAt = index;
        ++_gapSize;
        --_count;
        if (_count == 0 || _gapAt == _count)
            closeGap();
        return item;
    }

    /// Puts the item at the front of the gap, once the items between the gap and `index` are moved across it; or, with
    /// no gap, opens one there a quarter of the length wide. False, with the gap closed, where moving it would move
    /// more than the insertion moves without it.
    [[gnu::noinline]] bool insertAtGap(int index, T& item)
    {
        if (_gapSize > 0) {
            const int between = index >= _gapAt ? index - _gapAt : _gapAt - index;
            const int closing = std::min(_gapAt, _count - _gapAt) + std::min(index, _count - index);
            if (between > closing) {
                closeGap();
                return false;
            }
            moveGapTo(index);
        } else {
            const int width = _count / 4;
            const bool shiftsFront = index < _count - index;
            if (shiftsFront ? _head < width : capacity() - _head - _count < width)
                recentre();
            T* cells = first();
            if (shiftsFront) {
                std::move(cells, cells + index, cells - width);
                _head -= width;
            } else {
                std::move_backward(cells + index, cells + _count, cells + _count + width);
            }
            _gapAt = index;
            _gapSize = width;
        }
        first()[index] = std::move(item);
        ++_count;
        ++_gapAt;
        if (--_gapSize == 0)
            _gapAt = 0;
        return true;
    }

    /// Moves the items between the gap and `index` across the gap, which then begins at `index`.
    void moveGapTo(int index)
    {
        T* cells = first();
        if (index >= _gapAt)
            std::move(cells + _gapAt + _gapSize, cells + index + _gapSize, cells + _gapAt);
        else
            std::move_backward(cells + index, cells + _gapAt, cells + _gapAt + _gapSize);
        _gapAt = index;
    }

    /// Moves the shorter side of the gap over it.
    [[gnu::noinline]] void closeGap() const
    {
        T* cells = _cells.data() + _head;
        if (_gapAt < _count - _gapAt) {
            std::move_backward(cells, cells + _gapAt, cells + _gapAt + _gapSize);
            _head += _gapSize;
        } else {
            std::move(cells + _gapAt + _gapSize, cells + _count + _gapSize, cells + _gapAt);
        }
        _gapAt = 0;
        _gapSize = 0;
    }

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

    // A gap is closed by readers, which see the list unchanged.
    mutable std::conditional_t<INLINE == 0, std::vector<T>, InlineCells<T, INLINE>> _cells;
    mutable int _head = 0;
    int _count = 0;
    mutable int _gapAt = 0;   ///< The position of the first item after the gap.
    mutable int _gapSize = 0; ///< The free cells before that item; none without a gap.
};

} // namespace quorvik::engine
