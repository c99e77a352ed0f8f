#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using VehiclesOnShifts = DrawnFactory;

/// The AGV on call of the examples, now with room for one blank: 24 s from its bay to the rack, 30 s on to the drill,
/// which drills a blank in 10 s, and 66 s round the two corners back to the bay. It brings the first blank at 54 s
/// and is back at the bay at 120 s.
/// - Working all day, it goes on through the bay to the rack for the second blank: at the drill at 174 s, drilled by
///   184 s.
/// - On a shift that ends at 100 s and begins again at 200 s, it comes back to its bay off duty and parks there until
///   200 s: at the drill at 254 s, drilled by 264 s. The loaded trip before it is not cut.
TEST_F(VehiclesOnShifts, AnAgvOffDutyParksAtItsBayAndFetchesTheNextBlankWhenItsShiftBegins)
{
    struct Case
    {
        bool Shift;
        double Period;
        std::vector<double> Drilled;
    };
    for (const Case& agv : {Case{false, 184, {54, 174}}, Case{true, 264, {54, 254}}}) {
        SCOPED_TRACE(agv.Shift);
        nlohmann::json project = ReadProject(ExamplesFolder() / "agv-on-call-to-the-drill");
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"])
            if (property["name"] == "MaxLoadage")
                property["value"] = "1";
        if (agv.Shift) {
            const auto piece = [](long long begin, long long end) {
                return nlohmann::json{{"begin", begin}, {"end", end}};
            };
            project["masters"]["worktimes"] = {
                {{"name", "All day"}, {"times", {piece(0, ticksAt(8))}}},
                {{"name", "AGV shift"},
                 {"times", {piece(0, 100 * TICKS_PER_SECOND), piece(200 * TICKS_PER_SECOND, ticksAt(8))}}}};
            project["masters"]["workingHourGroups"].push_back({{"name", "AGVs"}, {"worktime", 1}});
            project["assets"]["members"][0]["workingHourGroup"] = 1;
        }
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_NEAR(result->BaseResult->Period, agv.Period, 1e-9) << "cells of 1.2 m, summed";
        EXPECT_EQ(StartsAt(*result, "Drill press"), agv.Drilled);
    }
}

/// A forklift at 2 m/s takes each frame welded in 60 s 30 m to the paint line, 8 s to handle it at either end, for a
/// paint line whose painters begin at 300 s; the paint line paints a frame in 40 s, three frames.
nlohmann::json paintLineOnALateShift(bool forkliftOnTheShift)
{
    nlohmann::json project =
        FactoryDrawing("Forklift to the paint line", "Rack plant")
            .Member("Forklift", "TowTractor", 1,
                    {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
            .Flow("Rack flow", "Painted rack frame")
            .Step("Weld frame", "Welding cell", 60)
            .Step("Paint frame", "Paint line", 40)
            .Station("Welding cell", {{"x", 0}, {"v", 4}})
            .Station("Paint line", {{"x", 30}, {"v", 4}, {"workingHourGroup", 0}})
            .Transport("Weld frame", "Paint frame", {{"product", "Painted rack frame"}, {"behavior", "TW,1,8"}})
            .Plan({{"Painted rack frame", 3}})
            .Json();
    nlohmann::json& masters = project["masters"];
    masters["worktimes"] = {
        {{"name", "Late shift"}, {"times", {{{"begin", ticksAt(300.0 / 3600)}, {"end", ticksAt(12)}}}}},
        {{"name", "All day"}, {"times", {{{"begin", ticksAt(0)}, {"end", ticksAt(24)}}}}}};
    masters["workingHourGroups"] = {{{"name", "Painters"}, {"worktime", 0}}, {{"name", "Drivers"}, {"worktime", 1}}};
    project["assets"]["members"][0]["workingHourGroup"] = forkliftOnTheShift ? 0 : 1;
    return project;
}

/// - A forklift on duty all day brings the frames while the paint line is closed: the first, taken at the cell where
///   it stands, by 60 + 8 + 15 + 8 = 91 s, the others, fetched from the line, by 166 and 226 s. The painters find
///   them there at 300 s and paint them by 420 s.
/// - A forklift on the painters' shift fetches nothing before 300 s: it brings the frames by 331, 377 and 423 s, each
///   round 46 s, and the line paints from each arrival, by 463 s.
TEST_F(VehiclesOnShifts, AForkliftOnDutyBringsThePaintLineItsFramesBeforeItsShift)
{
    struct Case
    {
        bool ForkliftOnTheShift;
        double Period;
        std::vector<double> Arrivals;
        std::vector<double> Painted;
    };
    for (const Case& shift :
         {Case{false, 420, {91, 166, 226}, {300, 340, 380}}, Case{true, 463, {331, 377, 423}, {331, 377, 423}}}) {
        SCOPED_TRACE(shift.ForkliftOnTheShift);
        runToTheEnd(paintLineOnALateShift(shift.ForkliftOnTheShift));
        EXPECT_EQ(result->BaseResult->Period, shift.Period);
        std::vector<double> arrivals;
        for (const auto& [layout, logs] : result->FlowLogs)
            for (const auto& [part, flows] : logs)
                for (const models::PartFlowLog& flow : flows)
                    if (flow.Stations[0] == "Paint line")
                        arrivals.push_back(flow.ArrivedTimes[0].value());
        std::ranges::sort(arrivals);
        EXPECT_EQ(arrivals, shift.Arrivals);
        EXPECT_EQ(StartsAt(*result, "Paint line"), shift.Painted);
        EXPECT_EQ(spans("Paint line")["DayOff"], 300);
    }
}

} // namespace
} // namespace quorvik::engine::proof
