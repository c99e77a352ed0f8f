#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"

#include "engine/elements/production/stations/station.h"

namespace quorvik::engine {

bool ActivityStatusLogParameters::IsTarget(const Station& station, double time) const
{
    if ((Starttime >= 0 && time < Starttime) || (Endtime >= 0 && time > Endtime))
        return false;
    return !Stations || Stations.value().Contains(station.Name());
}

} // namespace quorvik::engine
