#include "engine/proof/drawings.h"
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

/// A press that presses a cap in 10 s from a disc that it brings in itself, with one place in front of it, in a
/// sequence of the one step; `places` places side by side, or none for a press that takes any number of works at
/// once. Four caps.
nlohmann::json capsInSequence(int places, const std::string& behavior)
{
    return FactoryDrawing("Cap sequence")
        .Station("Cap press", {{"parallel", places}, {"inputBufferSize", 1}})
        .Flow("Cap flow", "Cap")
        .Step("Press cap", "Cap press", 10)
        .Activity({{"behavior", behavior}})
        .Plan({{"Cap", 4}})
        .Json();
}

using WorkSequences = DrawnFactory;

/// A step of a sequence is held to room for the disc as any work is: both places of a twin press choose the step at
/// 0 s, the disc of one takes the one place in front, and the other waits instead of pressing a cap from nothing.
/// One at a time, four caps from four discs take 40 s. A press without places, which holds each work to room
/// already, does the same.
TEST_F(WorkSequences, AStepOfASequenceWaitsForRoomForItsDisc)
{
    struct Case
    {
        int Places;
        const char* Behavior;
    };
    for (const Case& press : {Case{2, "S:SQ,1,*"}, Case{2, "S:SQ,1,4"}, Case{0, "S:SQ,1,*"}}) {
        SCOPED_TRACE(testing::Message() << press.Places << " places, " << press.Behavior);
        runToTheEnd(capsInSequence(press.Places, press.Behavior));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 40);
        EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 4) << "discs brought in";
        const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
        EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 10}, {10, 20}, {20, 30}, {30, 40}}));
        EXPECT_EQ(partsOfEachProduct(), (std::vector<std::map<std::string, int>>(4, {{"Press cap raw", 1}})));
        if (press.Places == 2) {
            auto first = spans("Cap press", 0);
            auto second = spans("Cap press", 1);
            EXPECT_EQ(first["Working"] + second["Working"], 40);
            EXPECT_EQ(first["Idling/NoFreeSpaceInFrontBuffer"] + second["Idling/NoFreeSpaceInFrontBuffer"], 40);
        }
    }
}

/// The hinge press of the hinge shop, its hinges made in a sequence of the one step. The station offers the step as
/// soon as a leaf or a pin is there, but the step is held to two pins and a leaf as any work is, so the hinges come
/// as they do without the sequence: five by 130 s, each of two pins and a leaf, with the press waiting for its parts
/// as before. A press without places, which takes any number of hinges at once, also makes each from its own parts.
TEST_F(WorkSequences, AStepOfASequenceWaitsForAllItsParts)
{
    for (const int places : {1, 0}) {
        SCOPED_TRACE(testing::Message() << places << " places");
        nlohmann::json project = hinges();
        project["layouts"][0]["stations"][2]["parallel"] = places;
        project["stationActivities"].back()["behavior"] = "S:SQ,1,*";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, 130);
        EXPECT_EQ(made("Pin cutter"), 4);
        EXPECT_EQ(partsOfEachProduct(), (std::vector<std::map<std::string, int>>(5, {{"Leaf", 1}, {"Pin", 2}})));
        if (places == 1) {
            auto press = spans("Hinge press");
            EXPECT_EQ(press["Working"], 50);
            EXPECT_EQ(press["Idling/NoInputPartsRequired"], 20);
            EXPECT_EQ(press["Idling/InsufficientInputParts"], 60);
        }
    }
}

} // namespace
} // namespace quorvik::engine::proof
