#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/convert_fwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The readers of the behaviour and assignment texts of activities, and the pieces of the activity and transport steps
// that other steps use. The steps themselves are declared in assets/asset_steps.h.

namespace quorvik::models {
class Activity;
class Assignee;
class Part;
class TransportActivity;
class TransportWork;
class Operation;
} // namespace quorvik::models

namespace quorvik::engine {
class AgentAction;
class AgentInfo;
class Assignment;
class BaseAgent;
class CauseCondition;
class Device;
class DeviceCommand;
class IPlugInFunctionUnit;
struct CvAssignmentDetail;
struct CvTransportActivity;
struct Work;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

using Assignees = List<Ptr<models::Assignee>>;
/// The normalised start condition of a transport: its kind, then the kind's values.
using ConditionWords = List<std::string>;

// ---- Activity ids

/// "sta.12": the kind and the running number, which then grows. Nothing for a kind that is not an activity's.
Symbol createActivityId(Conversion& conversion, std::string_view kind);

// ---- Who does the work

/// The teams and members of an activity, without the placeholders of the bulk editor.
Assignees toAssignees(const models::Activity& activity);

/// The assignment of a station, tooling or maintenance work; nothing when nobody named has a device. A "DH," item of
/// the worker behaviour splits the headcount over teams. `context` names the work in a warning.
Ref<Assignment> createDeviceAssignments(Conversion& conversion, const models::Project& project,
                                        const Assignees& assignments, std::optional<int> headcount,
                                        const std::optional<std::string>& workerBehavior, std::string_view context);
/// The place in the project's list of teams of a team that a "DH," detail names as "TEAM.3"; absent for a number
/// outside the list.
std::optional<int> teamIndexOf(std::string_view reference, int teamCount);
/// The elements of an assignment: one for each detail of a "DH," item, in order, and one for the teams that none of
/// them names, which share what remains of the headcount.
void setAssignElements(const List<CvAssignmentDetail>& details, int remaining, Assignment& assignment);
/// The teams below `group` that have no teams below them; the group itself when it has none.
List<Ptr<models::WorkingHourGroup>> getChildWorkingHourGroups(const Conversion& conversion,
                                                              Ptr<models::WorkingHourGroup> group);
/// None for a member without devices.
Ptr<const SlotSet<Ptr<Device>>> getDevices(const Conversion& conversion, Ptr<models::Member> member);
/// None for a member without plug-in agents.
Ptr<const SlotSet<Ptr<BasePlugInAgent>>> getBasePlugInAgents(const Conversion& conversion, Ptr<models::Member> member);
/// Whether the device is one of those that the teams and members stand for.
bool containsAssignment(const Conversion& conversion, const Assignees& assignments, const Device& device);
/// "AC:PR,TEAM A=1,TEAM B=2": team name, upper case as written, to priority.
SlotMap<std::string, int> parseBehaviorPriorities(const std::optional<std::string>& workerBehavior);

/// Whether a plan's workers include the member: by its team's name alone, exactly, or by team and member name
/// without regard to case. Only workers are picked.
bool isMaintenanceMemberOfGroup(const models::Member& member, std::string_view groupName);
bool isMaintenanceMemberOfGroupAndName(const models::Member& member, std::string_view groupName,
                                       std::string_view memberName);

// ---- How the devices go about the work

struct DeviceBehavior
{
    FinishMode Finish;
    List<std::string> Selection;
    /// Some finish mode or selection item could not be read.
    bool HasInvalidItem = false;
};

/// Reads the finish mode and the selection keys, and notes the "SQ" and "JOB" items of the activity.
DeviceBehavior tryGenerateDeviceBehavior(Conversion& conversion, Symbol activityId,
                                         const std::optional<std::string>& workerBehavior, std::string_view context);
/// The "Select_Condition_Set_Agent" agents among those of the teams and members.
SlotSet<Ptr<BaseAgent>> createBaseAgentOfSetSelectConditionAgent(const Conversion& conversion,
                                                                 const Assignees& assignments);

// ---- When a transport may start

struct StartCondition
{
    ConditionWords Words;
    /// The item that decided names a kind but has arguments that cannot be read.
    bool Invalid = false;
};

/// Of a whole behaviour text; ["PUSH", "0"] when it names none.
StartCondition generateTransActBehavior(std::string_view behavior);
/// Of one item; never empty.
ConditionWords generateTransActCauseCondition(std::string_view item, bool& invalid);
/// The engine's condition for starts by the clock or by stock; none for the others.
Ref<CauseCondition> createCauseCondition(CpnModel& model, Symbol layoutKey, std::string_view behavior);
/// Whether the behaviour sends parts only to stations that are within their working hours ("TC:TTWS").
bool parseTransportCondition(const std::optional<std::string>& behavior);
/// "TW,count,time": how many parts one transport takes and how long each takes to handle.
std::pair<std::optional<int>, std::optional<double>> createTransportWorkInfo(std::string_view behavior);
/// The same for one transport, refusing a handling time below 0, which would run its carrier's clock back. A count of
/// 0 or below sets no count, as the unloading already reads it: a load bounded by it would take nothing and its
/// carrier would drive empty for the whole period.
std::pair<std::optional<int>, std::optional<double>> transportWorkInfo(const CvTransportActivity& transport);
/// Refuses a stop of a static transport that would load or unload the material in less than no time.
void checkStopHandlingTimes(const models::TransportWork& stop, const models::Part& material,
                            const models::Operation& operation);

// ---- Routing out of a station

/// The rule of the first "R:" item of a station activity's behaviour: "PRIORITY" when there is none.
std::string getRoutingBehavior(const models::StationActivity& activity);
/// ",n" for the averaging rules; ",0" when no whole number follows the rule's word.
std::string getThresholdValue(const List<std::string>& arguments);

// ---- Transport tables

/// Whether the teams and members yield at least one device or agent that can carry.
bool isContainedValidAssignments(const Conversion& conversion, const std::optional<Assignees>& assignments);
bool hasWorkingHourGroupAssignmentOfBaseAgent(const Conversion& conversion, Ptr<models::WorkingHourGroup> group);
/// Negative, zero or positive: by previous process, load station, next process and unload station.
int compareCvTransAct(const CvTransportActivity& a, const CvTransportActivity& b);
/// The transports that nobody is assigned to, by route and goal, in the order in which the routings are made.
List<std::pair<RouteKey, List<std::pair<Ptr<Station>, Ptr<List<CvTransportActivity>>>>>>
sortTransportActs(SlotMap<RouteKey, TransportsByGoal>& table);
/// Whether a fixed route or an agent's action already carries the parts of the transport.
bool isExistedTransportActivity(const Conversion& conversion, const CvTransportActivity& activity);

// ---- Device commands of transports

/// The assignment of a transport's commands: every device of the teams and members whose agent can reach the
/// commands' places. Nothing when there is none.
Ref<Assignment> createAssignInfoForTransportAct(Conversion& conversion, List<Ref<DeviceCommand>>& commands,
                                                const Assignees& assignments);
/// The station, or the port of a station, notes that something carries parts from there to the process.
void addLinkedTable(Conversion& conversion, Symbol placeId, Symbol processId);
/// The first stop of the first fixed route that the device is assigned to; none without one.
Symbol getWorkPlaceOfTransportAct(Conversion& conversion, const List<Ptr<models::StaticTransportActivity>>& activities,
                                  const Device& device);

// ---- What is carried to and from the stations

void registerTransPartTable(Conversion& conversion, Ptr<Station> station, Symbol partId, bool isLoad);
/// The parts of the action and of those chained to it, all at the one station.
void registerTransPartTableOfAction(Conversion& conversion, Ptr<Station> station, const AgentAction& action);
void createTransportPartsTable(Conversion& conversion, const List<Ref<DeviceCommand>>& commands);
void setFunctionUnitParameter(Conversion& conversion, Ptr<AgentInfo> agentInfo, IPlugInFunctionUnit& unit);

// ---- Fixed routes

/// The part id under which a fixed route's material is carried: a product's stands under the product's name.
Symbol transportPartKey(const models::Part& material);

/// The commands of one fixed route; none when it loads and unloads no part.
std::optional<List<Ref<DeviceCommand>>> createStaticTransActDeviceCommand(Conversion& conversion, Symbol layoutKey,
                                                                          models::StaticTransportActivity& activity);

} // namespace quorvik::engine::convert
