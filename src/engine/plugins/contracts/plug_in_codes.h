#pragma once

namespace quorvik::engine {

/// What a hosted agent is doing. Up to `DayOff` these are the device statuses plus 100.
enum class AgentStatusCode
{
    Working = 100,
    Loading,
    Unloading,
    Moving,
    Idling,
    Resting,
    OutOfHours,
    Failure,
    Maintenance,
    Repairing,
    DayOff,
    Rotating,
    Transporting,
    Terminated,
    Undefined,
};

enum class AgentActionCode
{
    Load,
    Unload,
    StationWork,
    AgentWork,
    Rotate,
    Move,
};

enum class ActionStatusCode
{
    Idling,
    Firing,
    Completed,
};

enum class UnitOfWorktime
{
    PcPerSec, ///< The work time counts once for each piece.
    Sec,      ///< The work time counts once.
};

/// The keys by which a behaviour ranks the actions it could take.
enum class PlugInSelectType
{
    FI, ///< First in.
    ND, ///< Nearest.
    LW, ///< Largest amount of work.
    SW, ///< Smallest amount of work.
    PR, ///< Priority.
};

enum class WorkingTimeCode
{
    OperationTime,
    OutOfHours,
    RestingTime,
    DayOff,
};

} // namespace quorvik::engine
