/*
 * Holds the set-up of a run and guards its two lists through handlers that the constructor
 * registers. One moves the chosen plan index when plans come or go, the other refuses station
 * states that name no station or repeat one. While the parent project is being read, the test for
 * repeats is skipped, so RequireOneStateForEachStation has to follow once the states are in.
 */
#include "models/document/conditions/rendering_condition.h"

#include "base/slot_set.h"
#include "models/document/layouts/station.h"
#include "models/document/project.h"

namespace quorvik::models {

namespace {

[[noreturn]] void refuse(const std::string& reason, Ptr<const StationStatus> state)
{
    // The state may be null or have only the text of its station; the name in the message is then
    // empty.
    throw ArgumentError(reason +
                        " station specified: " + (state && state->Station() ? OrEmpty(state->Station()->Name()) : ""));
}

} // namespace

RenderingCondition::RenderingCondition()
{
    _productionSchedules.HandleWith(this, &RenderingCondition::productionSchedulesChanged);
    _stationStatus.CheckWith(this, &RenderingCondition::checkStationStatus);
}

void RenderingCondition::SetProductionScheduleIndex(int productionScheduleIndex)
{
    if (productionScheduleIndex >= 0 && productionScheduleIndex < _productionSchedules.Count())
        _productionScheduleIndex = productionScheduleIndex;
}

bool RenderingCondition::HasData() const
{
    return _renderingParameters || !_productionSchedules.IsEmpty() || !_stationStatus.IsEmpty();
}

void RenderingCondition::RequireOneStateForEachStation() const
{
    // States without a station object are passed over here. Stations without an id all count as
    // the empty text, so two of them clash.
    SlotSet<std::string> ids;
    for (const Ref<models::StationStatus>& state : _stationStatus)
        if (state->Station() && !ids.Add(OrEmpty(state->StationValue())))
            refuse("Duplicated", state);
}

void RenderingCondition::productionSchedulesChanged(const ObjectChange<ProductionSchedule>& change)
{
    // Losing any plan selects the first one again: with index 2 of four plans, removing the last
    // still gives 0. Otherwise the index changes only from -1 to 0, when the first plan arrives.
    const bool plansLeft = change.action == ListAction::Remove || change.action == ListAction::Reset;
    if (plansLeft || _productionScheduleIndex < 0)
        _productionScheduleIndex = _productionSchedules.IsEmpty() ? -1 : 0;
}

void RenderingCondition::checkStationStatus(const ObjectChange<models::StationStatus>& change) const
{
    for (const Ref<models::StationStatus>& state : change.Added()) {
        // A null state has no id either, so both cases end in the same refusal.
        const OptionalText id = state ? state->StationValue() : std::nullopt;
        if (!id)
            refuse("Invalid", state);
        // The loader looks for duplicates once, when it has them all.
        if (_parent && _parent->OnDeserializing())
            continue;
        // Two station objects are compared by identity. If either state lacks one, the ids decide,
        // so a state with only the text "s1" clashes with one whose station has the id "s1".
        const auto isSameStation = [&](const Ref<models::StationStatus>& other) {
            return state->Station() && other->Station() ? state->Station() == other->Station()
                                                        : other->StationValue() == id;
        };
        // This must run before the list takes the new states, or each would find itself.
        if (_stationStatus.FindIf(isSameStation))
            refuse("Duplicated", state);
    }
}

} // namespace quorvik::models
