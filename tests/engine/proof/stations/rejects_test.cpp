#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe turns a bronze bush in 20 s, a gauge checks its bore in 10 s and a packing table packs it in 5 s. The
/// gauge's inspection agent finds one bush in five out of size and sends it back to the lathe, which reworks and
/// finishes it in 30 s; a thousand bushes are wanted.
nlohmann::json gaugedBushes()
{
    nlohmann::json project = FactoryDrawing("Bushes gauged and reworked on the lathe", "Bush shop")
                                 .Member("Bore gauge", "DefectInspector", 1, nlohmann::json::parse(R"({"units": [
              {"name": "UNIFORM_DIST_UNIT", "target": "Gauge out",
               "properties": [{"type": "DOUBLE", "name": "PROBABILITY_OF_OCCURRENCE", "value": "20"}]},
              {"name": "GOOD_UNIT", "target": "Packing in"}, {"name": "DEFECT_UNIT", "target": "Lathe in"}]})"))
                                 .Flow("Bush flow", "Bronze bush")
                                 .Step("Turn bush", "Lathe", 20)
                                 .Step("Gauge bore", "Gauge", 10)
                                 .Step("Pack bush", "Packing table", 5)
                                 .AlsoAt("Lathe", 30)
                                 .Transport("Gauge bore", "Pack bush")
                                 .Transport("Gauge bore", "Pack bush", nlohmann::json::object(), "Lathe")
                                 .Layout({{"size", "30,20"}})
                                 .Plan({{"Bronze bush", 1000}})
                                 .Json();
    nlohmann::json& stations = project["layouts"][0]["stations"];
    stations[0].update(nlohmann::json::parse(R"({"x": 0, "y": 10, "h": 4, "v": 4,
      "ports": [{"name": "Lathe in", "x": 4, "y": 2, "arcs": [{"name": "Rework lane", "dest": "Bush shop:1:0", "twoway": true}]}]})"));
    stations[1].update(nlohmann::json::parse(R"({"x": 0, "y": 0, "h": 4, "v": 4,
      "ports": [{"name": "Gauge out", "x": 4, "y": 2, "arcs": [{"name": "Packing lane", "dest": "Bush shop:2:0", "twoway": true}]}]})"));
    stations[2].update(nlohmann::json::parse(R"({"x": 12, "y": 0, "h": 4, "v": 4,
      "ports": [{"name": "Packing in", "x": 0, "y": 2, "arcs": [{"name": "Packing return", "dest": "Bush shop:1:0"}]}]})"));
    return project;
}

using ReworkedRejects = DrawnFactory;

/// The lathe always has a bar or a reject at hand, so it never waits until its last job: it turns 1,000 bushes and
/// reworks the R rejects, 20,000 + 30 R s, with R binomial, 200 on average and a standard deviation of
/// sqrt(1000 x 0.2 x 0.8) = 12.6; the check allows four. The run ends with the lathe, or 10 + 5 s after it when the
/// last bush passes. The gauge and the table, faster than the lathe, never keep a bush waiting, so a good bush is in
/// the shop 20 + 10 + 5 = 35 s; a reject reaches the lathe 10 s into its next job and takes 10 + 30 s more, 70 s. By
/// Little's law the work in progress integrated over the run is the sum of those lead times.
TEST_F(ReworkedRejects, RejectsSentBackToTheLatheShareItsTimeWithNewWork)
{
    runToTheEnd(gaugedBushes());
    EXPECT_EQ(result->BaseResult->Production, 1000);
    const int reworked = made("Lathe") - 1000;
    EXPECT_NEAR(reworked, 200, 4 * 12.6);
    EXPECT_EQ(made("Packing table"), 1000 - reworked);
    const double worked = spans("Lathe")["Working"];
    EXPECT_EQ(worked, 20000 + 30 * reworked);
    const double period = result->BaseResult->Period;
    EXPECT_GE(period, worked);
    EXPECT_LE(period, worked + 15);
    const double lead = TotalLeadTime(*result);
    ASSERT_EQ(result->LeadTimes.Count(), 1000);
    EXPECT_NEAR(lead, result->BaseResult->Inventories * 60, 30) << "the integral is kept in whole part-minutes";
    EXPECT_GE(lead, 1000 * 35 + reworked * 35);
    EXPECT_LE(lead, 1000 * 35 + reworked * (35 + 30));
}

/// The same lathe failing 900 s after it was last mended, and mended in 100 s. It always has a bar or a reject at hand,
/// so each failure comes after 900 s of its work, new or reworked: for W s of work, W / 900 failures, rounded down, as
/// W = 20,000 + 30 R is never a whole number of them. A reject waiting for the lathe is reworked when it is mended, and
/// the run ends with the lathe, or 10 + 5 s after it; the next failure would come later than that unless W lies within
/// 15 s below a multiple of 900 s.
TEST_F(ReworkedRejects, ALatheThatFailsByTheClockWorksOffItsBarsAndRejectsBetweenRepairs)
{
    nlohmann::json project = gaugedBushes();
    project["layouts"][0]["stations"][0]["mtbf"] = "900";
    project["layouts"][0]["stations"][0]["mttr"] = "100";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 1000);
    const int reworked = made("Lathe") - 1000;
    const double worked = spans("Lathe")["Working"];
    EXPECT_EQ(worked, 20000 + 30 * reworked);
    ASSERT_LT(std::fmod(worked, 900), 900 - 15);
    const double repaired = spans("Lathe")["Repairing"];
    EXPECT_EQ(repaired, 100 * std::floor(worked / 900));
    const double period = result->BaseResult->Period;
    EXPECT_GE(period, worked + repaired);
    EXPECT_LE(period, worked + repaired + 15);
}

using Rejects = DrawnFactory;

/// The leak test of the examples over 2,000 valves, with a rework bench fast enough never to hold the line back. Each
/// valve fails with a probability of 30 %, so the bench reworks a binomial number of them: 600 on average, with a
/// standard deviation of sqrt(2000 x 0.3 x 0.7) = 20.5. The check allows four.
TEST_F(Rejects, AnInspectionRejectsItsShareOfALongRun)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "valve-leak-test");
    project["stationActivities"][2]["worktime"] = 10;
    SetPlannedCount(project, 2000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2000);
    const int reworked = MadeBy(*result, "Rework bench");
    EXPECT_NEAR(reworked, 600, 4 * 20.5);
    EXPECT_EQ(spans("Leak tester")["Working"], 2000 * 20);
}

} // namespace
} // namespace quorvik::engine::proof
