#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw cuts a board in 20 s and a drill drills it in 10 s; five boards are wanted, within five days. The project's
/// description limits how many works the stations named may start a day: "layout,stations,start,limit[,process]".
nlohmann::json limitedSaw(const std::string& setting)
{
    nlohmann::json project = FactoryDrawing("Limited saw")
                                 .Flow("Board flow", "Board")
                                 .Step("Saw board", "Saw", 20)
                                 .Step("Drill board", "Drill", 10)
                                 .Plan({{"Board", 5}})
                                 .Json();
    project["desc"] = "$$PRODUCTION_ADJUSTMENT_SETTINGS\n" + setting;
    project["renderingCondition"]["renderingParameters"]["period"] = 5 * 86400;
    return project;
}

using ProductionLimits = DrawnFactory;

/// Worked out day by day, the drill 20 s behind each cut:
/// - three cuts a day: 0, 20 and 40 s, then 86,400 and 86,420 s; the last board is drilled by 86,450 s;
/// - three a day from 1 h: nothing before then, so cuts from 3,600 s and from 90,000 s;
/// - two a day, in any layout of that name: two cuts on each of the first two days and one on the third;
/// - four works a day for the saw and the drill together: two cuts and two drillings a day, the same;
/// - three a day of a process named "Drill": the saw's cuts are not limited, and the line runs as if unlimited;
/// - none a day: nothing is ever cut, and the run lasts its five days.
TEST_F(ProductionLimits, AStationStartsNoMoreWorksADayThanItsLimit)
{
    struct Case
    {
        const char* Setting;
        double Period;
        int Made;
        std::vector<double> Cuts;
    };
    for (const Case& given : {
             Case{"Shop,Saw,0,3", 86450, 5, {0, 20, 40, 86400, 86420}},
             Case{"Shop,Saw,3600,3", 90050, 5, {3600, 3620, 3640, 90000, 90020}},
             Case{",Saw,0,2", 172830, 5, {0, 20, 86400, 86420, 172800}},
             Case{"Shop,Saw-Drill,0,4", 172830, 5, {0, 20, 86400, 86420, 172800}},
             Case{"Shop,Saw,0,3,Drill", 110, 5, {0, 20, 40, 60, 80}},
             Case{"Shop,Saw,0,0", 5 * 86400, 0, {}},
         }) {
        SCOPED_TRACE(given.Setting);
        runToTheEnd(limitedSaw(given.Setting));
        EXPECT_EQ(result->BaseResult->Production, given.Made);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(StartsAt(*result, "Saw"), given.Cuts);
        std::vector<double> drilled;
        for (const double cut : given.Cuts)
            drilled.push_back(cut + 20);
        EXPECT_EQ(StartsAt(*result, "Drill"), drilled);
    }
}

} // namespace
} // namespace quorvik::engine::proof
