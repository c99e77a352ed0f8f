#pragma once

#include <string>

namespace quorvik::engine {

/// The kind of work that an activity asks of its devices.
enum class WorkType
{
    Undefined = 0,
    Master_Work = 1, ///< An off-line set-up: the device works and the station waits for it.
    Slave_Work = 2,  ///< Operating, retooling or maintaining a work unit: the station sets the pace.
    Transport = 3,
};

/// One sample of an activity's status, as the activity status reports print it.
enum class ActivityStatusCode
{
    IDLG = 0,
    SFSB = 1,
    STBY = 2,
    WFBT = 3,
    WRKG = 4,
    WFSO = 5,
    WFWD = 6,
    WFTD = 7,
    WFSR = 8,
    WFAT = 9,
};

/// The status of a station activity during one logged stretch of time.
enum class StaStatusCode
{
    Executing = 0,
    WaitingSelect = 1,
    WaitingExecute = 2,
    WaitingResume = 3,
    MaintenanceForExecution = 4,
    MaintenanceForResumption = 5,
};

/// Why a work unit is idle or an activity waits. Of several reasons the largest is reported.
enum class WaitReasonCode
{
    NA = 0,
    NoActivityAssociated = 110,
    NoInputPartsRequired = 111,
    ExecutingOtherActivities = 201,
    UnfulfilledWORKPLAN = 210,
    UnfulfilledSQ = 211,
    WorkProhibitedTimeBand = 241,
    UnoperationTimeBand = 242,
    UnfulfilledTI = 250,
    UnfulfilledActiveCondition = 251,
    NoInputLot = 252,
    InsufficientInputParts = 253,
    InterferenceWithWORKPLAN = 254,
    NoWorkers = 255,
    UnfulfilledFinishCondition = 256,
    NoFreeSpaceInBackBuffer = 257,
    NoProductionKanban = 258,
    NoFreeSpaceInFrontBuffer = 259,
    UnfulfilledPO = 260,
    NoProductionCapacity = 261,
    NoTooling = 311,
    WaitingWorkers = 312,
    UnableInterruptMaintenance = 313,
    UnfulfilledCauseCondition = 352,
};

/// Records that a test failed for `cause`, unless a weightier reason is already known.
constexpr void RaiseWaitReason(WaitReasonCode& reason, WaitReasonCode cause)
{
    if (reason < cause)
        reason = cause;
}

/// The enumerator's name; a value without one prints as its number.
std::string ToString(ActivityStatusCode code);
std::string ToString(StaStatusCode code);
std::string ToString(WaitReasonCode code);

} // namespace quorvik::engine
