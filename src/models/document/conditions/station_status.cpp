/*
 * Manages what a station holds when a run starts: stocks of parts or products, and mounted
 * toolings. Products and toolings are tested for validity on their way in, while parts and
 * stations go to their links untested. The Value methods give the text of a link: a part or
 * station by its id, a product by its name.
 */
#include "models/document/conditions/station_status.h"

#include "models/document/layouts/station.h"
#include "models/document/masters/product.h"
#include "models/document/masters/tooling.h"
#include "models/document/processes/part.h"

namespace quorvik::models {

Inventory::Inventory(Ptr<models::Part> part)
{
    SetPart(part);
}

void Inventory::SetPart(Ptr<models::Part> part)
{
    _part.Set(part);
}

OptionalText Inventory::PartValue() const
{
    return _part.Value(&models::Part::Id);
}

void Inventory::SetProduct(Ptr<models::Product> product)
{
    _product.Set(RequireValidProduct(product));
}

OptionalText Inventory::ProductValue() const
{
    return _product.Value(&models::Product::Name);
}

StationStatus::StationStatus()
{
    _toolings.CheckWith(this, &StationStatus::checkToolings);
}

// Delegates to the default constructor, without which the tooling check would not be registered.
StationStatus::StationStatus(Ptr<models::Station> station) : StationStatus()
{
    SetStation(station);
}

void StationStatus::SetStation(Ptr<models::Station> station)
{
    _station.Set(station);
}

OptionalText StationStatus::StationValue() const
{
    return _station.Value(&models::Station::Gid);
}

void StationStatus::RemoveInventory(Ptr<const Part> part)
{
    // Parts are compared as objects, so another part with an equal id does not match.
    _inventories.Remove(_inventories.FindIf([&](const Ref<Inventory>& stock) { return part == stock->Part().Get(); }));
}

void StationStatus::checkToolings(const ObjectChange<Tooling>& change) const
{
    for (const Ref<Tooling>& tooling : change.Added())
        if (!tooling->IsValid())
            throw ArgumentError("Must be available in the Assets.Toolings: " + OrEmpty(tooling->Name()));
}

} // namespace quorvik::models
