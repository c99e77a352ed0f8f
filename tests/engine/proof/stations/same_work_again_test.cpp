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

/// A paint booth paints a frame in 40 s and a panel in 15 s, each after a set-up of 30 s for a change of product, each
/// by the rule given. Three of each are ordered one at a time, a frame and a panel in turn.
nlohmann::json alternatingPaintBooth(const std::string& rule)
{
    nlohmann::json project = FactoryDrawing("Paint booth of single orders")
                                 .Flow("Frame flow", "Frame")
                                 .Step("Paint frame", "Booth", 40)
                                 .Activity({{"behavior", rule}})
                                 .Process({{"setup", 30}})
                                 .Flow("Panel flow", "Panel")
                                 .Step("Paint panel", "Booth", 15)
                                 .Activity({{"behavior", rule}})
                                 .Process({{"setup", 30}})
                                 .Plan({{"Frame", 1}, {"Panel", 1}})
                                 .Json();
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["goals"] = {{{"product", "Frame"}, {"production", 3}}, {{"product", "Panel"}, {"production", 3}}};
    return project;
}

using SameWorkAgain = DrawnFactory;

/// By the book the booth changes product at every order: six set-ups, 6 x 30 + 3 x 40 + 3 x 15 = 345 s. A unit that
/// keeps to the work it did before, under either rule, paints the three frames after one set-up and the three panels
/// after another: 2 x 30 + 165 = 225 s, the frames' orders begun at 30, 70 and 110 s.
TEST_F(SameWorkAgain, ABoothThatKeepsToItsLastWorkSetsUpOnceForEachProduct)
{
    struct Case
    {
        const char* Rule;
        int SetUps;
        double Period;
        std::vector<double> FrameStarts;
    };
    for (const Case& c : {Case{"", 6, 345, {30, 145, 260}}, Case{"S:SP1", 2, 225, {30, 70, 110}},
                          Case{"S:SP2", 2, 225, {30, 70, 110}}}) {
        SCOPED_TRACE(c.Rule);
        runToTheEnd(alternatingPaintBooth(c.Rule));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, c.SetUps);
        EXPECT_EQ(result->BaseResult->Setuptime, 30 * c.SetUps);
        EXPECT_EQ(result->BaseResult->Period, c.Period);
        std::vector<double> frames;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            if (order.ProductName == Symbol("Frame"))
                frames.push_back(order.StartTime.value_or(-1));
        EXPECT_EQ(frames, c.FrameStarts);
    }
}

} // namespace
} // namespace quorvik::engine::proof
