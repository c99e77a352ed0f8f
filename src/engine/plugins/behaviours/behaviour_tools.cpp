/*
 * Free functions that behaviours call while they are set up and while they run. At set-up, speeds
 * are scaled to the model's unit of length, and a free node found along the operation area can
 * become the place of a new wait unit. At run time, calendar codes become agent statuses, and a
 * turn is slipped into the owner's schedule ahead of a move. Nothing is kept between calls:
 * changes go to the unit or the owner.
 */
#include "engine/plugins/behaviours/behaviour_tools.h"

#include "base/rounding.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <cmath>

namespace quorvik::engine {
namespace {

// The engine's codes of the unit of length.
constexpr int KILOMETRE = 1;
constexpr int METRE = 2;
constexpr int CENTIMETRE = 3;
constexpr int MILLIMETRE = 4;

constexpr int ANY_NUMBER_MAY_WAIT = -1;

bool hasUnitAt(Ptr<const List<Ptr<IPlugInFunctionUnit>>> units, Symbol nodeId)
{
    // Without a list every node counts as free, so the search settles on the first node of the
    // area.
    if (!units)
        return false;
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        if (unit->WorkPoint() == nodeId)
            return true;
    }
    return false;
}

} // namespace

// A speed of 1.5 becomes 150 in a model that counts in centimetres. An unknown code leaves the
// figure in metres, and a negative speed stays negative.
double LengthUnitFactor(int unitCodeOfLength)
{
    switch (unitCodeOfLength) {
    case KILOMETRE:
        return 0.001;
    case METRE:
        return 1.0;
    case CENTIMETRE:
        return 100.0;
    case MILLIMETRE:
        return 1000.0;
    default:
        return 1.0;
    }
}

AgentStatusCode StatusOfWorkingTime(WorkingTimeCode code)
{
    switch (code) {
    case WorkingTimeCode::OutOfHours:
        return AgentStatusCode::OutOfHours;
    case WorkingTimeCode::RestingTime:
        return AgentStatusCode::Resting;
    case WorkingTimeCode::DayOff:
        return AgentStatusCode::DayOff;
    // Operation time ends up here, as does a code without a case of its own.
    default:
        return AgentStatusCode::Idling;
    }
}

bool IsInOperationTime(const IPlugInAgentOwner& owner)
{
    return !owner.IsCurrentStatus(AgentStatusCode::Resting) && !owner.IsCurrentStatus(AgentStatusCode::DayOff) &&
           !owner.IsCurrentStatus(AgentStatusCode::OutOfHours);
}

int CountPlugInParts(const IPlugInAgentOwner::PartTable& parts)
{
    int count = 0;
    for (const auto& entry : parts)
        count += entry.second.Count();
    return count;
}

Symbol FirstNodeWithoutUnit(const List<CvPlugInArc>& operationArea, Ptr<const List<Ptr<IPlugInFunctionUnit>>> units)
{
    for (const CvPlugInArc& arc : operationArea) {
        for (const CvPlugInBaseInfo& node : arc.CvPlugInNodes) {
            if (!hasUnitAt(units, node.Id))
                return node.Id;
        }
    }
    return {};
}

Ptr<IPlugInFunctionUnit> CreateWaitUnit(INvnModel& model, IPlugInAgentOwner& owner,
                                        const CvPlugInFunctionUnit& definition)
{
    const Ptr<IPlugInFunctionUnit> unit = model.CreateIPlugInFunctionUnitIfNA(owner, definition);
    // A unit that already existed has its limit overwritten too.
    if (unit)
        unit->SetEnableWaitAgentCount(ANY_NUMBER_MAY_WAIT);
    return unit;
}

void InsertTurnBeforeNextMove(INvnModel& model, IPlugInAgentOwner& owner, double rotateSpeed)
{
    if (rotateSpeed <= 0)
        return;
    const List<Ref<AgentAction>>& schedule = owner.ActionSchedule();
    if (schedule.IsEmpty())
        return;
    // A completed leg keeps its place at the head, so the turn goes in behind it, at 1; otherwise
    // the turn itself becomes the head.
    const int index = schedule[0]->ActionStatusCode == ActionStatusCode::Completed ? 1 : 0;
    if (index >= schedule.Count())
        return;
    const Ref<AgentAction> next = schedule[index];
    if (next->AgentActionCode != AgentActionCode::Move)
        return;
    const double angle = model.GetRotateAngle(owner, next->Destination);
    if (angle == 0)
        return;

    // The behaviour turns in whole seconds.
    const auto turn = MakeRef<AgentAction>(AgentActionCode::Rotate, Symbol());
    // The sign of the angle is dropped for the time but kept in the goal. An angle of -90 at 60
    // degrees per second gives 1.5, so 2 seconds; 45 at 90 gives 0.5, so 0 seconds, and the turn
    // is still inserted.
    turn->Worktime = RoundHalfEven(std::abs(angle) / rotateSpeed);
    turn->GoalValue = angle;
    owner.InsertAction(index, turn);
}

} // namespace quorvik::engine
