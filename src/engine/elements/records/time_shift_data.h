#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <string>
#include <utility>

namespace quorvik::engine {

class LoadingPlan;

/// The time course of a run (it has nothing to do with shifts): the production per product at each sample instant,
/// and the integral of the work in progress.
class TimeShiftData
{
public:
    TimeShiftData() = default;
    /// Per agent, `resultOfPlugIn` holds one text per sample, such as "Charge:80,Speed:1.5".
    TimeShiftData(List<double> times, SlotMap<Symbol, List<int>> volumes,
                  SlotMap<Symbol, List<std::string>> resultOfPlugIn, double preTime, double preCount,
                  double intInventory);

    const List<double>& Times() const { return _times; }
    const SlotMap<Symbol, List<int>>& Volumes() const { return _volumes; }
    List<std::pair<Symbol, List<int>>> SortedVolumes() const;
    double PreEventTime() const { return _pretime; }
    /// In part-seconds, up to the last change of the number of parts.
    double IntegralInventory() const { return _intInventory; }

    /// Adds a column unless it is there.
    void SetProductKey(Symbol key);
    void SetTimeLog(double time) { _times.push_back(time); }
    /// Appends a sample to a column, which must exist.
    void SetProduction(Symbol key, int count);
    void SetInitialInventory(int count) { _preCount = count; }
    /// Notes how many parts the plant holds from `time` on.
    void CalcIntInventory(int count, double time);

    /// Appends the report section on the production.
    void SetString(std::string& text, const LoadingPlan& plan) const;
    /// The report section on the agents' properties.
    std::string SetPlugInString() const;

    TimeShiftData Clone() const { return *this; }

private:
    List<double> _times;
    SlotMap<Symbol, List<int>> _volumes;
    SlotMap<Symbol, List<std::string>> _resultOfPlugIn;
    double _pretime = 0;
    double _preCount = 0;
    double _intInventory = 0;
};

} // namespace quorvik::engine
