#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Drawn lines whose saw is linked to its extruder and sets up before it can cut, each figure worked out from the
/// drawing before the run.
class LinkedSetUps : public FactoryRunTest
{
protected:
    LinkedSetUps() : FactoryRunTest("linked-setups") {}

    /// An extruder extrudes a window profile in 30 s, and a saw, linked to it without delay, cuts it in 20 s after a
    /// set-up of 10 s.
    static FactoryDrawing line(const nlohmann::json& sawSettings = nlohmann::json::object())
    {
        nlohmann::json saw = {{"assignments", "0"}};
        saw.update(sawSettings);
        const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
        FactoryDrawing drawing("Profile shop");
        drawing.Member("Line link", "ConnectPipeMachine", 1, link)
            .Flow("Profile flow", "Window profile")
            .Step("Extrude profile", "Extruder", 30)
            .Activity({{"assignments", "0"}})
            .Step("Saw to length", "Saw", 20)
            .Process({{"setup", 10}})
            .Activity(saw);
        return drawing;
    }

    std::map<std::string, double> sawSpans(int places) const
    {
        std::map<std::string, double> saw;
        for (int place = 0; place < places; ++place)
            for (const auto& [status, seconds] : spans("Saw", place))
                saw[status] += seconds;
        return saw;
    }
};

/// The saw also sets its blade in 5 s before its first cut, so that two set-ups come in a row before it joins. One
/// place of the saw takes the call and does both, until 15 s; then the saw and the extruder start together, and the
/// profile is cut by 35 s. A second place finds the call taken and does nothing.
TEST_F(LinkedSetUps, ASawThatSetsUpTwiceJoinsTheWorkItWasCalledFor)
{
    // Each time the saw starts work, a temporal tooling work without a tooling.
    const nlohmann::json blade = {{"condition", 1}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}};
    for (const int places : {1, 2}) {
        SCOPED_TRACE(places);
        runToTheEnd(line({{"toolingActivities", {blade}}})
                        .Station("Saw", {{"parallel", places}})
                        .Plan({{"Window profile", 1}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 35);
        EXPECT_EQ(result->BaseResult->Setuptime, 15);
        const std::map<std::string, double> saw = sawSpans(places);
        EXPECT_EQ(saw.at("Maintenance"), 15);
        EXPECT_EQ(saw.at("Working"), 20);
        EXPECT_EQ(spans("Extruder")["Working"], 20) << "until the profile is cut";
    }
}

/// A second saw cuts as well, and both saws set up for the extruder's first call from 0 to 10 s. One joins at 10 s
/// and cuts by 30 s, while the extruder goes on until 40 s; the call is answered, and the other saw keeps its set-up.
/// The second call, at 40 s, needs no set-up from either: the second profile is cut from 40 to 60 s, which ends the
/// run. Each saw set up once, and they cut twice between them.
TEST_F(LinkedSetUps, ASawThatSetUpForACallAnsweredByAnotherTakesTheNextCall)
{
    runToTheEnd(line().AlsoAt("Second saw", 20).Activity({{"assignments", "0"}}).Plan({{"Window profile", 2}}).Json());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 60);
    std::map<std::string, double> saws = spans("Saw");
    for (const auto& [status, seconds] : spans("Second saw"))
        saws[status] += seconds;
    EXPECT_EQ(saws["Maintenance"], 20);
    EXPECT_EQ(saws["Working"], 40);
    EXPECT_EQ(spans("Extruder")["Working"], 50);
}

/// An extruder extrudes a frame profile in 30 s and hands it to two cuts, each linked to it without delay: the frame
/// cut and the sash cut, 20 s each, which a bench joins in 10 s. Whether the two cuts are made at two places of one
/// saw or at two saws, the three works start together at 0 s, each cut ends at 20 s, and the bench joins the window
/// once the extruder's work is over, by 40 s.
TEST_F(LinkedSetUps, TwoCutsThatAnExtruderCallsAtOneSawAreBothMade)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
    const std::vector<std::pair<std::string, int>> sashSawAndCutsAtSaw = {{"Saw", 2}, {"Sash saw", 1}};
    for (const auto& [sashSaw, cutsAtSaw] : sashSawAndCutsAtSaw) {
        SCOPED_TRACE(sashSaw);
        runToTheEnd(FactoryDrawing("Window shop")
                        .Member("Line link", "ConnectPipeMachine", 1, link)
                        .Flow("Window flow", "Window")
                        .Step("Extrude profile", "Extruder", 30)
                        .Activity({{"assignments", "0"}})
                        .To("Cut frame")
                        .To("Cut sash")
                        .Step("Cut frame", "Saw", 20)
                        .Activity({{"assignments", "0"}})
                        .To("Join window")
                        .Step("Cut sash", sashSaw, 20)
                        .Activity({{"assignments", "0"}})
                        .To("Join window")
                        .Step("Join window", "Bench", 10)
                        .Station("Saw", {{"parallel", 2}})
                        .Plan({{"Window", 1}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 40);
        EXPECT_EQ(made("Saw", 0) + made("Saw", 1), cutsAtSaw);
    }
}

} // namespace
} // namespace quorvik::engine::proof
