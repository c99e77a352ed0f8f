/*
 * Checks the records that a model files in its result or summary: part positions, product pitches,
 * flow logs, and the details and ids of assets. The fixture gives the model a result of its own,
 * and the record calls either write there or to a result or summary passed in. Positions go from
 * the model's units to those of a layout, which is found through the station where the part last
 * stood. For that reason the tests create layouts and stations before they file any part.
 */
#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "models/results/part_log_series.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <array>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;

/// One station on a hall measured in metres, in a model measured in millimetres.
class RecordsTest : public testing::Test
{
protected:
    // The model counts in millimetres while the hall begins at x = 1000 and is measured in metres,
    // so a drawn position must be both shifted and scaled. `result` is a member and already built
    // when this body hands it over.
    RecordsTest()
    {
        shop.Model().SetUnitOfLength(UnitOfLength::mm);
        shop.Model().CreateLayoutDesc(Workshop::LayoutId(), 1000.0, 0.0, UnitOfLength::m);
        shop.Model().SetResult(result);
    }

    // The position is in the model's millimetres. The station id is set as the part's previous
    // place, and through it the layout is found; the token itself is given no place.
    static Ref<CpnToken> partAfter(Symbol stationId, double x, double y)
    {
        const auto token = MakeRef<CpnToken>("part"_sym, 1, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("board"_sym, ""_sym, ""_sym));
        token->PartItem()->SetPrePlace(stationId);
        token->SetLocation(MakeRef<CpnLocation>(x, y));
        return token;
    }

    // `station` is made by `shop`, so the two must stay in this order.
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
    // The parts filed for 5 s share one log; the part from an unknown station is not among them.
    ASSERT_EQ(logs.Back().Parts.Count(), 2);
    const models::DynamicItemLog& item = logs.Back().Parts[0];
    // 1234.567 less the origin of 1000 is 234.567 mm, or 0.234567 m, which is rounded to 0.23. The
    // y of 10 mm gives 0.01.
    EXPECT_EQ(item.X, 0.23);
    EXPECT_EQ(item.Y, 0.01);
    EXPECT_EQ(item.Name, "board"_sym);
    EXPECT_EQ(item.LayoutId, Workshop::LayoutId());
    // It lies in no place.
    EXPECT_TRUE(item.Owner.IsAbsent());

    // A new instant opens a second log for the same layout.
    model.addItemInfo(*partAfter(station.Id(), 1000.0, 0.0), 6.0, result);
    EXPECT_EQ(result.PartLogs.At(Workshop::LayoutId()).Count(), 2);
}

TEST_F(RecordsTest, ASampleFilesEveryPartAsEachAloneWould)
{
    // Parts on three layouts, two at a time in turns, so that each layout's log is begun while the others already hold
    // parts. Most share a location, some a place; some lie in no place, and one has no part information.
    CpnModel& model = shop.Model();
    model.CreateLayoutDesc("Yard"_sym, 250.0, -40.0, UnitOfLength::cm);
    model.CreateLayoutDesc("Dock"_sym, 0.0, 0.0, UnitOfLength::mm);
    const auto addStation = [&](Symbol layoutId, std::string_view name) -> WorkStation& {
        // The id is the layout's id, a tab and the name, such as "Yard\tY". The station must be
        // found under this id later, as it is what the parts carry.
        const Symbol id(std::string(layoutId.Text()) + "\t" + std::string(name));
        WorkStation& made =
            *model.Make<WorkStation>(id, Symbol(name), layoutId, Symbol(name), Buffer::UNLIMITED, Buffer::UNLIMITED,
                                     Buffer::UNLIMITED, 1, 0.0, 0.0, 1.0, 1.0, std::string(), std::string(), model);
        model.WorkStations().Add(id, made);
        model.RegisterCpnElements(made);
        return made;
    };
    WorkStation& yard = addStation("Yard"_sym, "Y");
    WorkStation& dock = addStation("Dock"_sym, "D");
    const std::array<Ptr<WorkStation>, 3> stations{&station, &yard, &dock};
    const Ref<CpnLocation> shared = MakeRef<CpnLocation>(1234.567, -0.005);

    List<Ref<CpnToken>> tokens;
    for (int index = 0; index < 24; ++index) {
        // Parts 0 and 1 go to the hall, 2 and 3 to the yard, 4 and 5 to the dock, 6 and 7 to the
        // hall again; 24 parts make eight for each layout.
        WorkStation& at = *stations[index / 2 % 3];
        const auto token = MakeRef<CpnToken>(Symbol("part" + std::to_string(index)), index, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>(index % 2 ? "board"_sym : "frame"_sym, ""_sym, ""_sym));
        // Part 7 would belong to the hall, since 7 / 2 % 3 is 0, but names a station that does not
        // exist and so is left out.
        token->PartItem()->SetPrePlace(index == 7 ? "elsewhere"_sym : at.Id());
        // Three parts in four use one location object on layouts with different origins and units.
        // A drawn position reused for that location would be wrong on the next layout.
        token->SetLocation(index % 4 ? shared : MakeRef<CpnLocation>(10.0 * index, 0.125 * index));
        // Multiples of 5 lie in no place, a remainder of 1 gives the worked place, and the others
        // get the received place.
        if (index % 5)
            token->SetPlace(index % 5 == 1 ? at.WorkedPlace() : at.ReceivedPlace());
        // Part 11 belongs to the dock, since 11 / 2 % 3 is 2. Its information is taken away last,
        // after the steps above have used it.
        if (index == 11)
            token->SetPartItem(nullptr);
        model.AddPartToken(*token);
        tokens.push_back(token);
    }

    // The yardstick is a separate result, filled one part at a time. recordPartPositions then
    // files the same parts in one go into the fixture's `result`, which the model was given at the
    // start.
    models::RenderingResult alone{ExecMode::All};
    for (const Ref<CpnToken>& token : model.PartTokens())
        model.addItemInfo(*token, 5.0, alone);
    model.recordPartPositions(5.0);

    for (const Symbol layoutId : {Workshop::LayoutId(), "Yard"_sym, "Dock"_sym}) {
        SCOPED_TRACE(layoutId.Text());
        const List<models::DynamicItemLog>& expected = alone.PartLogs.At(layoutId).Back().Parts;
        const List<models::DynamicItemLog>& filed = result.PartLogs.At(layoutId).Back().Parts;
        // Eight parts a layout, less the one at no known station in the hall and the one without part information
        // on the dock.
        EXPECT_EQ(expected.Count(), layoutId == "Yard"_sym ? 8 : 7);
        ASSERT_EQ(filed.Count(), expected.Count());
        // Entries are compared index by index, so the order of the parts must agree as well as
        // their contents.
        for (int index = 0; index < filed.Count(); ++index)
            EXPECT_TRUE(models::IsSameEntry(filed[index], expected[index])) << filed[index].Id.Text();
    }
}

// Before anything is produced the product has its goal but no pitch at all, which is told apart
// from a pitch of 0.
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

    // Two pieces at 100 s and one at 250 s make three, so the average is 250 / 3. The gaps run
    // from 0 to 100 and from 100 to 250, giving 100 and 150; the two pieces that came together add
    // no gap of 0.
    product.AddProduction(100.0, 2);
    product.AddProduction(250.0, 1);
    shop.Model().createProductInfos(product, summary);
    const models::ProductInfo& made = summary.Products.At("P"_sym);
    EXPECT_DOUBLE_EQ(made.AveragePitch.value(), 250.0 / 3);
    EXPECT_EQ(made.MaxPitch, 150.0);
    EXPECT_EQ(made.MinPitch, 100.0);
}

// Both calls use instance id 7, so the result has one instance holding two records, in the order
// in which they were added.
TEST_F(RecordsTest, FlowRecordsOfOneInstanceGatherUnderItsLayoutAndId)
{
    for (const char* part : {"a", "b"}) {
        SlotMap<Symbol, models::PartFlowLog> records;
        // Set gives back the stored record, so the part id is written into the map itself.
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

// The id "Hall\t0.1" carries the layout before the tab, and the record gives the two apart as
// "Hall" and "0.1". The missing group is passed as null and comes out as an empty value, not as an
// error.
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

// An unknown id and an absent one are treated alike: both give an empty symbol and neither throws.
TEST_F(RecordsTest, AnIdThatNamesNothingHasNoOutputId)
{
    EXPECT_EQ(shop.Model().GetOutputId(station.Id()), station.OutputId());
    EXPECT_EQ(shop.Model().GetOutputId("nothing"_sym), ""_sym);
    EXPECT_EQ(shop.Model().GetOutputId(Symbol()), ""_sym);
}

} // namespace
} // namespace quorvik::engine
