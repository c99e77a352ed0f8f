#pragma once

#include "models/document/core/link.h"

#include <memory>

namespace quorvik::models {

class Process;
class Product;
class Station;

/// How many of one product a run is to make.
class Goal : public DocumentObject
{
public:
    Goal() = default;
    explicit Goal(Ptr<models::Product> product);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Only a master product is accepted.
    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    OptionalText ProductValue() const;
    void SetProductValue(OptionalText text) { _product.Store(std::move(text)); }
    int Production() const { return _production; }
    void SetProduction(int production) { _production = production; }

private:
    StrongLink<models::Product> _product;
    int _production = 0;
};

/// An order to make a lot of one product. Its references accept only what belongs to a project.
class Order : public DocumentObject
{
public:
    Order() = default;
    explicit Order(Ptr<models::Product> product);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    OptionalText ProductValue() const;
    void SetProductValue(OptionalText text) { _product.Store(std::move(text)); }
    int Lotsize() const { return _lotsize; }
    void SetLotsize(int lotsize) { _lotsize = lotsize; }
    /// The release time, in ticks of 100 ns from the start.
    std::optional<std::int64_t> Daytime() const { return _daytime; }
    void SetDaytime(std::optional<std::int64_t> daytime) { _daytime = daytime; }
    /// The due time, in seconds from the start.
    std::optional<double> DeliveryTime() const { return _deliveryTime; }
    void SetDeliveryTime(std::optional<double> deliveryTime) { _deliveryTime = deliveryTime; }

    Ptr<models::Process> Process() const { return _process.Get(); }
    void SetProcess(Ptr<models::Process> process);
    OptionalText ProcessValue() const;
    void SetProcessValue(OptionalText text) { _process.Store(std::move(text)); }
    /// Files name this station by its name, and those of Stations by id.
    Ptr<models::Station> Station() const { return _station.Get(); }
    void SetStation(Ptr<models::Station> station);
    OptionalText StationValue() const;
    void SetStationValue(OptionalText text) { _station.Store(std::move(text)); }

    /// The stations in charge of the order. Nearly every order names none, so the list, with its signals, is made
    /// only when it is asked for to be changed or watched. Until then a reader sees no stations; a reader of a const
    /// order gets the items alone, since it could not hear a list that is not there yet.
    ObjectList<models::Station>& Stations();
    const List<Ref<models::Station>>& Stations() const;
    OptionalArray<std::string> StationsValue() const;
    void SetStationsValue(OptionalArray<std::string> ids) { _stationsValue = std::move(ids); }

    /// "As lot": the whole order is produced as one lot.
    bool Aslot() const { return _aslot; }
    void SetAslot(bool aslot) { _aslot = aslot; }

private:
    OptionalArray<std::string> _stationsValue;
    StrongLink<models::Product> _product;
    int _lotsize = 0;
    std::optional<std::int64_t> _daytime;
    std::optional<double> _deliveryTime;
    WeakLink<models::Process> _process;
    WeakLink<models::Station> _station;
    std::unique_ptr<ObjectList<models::Station>> _stations;
    bool _aslot = false;
};

/// A plan: the goals and orders of one run. Each of them must name a product.
class ProductionSchedule : public DocumentObject
{
public:
    ProductionSchedule();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    ObjectList<Goal>& Goals() { return _goals; }
    const ObjectList<Goal>& Goals() const { return _goals; }
    ObjectList<Order>& Orders() { return _orders; }
    const ObjectList<Order>& Orders() const { return _orders; }

private:
    template <class T>
    void checkProductNamed(const ObjectChange<T>& change) const;

    ObjectList<Goal> _goals;
    ObjectList<Order> _orders;
};

} // namespace quorvik::models
