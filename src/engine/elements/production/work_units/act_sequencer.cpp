/*
 * Holds a device's activities sorted by order number and walks them as a ring. Update moves the
 * iterator and counts executions, IsCompletedPreFactor compares that count with the entry's need,
 * and SetActivityParam counts selections made at one moment.
 */
#include "engine/elements/production/work_units/act_sequencer.h"

#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine {

ActFactor ActFactor::Clone(CpnModel& clonedModel) const
{
    return {clonedModel.GetActivity(Activity->Id()), Order, NeedCount};
}

void ActSequencer::InsertActFactor(Activity& activity, int order, int needCount, Symbol workerName)
{
    // The search relies on the list staying sorted by Order, which inserting at the found position
    // keeps true.
    const auto next = std::ranges::lower_bound(_factors, order, {}, &ActFactor::Order);
    if (next != _factors.end() && next->Order == order)
        throw ArgumentError(fmt::format("{}\r\nWorker : {}", ErrorResources::InvalidSqNumber, workerName));
    _factors.insert(next, {activity, order, needCount});
}

Ptr<Activity> ActSequencer::GetItrActivity() const
{
    return _index < 0 ? nullptr : _factors[_index].Activity;
}

Ptr<const ActFactor> ActSequencer::GetItrActFactor() const
{
    return _index < 0 ? nullptr : &_factors[_index];
}

void ActSequencer::Update(Symbol activityId, bool isSuspending)
{
    // A first report starts at entry 0. If the id differs from the current entry's, the iterator
    // moves on by one entry, without a search for the id.
    _index = std::max(_index, 0);
    if (GetItrActivity()->Id() != activityId) {
        UpdateIterator();
        _execCount = 0;
    }
    if (!isSuspending)
        ++_execCount;
}

std::optional<bool> ActSequencer::IsCompletedPreFactor() const
{
    if (_index < 0)
        return true;
    const int needCount = _factors[_index].NeedCount;
    if (needCount < 0)
        return std::nullopt;
    return _execCount >= needCount;
}

void ActSequencer::SetActivityParam(double time)
{
    // Two selections at 5.0 give 1, then 2; one at 6.0 starts again at 1.
    _selectNo = time == _selectTime ? _selectNo + 1 : 1;
    _selectTime = time;
}

Ref<ActSequencer> ActSequencer::Clone(CpnModel& clonedModel) const
{
    auto copy = MakeRef<ActSequencer>(*this);
    for (ActFactor& factor : copy->_factors)
        factor = factor.Clone(clonedModel);
    return copy;
}

} // namespace quorvik::engine
