#pragma once

#include "base/errors.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine {

/// A dictionary with text keys that enumerates in insertion order, as the study's statistics are shown in the order
/// in which the report named them.
template <typename Value>
class BROrderedDictionary
{
public:
    using Entry = std::pair<std::string, Value>;

    /// Adds a new key; a key already present is an error, so one run cannot be stored twice.
    void Add(std::string key, Value value)
    {
        if (Contains(key))
            throw ArgumentError("The key is already present: " + key);
        _entries.emplace_back(std::move(key), std::move(value));
    }

    bool Contains(const std::string& key) const { return Find(key) != nullptr; }

    const Value* Find(const std::string& key) const
    {
        for (const Entry& entry : _entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }

    const Value& At(const std::string& key) const
    {
        if (const Value* value = Find(key))
            return *value;
        throw KeyError("No entry for " + key);
    }

    bool Empty() const { return _entries.empty(); }
    std::size_t Count() const { return _entries.size(); }
    void Clear() { _entries.clear(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

/// The total production of all products at one sample time of a run.
struct BRTimeProduction
{
    double Time = 0;
    std::int32_t Production = 0;
};

/// The parts held in a station's input and output buffers together at one sample time.
struct BRTimeInventory
{
    double Time = 0;
    std::int32_t Inventory = 0;
};

/// The seconds a station spent in each state during one run.
struct BRStationOperationRate
{
    std::string ChartName;
    std::string Station;
    double Working = 0;
    double Idling = 0;
    double BreakDown = 0;
    double Failure = 0;
    double Maintenance = 0;
    double Resting = 0;
    double OutOfHours = 0;
    /// Down time: the repair that follows a breakdown, and planned services.
    double Repairing = 0;
    double PlanedMaintenance = 0;

    /// The working share of the time the station was meant to work, repairs and services included, in percent;
    /// not a number when nothing was recorded. Days off do not count.
    double GetOperationRate() const;
};

/// The seconds a worker or device spent in each state during one run.
struct BRWorkerOperationRate
{
    std::string ChartName;
    std::string Worker;
    double Working = 0;
    double Loading = 0;
    double Unloading = 0;
    double Moving = 0;
    double Idling = 0;
    double Resting = 0;
    double OutOfHours = 0;
    double Failure = 0;
    double Maintenance = 0;

    /// The share of all recorded time spent working, loading, unloading or moving, in percent.
    double GetOperationRate() const;
};

/// The statistics of every run of one line study, keyed by run label ("#1", "#2", ...).
class BRStaticData
{
public:
    using StationInventories = BROrderedDictionary<std::vector<BRTimeInventory>>;

    /// The labels of the runs whose report was read completely, in reading order.
    std::vector<std::string> ChartNames;
    BROrderedDictionary<std::vector<BRTimeProduction>> TimeProductions;
    BROrderedDictionary<std::vector<BRStationOperationRate>> OperationRate;
    BROrderedDictionary<std::vector<BRWorkerOperationRate>> WorkerOperationRate;
    BROrderedDictionary<StationInventories> TimeInventories;

    /// The station rows of all runs regrouped by station, built on first request.
    const BROrderedDictionary<std::vector<BRStationOperationRate>>& StationOperationRates();
    void SetStaionOpRates();
    void Clear();

private:
    BROrderedDictionary<std::vector<BRStationOperationRate>> _StationOperationRates;
};

} // namespace quorvik::engine
