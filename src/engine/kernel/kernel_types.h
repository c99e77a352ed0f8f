#pragma once

#include <functional>

namespace quorvik::engine {

/// The colour of a token.
enum class CpnTokenType
{
    Part = 1,
    Worker = 2,
    DevController = 3,
    Crane = 4,
    CraneInstruction = 5,
    Agv = 6,
    AgvControl = 7,
    AgvInstruction = 8,
    Robot = 9,
    Any = 10,
    Instruction = 11,
    AgentElement = 12,
    Kanban = 13,
};

enum class CpnTokenStateCode
{
    InPlace = 1,
    Moving = 2, ///< Chosen by a firing, and still counted in its place until that finishes.
    Isolated = 3,
    InProgress = 4, ///< Being worked on, or made by a work that has not delivered it yet.
};

enum class CpnPlaceTypeCode
{
    ProductPlace = 1, ///< Its tokens count as the owner's parts.
    DevicePlace = 2,
    GeneralPlace = 3,
    SourcePlace = 4,
    SinkPlace = 5, ///< A token delivered here leaves the model.
};

/// What has happened to the contents of a place.
enum class CpnStateChange
{
    Add,
    Remove,
};

/// The steps of a part's course through a station's container.
enum class TokenWorkState
{
    Wait, ///< Chosen for a work: idle to waiting.
    Work, ///< The work starts: waiting to working.
    Idle, ///< The work has ended: working to waiting, so that no other work can choose the part.
};

enum class CpnTransitionStateCode
{
    Waiting = 1,
    Firing = 2,
    StandBy = 3,
};

/// The answer of a guard.
enum class CpnGuardCode
{
    EnableStartFiring = 1,
    DisableStartFiring = 2,
    EnableFinishFiring = 3,
    DisableFinishFiring1 = 4, ///< Stay firing until a notification asks the post-guard again.
    DisableFinishFiring2 = 5, ///< Ask again one firing time later.
    DisableFinishFiring3 = 6, ///< Finish without telling the waiters, and try to start again at once.
};

enum class CpnEventCode
{
    FiringEvent = 1,
    TimerEvent = 2,
};

enum class ElementType
{
    Station,
    WorkUnit,
    Controller,
    Worker,
    TowTractor,
    Robot,
    Crane,
    Tunnel,
    Port,
    Path,
    Agent,
    AgentElement,
    AgentUnit,
    PlugInAgent,
    PlugInAgentOnUnit,
    PlugInFunctionUnit,
    PlugInArbitrator,
    Any,
};

/// What becomes of a running work when the working hours end.
enum class FinishMode
{
    TerminateWithoutTakeOver,
    TerminateBeforeEndTime,
    ContinueUntilCompleted,
    TakeOverAndExit,
    Undefined,
};

/// The engine's units of length. The document numbers its own differently.
enum class UnitOfLength
{
    undefined,
    km,
    m,
    cm,
    mm,
};

/// How a hosted plug-in agent gets about.
enum class AgentType
{
    DirectConnectionType,
    Device,
    DeviceOnPathSystem,
    StationaryType,
};

/// The step of handling that an indirect cost is booked under.
enum class CostPhase
{
    Load,
    Receive,
    Work,
};

/// A tag that a model carries for its callers; the kernel does not read it.
enum class SimMode
{
    Quorvik = 0,
    Tarvemo = 1,
    QV_Tarvemo = 2,
    Reactor_Cost = 3,
    Reactor_LeadTime = 4,
    Reactor_WorkTime = 5,
    Reactor_Proceed = 6,
    Reactor_Test = 7,
    Quorvik_NoMfl = 8,
    Quorvik_Gantt = 9,
    Reactor_MinTest = 10,
    JsonDownload = 11,
    Mining_Min = 100,
    Mining_Flow = 101,
    Mining_Status = 102,
    Mining_Order = 103,
    Mining_Gantt = 104,
    Mining_Tarvemo = 105,
    Mining_Debug = 106,
    Mining_Reschedule = 107,
    Brisko_Detail = 200,
};

/// The calendar's lanes are the priorities of events at one instant: the lower lane goes first.
inline constexpr int LANE_COUNT = 5;
inline constexpr int TIMER_LANE = 0;
inline constexpr int DEFAULT_LANE = 1;

/// The capacity of a place that is never full.
inline constexpr int UNBOUNDED = -1;

/// A routine that the kernel calls at a simulated time, with that time.
using CpnTimeEventHandler = std::function<void(double)>;

} // namespace quorvik::engine
