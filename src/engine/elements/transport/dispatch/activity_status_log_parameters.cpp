#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"

#include "base/text.h"
#include "engine/elements/production/stations/station.h"

#include <algorithm>

namespace quorvik::engine {

bool ActivityStatusLogParameters::IsTarget(const Station& station, double time) const
{
    if ((Starttime >= 0 && time < Starttime) || (Endtime >= 0 && time > Endtime))
        return false;
    if (!Stations)
        return true;
    // The names are kept in upper case, as the description gives them in any case.
    const std::string& name = station.Name().Text();
    return std::any_of(Stations->begin(), Stations->end(),
                       [&name](Symbol listed) { return EqualsIgnoreCase(listed.Text(), name); });
}

} // namespace quorvik::engine
