/*
 * Checks cost data, station history and the check of production goals. The tests take a conversion
 * that has come as far as its order book, call one step on it and read the result from the model.
 * The last one also takes an empty project, which the goal check must refuse.
 */
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/module_tree.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/run_records.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/process_data.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "support/errors.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// The shelf factory, converted as far as its order book.
struct ShelfBook
{
    ShelfBook() : project(test::ShelfFactory().Build())
    {
        createModuleTable(conversion, *project);
        createLayouts(conversion, *project, 0, 0);
        createStationActivityTable(conversion, *project, ""_sym);
        exportMemberAssets(conversion, *project, ""_sym, project->Assets());
        createBRBOM(conversion, *project);
    }

    // Members are made in the order they are declared, so conversion must stay last: it is built
    // from the three above it.
    Ref<models::Project> project;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion{*project, model, assets};
};

TEST(CostRecords, GivesEachProcessARecordLinkedToTheOneBefore)
{
    ShelfBook book;
    createCostData(book.conversion);
    CostCalcData& costs = book.model.CostData();
    const Ptr<ProcessData> cut = costs.FindProcess("Shelf.0"_sym);
    const Ptr<ProcessData> bore = costs.FindProcess("Shelf.1"_sym);
    ASSERT_TRUE(cut);
    ASSERT_TRUE(bore);
    ASSERT_EQ(cut->Works.Count(), 1);
    EXPECT_EQ(cut->Works[0].Station, "0\tSaw"_sym);
    // Cutting comes first and has nothing before it, so it has no times; boring has one entry,
    // which names the cut.
    EXPECT_THAT(cut->Times, IsEmpty());
    ASSERT_EQ(bore->Times.Count(), 1);
    EXPECT_EQ(bore->Times[0].PreProcess, "Shelf.0"_sym);
}

TEST(StationHistory, KnowsThePartsThatEnterAndLeaveEachStation)
{
    ShelfBook book;
    createStationHistory(book.conversion);
    const auto partsOf = [&](const char* id, bool isIn) {
        const HistoricalData& history = book.model.GetWorkStation(Symbol(id))->History();
        return (isIn ? history.InStocks() : history.OutStocks()).Keys();
    };
    // What the saw gives out, the drill takes in: Cut-out is on both sides. The names at either
    // end of the line are left open, only that there are some.
    EXPECT_FALSE(partsOf("0\tSaw", true).IsEmpty());
    EXPECT_THAT(partsOf("0\tSaw", false), ElementsAre("Cut-out"_sym));
    EXPECT_THAT(partsOf("0\tDrill", true), Contains("Cut-out"_sym));
    EXPECT_FALSE(partsOf("0\tDrill", false).IsEmpty());
}

TEST(ProductionGoalCheck, RefusesABillOfMaterialsWithoutProducts)
{
    // A project with no products has no goal anywhere, so the check throws; the shelf book below
    // passes the same check.
    const auto project = MakeRef<models::Project>("Plant");
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion(*project, model, assets);
    EXPECT_EQ(test::ErrorOf([&] { checkWarnningOfProductionPlan(conversion); }),
              "Error : All products has no 'Production goal'.");
    ShelfBook book;
    EXPECT_NO_THROW(checkWarnningOfProductionPlan(book.conversion));
}

} // namespace
} // namespace quorvik::engine::convert
