#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"

#include <optional>

namespace quorvik::engine {

class Activity;
class CpnModel;

/// One entry of a device's activity sequence.
struct ActFactor
{
    Ptr<engine::Activity> Activity;
    int Order = 0;
    int NeedCount = 0; ///< Negative: no count.

    ActFactor Clone(CpnModel& clonedModel) const;
};

/// The fixed round of activities that a device follows under the selection key SQ.
class ActSequencer
{
public:
    /// Throws, naming the worker, when the order is taken.
    void InsertActFactor(Activity& activity, int order, int needCount, Symbol workerName);

    /// Negative until the device has done or chosen something.
    int Index() const { return _index; }
    const List<ActFactor>& Factors() const { return _factors; }
    int ExecCount() const { return _execCount; }
    void ResetExecCount() { _execCount = 0; }
    int SelectNo() const { return _selectNo; }
    double SelectTime() const { return _selectTime; }

    Ptr<Activity> GetItrActivity() const;
    Ptr<const ActFactor> GetItrActFactor() const;
    Ptr<const ActFactor> GetNextActFactor() const { return _factors[nextIndex()]; }
    Ptr<Activity> GetFirstActivity() const { return _factors[0].Activity; }
    void UpdateIterator() { _index = nextIndex(); }

    /// Notes that the device has finished or suspended an activity.
    void Update(Symbol activityId, bool isSuspending);
    /// Whether the current entry has been worked off; no answer for an entry without a count.
    std::optional<bool> IsCompletedPreFactor() const;

    /// Counts a selection made at `time`.
    void SetActivityParam(double time);
    /// Whether the whole round has been tried at `time`.
    bool IsCompletedTime(double time) const { return time == _selectTime && _selectNo >= _factors.Count(); }

    Ref<ActSequencer> Clone(CpnModel& clonedModel) const;

private:
    int nextIndex() const { return _index + 1 < _factors.Count() ? _index + 1 : 0; }

    int _index = -1;
    List<ActFactor> _factors;
    int _execCount = 0;
    int _selectNo = 0;
    double _selectTime = -1.0;
};

} // namespace quorvik::engine
