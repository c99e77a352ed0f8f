/*
 * Keeps pieces for each output of an order, with the keys in a layout that maps them to slots and
 * the values in a separate array. Several credits can share one layout until one of them adds an
 * output. AddEntry has to supply the slot before SetAt can write to it.
 */
#include "engine/elements/production/orders/order_credits.h"

namespace quorvik::engine {
namespace {

constexpr int NO_SLOT = -1;

} // namespace

int OrderCredits::AddEntry(const Key& key)
{
    if (key.ProcessId.IsAbsent() || key.NextProcessId.IsAbsent() || key.PartId.IsAbsent())
        throw ArgumentError("An output of an order needs a process, a receiving process and a part.");
    if (const int slot = SlotOf(key); slot != NO_SLOT)
        return slot;
    ++_changes;
    // A shared layout is copied before it grows, so the other owners keep theirs.
    if (!_layout.IsSoleOwner())
        _layout = _layout ? MakeRef<Layout>(*_layout) : MakeRef<Layout>();
    const int slot = _layout->SlotCount++;
    _layout->OutputsOfProcess.GetOrAdd(key.ProcessId).push_back({key.NextProcessId, key.PartId, slot});
    return slot;
}

std::optional<double> OrderCredits::Get(const Key& key) const
{
    // An output never entered gives no value, which differs from one entered with zero pieces.
    const int slot = SlotOf(key);
    return slot == NO_SLOT ? std::nullopt : std::optional(PiecesAt(slot));
}

void OrderCredits::SetAt(int slot, double pieces)
{
    // AddEntry does not grow the values, so the array catches up with the layout here.
    _pieces.resize(_layout->SlotCount);
    _pieces[slot] = pieces;
    ++_changes;
}

List<std::pair<OrderCredits::Key, double>> OrderCredits::Entries() const
{
    List<std::pair<Key, double>> entries;
    if (!_layout)
        return entries;
    for (const auto& [processId, outputs] : _layout->OutputsOfProcess) {
        for (const Output& output : outputs)
            entries.emplace_back(Key{processId, output.NextProcessId, output.PartId}, PiecesAt(output.Slot));
    }
    return entries;
}

int OrderCredits::SlotOf(const Key& key) const
{
    if (const auto outputs = _layout ? _layout->OutputsOfProcess.Find(key.ProcessId) : nullptr) {
        for (const Output& output : *outputs) {
            if (output.PartId == key.PartId && output.NextProcessId == key.NextProcessId)
                return output.Slot;
        }
    }
    return NO_SLOT;
}

} // namespace quorvik::engine
