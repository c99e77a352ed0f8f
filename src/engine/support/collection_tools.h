#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorvik::engine {

class CpnTransition;
class Gnode;

/// Named tables of rows, each row giving values by property name.
template <class V>
using PropertyTables = SlotMap<Symbol, List<SlotMap<Symbol, V>>>;

/// Routines for the engine's one-to-many tables. The table decides the key and value types.
namespace Tools {

template <class T>
using Given = std::type_identity_t<T>;

template <class K, class V>
void AddToDictionary(const Given<K>& key, Given<V> value, SlotMap<K, List<V>>& map)
{
    map.GetOrAdd(key).push_back(std::move(value));
}

template <class K, class V>
void AddToDictionary(const Given<K>& key, const Given<V>& value, SlotMap<K, SlotSet<V>>& map)
{
    map.GetOrAdd(key).Add(value);
}

/// Where the inner map holds collections the value joins one; where it holds single values the first stays.
template <class K1, class K2, class Inner, class V>
void AddToDoubleKeyDictionary(const Given<K1>& key1, const Given<K2>& key2, V value,
                              SlotMap<K1, SlotMap<K2, Inner>>& map)
{
    if constexpr (std::is_convertible_v<V, Inner>)
        map.GetOrAdd(key1).TryAdd(key2, std::move(value));
    else
        AddToDictionary(key2, std::move(value), map.GetOrAdd(key1));
}

/// Points at what is stored, or is empty. It creates nothing.
template <class Map>
auto GetDictionaryValue(const typename Map::key_type& key, Map& map)
{
    return map.Find(key);
}

template <class Map>
auto GetDoubleKeyDictionaryValue(const typename Map::key_type& key1, const typename Map::mapped_type::key_type& key2,
                                 Map& map)
{
    const auto inner = map.Find(key1);
    return inner ? inner->Find(key2) : nullptr;
}

template <class K, class V>
bool Contains(const Given<K>& key, const Given<V>& value, const SlotMap<K, SlotSet<V>>& map)
{
    const auto values = map.Find(key);
    return values && values->Contains(value);
}

/// The key goes with its last value.
template <class K, class V>
void RemoveFromDictionary(const Given<K>& key, const Given<V>& value, SlotMap<K, SlotSet<V>>& map)
{
    const auto values = map.Find(key);
    if (!values)
        return;
    values->Remove(value);
    if (values->IsEmpty())
        map.Remove(key);
}

inline bool ContainsCpnTransition(const List<Ptr<CpnTransition>>& transitions, Ptr<CpnTransition> transition)
{
    return transitions.Contains(transition);
}

inline bool ContainsGNode(const List<Ptr<Gnode>>& nodes, Ptr<Gnode> node)
{
    return nodes.Contains(node);
}

inline bool ContainsString(const List<Symbol>& texts, Symbol text)
{
    return texts.Contains(text);
}

/// The containers are values, so a copy shares no list or set with its source.
template <class K, class V>
SlotMap<K, V> CloneDictionary(const SlotMap<K, V>& map)
{
    return map;
}

template <class V>
PropertyTables<V> ClonePropertyTables(const PropertyTables<V>& tables)
{
    return tables;
}

/// The same items in any order. An absent set equals only another absent one.
template <class V>
bool Equals(const std::optional<SlotSet<V>>& a, const std::optional<SlotSet<V>>& b)
{
    return a == b;
}

template <class Elements>
List<Symbol> SortedIds(const Elements& elements)
{
    List<Symbol> ids;
    for (const auto& element : elements)
        ids.push_back(element->Id());
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// A snapshot of the entries, ascending by key.
template <class K, class V>
List<std::pair<K, V>> SortToKeyValuePairs(const SlotMap<K, V>& map)
{
    List<std::pair<K, V>> pairs;
    pairs.reserve(map.size());
    for (const K& key : map.SortedKeys())
        pairs.emplace_back(key, map.At(key));
    return pairs;
}

/// Where an item with `key` goes in an ascending list. Among equal keys that is before whichever the search meets
/// first, not before all of them, and the order of simultaneous events depends on it.
template <class Items, class KeyOf>
int InsertionIndex(const Items& items, double key, KeyOf keyOf)
{
    int low = 0;
    int high = static_cast<int>(items.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const double found = keyOf(items[middle]);
        if (found > key)
            high = middle - 1;
        else if (key > found)
            low = middle + 1;
        else
            return middle;
    }
    return low;
}

} // namespace Tools

} // namespace quorvik::engine
