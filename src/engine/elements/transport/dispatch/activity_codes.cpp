/*
 * Turns the status and reason codes of activities and stations into text for reports and logs.
 * Each overload maps an enumerator to its own name and falls back to the decimal number for any
 * other value, so no input makes it fail.
 */
#include "engine/elements/transport/dispatch/activity_codes.h"

namespace quorvik::engine {

// The activity status report writes these texts unquoted between commas, so a name must not
// contain a comma or a line break. Changing a literal changes the report for whoever reads it.
std::string ToString(ActivityStatusCode code)
{
    // There is no default label, which lets a compiler that checks switches over enums point out
    // an enumerator added without a case.
    switch (code) {
    case ActivityStatusCode::IDLG:
        return "IDLG";
    case ActivityStatusCode::SFSB:
        return "SFSB";
    case ActivityStatusCode::STBY:
        return "STBY";
    case ActivityStatusCode::WFBT:
        return "WFBT";
    case ActivityStatusCode::WRKG:
        return "WRKG";
    case ActivityStatusCode::WFSO:
        return "WFSO";
    case ActivityStatusCode::WFWD:
        return "WFWD";
    case ActivityStatusCode::WFTD:
        return "WFTD";
    case ActivityStatusCode::WFSR:
        return "WFSR";
    case ActivityStatusCode::WFAT:
        return "WFAT";
    }
    // Reached only by a value cast from outside the enumerators: 10 prints as "10".
    return std::to_string(static_cast<int>(code));
}

std::string ToString(StaStatusCode code)
{
    switch (code) {
    case StaStatusCode::Executing:
        return "Executing";
    case StaStatusCode::WaitingSelect:
        return "WaitingSelect";
    case StaStatusCode::WaitingExecute:
        return "WaitingExecute";
    case StaStatusCode::WaitingResume:
        return "WaitingResume";
    case StaStatusCode::MaintenanceForExecution:
        return "MaintenanceForExecution";
    case StaStatusCode::MaintenanceForResumption:
        return "MaintenanceForResumption";
    }
    // The enumerators run from 0 to 5, so a cast 6 would come out as "6".
    return std::to_string(static_cast<int>(code));
}

// The text shows one reason only, since RaiseWaitReason has already reduced several to the largest
// number. NoInputLot (252) followed by NoWorkers (255) prints "NoWorkers"; in the opposite order
// the result is the same.
std::string ToString(WaitReasonCode code)
{
    switch (code) {
    case WaitReasonCode::NA:
        return "NA";
    case WaitReasonCode::NoActivityAssociated:
        return "NoActivityAssociated";
    case WaitReasonCode::NoInputPartsRequired:
        return "NoInputPartsRequired";
    case WaitReasonCode::ExecutingOtherActivities:
        return "ExecutingOtherActivities";
    case WaitReasonCode::UnfulfilledWORKPLAN:
        return "UnfulfilledWORKPLAN";
    case WaitReasonCode::UnfulfilledSQ:
        return "UnfulfilledSQ";
    case WaitReasonCode::WorkProhibitedTimeBand:
        return "WorkProhibitedTimeBand";
    case WaitReasonCode::UnoperationTimeBand:
        return "UnoperationTimeBand";
    case WaitReasonCode::UnfulfilledTI:
        return "UnfulfilledTI";
    case WaitReasonCode::UnfulfilledActiveCondition:
        return "UnfulfilledActiveCondition";
    case WaitReasonCode::NoInputLot:
        return "NoInputLot";
    case WaitReasonCode::InsufficientInputParts:
        return "InsufficientInputParts";
    case WaitReasonCode::InterferenceWithWORKPLAN:
        return "InterferenceWithWORKPLAN";
    case WaitReasonCode::NoWorkers:
        return "NoWorkers";
    case WaitReasonCode::UnfulfilledFinishCondition:
        return "UnfulfilledFinishCondition";
    case WaitReasonCode::NoFreeSpaceInBackBuffer:
        return "NoFreeSpaceInBackBuffer";
    case WaitReasonCode::NoProductionKanban:
        return "NoProductionKanban";
    case WaitReasonCode::NoFreeSpaceInFrontBuffer:
        return "NoFreeSpaceInFrontBuffer";
    case WaitReasonCode::UnfulfilledPO:
        return "UnfulfilledPO";
    case WaitReasonCode::NoProductionCapacity:
        return "NoProductionCapacity";
    case WaitReasonCode::NoTooling:
        return "NoTooling";
    case WaitReasonCode::WaitingWorkers:
        return "WaitingWorkers";
    case WaitReasonCode::UnableInterruptMaintenance:
        return "UnableInterruptMaintenance";
    case WaitReasonCode::UnfulfilledCauseCondition:
        return "UnfulfilledCauseCondition";
    }
    // The numbering has gaps, so a value between enumerators is possible: 200 lies between 111 and
    // 201 and prints as "200".
    return std::to_string(static_cast<int>(code));
}

} // namespace quorvik::engine
