#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::theory {

/// One machine of a straight line: what it does, how long it takes and how its time is spread.
struct Machine
{
    const char* Name;
    const char* Process;
    double Worktime;
    /// "D:EX" for exponential times of mean Worktime; empty for a fixed time.
    const char* Behavior = "";
    /// Members of the station beyond its name and place: buffers, failures, units side by side.
    nlohmann::json Settings = nlohmann::json::object();
};

/// A line of machines that hand one part each to the next, the first taking a raw part that is always there, and a
/// goal and an order of `count` of its product.
inline nlohmann::json straightLine(const char* name, const char* product, const std::vector<Machine>& machines,
                                   int count)
{
    FactoryDrawing line(name);
    line.Flow("Flow", product);
    for (const Machine& machine : machines) {
        line.Step(machine.Process, machine.Name, machine.Worktime).Station(machine.Name, machine.Settings);
        if (*machine.Behavior)
            line.Activity({{"behavior", machine.Behavior}});
    }
    nlohmann::json project = line.Plan({{product, count}}).Json();
    // Long enough for any of these runs: the run ends when the orders are done.
    project["renderingCondition"]["renderingParameters"] = {{"period", 100'000'000}};
    return project;
}

/// A long run of a random factory, with the figures that theory speaks of. Each run keeps the records that these
/// checks read: the status spans of the stations, the parts' lead times and the orders' ends.
class TheoryFactories : public FactoryRunTest
{
protected:
    TheoryFactories()
        : FactoryRunTest("theory", models::ExecMode::RateOfStationOperation | models::ExecMode::RateOfWorkerOperation |
                                       models::ExecMode::LeadTimes | models::ExecMode::ProductionOrder |
                                       models::ExecMode::ProductionOrderStartEndTime)
    {
    }

    /// The share of the run that one unit spent in a status.
    double share(const char* station, const char* status, int unit = 0) const
    {
        return spans(station, unit)[status] / result->BaseResult->Period;
    }

    double throughput() const { return result->BaseResult->Production / result->BaseResult->Period; }
};

} // namespace quorvik::engine::proof::theory
