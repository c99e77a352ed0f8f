#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/activities/station_activity.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A press of two units presses a cover in 10 s and a packer packs it in 2 s, each lot worked whole. The lots are
/// ordered in turn, as lots of their own ("aslot") or not.
nlohmann::json pressAndPacker(const std::vector<int>& lots, bool asLots)
{
    nlohmann::json project = FactoryDrawing("Covers pressed on two units")
                                 .Station("Press", {{"parallel", 2}})
                                 .Flow("Cover flow", "Cover")
                                 .Step("Press cover", "Press", 10)
                                 .Step("Pack cover", "Packer", 2)
                                 .Plan({{"Cover", 1}})
                                 .Json();
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["orders"] = nlohmann::json::array();
    int goal = 0;
    for (const int lot : lots) {
        plan["orders"].push_back({{"product", "Cover"}, {"lotsize", lot}, {"aslot", asLots}});
        goal += lot;
    }
    plan["goals"][0]["production"] = goal;
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    return project;
}

using LotsOnTwoUnits = DrawnFactory;

/// Both units begin at 0 s: one presses the lot of five by 50 s, the other the lot of three by 30 s and then, where
/// there is one, the lot of four by 70 s. The packer packs a lot in 2 s a cover. It takes the orders in the book's
/// turn, so the lot of three waits for the lot of five: 50-60 s, 60-66 s and 70-78 s. Orders that are lots of their
/// own are packed as they come: the three 30-36 s, the five 50-60 s and the four 70-78 s.
TEST_F(LotsOnTwoUnits, TwoUnitsPressTwoLotsAtOnceAndThePackerTakesThemInTheBooksTurnOrAsTheyCome)
{
    using Spans = std::vector<std::tuple<int, double, double>>;
    struct Case
    {
        std::vector<int> Lots;
        bool AsLots;
        double Period;
        std::vector<double> Packed;
        Spans Orders;
    };
    for (const Case& given : {
             Case{{5, 3}, false, 66, {50, 60}, {{5, 0, 60}, {3, 0, 66}}},
             Case{{5, 3}, true, 60, {30, 50}, {{5, 0, 60}, {3, 0, 36}}},
             Case{{5, 3, 4}, false, 78, {50, 60, 70}, {{5, 0, 60}, {3, 0, 66}, {4, 30, 78}}},
             Case{{5, 3, 4}, true, 78, {30, 50, 70}, {{5, 0, 60}, {3, 0, 36}, {4, 30, 78}}},
         }) {
        SCOPED_TRACE(std::to_string(given.Lots.size()) + (given.AsLots ? " lots of their own" : " orders"));
        runToTheEnd(pressAndPacker(given.Lots, given.AsLots));
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(StartsAt(*result, "Press"),
                  (given.Lots.size() == 2 ? std::vector<double>{0, 0} : std::vector<double>{0, 0, 30}));
        EXPECT_EQ(StartsAt(*result, "Packer"), given.Packed);
        EXPECT_EQ(spans("Press", 0)["Working"] + spans("Press", 1)["Working"],
                  10.0 * (given.Lots.size() == 2 ? 8 : 12));
        Spans orders;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            orders.emplace_back(order.Lotsize, order.StartTime.value_or(-1), order.EndTime.value_or(-1));
        EXPECT_EQ(orders, given.Orders);
    }
}

/// The two units share one die, which a unit sets in 2 s before each work and releases in 3 s after it. Worked lot
/// by lot, one unit sets it by 2 s, presses its lot of five until 52 s and releases it by 55 s; the other waits for
/// it, sets it by 57 s and presses until 107 s. The packer packs 52-62 s and 107-117 s, while the last release runs
/// to 110 s: 2 + 3 + 2 + 3 s of set-ups. Worked piece by piece, each cover takes 2 + 10 + 3 s of the die, so they are
/// pressed from 2 s every 15 s, the tenth until 147 s, and packed until 149 s, 2 s into its release.
TEST_F(LotsOnTwoUnits, TwoUnitsTakeTurnsWithTheirOneDie)
{
    for (const bool lotByLot : {true, false}) {
        SCOPED_TRACE(lotByLot ? "lot by lot" : "piece by piece");
        nlohmann::json project = pressAndPacker({5, 5}, false);
        if (!lotByLot)
            project.erase("desc");
        project["stationActivities"][0]["toolingActivities"] = {
            ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set),
            ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release)};
        project["assets"]["toolings"] = {
            {{"name", "Die"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}, {"life", 1}}};
        runToTheEnd(project);
        std::vector<double> pressed{2, 57};
        std::vector<double> packed{52, 107};
        if (!lotByLot) {
            pressed.clear();
            packed.clear();
            for (int cover = 0; cover < 10; ++cover) {
                pressed.push_back(2 + 15.0 * cover);
                packed.push_back(12 + 15.0 * cover);
            }
        }
        EXPECT_EQ(result->BaseResult->Production, 10);
        EXPECT_EQ(result->BaseResult->Period, lotByLot ? 117 : 149);
        EXPECT_EQ(result->BaseResult->Setuptime, lotByLot ? 10 : 9 * 5 + 2 + 2);
        EXPECT_EQ(StartsAt(*result, "Press"), pressed);
        EXPECT_EQ(StartsAt(*result, "Packer"), packed);
    }
}

/// The period ends with lots in work. At 55 s both lots are pressed, eight covers, and the packer is packing the lot
/// of five from 50 s: no cover is made. At 61 s that lot was packed at 60 s, and the lot of three, begun at 60 s, is
/// not: five. A lot counts when it is done, and the period's end tells that the goals were not met.
TEST_F(LotsOnTwoUnits, ThePeriodsEndCountsOnlyTheLotsDone)
{
    for (const auto& [period, pressed, packed] : {std::tuple{55.0, 8.0, 0.0}, std::tuple{61.0, 8.0, 5.0}}) {
        SCOPED_TRACE(period);
        nlohmann::json project = pressAndPacker({5, 3}, false);
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(result->BaseResult->Production, packed);
        std::vector<double> made;
        for (const Ref<models::ProcessInfo>& process : result->Summary.Processes)
            for (const auto& [part, count] : process->Productions)
                made.push_back(count.value_or(-1));
        EXPECT_EQ(made, (std::vector<double>{pressed, packed}));
        ASSERT_EQ(result->Summary.OrderInfos.Count(), 2);
        EXPECT_EQ(result->Summary.OrderInfos[0].Production, packed);
        EXPECT_EQ(result->Summary.OrderInfos[1].Production, 0);
        expectTold({"The period ended at " + std::to_string(static_cast<int>(period)) +
                    " s, before the run's goals were met."});
    }
}

} // namespace
} // namespace quorvik::engine::proof
