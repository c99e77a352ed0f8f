#pragma once

#include "base/list.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/kernel_fwd.h"

namespace quorvik::engine {

/// Whether `cell` leaves a node of an agent's paths from `place` and moves what it takes in no time at `now`: its
/// firing time is 0, or too short to move the clock on. A loop of such cells brings a mover back within the instant.
bool IsInstantNodeCell(const CpnTransition& cell, const CpnPlace& place, double now);

/// The set-offs along cells that take no time, from the nodes of an agent's paths, at the current instant. A mover that
/// sets off from the same `Where` (a cell or a node) again within the instant, having carried the same all the way
/// round, has gone round a loop in vain; left alone it would go round for ever at one instant. One that took something
/// on or put something down on the way has not, even if it comes back as laden as it left. `Load` tells what the
/// mover carries and compares with ==.
template <class Where, class Load>
class InstantRounds
{
public:
    /// How often `mover` has set off from `where` at `now` carrying `load`, since it last set off anywhere carrying
    /// something else.
    int SetOffs(const CpnToken& mover, const Where& where, const Load& load, double now) const
    {
        if (now != _instant)
            return 0;
        const int index = indexOf(mover, where);
        return index >= 0 && _setOffs[index].Carried == load ? _setOffs[index].Count : 0;
    }

    /// Notes that `mover` sets off from `where` now, carrying `load`.
    void NoteSetOff(const CpnToken& mover, const Where& where, const Load& load, double now)
    {
        if (now != _instant) {
            _instant = now;
            _setOffs.clear();
        }
        // What a mover carried at its other set-offs no longer tells whether a round brings anything once its load
        // has changed, so its rounds are counted afresh from every place. All its set-offs so carry the same load.
        const int first = firstOf(mover);
        if (first >= 0 && _setOffs[first].Carried != load)
            _setOffs.RemoveIf([&](const SetOff& setOff) { return isOf(setOff, mover); });
        const int index = indexOf(mover, where);
        if (index < 0) {
            _setOffs.push_back({&mover, mover.Id(), &where, load, 1});
            return;
        }
        ++_setOffs[index].Count;
    }

private:
    struct SetOff
    {
        const CpnToken* Mover;
        int MoverId; ///< A token made in the instant may take the place of one gone.
        const Where* From;
        Load Carried;
        int Count;
    };

    static bool isOf(const SetOff& setOff, const CpnToken& mover)
    {
        return setOff.Mover == &mover && setOff.MoverId == mover.Id();
    }

    int firstOf(const CpnToken& mover) const
    {
        for (int index = 0; index < _setOffs.Count(); ++index) {
            if (isOf(_setOffs[index], mover))
                return index;
        }
        return -1;
    }

    int indexOf(const CpnToken& mover, const Where& where) const
    {
        for (int index = 0; index < _setOffs.Count(); ++index) {
            const SetOff& setOff = _setOffs[index];
            if (isOf(setOff, mover) && setOff.From == &where)
                return index;
        }
        return -1;
    }

    List<SetOff> _setOffs;
    double _instant = -1.0;
};

} // namespace quorvik::engine
