#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;

/// One station on a hall measured in metres, in a model measured in millimetres.
class RecordsTest : public testing::Test
{
protected:
    RecordsTest()
    {
        shop.Model().SetUnitOfLength(UnitOfLength::mm);
        shop.Model().CreateLayoutDesc(Workshop::LayoutId(), 1000.0, 0.0, UnitOfLength::m);
        shop.Model().SetResult(result);
    }

    static Ref<CpnToken> partAfter(Symbol stationId, double x, double y)
    {
        const auto token = MakeRef<CpnToken>("part"_sym, 1, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("board"_sym, ""_sym, ""_sym));
        token->PartItem()->SetPrePlace(stationId);
        token->SetLocation(MakeRef<CpnLocation>(x, y));
        return token;
    }

    Workshop shop;
    WorkStation& station = shop.AddStation("S");
    models::RenderingResult result{ExecMode::All};
};

TEST_F(RecordsTest, APartIsDrawnWhereItLastStoodInItsLayoutsUnits)
{
    CpnModel& model = shop.Model();
    model.addItemInfo(*partAfter(station.Id(), 1234.567, 10.0), 5.0, result);
    // A part that has stood at no known station has no layout to be drawn on, and is left out.
    model.addItemInfo(*partAfter("elsewhere"_sym, 1.0, 1.0), 5.0, result);
    model.addItemInfo(*partAfter(station.Id(), 1000.0, 0.0), 5.0, result);

    ASSERT_EQ(result.PartLogs.Count(), 1);
    const models::PartLogSeries& logs = result.PartLogs.At(Workshop::LayoutId());
    ASSERT_EQ(logs.Count(), 1);
    ASSERT_EQ(logs.Back().Parts.Count(), 2);
    const models::DynamicItemLog& item = logs.Back().Parts[0];
    EXPECT_EQ(item.X, 0.23);
    EXPECT_EQ(item.Y, 0.01);
    EXPECT_EQ(item.Name, "board"_sym);
    EXPECT_EQ(item.LayoutId, Workshop::LayoutId());
    // It lies in no place.
    EXPECT_TRUE(item.Owner.IsAbsent());

    model.addItemInfo(*partAfter(station.Id(), 1000.0, 0.0), 6.0, result);
    EXPECT_EQ(result.PartLogs.At(Workshop::LayoutId()).Count(), 2);
}

TEST_F(RecordsTest, PitchesCountFromTimeZero)
{
    shop.AddGoal("P", 5);
    Product& product = *shop.Model().Pbom().Products().At("P"_sym);
    models::SummaryResult summary;
    shop.Model().createProductInfos(product, summary);
    const models::ProductInfo& none = summary.Products.At("P"_sym);
    EXPECT_EQ(none.Goal, 5);
    EXPECT_FALSE(none.AveragePitch);
    EXPECT_FALSE(none.MaxPitch);
    EXPECT_FALSE(none.MinPitch);

    product.AddProduction(100.0, 2);
    product.AddProduction(250.0, 1);
    shop.Model().createProductInfos(product, summary);
    const models::ProductInfo& made = summary.Products.At("P"_sym);
    EXPECT_DOUBLE_EQ(made.AveragePitch.value(), 250.0 / 3);
    EXPECT_EQ(made.MaxPitch, 150.0);
    EXPECT_EQ(made.MinPitch, 100.0);
}

TEST_F(RecordsTest, FlowRecordsOfOneInstanceGatherUnderItsLayoutAndId)
{
    for (const char* part : {"a", "b"}) {
        SlotMap<Symbol, models::PartFlowLog> records;
        records.Set(Workshop::LayoutId(), models::PartFlowLog{}).PartId = Symbol(part);
        shop.Model().AddFlowLog(7, std::move(records));
    }
    const auto& instances = result.FlowLogs.At(Workshop::LayoutId());
    ASSERT_EQ(instances.Count(), 1);
    const List<models::PartFlowLog> flow = instances.Values().front();
    ASSERT_EQ(flow.Count(), 2);
    EXPECT_EQ(flow[0].PartId, "a"_sym);
    EXPECT_EQ(flow[1].PartId, "b"_sym);
}

TEST_F(RecordsTest, AWorkerWithoutAGroupHasNoneInItsRecord)
{
    CpnModel& model = shop.Model();
    Worker& worker =
        *model.Make<Worker>("Hall\t0.1"_sym, "Ann"_sym, "0.1"_sym, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, nullptr, model);
    const models::AssetInfo asset = model.createAssetInfo(worker, models::DEVICE_STATUS_NAMES);
    EXPECT_EQ(asset.Id, "0.1"_sym);
    EXPECT_EQ(asset.Name, "Ann"_sym);
    EXPECT_EQ(asset.LayoutId, "Hall"_sym);
    EXPECT_FALSE(asset.IsPlugInAgent);
    EXPECT_FALSE(asset.WorkingHourGroup);
}

TEST_F(RecordsTest, AnIdThatNamesNothingHasNoOutputId)
{
    EXPECT_EQ(shop.Model().GetOutputId(station.Id()), station.OutputId());
    EXPECT_EQ(shop.Model().GetOutputId("nothing"_sym), ""_sym);
    EXPECT_EQ(shop.Model().GetOutputId(Symbol()), ""_sym);
}

} // namespace
} // namespace quorvik::engine
