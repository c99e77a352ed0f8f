/*
 * Answers whether parts fit, and how many, by holding the size limits against counts that the
 * owning station gives on the spot. A yes or no comes from fits, a number from roomIn, and tighter
 * joins limits that apply together. The counts differ by question: tests for sending include parts
 * already on their way, tests at the door leave them out. A change of the sizes per part moves a
 * counter and tells the owner's watch.
 */
#include "engine/elements/production/stations/buffer.h"

#include "engine/elements/production/stations/station.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

constexpr Symbol ALL_PARTS;

/// The tighter of two amounts of room, either of which may be unlimited.
int tighter(int a, int b)
{
    // A plain minimum would let -1 win as the smallest number. So -1 and 4 give 4, 5 and 3 give 3,
    // and only two unlimited amounts give a negative result.
    if (a < 0)
        return b;
    return b < 0 ? a : std::min(a, b);
}

/// What is left of a capacity. Counting is left to a callback, so that an unlimited buffer costs nothing.
template <class Count>
int roomIn(int capacity, Count count)
{
    // An overfull place must come out as 0: with a capacity of 3 and 5 parts counted, the bare
    // difference of -2 would read as unlimited to the callers.
    return capacity < 0 ? Buffer::UNLIMITED : std::max(0, capacity - count());
}

template <class Count>
bool fits(int wanted, int capacity, Count count)
{
    // With a capacity of 4 and 3 parts counted, one more fits and two do not. A capacity of 0 is a
    // real limit that admits nothing.
    return capacity < 0 || count() + wanted <= capacity;
}

int capacityOf(Symbol partId, const Buffer::PartSizes& partSizes, int sideSize)
{
    // A part without an entry gets the size of the whole side. That size is shared with the other
    // parts, so callers that need the full answer also test the side for all parts.
    return partSizes.IsEmpty() || partId.IsEmpty() ? sideSize : partSizes.ValueOr(partId, sideSize);
}

} // namespace

Buffer::Buffer(Ptr<Station> owner, int totalSize, int frontSize, int backSize)
    : _totalSize(totalSize), _frontSize(frontSize), _backSize(backSize), _owner(owner)
{
}

Buffer Buffer::Clone(Ptr<Station> owner) const
{
    Buffer clone = *this;
    // The copied limits must count the new station's stock, so the owner is replaced before the
    // copy is handed out.
    clone._owner = owner;
    return clone;
}

void Buffer::noteSizeChange()
{
    // The counter moves before the size is stored, and also where a negative size is then ignored.
    // The station adds it to its ReceptionChanges, where an extra step does no more than cast off
    // a kept answer.
    ++_sizeChanges;
    if (_owner)
        _owner->Watch().NoteChange();
}

void Buffer::SetSizePerParts(Symbol partId, int size, bool isFront)
{
    noteSizeChange();
    if (size >= 0)
        (isFront ? _frontPartsSize : _backPartsSize).Set(partId, size);
}

void Buffer::SetSizePerParts(const PartSizes& frontSizes, const PartSizes& backSizes)
{
    noteSizeChange();
    // The new sizes are merged in: a part that these tables do not name keeps the size it had.
    for (const auto& [partId, size] : frontSizes)
        _frontPartsSize.Set(partId, size);
    for (const auto& [partId, size] : backSizes)
        _backPartsSize.Set(partId, size);
}

int Buffer::GetFrontCapacity(Symbol partId) const
{
    return capacityOf(partId, _frontPartsSize, _frontSize);
}

int Buffer::GetBackCapacity(Symbol partId) const
{
    return capacityOf(partId, _backPartsSize, _backSize);
}

int Buffer::MinInputSize() const
{
    return tighter(_totalSize, _frontSize);
}

List<std::pair<Symbol, int>> Buffer::sortedFront_parts_size() const
{
    return Tools::SortToKeyValuePairs(_frontPartsSize);
}

List<std::pair<Symbol, int>> Buffer::sortedBack_parts_size() const
{
    return Tools::SortToKeyValuePairs(_backPartsSize);
}

bool Buffer::HasFreeSpace(Symbol partId) const
{
    // Up to three limits must hold at once: the total, the front for all parts and, if the part
    // has one, its own front size. The cheap look-up of an own size spares the separate count for
    // other parts.
    return HasFreeSpaceContainedRoutedParts() && HasFreeSpaceInAptp(ALL_PARTS) &&
           (!hasOwnFrontSize(partId) || HasFreeSpaceInAptp(partId));
}

int Buffer::GetFreeSpace(Symbol partId) const
{
    const auto frontRoom = [this](Symbol id) {
        return roomIn(GetFrontCapacity(id), [&] { return _owner->CountAptpMyParts(id); });
    };
    const int totalRoom = roomIn(_totalSize, [this] { return _owner->CountPartsContainedRoutedParts(ALL_PARTS); });
    // If the total leaves 4, the front leaves 2 and the part's own size leaves 1, the answer is 1;
    // for a part without a size of its own it is 2.
    const int room = tighter(totalRoom, frontRoom(ALL_PARTS));
    return hasOwnFrontSize(partId) ? tighter(room, frontRoom(partId)) : room;
}

bool Buffer::HasFreeSpaceInAptp(int count, Symbol partId) const
{
    return fits(count, GetFrontCapacity(partId), [&] { return _owner->CountAptpMyParts(partId); });
}

bool Buffer::HasFreeSpaceContainedRoutedParts(int count) const
{
    return fits(count, _totalSize, [this] { return _owner->CountPartsContainedRoutedParts(ALL_PARTS); });
}

bool Buffer::HasFreeSpace(Symbol partId, int count, int totalCount) const
{
    // When 2 of this part travel in a load of 5, the total and the front must take 5, while the
    // part's own size need take just 2.
    return HasFreeSpaceContainedRoutedParts(totalCount) && HasFreeSpaceInAptp(totalCount, ALL_PARTS) &&
           (!hasOwnFrontSize(partId) || HasFreeSpaceInAptp(count, partId));
}

bool Buffer::HasFreeSpace(int count) const
{
    return fits(count, _totalSize, [this] { return _owner->CountParts(ALL_PARTS); });
}

bool Buffer::HasFreeSpaceInBack(Symbol partId) const
{
    return fits(1, GetBackCapacity(partId), [&] { return _owner->CountOutStockParts(partId); });
}

bool Buffer::IsEnabledReceive() const
{
    return HasFreeSpace() && (HasFreeSpaceInFront(ALL_PARTS) || HasFreeSpaceInBack(ALL_PARTS));
}

bool Buffer::IsEnabledReceive(Symbol partId) const
{
    return HasFreeSpace() && HasFreeSpaceInFront(ALL_PARTS) &&
           (!hasOwnFrontSize(partId) || HasFreeSpaceInFront(partId));
}

bool Buffer::IsEnabledReceive(Symbol partId, int count, int totalCount) const
{
    // No check for an own size is needed here. Without one the part is held against the whole
    // front size, which the test before it has already settled as long as count is no more than
    // totalCount.
    return HasFreeSpace(totalCount) && hasFreeSpaceInFront(totalCount, ALL_PARTS) && hasFreeSpaceInFront(count, partId);
}

bool Buffer::IsEnabledReceiveBack(Symbol partId) const
{
    return HasFreeSpace() && IsEnableEndProcess(partId);
}

int Buffer::CalculateFreeSpaceInFront(Symbol partId, int moving, int movingOfPart) const
{
    const auto room = [this](Symbol id, int taken) {
        // Parts taken in at this instant are added to the stock: a front of 5 with 2 parts there
        // and 2 moving has room for 1.
        return roomIn(GetFrontCapacity(id), [&] { return _owner->CountInStockParts(id) + taken; });
    };
    return hasOwnFrontSize(partId) ? tighter(room(ALL_PARTS, moving), room(partId, movingOfPart))
                                   : room(ALL_PARTS, moving);
}

int Buffer::CalculateFreeSpaceToReceive(Symbol partId, bool isPassingThrough, int moving, int movingOfPart) const
{
    const int side =
        isPassingThrough ? CalculateFreeSpaceInBack(partId) : CalculateFreeSpaceInFront(partId, moving, movingOfPart);
    return tighter(roomIn(_totalSize, [&] { return _owner->CountParts(ALL_PARTS) + moving; }), side);
}

int Buffer::CalculateFreeSpaceInBack(Symbol partId) const
{
    const auto room = [this](Symbol id) {
        return roomIn(GetBackCapacity(id), [&] { return _owner->CountOutStockParts(id); });
    };
    return HasOwnBackSize(partId) ? tighter(room(ALL_PARTS), room(partId)) : room(ALL_PARTS);
}

bool Buffer::IsEnableEndProcess(Symbol partId, int moving, int movingOfPart) const
{
    // The inner callback outlives the call that makes it, so it must hold id by value; a reference
    // would dangle by the time fits counts.
    const auto behind = [this](Symbol id) { return [this, id] { return _owner->CountOutStockParts(id); }; };
    // The extra 1 is the part being asked about. A back of 4 with 2 parts there and 1 moving still
    // takes it, since 2 + 2 is 4; with 2 moving it does not.
    return fits(1 + moving, GetBackCapacity(ALL_PARTS), behind(ALL_PARTS)) &&
           (!HasOwnBackSize(partId) || fits(1 + movingOfPart, GetBackCapacity(partId), behind(partId)));
}

bool Buffer::hasFreeSpaceInFront(int count, Symbol partId) const
{
    return fits(count, GetFrontCapacity(partId), [&] { return _owner->CountInStockParts(partId); });
}

} // namespace quorvik::engine
