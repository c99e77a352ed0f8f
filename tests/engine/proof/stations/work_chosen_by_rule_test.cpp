#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A paint booth paints a frame in 40 s and a panel in 15 s, each by its own rule of choice; three of each are
/// ordered, the frames first in the book.
nlohmann::json paintBooth(const std::string& frameRule, const std::string& panelRule)
{
    return FactoryDrawing("Paint booth")
        .Flow("Frame flow", "Frame")
        .Step("Paint frame", "Booth", 40)
        .Activity({{"behavior", frameRule}})
        .Flow("Panel flow", "Panel")
        .Step("Paint panel", "Booth", 15)
        .Activity({{"behavior", panelRule}})
        .Plan({{"Frame", 3}, {"Panel", 3}})
        .Json();
}

using WorkChosenByRule = DrawnFactory;

/// Whichever product the booth takes first, it paints all three of it, as they are all there from the start, then the
/// other: frames first end at 120 s and the panels at 165 s; panels first at 45 s and the frames at 165 s. A rule
/// decides only where both works hold it; otherwise, and where it ranks both alike, the book's order does:
/// - the shorter cycle first takes the panels, the longer the frames, and so does the larger amount of work
///   (120 s against 45 s), which "SW" asks for too, as it is no word of the language;
/// - the first come are both there at 0 s, and a shorter cycle after it still decides;
/// - by priority the smaller number comes first, unless one of them takes precedence: a panel does once as many of
///   its parts are there as its threshold asks, which a threshold of 0 always is, and one of 1 never before the
///   order creates them;
/// - a run of two frames changes nothing, as they come first by the book anyway.
TEST_F(WorkChosenByRule, TheBoothPaintsFirstWhatTheRulesOfBothWorksPutFirst)
{
    struct Case
    {
        const char* Frames;
        const char* Panels;
        bool PanelsFirst;
    };
    for (const Case& rules : {Case{"", "", false}, Case{"S:SC", "S:SC", true}, Case{"S:LC", "S:LC", false},
                              Case{"S:LW", "S:LW", false}, Case{"S:SW", "S:SW", false}, Case{"S:SC", "S:LC", false},
                              Case{"S:FI", "S:FI", false}, Case{"S:FI+SC", "S:FI+SC", true},
                              Case{"S:PR,2,9,1", "S:PR,1,9,1", true}, Case{"S:PR,1,9,1", "S:PR,5,1,1", false},
                              Case{"S:PR,1,9,1", "S:PR,5,0,1", true}, Case{"S:PR,1,9,2", "S:PR,2,9,1", false}}) {
        SCOPED_TRACE(std::string(rules.Frames) + " / " + rules.Panels);
        runToTheEnd(paintBooth(rules.Frames, rules.Panels));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 165);
        std::vector<std::tuple<std::string, double, double>> orders;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            orders.emplace_back(std::string(order.ProductName.Text()), order.StartTime.value_or(-1),
                                order.EndTime.value_or(-1));
        const std::vector<std::tuple<std::string, double, double>> framesFirst = {{"Frame", 0, 120},
                                                                                  {"Panel", 120, 165}};
        const std::vector<std::tuple<std::string, double, double>> panelsFirst = {{"Frame", 45, 165}, {"Panel", 0, 45}};
        EXPECT_EQ(orders, rules.PanelsFirst ? panelsFirst : framesFirst);
        EXPECT_EQ(StartsAt(*result, "Booth"), rules.PanelsFirst ? (std::vector<double>{0, 15, 30, 45, 85, 125})
                                                                : (std::vector<double>{0, 40, 80, 120, 135, 150}));
    }
}

/// Two frames and five panels lie in front of the booth at the start, and as many are wanted. By the larger stock
/// first, the booth paints panels while more of them wait than frames, and takes the book's order on a tie: panels
/// from 0, 15 and 30 s, which leaves two of each; a frame 45-85 s; a panel 85-100 s, as two are left against one; a
/// frame 100-140 s on the tie, and the last panel until 155 s. The first come are all there at once, so that rule
/// leaves the book's order: the frames by 80 s, then the panels.
TEST_F(WorkChosenByRule, TheBoothPaintsFromTheLargerStockFirst)
{
    struct Case
    {
        const char* Rule;
        std::vector<double> Starts;
        double FramesEnd;
    };
    for (const Case& given :
         {Case{"S:ST", {0, 15, 30, 45, 85, 100, 140}, 140}, Case{"S:LS", {0, 15, 30, 45, 85, 100, 140}, 140},
          Case{"S:FI", {0, 40, 80, 95, 110, 125, 140}, 80}}) {
        SCOPED_TRACE(given.Rule);
        nlohmann::json project = paintBooth(given.Rule, given.Rule);
        SetPlan(project, {{"Frame", 2}, {"Panel", 5}});
        project["renderingCondition"]["stationStatus"] = {
            {{"station", "Shop:0"},
             {"inventories",
              {{{"part", "Paint frame raw"}, {"inputStock", 2}}, {{"part", "Paint panel raw"}, {"inputStock", 5}}}}}};
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, 155);
        EXPECT_EQ(StartsAt(*result, "Booth"), given.Starts);
        ASSERT_EQ(result->Summary.OrderInfos.Count(), 2);
        EXPECT_EQ(result->Summary.OrderInfos[0].EndTime, given.FramesEnd);
        EXPECT_EQ(result->Summary.OrderInfos[1].EndTime, 155);
    }
}

} // namespace
} // namespace quorvik::engine::proof
