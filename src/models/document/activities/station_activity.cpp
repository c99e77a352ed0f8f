/*
 * Implements the accessors that work on linked objects, whose full types the header only declares.
 * A link is written as the value that identifies its target: the Gid of a station or process, the
 * name of a product, the index of a tooling.
 */
#include "models/document/activities/station_activity.h"

#include "models/document/layouts/station.h"
#include "models/document/masters/product.h"
#include "models/document/masters/tooling.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

void ToolingActivity::SetTooling(Ptr<models::Tooling> tooling)
{
    _tooling.Set(tooling);
}

int ToolingActivity::ToolingIndex() const
{
    return _tooling.Value(&models::Tooling::Index);
}

void StationActivity::SetStation(Ptr<models::Station> station)
{
    _station.Set(station);
}

OptionalText StationActivity::StationValue() const
{
    return _station.Value(&models::Station::Gid);
}

void StationActivity::SetProduct(Ptr<models::Product> product)
{
    // The check runs before the link is touched, so a product refused by an exception leaves the
    // earlier one in place.
    _product.Set(RequireValidProduct(product));
}

OptionalText StationActivity::ProductValue() const
{
    return _product.Value(&models::Product::Name);
}

void StationActivity::SetProcess(Ptr<models::Process> process)
{
    _process.Set(process);
}

OptionalText StationActivity::ProcessValue() const
{
    return _process.Value(&models::Process::Gid);
}

} // namespace quorvik::models
