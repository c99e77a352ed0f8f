#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// What the cost records give a process at its one station: the pieces it made and the seconds it worked on them.
struct DirectWork
{
    int Production;
    double Worktime;

    bool operator==(const DirectWork&) const = default;
};

void PrintTo(const DirectWork& work, std::ostream* out)
{
    *out << work.Production << " made in " << work.Worktime << " s";
}

/// One bakery of the table below.
struct Bakery
{
    const char* Name;
    bool InBatches;
    /// The loaves that the oven bakes at a time.
    int BakedAtATime;
    std::vector<PlannedLot> Orders;
    DirectWork Baking;
    DirectWork Packing;

    friend void PrintTo(const Bakery& bakery, std::ostream* out) { *out << bakery.Name; }
};

class ProductionCosts : public FactoryRunTest, public testing::WithParamInterface<Bakery>
{
protected:
    ProductionCosts() : FactoryRunTest("production-costs") {}

    /// The cost record of the process, which the drawing places on one station.
    DirectWork directWork(const std::string& process) const
    {
        for (const Ref<models::ProcessInfo>& info : result->Summary.Processes) {
            if (info->Name != process)
                continue;
            EXPECT_EQ(info->StationActInfos.Count(), 1) << process;
            const models::DirectWorkInfo& work = info->StationActInfos.begin()->second.DirectWorkInfo.value();
            return {work.Production, work.Worktime};
        }
        ADD_FAILURE() << "no record of " << process;
        return {};
    }
};

/// The oven bakes a loaf, or two at a time, in 60 s, and the packing table bags a loaf in 90 s. Worked piece by piece,
/// each loaf, or pair, takes a work of each, and the last of an odd number is baked alone; worked in batches, each
/// order is one work of each for all of its loaves, as long as the pieces' works together: the oven bakes three loaves
/// two at a time in 90 s. Either way the cost records count the loaves made, as the production does.
TEST_P(ProductionCosts, CountThePiecesMadeWhetherEachOrderIsOneBatchOrNot)
{
    const Bakery& bakery = GetParam();
    nlohmann::json project = FactoryDrawing("Bakery")
                                 .Flow("Loaf flow", "Loaf")
                                 .Step("Bake", "Oven", 60)
                                 .To("Pack", 1, bakery.BakedAtATime)
                                 .Step("Pack", "Packing table", 90)
                                 .Plan(bakery.Orders)
                                 .Json();
    int loaves = 0;
    for (const PlannedLot& order : bakery.Orders)
        loaves += order.Count;
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {{{"product", "Loaf"}, {"production", loaves}}};
    if (bakery.InBatches)
        project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    runToTheEnd(project);

    ASSERT_EQ(result->Summary.Products.At("Loaf"_sym).Productions.back(), loaves);
    EXPECT_EQ(directWork("Bake"), bakery.Baking);
    EXPECT_EQ(directWork("Pack"), bakery.Packing);
}

INSTANTIATE_TEST_SUITE_P(
    Bakeries, ProductionCosts,
    testing::Values(Bakery{"LoafByLoaf", false, 1, {{"Loaf", 3}}, {3, 180}, {3, 270}},
                    Bakery{"OneBatch", true, 1, {{"Loaf", 3}}, {3, 180}, {3, 270}},
                    Bakery{"TwoBatches", true, 1, {{"Loaf", 3}, {"Loaf", 2}}, {5, 300}, {5, 450}},
                    Bakery{"TwoAtATimeInBatches", true, 2, {{"Loaf", 3}, {"Loaf", 2}}, {5, 150}, {5, 450}},
                    Bakery{"TwoAtATimeLoafByLoaf", false, 2, {{"Loaf", 3}}, {3, 120}, {3, 270}}),
    [](const testing::TestParamInfo<Bakery>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quorvik::engine::proof
