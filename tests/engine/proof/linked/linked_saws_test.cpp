#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "support/factory_builder.h"

#include "models/document/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// An extruder set up for 50 s extrudes a window profile in 30 s, and a saw of two places with one place in front of
/// it cuts the profile to length in 20 s while it is extruded, linked to the extruder without delay; the saw puts an
/// end cap on each profile that it brings in itself. It also planes, in 100 s, the sill blank that a band saw cuts in
/// 10 s. One profile and one sill.
nlohmann::json linkedSawWithABlankInFront()
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
    nlohmann::json project = FactoryDrawing("Window shop")
                                 .Member("Line link", "ConnectPipeMachine", 1, link)
                                 .Flow("Profile flow", "Window profile")
                                 .Step("Extrude profile", "Extruder", 30)
                                 .Process({{"setup", 50}})
                                 .Activity({{"assignments", "0"}})
                                 .Step("Saw to length", "Saw", 20)
                                 .Activity({{"assignments", "0"}})
                                 .Station("Saw", {{"parallel", 2}, {"inputBufferSize", 1}})
                                 .Flow("Sill flow", "Sill")
                                 .Step("Cut sill blank", "Band saw", 10)
                                 .Step("Plane sill", "Saw", 100)
                                 .Plan({{"Window profile", 1}, {"Sill", 1}})
                                 .Json();
    project["productionProcesses"][0]["processes"][1]["inputs"] = {
        {{"materials", {{{"id", "End cap"}, {"name", "End cap"}, {"quantity", 1}}}}}};
    return project;
}

using LinkedSaws = DrawnFactory;

/// The blank takes the saw's front place at 10 s and one place planes it until 110 s. When the extruder has set up at
/// 50 s, the saw's free place would join it, but there is no room for the end cap: the saw waits until the planed
/// sill leaves at 110 s, brings the cap in, and both machines start. The profile, begun then, is cut by 130 s, with
/// its cap.
TEST_F(LinkedSaws, ALinkedSawWaitsForRoomForTheEndCapItBringsIn)
{
    runToTheEnd(linkedSawWithABlankInFront());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 130);
    EXPECT_EQ(result->PartIdTable.At("End cap"_sym).Count(), 1) << "end caps brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 110}, {110, 130}})) << "sill, profile";
    const std::vector<std::map<std::string, int>> parts = partsOfEachProduct();
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const auto& into) { return into.contains("End cap"); }))
        << "the profile has its cap";
}

/// An extruder extrudes a window profile in 30 s, and a saw of `places` places, linked to it without delay, cuts the
/// profile in 20 s after a set-up of 10 s. One profile.
nlohmann::json linkedSawThatSetsUp(int places)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
    return FactoryDrawing("Profile shop")
        .Member("Line link", "ConnectPipeMachine", 1, link)
        .Flow("Profile flow", "Window profile")
        .Step("Extrude profile", "Extruder", 30)
        .Activity({{"assignments", "0"}})
        .Step("Saw to length", "Saw", 20)
        .Process({{"setup", 10}})
        .Activity({{"assignments", "0"}})
        .Station("Saw", {{"parallel", places}})
        .Plan({{"Window profile", 1}})
        .Json();
}

/// The extruder waits for its partner from the start. One place of the saw takes the link and sets up until 10 s,
/// then joins, and both start: the profile is cut by 30 s, while the extruder goes on until 40 s. A second place
/// finds the link taken and neither sets up nor cuts.
TEST_F(LinkedSaws, ALinkedSawSetsUpOnceAndThenJoinsTheWorkItWasLinkedTo)
{
    for (const int places : {1, 2}) {
        SCOPED_TRACE(places);
        runToTheEnd(linkedSawThatSetsUp(places));
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 30);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
        EXPECT_EQ(result->BaseResult->Setuptime, 10);
        std::map<std::string, double> saw;
        for (int place = 0; place < places; ++place)
            for (const auto& [status, seconds] : spans("Saw", place))
                saw[status] += seconds;
        EXPECT_EQ(saw["Maintenance"], 10);
        EXPECT_EQ(saw["Working"], 20);
        EXPECT_EQ(spans("Extruder")["Working"], 20) << "until the profile is cut";
    }
}

/// The linked extrusion line of the examples, whose saw follows a work plan from 0 s, for the one order of eight
/// profiles or, with the eight ordered in two lots of four, for a lot. The extruder, which has no plan, begins the
/// first lot's profile at 0 s and waits for the saw to join it.
nlohmann::json extrusionLineWithAPlannedSaw(const char* orders, const char* plan)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "linked-extrusion-line");
    project["stationActivities"][1]["behavior"] = plan;
    project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(orders);
    return project;
}

constexpr const char* ONE_LOT = R"([{"product": "Window profile", "lotsize": 8}])";

constexpr const char* TWO_LOTS =
    R"([{"product": "Window profile", "lotsize": 4}, {"product": "Window profile", "lotsize": 4}])";

/// Where the saw's plan is for the lot that the extruder begins, the plan waits for a profile that only the
/// extruder's work makes. The saw joins, and the line runs as it does without the plan: each profile takes the saw's
/// 45 s after the 5 s of the link's delay, so the eighth is cut by 8 x 50 = 400 s, and the saw works 8 x 45 s of it.
TEST_F(LinkedSaws, ALinkedSawOnAWorkPlanJoinsTheExtrudersWorkThatMakesItsProfiles)
{
    for (const char* orders : {ONE_LOT, TWO_LOTS}) {
        SCOPED_TRACE(orders);
        runToTheEnd(extrusionLineWithAPlannedSaw(orders, "P:WORKPLAN,0,0"));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 400);
        EXPECT_EQ(spans("Saw")["Working"], 8 * 45);
    }
}

/// A plan for the second lot keeps the saw for that lot: it does not join the extruder's work for the first, which
/// waits for it, and nothing else can happen from the very start.
TEST_F(LinkedSaws, ALinkedSawPlannedForTheSecondLotDoesNotJoinTheWorkForTheFirst)
{
    runToAStandstill(extrusionLineWithAPlannedSaw(TWO_LOTS, "P:WORKPLAN,0,1"));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Saw")["Working"], 0);
    const std::string message = result->Message.value_or("");
    EXPECT_NE(message.find("standstill at 0 s"), std::string::npos) << message;
}

} // namespace
} // namespace quorvik::engine::proof
