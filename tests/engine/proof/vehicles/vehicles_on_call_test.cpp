#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"

#include "models/reports/standstill_account.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof::on_call {
namespace {

/// The AGV on call of the examples, which fetches blanks from the rack for the drill, on lanes laid here. A vehicle
/// agent lays its own paths along its lanes the way they are drawn, whether or not they are marked two-way; a vehicle
/// that comes to the end of them stays there.
class VehiclesOnCall : public FactoryRunTest
{
protected:
    VehiclesOnCall() : FactoryRunTest("on-call", models::ExecMode::Minimum) {}

    struct Shop
    {
        bool Loop;        ///< Whether a lane leads from the drill's dock round two corners back to the bay.
        int MaximumLoad;  ///< Blanks a vehicle takes at once.
        int Blanks;       ///< All ready at the rack at once, or at `Release`.
        int Vehicles = 1; ///< All parked at the bay at the start.
        int Drills = 1;   ///< Units of the drill press.
        const char* Speed = "1";
        long long Release = 0;
        /// The drill takes no time, and the vehicle takes what it drilled back to the rack, where it is packed in 10 s.
        bool PackedAtTheRack = false;
    };

    /// The bay lies at (2.5, 1.5), the rack's dock at (26.5, 1.5) and the drill's at (56.5, 1.5); the corners at
    /// (56.5, 7.5) and (2.5, 7.5).
    static nlohmann::json drawn(const Shop& shop)
    {
        nlohmann::json project = ReadProject(ExamplesFolder() / "agv-on-call-to-the-drill");
        nlohmann::json& layout = project["layouts"][0];
        const std::string shopName = layout["name"];
        nlohmann::json& rack = layout["stations"][0];
        nlohmann::json& drill = layout["stations"][1];
        // A port that lanes only lead to stands at the corner of its cell, one that a lane leaves at its middle: the
        // drill stands so that its dock is level with the rack's either way.
        drill["y"] = shop.Loop ? 0.0 : 0.5;
        rack["ports"][0]["arcs"] = {{{"name", "Shop aisle"}, {"dest", shopName + ":1:0"}}};
        layout["nodes"] = {{{"name", "Parking bay"},
                            {"x", 2.0},
                            {"y", 1.0},
                            {"arcs", {{{"name", "Bay lane"}, {"dest", shopName + ":0:0"}}}}}};
        std::string area = "Bay lane,Shop aisle";
        if (shop.Loop) {
            drill["ports"][0]["arcs"] = {{{"name", "Drill lane"}, {"dest", shopName + "::1"}}};
            layout["nodes"].push_back({{"name", "Drill corner"},
                                       {"x", 56.0},
                                       {"y", 7.0},
                                       {"arcs", {{{"name", "Back aisle"}, {"dest", shopName + "::2"}}}}});
            layout["nodes"].push_back({{"name", "Bay corner"},
                                       {"x", 2.0},
                                       {"y", 7.0},
                                       {"arcs", {{{"name", "Bay return"}, {"dest", shopName + "::0"}}}}});
            area += ",Drill lane,Back aisle,Bay return";
        } else {
            drill["ports"][0].erase("arcs");
        }
        if (shop.Drills > 1)
            drill["parallel"] = shop.Drills;

        nlohmann::json& agent = project["assets"]["agents"][0];
        agent["operationArea"] = area;
        for (nlohmann::json& property : agent["properties"]) {
            if (property["name"] == "Speed")
                property["value"] = shop.Speed;
            if (property["name"] == "MaxLoadage")
                property["value"] = std::to_string(shop.MaximumLoad);
        }
        if (shop.PackedAtTheRack)
            packAtTheRack(project);
        project["assets"]["members"][0]["count"] = shop.Vehicles;
        SetPlannedCount(project, shop.Blanks);
        if (shop.Release > 0)
            project["renderingCondition"]["productionSchedules"][0]["orders"][0]["daytime"] =
                shop.Release * TICKS_PER_SECOND;
        return project;
    }

    static void packAtTheRack(nlohmann::json& project)
    {
        nlohmann::json& flow = project["productionProcesses"][0];
        const std::string flowName = flow["name"];
        nlohmann::json& steps = flow["processes"];
        steps[1]["outputs"] = {
            {{"dest", flowName + ":2"},
             {"materials", {{{"id", "drilled"}, {"name", "Drilled blank"}, {"quantity", 1}, {"production", 1}}}}}};
        steps.push_back(
            {{"x", 520}, {"y", 40}, {"name", "Pack brackets"}, {"outputs", {{{"materials", {{{"production", 1}}}}}}}});
        nlohmann::json& activities = project["stationActivities"];
        const std::string shopName = project["layouts"][0]["name"];
        activities[1]["worktime"] = 0.0;
        activities.push_back({{"station", shopName + ":0"}, {"process", flowName + ":2"}, {"worktime", 10.0}});
        nlohmann::json back = project["transportActivities"][0];
        back["station"] = shopName + ":1";
        back["process"] = flowName + ":1";
        back["nextStation"] = shopName + ":0";
        back["nextProcess"] = flowName + ":2";
        project["transportActivities"].push_back(back);
    }
};

// At 1 m/s a straight lane takes its length in seconds, however it is cut into cells. The drill takes 10 s a blank.
const double TO_RACK = 24.0;
const double TO_DRILL = 30.0;
const double BACK_TO_BAY = 6.0 + 54.0 + 6.0;
const double ROUND = TO_RACK + TO_DRILL + BACK_TO_BAY;
/// One cell of the bay lane: the second vehicle sets off as the first leaves it.
const double CELL = 1.2;

/// On lanes that end at the drill, a vehicle makes one trip and stands at the drill's dock from then on, at any speed:
/// with room for one blank, one is drilled and the others stay at the rack. A second vehicle comes up behind it and
/// waits for the dock for ever with its blank on board; such a run comes to a standstill with blanks left. Given a way
/// back to its bay, a vehicle goes round as often as blanks are left, and two share the work.
TEST_F(VehiclesOnCall, GoRoundForWhatIsLeftOnlyWhereTheirLanesLeadBack)
{
    const struct
    {
        const char* name;
        Shop shop;
        int made;
        double period;
    } cases[] = {
        {"one way, room for one", {false, 1, 2}, 1, TO_RACK + TO_DRILL + 10},
        {"one way, room for one, two vehicles", {false, 1, 2, 2}, 1, TO_RACK + TO_DRILL + 10},
        {"one way, room for two of three", {false, 2, 3}, 2, TO_RACK + TO_DRILL + 20},
        {"one way, no time on the lanes", {false, 1, 2, 1, 1, "0"}, 1, 10},
        {"one way, blanks ready once it has passed", {false, 2, 2, 1, 1, "1", 523}, 0, 523},
        {"loop, room for one", {true, 1, 2}, 2, ROUND + TO_RACK + TO_DRILL + 10},
        {"loop, room for one of three", {true, 1, 3}, 3, 2 * ROUND + TO_RACK + TO_DRILL + 10},
        {"loop, room for two of three", {true, 2, 3}, 3, ROUND + TO_RACK + TO_DRILL + 10},
        {"loop, room for two, two drills", {true, 2, 2, 1, 2}, 2, TO_RACK + TO_DRILL + 10},
        {"loop, room for one, two vehicles", {true, 1, 2, 2}, 2, TO_RACK + TO_DRILL + 20},
        {"loop, room for one, two vehicles, two drills", {true, 1, 2, 2, 2}, 2, TO_RACK + TO_DRILL + CELL + 10},
        {"loop, room for one of three, two vehicles", {true, 1, 3, 2}, 3, ROUND + TO_RACK + TO_DRILL + 10},
        // Going round in vain, it is at the rack at 24 s and every round after; the sixth time the blanks are there.
        {"loop, blanks ready once it has passed", {true, 2, 2, 1, 1, "1", 523}, 2, 5 * ROUND + TO_RACK + TO_DRILL + 20},
    };
    for (const auto& [name, shop, made, period] : cases) {
        SCOPED_TRACE(name);
        const models::RenderingResult& done =
            made < shop.Blanks ? runToAStandstill(drawn(shop)) : runToTheEnd(drawn(shop));
        EXPECT_EQ(done.BaseResult->Production, made);
        EXPECT_NEAR(done.BaseResult->Period, period, 1e-3);
    }
}

/// On lanes that end at the drill, with room for one blank there and three vehicles of one blank each, a cell apart:
/// the first brings blank 1 at 54 s, which is drilled by 64 s, and stays on the drill's dock; the second comes up with
/// blank 2 and stands for good at the end of the last cell before that dock, which the first holds, and the third,
/// with blank 3, at the end of the cell behind the second, which it waits for. The account names the first, at the
/// dock from which no lane leads on, the two, between the rack's dock and the drill's, what each waits for, and the
/// blanks on board, which no station holds. A period that ends at 60 s, while the drill is at work, finds the three
/// standing there already.
TEST_F(VehiclesOnCall, StandingForGoodWithABlankOnBoardAreToldInTheAccount)
{
    runToAStandstill(drawn({false, 1, 3, 3}));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_NEAR(result->BaseResult->Period, TO_RACK + TO_DRILL + 10, 1e-3);
    const std::string standing =
        "Floor AGV 0.0 stands at Drill dock, from which none of its ways leads on; Floor AGV 0.1 stands on its way "
        "between Rack dock and Drill dock, waiting for Drill dock; Floor AGV 0.2 stands on its way between Rack dock "
        "and Drill dock, waiting for Floor AGV 0.1 ahead of it to move on.";
    const std::string message = result->Message.value_or("");
    for (const std::string& said : {"Goals not met: Drilled bracket 1 of 3.\r\nWaiting: " + standing,
                                    std::string("\r\nParts held: Floor AGV 0.1 carries 1; Floor AGV 0.2 carries 1.")})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;

    nlohmann::json project = drawn({false, 1, 3, 3});
    project["renderingCondition"]["renderingParameters"]["period"] = 60;
    runToTheEnd(project);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(models::StandstillText(*result->Standstill),
              "The period ended at 60 s, before the run's goals were met.\r\nGoals not met: Drilled bracket 0 of "
              "3.\r\nWaiting at the end: " +
                  standing);
}

/// A vehicle that crosses its lanes in no time goes round as long as each round brings something, all at one instant:
/// the blanks are at the drills the moment the run starts, 10 s a blank on each drill. Only a round that changed
/// nothing makes it rest until the clock moves on; resting after one that did, with nothing else due to happen, it
/// would end the run at its start with nothing made.
TEST_F(VehiclesOnCall, InNoTimeGoRoundAtOneInstantWhileARoundBringsSomething)
{
    const struct
    {
        const char* name;
        Shop shop;
        int made;
        double period;
    } cases[] = {
        {"room for one, one drill", {true, 1, 2, 1, 1, "0"}, 2, 20},
        {"room for one, two drills", {true, 1, 2, 1, 2, "0"}, 2, 10},
        {"room for one of three, two drills", {true, 1, 3, 1, 2, "0"}, 3, 20},
        {"room for two of three, two vehicles, two drills", {true, 2, 3, 2, 2, "0"}, 3, 20},
        // Empty as it set off from the bay, it comes back empty; on the way it took a blank to the drill and the
        // drilled one back to the rack. The rack packs 10 s a blank.
        {"drilled in no time, packed at the rack", {true, 1, 2, 1, 1, "0", 0, true}, 2, 20},
    };
    for (const auto& [name, shop, made, period] : cases) {
        SCOPED_TRACE(name);
        const models::RenderingResult& done = runToTheEnd(drawn(shop));
        EXPECT_EQ(done.BaseResult->Production, made);
        EXPECT_EQ(done.BaseResult->Period, period);
    }
}

/// The example's own AGV with room for one blank, the agent model's own maximum load: its lanes go round, so it is
/// back at its bay 66 s after the drill, 120 s after it set off, and fetches the second blank then. In no time it
/// fetches both at the start, and only the drill's 10 s a blank are left.
TEST_F(VehiclesOnCall, TheExampleWithRoomForOneDrillsBothBlanks)
{
    const struct
    {
        const char* speed;
        double period;
    } cases[] = {{"1", ROUND + TO_RACK + TO_DRILL + 10}, {"0", 20}};
    for (const auto& [speed, period] : cases) {
        SCOPED_TRACE(speed);
        nlohmann::json project = ReadProject(ExamplesFolder() / "agv-on-call-to-the-drill");
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"]) {
            if (property["name"] == "Speed")
                property["value"] = speed;
            if (property["name"] == "MaxLoadage")
                property["value"] = "1";
        }
        const models::RenderingResult& done = runToTheEnd(project);
        EXPECT_EQ(done.BaseResult->Production, 2);
        EXPECT_NEAR(done.BaseResult->Period, period, 1e-3);
    }
}

} // namespace
} // namespace quorvik::engine::proof::on_call
