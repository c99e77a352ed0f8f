#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace quorvik {

enum class ListAction
{
    Add,
    Remove,
    Replace,
    Move,
    Reset
};

/// One change of an ObservableList. A Reset empties the list and names all that it held as the old items.
template <class T>
struct ListChange
{
    ListAction action = ListAction::Reset;
    List<T> newItems;
    List<T> oldItems;
    int newIndex = -1;
    int oldIndex = -1;

    /// The items that enter the list by an Add.
    const List<T>& Added() const { return action == ListAction::Add ? newItems : NONE; }
    /// The items that leave the list by a Remove.
    const List<T>& Removed() const { return action == ListAction::Remove ? oldItems : NONE; }
    /// The items that leave the list by a Remove or a Reset.
    const List<T>& RemovedOrCleared() const { return action == ListAction::Reset ? oldItems : Removed(); }

private:
    static inline const List<T> NONE;
};

/// What an item is searched by: a list of references finds an object by any kind of pointer to it.
template <class T>
struct ListKey
{
    using Type = const T&;
    static constexpr bool IS_REFERENCE = false;
};

template <class T>
struct ListKey<Ref<T>>
{
    using Type = Ptr<const T>;
    using Object = T;
    static constexpr bool IS_REFERENCE = true;
};

/// A list that tells its owner and its subscribers of every change.
///
/// A change goes: the owner's check, which may refuse by throwing and then nothing has changed; AboutToChange; the
/// change itself; the owner's handler; Changed. Objects that leave a list of references are kept alive as long as
/// the list, because views and other objects still read them.
template <class T>
class ObservableList
{
public:
    using value_type = T;
    using Change = ListChange<T>;
    using Key = typename ListKey<T>::Type;
    using Hook = std::function<void(const Change&)>;

    Signal<const Change&> AboutToChange;
    Signal<const Change&> Changed;

    ObservableList() = default;
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    /// For the object that holds the list: its member function that is asked before every change.
    template <class Owner, class Function>
    void CheckWith(Owner* owner, Function check)
    {
        _check = [owner, check](const Change& change) { (owner->*check)(change); };
    }

    /// For the object that holds the list: its member function that runs after every change.
    template <class Owner, class Function>
    void HandleWith(Owner* owner, Function handler)
    {
        _handler = [owner, handler](const Change& change) { (owner->*handler)(change); };
    }

    int Count() const { return _items.Count(); }
    bool IsEmpty() const { return _items.IsEmpty(); }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const T& operator[](int index) const { return _items[index]; }
    const T& front() const { return _items.front(); }
    const T& back() const { return _items.back(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    const List<T>& Items() const { return _items; }
    /// A copy of the items, for a walk that changes the list.
    List<T> ToList() const { return _items; }

    /// The item at `index`; an empty one when there is no such position.
    T AtOrEmpty(int index) const { return index >= 0 && index < Count() ? _items[index] : T(); }

    int IndexOf(Key item) const { return _items.IndexOf(item); }
    bool Contains(Key item) const { return IndexOf(item) >= 0; }

    /// The first item that `matches`; an empty one when there is none.
    template <class Predicate>
    T FindIf(Predicate matches) const
    {
        for (const T& item : _items)
            if (matches(item))
                return item;
        return T();
    }

    /// The items that `matches`, in order.
    template <class Predicate>
    List<T> Where(Predicate matches) const
    {
        List<T> found;
        for (const T& item : _items)
            if (matches(item))
                found.push_back(item);
        return found;
    }

    void Add(T item) { Insert(Count(), std::move(item)); }

    /// Makes an object from `args`, appends it and returns it.
    template <class... Args>
    T AddNew(Args&&... args)
    {
        const T item = MakeRef<typename ListKey<T>::Object>(std::forward<Args>(args)...);
        Add(item);
        return item;
    }

    void Insert(int index, T item)
    {
        if (index < 0 || index > Count())
            ThrowIndexError(index, size());
        apply({ListAction::Add, {item}, {}, index, -1}, [&] { _items.InsertAt(index, std::move(item)); });
    }

    void RemoveAt(int index)
    {
        apply({ListAction::Remove, {}, {_items[index]}, -1, index}, [&] { _items.RemoveAt(index); });
    }

    /// Removes the first occurrence of `item`; false when there is none.
    bool Remove(Key item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }

    /// Collects the items that `matches` and then removes them one by one, so that handlers may change the list.
    template <class Predicate>
    void RemoveIf(Predicate matches)
    {
        for (const T& item : Where(matches))
            Remove(item);
    }

    void Replace(int index, T item)
    {
        apply({ListAction::Replace, {item}, {_items[index]}, index, index}, [&] { _items[index] = std::move(item); });
    }

    /// Moves the item at `from` so that it ends up at `to`.
    void Move(int from, int to)
    {
        if (to < 0 || to >= Count())
            ThrowIndexError(to, size());
        const T item = _items[from];
        apply({ListAction::Move, {item}, {item}, to, from}, [&] {
            _items.RemoveAt(from);
            _items.InsertAt(to, item);
        });
    }

    void Clear()
    {
        apply({ListAction::Reset, {}, _items, -1, -1}, [&] { _items.Clear(); });
    }

    /// Clears the list and adds `items` one by one.
    void Assign(List<T> items)
    {
        Clear();
        for (T& item : items)
            Add(std::move(item));
    }

    /// Brings the items into the given order by moves alone, so that nothing that depends on them is cleaned up.
    void Reorder(const List<T>& order)
    {
        if (!std::is_permutation(order.begin(), order.end(), begin(), end()))
            throw ArgumentError("The new order must hold exactly the items of the list.");
        for (int to = 0; to < Count(); ++to) {
            const int from = static_cast<int>(std::find(begin() + to, end(), order[to]) - begin());
            if (from != to)
                Move(from, to);
        }
    }

private:
    template <class Mutation>
    void apply(const Change& change, Mutation mutate)
    {
        if (_check)
            _check(change);
        AboutToChange.Emit(change);
        mutate();
        if (ListKey<T>::IS_REFERENCE && change.action != ListAction::Move)
            _retired.Append(change.oldItems);
        try {
            if (_handler)
                _handler(change);
        } catch (...) {
            // The list has changed all the same, and whoever heard AboutToChange is waiting.
            Changed.Emit(change);
            throw;
        }
        Changed.Emit(change);
    }

    List<T> _items;
    List<T> _retired;
    Hook _check;
    Hook _handler;
};

} // namespace quorvik
