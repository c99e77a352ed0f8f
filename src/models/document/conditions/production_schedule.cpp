/*
 * Keeps the product, process and station references of goals and orders acceptable as they are
 * set. Setters that take an object test it before handing it to a link, the text setters in the
 * header store a name or id untested, and the Value methods ask the link for its text. A schedule
 * tests its goals and orders again as they are added, so an item needs its product before it goes
 * into the list.
 */
#include "models/document/conditions/production_schedule.h"

#include "models/document/layouts/layout.h"
#include "models/document/masters/product.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

Goal::Goal(Ptr<models::Product> product)
{
    SetProduct(product);
}

void Goal::SetProduct(Ptr<models::Product> product)
{
    // The test runs before Set, so a refused product leaves the link as it was.
    _product.Set(RequireValidProduct(product));
}

OptionalText Goal::ProductValue() const
{
    return _product.Value(&models::Product::Name);
}

Order::Order(Ptr<models::Product> product)
{
    SetProduct(product);
}

void Order::SetProduct(Ptr<models::Product> product)
{
    _product.Set(RequireValidProduct(product));
}

OptionalText Order::ProductValue() const
{
    return _product.Value(&models::Product::Name);
}

void Order::SetProcess(Ptr<models::Process> process)
{
    // Null skips the test and goes to the link as it is.
    if (process && !process->OwningProject())
        throw ArgumentError("Invalid process specified: " + OrEmpty(process->Name()));
    _process.Set(process);
}

OptionalText Order::ProcessValue() const
{
    return _process.Value(&models::Process::Gid);
}

void Order::SetStation(Ptr<models::Station> station)
{
    // Two levels of owners are needed: a station whose parent has no parent itself is refused.
    if (station && !(station->Parent() && station->Parent()->Parent()))
        throw ArgumentError("Invalid station specified: " + OrEmpty(station->Name()));
    _station.Set(station);
}

OptionalText Order::StationValue() const
{
    return _station.Value(&models::Station::Name);
}

ObjectList<models::Station>& Order::Stations()
{
    if (!_stations)
        _stations = std::make_unique<ObjectList<models::Station>>();
    return *_stations;
}

const List<Ref<models::Station>>& Order::Stations() const
{
    static const List<Ref<models::Station>> NONE;
    return _stations ? _stations->Items() : NONE;
}

OptionalArray<std::string> Order::StationsValue() const
{
    // The stored ids answer only while there are no station objects. With "a" and "b" stored and
    // one station "c" in the list, the result is "c" alone. This calls the const overload, so
    // reading makes no list.
    if (Stations().IsEmpty())
        return _stationsValue;

    List<std::string> ids;
    // Stations without an id are left out, so the result can be shorter than the list.
    for (const Ref<models::Station>& station : Stations())
        if (const OptionalText id = station->Gid())
            ids.push_back(id.value());
    return ids;
}

ProductionSchedule::ProductionSchedule()
{
    _goals.CheckWith(this, &ProductionSchedule::checkProductNamed<Goal>);
    _orders.CheckWith(this, &ProductionSchedule::checkProductNamed<Order>);
}

template <class T>
void ProductionSchedule::checkProductNamed(const ObjectChange<T>& change) const
{
    // Either proof is enough: a product text, even if no object is linked to it, or a valid
    // product, even if it has no name.
    for (const Ref<T>& item : change.Added())
        if (!item->ProductValue() && !(item->Product() && item->Product()->IsValid()))
            throw ArgumentError("Invalid product specified: ");
}

} // namespace quorvik::models
