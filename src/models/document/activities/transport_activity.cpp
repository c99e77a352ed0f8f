/*
 * Implements the link accessors of a move, which need the full product, station and process types.
 * Both ends work alike: the setter replaces the live link, and the matching Value function gives
 * the Gid to write, or the name in the case of the product.
 */
#include "models/document/activities/transport_activity.h"

#include "models/document/layouts/station.h"
#include "models/document/masters/product.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

void TransportActivity::SetProduct(Ptr<models::Product> product)
{
    // If the check throws, Set is not reached and the move keeps its earlier product.
    _product.Set(RequireValidProduct(product));
}

OptionalText TransportActivity::ProductValue() const
{
    return _product.Value(&models::Product::Name);
}

void TransportActivity::SetStation(Ptr<models::Station> station)
{
    _station.Set(station);
}

OptionalText TransportActivity::StationValue() const
{
    return _station.Value(&models::Station::Gid);
}

void TransportActivity::SetProcess(Ptr<models::Process> process)
{
    _process.Set(process);
}

OptionalText TransportActivity::ProcessValue() const
{
    return _process.Value(&models::Process::Gid);
}

void TransportActivity::SetNextStation(Ptr<models::Station> nextStation)
{
    _nextStation.Set(nextStation);
}

OptionalText TransportActivity::NextStationValue() const
{
    return _nextStation.Value(&models::Station::Gid);
}

void TransportActivity::SetNextProcess(Ptr<models::Process> nextProcess)
{
    _nextProcess.Set(nextProcess);
}

OptionalText TransportActivity::NextProcessValue() const
{
    return _nextProcess.Value(&models::Process::Gid);
}

} // namespace quorvik::models
