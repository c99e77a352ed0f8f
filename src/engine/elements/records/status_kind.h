#pragma once

#include "base/list.h"
#include "models/results/status_names.h"

#include <string_view>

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

/// The names and kinds of the status codes. A code without a name is of no kind in particular.
class StatusKinds
{
public:
    explicit StatusKinds(models::StatusNames names);

    StatusKind operator[](int code) const { return isNamed(code) ? _kinds[code] : StatusKind::Other; }
    std::string_view NameOf(int code) const { return isNamed(code) ? _names[code] : std::string_view(); }

private:
    bool isNamed(int code) const { return code >= 0 && code < _kinds.Count(); }

    models::StatusNames _names;
    List<StatusKind> _kinds;
};

} // namespace quorvik::engine
