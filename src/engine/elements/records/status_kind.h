#pragma once

#include "base/list.h"
#include "models/results/status_names.h"

namespace quorvik::engine {

/// What a status means to a history. Stations and devices number their statuses differently, so the name decides.
enum class StatusKind
{
    Work,
    Maintenance,
    Load, ///< Loading or unloading.
    Idle,
    Pause, ///< A break or a holiday.
    DayOff,
    Failure,
    PlannedMaintenance,
    Passing, ///< Moving or broken down: of no interest unless it takes time.
    Other,
};

/// The kind of each status code.
List<StatusKind> StatusKindsOf(models::StatusNames names);

} // namespace quorvik::engine
