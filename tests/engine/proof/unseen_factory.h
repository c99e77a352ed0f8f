#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// Factories that no example shows, drawn as an engineer would and run as the application runs them. Each figure
/// below is worked out from the drawing before the run.
class UnseenFactory : public FactoryRunTest
{
protected:
    UnseenFactory() : FactoryRunTest("unseen") {}

    /// The length of the run by the records of one unit: they follow each other without a gap.
    double spannedTime(const char* station, int unit = 0) const
    {
        double total = 0;
        for (const auto& [name, seconds] : spans(station, unit))
            total += seconds;
        return total;
    }
};

/// A garden bench is two welded side frames and one sanded seat. The frame line cuts a tube kit in 12 s and welds a
/// frame in 20 s; the seat line saws a seat in 25 s and sands it in 30 s; the bench is assembled in 35 s.
inline nlohmann::json gardenBench()
{
    return FactoryDrawing("Garden bench assembly", "Bench shop")
        .Flow("Bench flow", "Garden bench")
        .Step("Cut frame tubes", "Tube cutter", 12)
        .Step("Weld side frame", "Frame welder", 20)
        .To("Assemble bench", 2)
        .Step("Saw seat", "Seat saw", 25)
        .Step("Sand seat", "Seat sander", 30)
        .Step("Assemble bench", "Bench assembly", 35)
        .Plan({{"Garden bench", 5}})
        .Json();
}

constexpr long long TICKS_PER_SECOND = 10'000'000;

/// A machining centre on two shifts, 6:00 to 14:00 and 14:00 to 22:00, each with a half-hour break (10:00 and
/// 18:00), over a week whose third day is a public holiday. A housing takes 10 minutes.
inline nlohmann::json twoShiftWeek()
{
    const auto at = [](double hours) { return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND; };
    nlohmann::json project = FactoryDrawing("Pump housings on two shifts", "Machining hall")
                                 .Flow("Housing flow", "Pump housing")
                                 .Step("Machine housing", "Machining centre", 600)
                                 .Station("Machining centre", {{"workingHourGroup", 0}})
                                 .Plan({{"Pump housing", 540}})
                                 .Json();
    project["masters"].update(nlohmann::json::parse(R"({
      "worktimes": [{"name": "Two shifts with breaks"}], "calendars": [{"name": "Works calendar"}],
      "workingHourGroups": [{"name": "Machining", "worktime": 0, "calendar": 0}]})"));
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    nlohmann::json& times = project["masters"]["worktimes"][0]["times"];
    for (const auto& [begin, end] : std::vector<std::pair<double, double>>{{6, 10}, {10.5, 14}, {14, 18}, {18.5, 22}})
        times.push_back({{"begin", at(begin)}, {"end", at(end)}});
    project["masters"]["calendars"][0]["holidays"] = {{{"begin", at(48)}, {"end", at(72)}}};
    return project;
}

} // namespace quorvik::engine::proof
