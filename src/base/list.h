/*
 * Wraps a std::vector so that reading, inserting or removing at a position outside it ends in
 * ThrowIndexError instead of undefined behaviour. Single positions go through checked(), insertion
 * points and range ends through gap(), and iterators repeat the test at each dereference. List
 * iterators carry a pointer to the wrapped vector and a signed index, so reallocation does not
 * invalidate them, but an insertion or removal ahead of one changes which item it names. Positions
 * are signed throughout, which lets a step before the start show up as a negative index and be
 * rejected.
 */
#pragma once

#include "base/errors.h"

#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace quorvik {

/// A position in a List. It holds an index, not an address, so a list that changes during a walk is never read out
/// of bounds: the walk covers the positions that existed when it began, and throws when one of them has gone.
template <class Vector>
class ListIterator
{
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = typename Vector::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = decltype(std::declval<Vector&>()[0]);
    using pointer = std::add_pointer_t<reference>;

    // Has no vector behind it, so it must be assigned from a real iterator before it is
    // dereferenced.
    ListIterator() = default;
    ListIterator(Vector* items, difference_type index) : _items(items), _index(index) {}
    // Lets the result of a non-const begin() be passed to insert() and erase(), which take const
    // iterators.
    operator ListIterator<const Vector>() const { return {_items, _index}; }

    reference operator*() const
    {
        // The cast turns a negative index into a huge one, so a single comparison rejects both
        // sides: -1 becomes the largest std::size_t.
        if (static_cast<std::size_t>(_index) >= _items->size())
            ThrowIndexError(_index, _items->size());
        return (*_items)[_index];
    }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type offset) const { return *(*this + offset); }

    ListIterator& operator+=(difference_type offset)
    {
        // Moving is unchecked, so an iterator may pass either end; only a dereference tests the
        // index.
        _index += offset;
        return *this;
    }
    ListIterator& operator-=(difference_type offset) { return *this += -offset; }
    ListIterator& operator++() { return *this += 1; }
    ListIterator& operator--() { return *this += -1; }
    ListIterator operator++(int) { return {_items, _index++}; }
    ListIterator operator--(int) { return {_items, _index--}; }

    friend ListIterator operator+(ListIterator at, difference_type offset) { return at += offset; }
    friend ListIterator operator+(difference_type offset, ListIterator at) { return at += offset; }
    friend ListIterator operator-(ListIterator at, difference_type offset) { return at -= offset; }
    friend difference_type operator-(ListIterator a, ListIterator b) { return a._index - b._index; }
    // Compares indexes alone, so both sides must come from the same list.
    friend bool operator==(ListIterator a, ListIterator b) { return a._index == b._index; }
    friend auto operator<=>(ListIterator a, ListIterator b) { return a._index <=> b._index; }

    difference_type Index() const { return _index; }

private:
    // Not owned: the list must outlive its iterators. Since this points at the List's own member,
    // an iterator stays with its List object through swap() and then reads the other items.
    Vector* _items = nullptr;
    difference_type _index = 0;
};

/// A vector whose every access is checked.
template <class T>
class List
{
    using Vector = std::vector<T>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = typename Vector::reference;
    using const_reference = typename Vector::const_reference;
    using iterator = ListIterator<Vector>;
    using const_iterator = ListIterator<const Vector>;

    List() = default;
    List(std::initializer_list<T> items) : _items(items) {}
    // Needs parentheses for numbers: List<int>(3) holds three zeros, while List<int>{3} holds the
    // single item 3.
    explicit List(size_type count) : _items(count) {}
    List(size_type count, const T& item) : _items(count, item) {}
    explicit List(Vector items) : _items(std::move(items)) {}

    // The constraint keeps List<int>(3, 7) away from this template, which would otherwise match
    // two ints better than the count-and-item constructor does.
    template <std::input_iterator Iterator>
    List(Iterator first, Iterator last) : _items(first, last)
    {
    }

    int Count() const { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    size_type size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    reference operator[](std::ptrdiff_t index) { return _items[checked(index)]; }
    const_reference operator[](std::ptrdiff_t index) const { return _items[checked(index)]; }
    reference front() { return (*this)[0]; }
    const_reference front() const { return (*this)[0]; }
    // On an empty list this asks for index -1, which checked() rejects.
    reference back() { return (*this)[length() - 1]; }
    const_reference back() const { return (*this)[length() - 1]; }
    T* data() { return _items.data(); }
    const T* data() const { return _items.data(); }

    iterator begin() { return {&_items, 0}; }
    iterator end() { return {&_items, length()}; }
    const_iterator begin() const { return {&_items, 0}; }
    const_iterator end() const { return {&_items, length()}; }
    auto rbegin() { return std::reverse_iterator(end()); }
    auto rend() { return std::reverse_iterator(begin()); }
    auto rbegin() const { return std::reverse_iterator(end()); }
    auto rend() const { return std::reverse_iterator(begin()); }

    /// The position of the first item equal to `item`, or -1.
    template <class U = T>
    int IndexOf(const U& item) const
    {
        // Compares with ==, so a NaN in a list of doubles is never found.
        const auto found = std::find(_items.begin(), _items.end(), item);
        return found == _items.end() ? -1 : static_cast<int>(found - _items.begin());
    }

    template <class U = T>
    bool Contains(const U& item) const
    {
        return IndexOf(item) >= 0;
    }

    void push_back(const T& item) { _items.push_back(item); }
    void push_back(T&& item) { _items.push_back(std::move(item)); }

    template <class... Args>
    reference emplace_back(Args&&... args)
    {
        return _items.emplace_back(std::forward<Args>(args)...);
    }

    template <class Range>
    void Append(const Range& items)
    {
        // Appending a list to itself is fine: the end index is fixed before the first push_back,
        // so [1, 2] becomes [1, 2, 1, 2] and the loop stops.
        for (const auto& item : items)
            _items.push_back(item);
    }

    // An index equal to the length appends. Taking the item by value means that one from this same
    // list is copied before anything shifts.
    void InsertAt(std::ptrdiff_t index, T item) { _items.insert(gap(index), std::move(item)); }

    iterator insert(const_iterator before, T item)
    {
        InsertAt(before.Index(), std::move(item));
        return {&_items, before.Index()};
    }

    template <std::input_iterator Iterator>
    iterator insert(const_iterator before, Iterator first, Iterator last)
    {
        // The range must not come from this list, since std::vector forbids inserting from itself.
        _items.insert(gap(before.Index()), first, last);
        return {&_items, before.Index()};
    }

    void RemoveAt(std::ptrdiff_t index) { _items.erase(_items.begin() + checked(index)); }

    /// Removes the first item equal to `item`; false when there is none.
    template <class U = T>
    bool Remove(const U& item)
    {
        const int index = IndexOf(item);
        // The search is over before the removal, so `item` may refer into this list.
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }

    /// Removes every item that `matches` and tells how many there were.
    template <class Predicate>
    int RemoveIf(Predicate matches)
    {
        return static_cast<int>(std::erase_if(_items, matches));
    }

    // At the end position this fails: with three items, at + 1 is 4, which gap() rejects.
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        // gap() checks each end alone and would let a reversed range through to the vector, where
        // it is undefined.
        if (first > last)
            ThrowIndexError(first.Index(), size());
        _items.erase(gap(first.Index()), gap(last.Index()));
        // The same index now names the item after the removed ones, so a loop that erases
        // continues from here without advancing.
        return {&_items, first.Index()};
    }

    void pop_back() { RemoveAt(length() - 1); }
    void Clear() { _items.clear(); }
    void clear() { _items.clear(); }
    void reserve(size_type count) { _items.reserve(count); }
    void shrink_to_fit() { _items.shrink_to_fit(); }
    void resize(size_type count) { _items.resize(count); }
    void resize(size_type count, const T& item) { _items.resize(count, item); }
    void assign(size_type count, const T& item) { _items.assign(count, item); }
    void swap(List& other) noexcept { _items.swap(other._items); }

    friend bool operator==(const List& a, const List& b) { return a._items == b._items; }

private:
    // Signed, so that length() - 1 is -1 for an empty list rather than a wrapped-around large
    // number.
    std::ptrdiff_t length() const { return static_cast<std::ptrdiff_t>(_items.size()); }

    std::ptrdiff_t checked(std::ptrdiff_t index) const
    {
        if (static_cast<size_type>(index) >= _items.size())
            ThrowIndexError(index, _items.size());
        return index;
    }

    /// The place before the item at `index`, which may be the end.
    auto gap(std::ptrdiff_t index) { return _items.begin() + (index == length() ? index : checked(index)); }

    Vector _items;
};

} // namespace quorvik
