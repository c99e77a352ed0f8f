#pragma once

#include "models/document/core/link.h"

namespace quorvik::models {

class Part;
class Product;
class Station;
class Tooling;

/// The stock of one part or product at a station when a run starts.
class Inventory : public DocumentObject
{
public:
    Inventory() = default;
    explicit Inventory(Ptr<models::Part> part);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<models::Part> Part() const { return _part.Get(); }
    void SetPart(Ptr<models::Part> part);
    OptionalText PartValue() const;
    void SetPartValue(OptionalText text) { _part.Store(std::move(text)); }
    /// Only a master product is accepted.
    Ptr<models::Product> Product() const { return _product.Get(); }
    void SetProduct(Ptr<models::Product> product);
    OptionalText ProductValue() const;
    void SetProductValue(OptionalText text) { _product.Store(std::move(text)); }

    int InputStock() const { return _inputStock; }
    void SetInputStock(int inputStock) { _inputStock = inputStock; }
    std::optional<int> InputBufferSize() const { return _inputBufferSize; }
    void SetInputBufferSize(std::optional<int> inputBufferSize) { _inputBufferSize = inputBufferSize; }
    int OutputStock() const { return _outputStock; }
    void SetOutputStock(int outputStock) { _outputStock = outputStock; }
    std::optional<int> OutputBufferSize() const { return _outputBufferSize; }
    void SetOutputBufferSize(std::optional<int> outputBufferSize) { _outputBufferSize = outputBufferSize; }

private:
    StrongLink<models::Part> _part;
    StrongLink<models::Product> _product;
    int _inputStock = 0;
    std::optional<int> _inputBufferSize;
    int _outputStock = 0;
    std::optional<int> _outputBufferSize;
};

/// The state of one station when a run starts.
class StationStatus : public DocumentObject
{
public:
    StationStatus();
    explicit StationStatus(Ptr<models::Station> station);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<models::Station> Station() const { return _station.Get(); }
    void SetStation(Ptr<models::Station> station);
    OptionalText StationValue() const;
    void SetStationValue(OptionalText text) { _station.Store(std::move(text)); }
    ObjectList<Inventory>& Inventories() { return _inventories; }
    const ObjectList<Inventory>& Inventories() const { return _inventories; }

    /// The toolings that are mounted. Only toolings of the assets are accepted.
    ObjectList<Tooling>& Toolings() { return _toolings; }
    const ObjectList<Tooling>& Toolings() const { return _toolings; }
    /// Their positions in the assets when the project was last read or written.
    const OptionalArray<int>& ToolingsValue() const { return _toolingsValue; }
    void SetToolingsValue(OptionalArray<int> toolingsValue) { _toolingsValue = std::move(toolingsValue); }

    /// The periods in which the station must not work: start and end in seconds, and an optional flag.
    ObservableList<List<double>>& WorkProhibitedTimes() { return _workProhibitedTimes; }
    const ObservableList<List<double>>& WorkProhibitedTimes() const { return _workProhibitedTimes; }

    /// Removes the first inventory of `part`, if there is one.
    void RemoveInventory(Ptr<const Part> part);

private:
    void checkToolings(const ObjectChange<Tooling>& change) const;

    WeakLink<models::Station> _station;
    ObjectList<Inventory> _inventories;
    ObjectList<Tooling> _toolings;
    OptionalArray<int> _toolingsValue;
    ObservableList<List<double>> _workProhibitedTimes;
};

} // namespace quorvik::models
