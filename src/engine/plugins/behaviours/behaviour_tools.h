#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/plug_in_codes.h"

// What the built-in behaviours of vehicles, conveyors and inspectors have in common.
namespace quorvik::engine {

class INvnModel;
class IPlugInFunctionUnit;
struct CvPlugInArc;
struct CvPlugInFunctionUnit;

/// Behaviour speeds are given in metres per second; this turns them into the model's unit of length per second.
double LengthUnitFactor(int unitCodeOfLength);

/// The status in which a vehicle spends a stretch of its working-hour calendar.
AgentStatusCode StatusOfWorkingTime(WorkingTimeCode code);

/// Neither resting, nor out of hours, nor on a day off.
bool IsInOperationTime(const IPlugInAgentOwner& owner);

/// How many parts the lists of the table hold together.
int CountPlugInParts(const IPlugInAgentOwner::PartTable& parts);

/// The first node along the operation area, arc by arc, at which none of the units stands; absent when every node has
/// one.
Symbol FirstNodeWithoutUnit(const List<CvPlugInArc>& operationArea, Ptr<const List<Ptr<IPlugInFunctionUnit>>> units);

/// Makes the unit of the definition for the agent, or finds the one it has at that point, and lets any number of
/// vehicles wait there. None when the model does not know the agent.
Ptr<IPlugInFunctionUnit> CreateWaitUnit(INvnModel& model, IPlugInAgentOwner& owner,
                                        const CvPlugInFunctionUnit& definition);

/// On arriving at a node: when the next leg sets off in another direction, a turn at `rotateSpeed` degrees per second
/// goes in front of it. The leg just finished may still head the schedule.
void InsertTurnBeforeNextMove(INvnModel& model, IPlugInAgentOwner& owner, double rotateSpeed);

} // namespace quorvik::engine
