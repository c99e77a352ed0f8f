#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_fwd.h"
#include "engine/kernel/queue_list.h"

#include <array>
#include <functional>
#include <optional>

namespace quorvik::engine {

class BRBOM;
class Part;
class Station;
struct WorkInfo;

/// Sorts the parts in a station's place into those that are free, those set aside for a work and those being worked on.
///
/// When orders are processed in batches, every count is of pieces instead of tokens. In the counts, an absent or empty
/// part id means all parts.
class Container
{
public:
    enum class Shelf
    {
        Idle,    ///< Free to be chosen, earliest input first.
        Waiting, ///< Chosen for a work that has not started, or has ended.
        Working,
    };

    /// The place holds the tokens; a container only points at them.
    using Parts = QueueList<Ptr<CpnToken>>;

    explicit Container(const CpnPlace& parent) : _parent(parent) {}

    void Add(CpnToken& token);
    void Remove(CpnToken& token);
    void ChangeState(CpnToken& token, TokenWorkState state);
    void ChangeToWaitWorking(CpnToken& token) { move(token, Shelf::Idle, Shelf::Waiting); }
    void ChangeToWorking(CpnToken& token) { move(token, Shelf::Waiting, Shelf::Working); }
    /// The work has ended: the part waits to leave, and is not idle again.
    void ChangeToIdling(CpnToken& token) { move(token, Shelf::Working, Shelf::Waiting); }

    /// Good until the container next takes a token in.
    const Parts& InquirePartList(Shelf shelf, Symbol partId) const;
    /// The idle token of the part that came first, or none.
    Ptr<CpnToken> GetToken(Symbol partId) const;

    int CountIdleToken(Symbol partId = {}) const { return count(Shelf::Idle, Shelf::Idle, partId); }
    int CountInProgressToken(Symbol partId = {}) const { return count(Shelf::Working, Shelf::Working, partId); }
    int CountInPlaceToken(Symbol partId = {}) const { return count(Shelf::Idle, Shelf::Waiting, partId); }
    int Count(Symbol partId = {}) const { return count(Shelf::Idle, Shelf::Working, partId); }
    /// The tokens on one shelf.
    int countHash(Shelf shelf, Symbol partId) const;
    /// The pieces on one shelf.
    int countHashOnBatchMode(Shelf shelf, Symbol partId) const;

    /// Adds idle tokens of the part to the work's inputs until it has `count` inputs in all, passing over those that
    /// `isKept` holds back. They stay idle.
    void SetToken(Symbol processId, Symbol partId, int count, WorkInfo& work,
                  const std::function<bool(const CpnToken&)>& isKept = {});
    /// Adds to the work's inputs the first idle token of the part that is bound for this process and order.
    void SetTokenOfOrder(Symbol processId, Symbol partId, int orderIndex, WorkInfo& work);

    /// How many works the idle and waiting parts suffice for; the largest double without parts.
    double GetAmoutOfWork(const List<Ref<Part>>& parts) const;
    /// The earliest input time among the idle tokens of these parts; the largest double without any.
    double GetInputTime(const List<Ref<Part>>& parts) const;
    /// Despite its name, this too looks at the idle tokens.
    double GetInputTimeOfWorking(const List<Ref<Part>>& parts) const { return GetInputTime(parts); }

    /// Whether the idle tokens without a route, other than those `isRefused` names, reach the threshold; no answer when
    /// there are none.
    std::optional<bool> HasUnRouted(Symbol partId, int threshold,
                                    const std::function<bool(const CpnToken&)>& isRefused = {}) const;
    /// Adds to `tokenIds`, until it holds `limit`, the idle tokens without a route whose orders `station` is in charge
    /// of, passing over those that `isRefused` holds back, and counts those added that `isCounted` takes, or all.
    int SetUnRouted(BRBOM& bom, Symbol partId, Station& station, int limit, SlotSet<int>& tokenIds,
                    const std::function<bool(const CpnToken&)>& isRefused = {},
                    const std::function<bool(const CpnToken&)>& isCounted = {}) const;

private:
    template <class T>
    struct ByShelf : std::array<T, 3>
    {
        T& operator[](Shelf shelf) { return this->data()[static_cast<int>(shelf)]; }
        const T& operator[](Shelf shelf) const { return this->data()[static_cast<int>(shelf)]; }
    };

    /// Inline, as nearly every shelf counted is empty.
    int count(Shelf first, Shelf last, Symbol partId) const
    {
        int sum = 0;
        for (Shelf shelf = first; shelf <= last; shelf = Shelf{static_cast<int>(shelf) + 1}) {
            // An empty shelf holds nothing of any part, so it is not searched.
            if (_totals[shelf] > 0)
                sum += countFilled(shelf, partId);
        }
        return sum;
    }
    int countFilled(Shelf shelf, Symbol partId) const;
    /// The shelves of a part, or none. Most containers hold one part at a time: the last one found is kept at hand.
    Ptr<const ByShelf<Parts>> shelvesOf(Symbol partId) const
    {
        return _lastShelves && partId == _lastPartId ? _lastShelves : _shelves.Find(partId);
    }
    Ptr<ByShelf<Parts>> shelvesOf(Symbol partId)
    {
        return _lastShelves && partId == _lastPartId ? _lastShelves : findShelves(partId);
    }
    /// The same for a part other than the last one found, which it then is.
    Ptr<ByShelf<Parts>> findShelves(Symbol partId);
    [[gnu::always_inline]] bool takeOff(ByShelf<Parts>& shelves, Shelf shelf, CpnToken& token);
    bool takeOffAny(ByShelf<Parts>& shelves, CpnToken& token);
    void move(CpnToken& token, Shelf from, Shelf to);

    // What every count and change reads comes first, on the line where a container begins.
    Symbol _lastPartId;
    Ptr<ByShelf<Parts>> _lastShelves; ///< Those of `_lastPartId`, once found by a change.
    ByShelf<int> _totals{};
    SlotMap<Symbol, ByShelf<Parts>> _shelves; ///< A part once filed keeps its entry, which never moves.
    const CpnPlace& _parent;
};

} // namespace quorvik::engine
