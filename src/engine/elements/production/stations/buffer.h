#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <utility>

namespace quorvik::engine {

class Station;

/// The capacity limits of a station: in total, in front of the machine and behind it, each side also per part.
///
/// It holds no stock. Every test counts the owner's places at that moment, and only where a limit applies.
/// A negative size is unlimited, and an empty part id stands for all parts.
class Buffer
{
public:
    static constexpr int UNLIMITED = -1;
    using PartSizes = SlotMap<Symbol, int>;

    Buffer(Ptr<Station> owner, int totalSize, int frontSize, int backSize);

    /// The same limits for another station.
    Buffer Clone(Ptr<Station> owner) const;

    /// A negative size is ignored.
    void SetSizePerParts(Symbol partId, int size, bool isFront);
    void SetSizePerParts(const PartSizes& frontSizes, const PartSizes& backSizes);

    /// Counts the changes of the sizes per part.
    int SizeChanges() const { return _sizeChanges; }
    int TotalSize() const { return _totalSize; }
    int FrontSize() const { return _frontSize; }
    int BackSize() const { return _backSize; }
    int GetFrontCapacity(Symbol partId) const;
    int GetBackCapacity(Symbol partId) const;
    /// The tighter of the total and the front size.
    int MinInputSize() const;
    List<std::pair<Symbol, int>> sortedFront_parts_size() const;
    List<std::pair<Symbol, int>> sortedBack_parts_size() const;

    // Room for parts that are to be sent here. Parts already on their way count as present ("APTP").

    bool HasFreeSpace(Symbol partId) const;
    /// How many more of the part may be sent, or UNLIMITED.
    int GetFreeSpace(Symbol partId) const;
    bool IsEnabledRouting(Symbol partId) const { return HasFreeSpace(partId); }
    bool HasFreeSpaceInAptp(Symbol partId) const { return HasFreeSpaceInAptp(1, partId); }
    bool HasFreeSpaceInAptp(int count, Symbol partId) const;
    bool HasFreeSpaceContainedRoutedParts(int count = 1) const;
    /// Whether `count` more of the part may be sent when `totalCount` parts are sent in all: the count within the
    /// part's own room, the total within the room for all parts.
    bool HasFreeSpace(Symbol partId, int count, int totalCount) const;

    // Room for parts at the door. Only the parts that are present count.

    /// Within the total size.
    bool HasFreeSpace(int count = 1) const;
    bool HasFreeSpaceInFront(Symbol partId) const { return hasFreeSpaceInFront(1, partId); }
    bool HasFreeSpaceInBack(Symbol partId) const;
    /// True while either side has room.
    bool IsEnabledReceive() const;
    bool IsEnabledReceive(Symbol partId) const;
    /// Whether `count` of the part fit when `totalCount` parts arrive in all.
    bool IsEnabledReceive(Symbol partId, int count, int totalCount) const;
    bool IsEnabledReceiveBack(Symbol partId) const;
    int CalculateFreeSpaceInFront(Symbol partId) const { return CalculateFreeSpaceInFront(partId, 0, 0); }
    /// The same while `moving` parts, `movingOfPart` of them of this part, are already taken in at this instant: they
    /// are not there yet, but their room is theirs.
    int CalculateFreeSpaceInFront(Symbol partId, int moving, int movingOfPart) const;
    /// The room for more of the part at the door while `moving` parts, `movingOfPart` of them of this part, are already
    /// taken in at this instant: within the total size and the front or, for a part passing through, the back.
    int CalculateFreeSpaceToReceive(Symbol partId, bool isPassingThrough, int moving, int movingOfPart) const;
    int CalculateFreeSpaceInBack(Symbol partId) const;
    /// Whether a finished part may move to the back. It is in the station already, so the total size plays no role.
    bool IsEnableEndProcess(Symbol partId) const { return IsEnableEndProcess(partId, 0, 0); }
    /// The same while `moving` finished parts, `movingOfPart` of them of this part, are already sent to the back at
    /// this instant: they are not there yet, but its room is theirs.
    bool IsEnableEndProcess(Symbol partId, int moving, int movingOfPart) const;
    /// Whether the part has a room of its own behind the machine, for which the parts of its kind are counted apart.
    bool HasOwnBackSize(Symbol partId) const { return _backPartsSize.Contains(partId); }

private:
    void noteSizeChange();
    bool hasFreeSpaceInFront(int count, Symbol partId) const;
    // A part without a size of its own fits wherever any part does, so it need not be counted.
    bool hasOwnFrontSize(Symbol partId) const { return _frontPartsSize.Contains(partId); }

    int _totalSize;
    int _frontSize;
    PartSizes _frontPartsSize;
    int _backSize;
    PartSizes _backPartsSize;
    int _sizeChanges = 0;
    Ptr<Station> _owner;
};

} // namespace quorvik::engine
