#pragma once

#include "base/list.h"
#include "base/symbol.h"

namespace quorvik::engine {

/// One product model of the market: what it is called and the days during which the factory builds it.
struct ModelList
{
    Symbol ItemCategory;
    double ModelName = 0;
    /// Built from this day on, and up to but not on the end day.
    double ProductionStartTime = 0;
    double ProductionEndTime = 0;
    double InterfaceType = 0;
    double Capacity = 0;
    double NiWeightMin = 0;
    double MnWeightMin = 0;
    double CoWeightMin = 0;
    double OthersWeightMin = 0;

    bool IsInProduction(double now) const { return ProductionStartTime <= now && now < ProductionEndTime; }
};

// The built-in model lists of batteries, modules, module parts and cars.
List<ModelList> LibModelList();
List<ModelList> ModModelList();
List<ModelList> ModpartModelList();
List<ModelList> CarModelList();

} // namespace quorvik::engine
