#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

/// The pieces credited to one order, for each output part of each process of its product.
///
/// A run may have hundreds of thousands of orders, so copies share their keys, and an order holds no counts until it
/// is credited something.
class OrderCredits
{
public:
    /// Names one output of one process.
    struct Key
    {
        Symbol ProcessId;
        Symbol NextProcessId;
        Symbol PartId;
    };

    /// Adds an entry of 0 pieces unless it is there; returns the entry's slot.
    int AddEntry(const Key& key);
    /// Absent without an entry.
    std::optional<double> Get(const Key& key) const;
    /// Sets the count of the entry at `slot`, which `SlotOf` or `AddEntry` gave.
    void SetAt(int slot, double pieces);
    List<std::pair<Key, double>> Entries() const;
    /// Counts every entry added and every count set, so that what was read of the credits may be kept while it stands.
    int Changes() const { return _changes; }
    /// Where an entry's count lies, or -1 without an entry. An entry keeps its slot once it has one.
    int SlotOf(const Key& key) const;
    double PiecesAt(int slot) const { return slot < _pieces.Count() ? _pieces[slot] : 0; }

private:
    struct Output
    {
        Symbol NextProcessId;
        Symbol PartId;
        int Slot;
    };

    struct Layout
    {
        SlotMap<Symbol, List<Output>> OutputsOfProcess;
        int SlotCount = 0;
    };

    /// Copied before a change while other orders or other runs read it.
    Ref<Layout> _layout;
    List<double> _pieces;
    int _changes = 0;
};

} // namespace quorvik::engine
