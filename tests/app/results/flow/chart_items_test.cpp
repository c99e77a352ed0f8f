/*
 * Checks how the material flow chart turns logs and stations into pixels, texts, colours and a
 * lane order. Lanes builds the stations with their chart rows, and its sections, the part flows
 * and the asset lines are then placed against that list for a time window. The two flags passed
 * after the window choose whether the station names take up room on the left and whether the lanes
 * are expanded. StationOrder is tested on the project alone: Rebuild reads and stores positions in
 * the stations, while Drop and the moves change just the map they are given. The colour counters
 * of GraphTool are static and outlive a test, so tests that need a known colour set the counter
 * first.
 */
#include "app/playback/graph_tool.h"
#include "app/results/flow/asset_chart_item.h"
#include "app/results/flow/custom_tool_tip.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/production_chart_item.h"
#include "app/results/flow/station_chart_item.h"
#include "app/results/flow/station_order.h"
#include "app/run/knead_rendering_result.h"
#include "models/document/layouts/station.h"
#include "models/document/project.h"
#include "models/results/logs.h"
#include "models/results/summary_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <nlohmann/json.hpp>

namespace quorvik::testing {
namespace {

using app::MaterialFlowGeometry;
using app::SectionChartItem;
using app::StationChartItem;
using app::StationChartItems;
using Status = app::Constants::StationLogStatus;

/// Lanes for the stations of a small factory, at the given order indexes.
struct Lanes
{
    // All stations are built before a lane takes a pointer to one. The number in a pair is the
    // lane's row in the chart, not its place in the list, so {"B", 3} may be the second lane and
    // still be drawn in the fourth row. Lanes are 60 high, with 150 for the name column.
    explicit Lanes(const std::vector<std::pair<std::string, int>>& stations)
    {
        for (const auto& [name, index] : stations) {
            factory.Product("P" + name).Step("Do" + name, name, 10);
        }
        for (const auto& [name, index] : stations) {
            auto lane = std::make_unique<StationChartItem>(index, Ptr<models::Station>(&factory.StationNamed(name)), 60,
                                                           150, nullptr);
            lane->TargetId = name;
            list.push_back(std::move(lane));
        }
    }

    /// A section of a lane from `start` lasting `length`, in the given status and buffer levels.
    SectionChartItem& Section(int lane, double start, double length, Status status, int front = 0, int back = 0)
    {
        // Each log has its own allocation, so its address holds while the vector grows with
        // further sections.
        logs.push_back(std::make_unique<models::StaticItemLog>());
        models::StaticItemLog& log = *logs.back();
        log.Id = Symbol(list[lane]->TargetId);
        log.Status = static_cast<int>(status);
        log.FrontBufInventory = front;
        log.BackBufInventory = back;
        auto section = std::make_unique<SectionChartItem>(list[lane]->Station(), row, log);
        section->StartTime = start;
        section->WorkTime = length;
        // The reference is taken before the move. The section itself stays where it is on the
        // heap, so callers may go on using it while the lane lives.
        SectionChartItem& made = *section;
        list[lane]->AddSectionChartItem(std::move(section));
        return made;
    }

    // Members are destroyed in reverse order, so the lanes and their sections go before the logs,
    // the row and the stations they were built from. Keep list declared last.
    test::FactoryBuilder factory;
    app::StatusRow row;
    std::vector<std::unique_ptr<models::StaticItemLog>> logs;
    StationChartItems list;
};

TEST(MaterialFlowGeometryTest, TimesAndLanesLieWhereTheChartDrawsThem)
{
    struct Case
    {
        double start, end, time;
        bool station;
        double x;
    };
    // The time axis is 1060 wide beside the names and 1210 without them, so 100 of 1000 lies at
    // 106 or 121. Times outside the window are held at its edges: in 400 to 600, time 300 gives 0
    // and 700 gives 1060. A window of no length gives 0 and no division by zero.
    for (const Case& c : {Case{0, 1000, 100, true, 106}, Case{0, 1000, 100, false, 121}, Case{400, 600, 300, true, 0},
                          Case{400, 600, 700, true, 1060}, Case{5, 5, 5, true, 0}})
        EXPECT_DOUBLE_EQ(MaterialFlowGeometry::PositionXFromTime(c.start, c.end, c.time, c.station), c.x)
            << c.start << "-" << c.end << " at " << c.time;

    Lanes lanes({{"A", 0}, {"B", 3}});
    // A lane takes up 65, its height of 60 and a gap of 5. Row 3 thus starts at 195, and its
    // middle, which the true asks for, is 30 further down at 225.
    EXPECT_EQ(MaterialFlowGeometry::PositionYFromStation(lanes.list, "B", true), 225);
    EXPECT_EQ(MaterialFlowGeometry::PositionYFromStation(lanes.list, "B", false), 195);
    EXPECT_FALSE(MaterialFlowGeometry::PositionYFromStation(lanes.list, "C", false));
    EXPECT_EQ(MaterialFlowGeometry::GetStationGridDicIndex(lanes.list, "B"), lanes.list[1].get());
}

TEST(SectionChartItemTest, AWorkingSectionIsABoxOnItsLaneAndCountsForTheRate)
{
    Lanes lanes({{"A", 0}, {"B", 1}});
    SectionChartItem& work = lanes.Section(1, 100, 300, Status::Working);
    const auto box = work.CreateBorder(lanes.list, 0, 1000, true, true);
    ASSERT_TRUE(box);
    // The chart has a margin of 5, and the names take 150, so time 0 is at 155 and time 100 at
    // 261. Row 1 starts at 70, and the box of height 16 sits around the lane's middle at 100, from
    // 92 to 108.
    EXPECT_DOUBLE_EQ(box->Rect.x(), 261);
    EXPECT_DOUBLE_EQ(box->Rect.y(), 92);
    // 300 of 1000 gives 318, and the box is wider by 1060 / 1215, about 0.87.
    EXPECT_NEAR(box->Rect.width(), 318.87, 0.005);
    EXPECT_DOUBLE_EQ(box->Rect.height(), 16);
    EXPECT_EQ(box->Fill, SectionChartItem::WorkBoxInfo::WorkingBrush);

    // 300 worked out of 1000 is 30.0 percent. The left offset shrinks as the text gets longer: 17
    // for "0.0", 14 for "30.0" and 10 for "100.0".
    lanes.list[1]->CalcOperationRate(1000, 0, 1000);
    EXPECT_EQ(lanes.list[1]->ViewOperationRate(), QStringLiteral("30.0"));
    EXPECT_EQ(lanes.list[1]->ViewOperationRateLeft(), 14);

    // Not expanded, the section is the lane's grey base line across the whole window.
    const auto line = work.CreateBorder(lanes.list, 0, 1000, true, false);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Rect, QRectF(155, 5 + 65 + 30 - 1, 1060, 2));
}

TEST(SectionChartItemTest, OnlyTheWorkInsideTheWindowCounts)
{
    // Working from 0 to 1000, seen through the window 400 to 600, is working the whole window, not five times it.
    Lanes lanes({{"A", 0}});
    lanes.Section(0, 0, 1000, Status::Working);
    // The section is cut to 400 to 600 before it is added up, so 200 of 200 gives 100.0.
    lanes.list[0]->CalcOperationRate(200, 400, 600);
    EXPECT_EQ(lanes.list[0]->ViewOperationRate(), QStringLiteral("100.0"));
    EXPECT_EQ(lanes.list[0]->ViewOperationRateLeft(), 10);

    Lanes empty({{"A", 0}});
    // A total time of zero and a lane without sections give 0.0, so the rate must not be divided
    // by the total unchecked.
    empty.list[0]->CalcOperationRate(0, 0, 0);
    EXPECT_EQ(empty.list[0]->ViewOperationRate(), QStringLiteral("0.0"));
    EXPECT_EQ(empty.list[0]->ViewOperationRateLeft(), 17);
}

TEST(SectionChartItemTest, BoxesAndBuffersFollowTheirRules)
{
    Lanes lanes({{"A", 0}});
    // A section of no length gives a box to the chart's end only when the window goes on after it.
    SectionChartItem& instant = lanes.Section(0, 500, 0, Status::Idling);
    const auto toEnd = instant.CreateBorder(lanes.list, 0, 1000, true, true);
    ASSERT_TRUE(toEnd);
    EXPECT_NEAR(toEnd->Rect.right(), 155 + 1060 + 1060.0 / 1215, 1e-9);
    SectionChartItem& atEnd = lanes.Section(0, 1000, 0, Status::Idling);
    EXPECT_FALSE(atEnd.CreateBorder(lanes.list, 0, 1000, true, true));

    // A failure keeps its box, unfilled.
    const auto failure = lanes.Section(0, 0, 100, Status::Failure).CreateBorder(lanes.list, 0, 1000, true, true);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->Fill);

    // The input bar grows up from the box, the output bar down from it, both scaled to the station's highest level.
    SectionChartItem& buffered = lanes.Section(0, 0, 100, Status::Working, 5, 2);
    buffered.MaxFrontBufInventor = 5;
    buffered.MaxBackBufInventor = 4;
    // The box in row 0 runs from 27 to 43, and each bar keeps a distance of 4 from it. A full bar
    // is 17 high, so level 5 of 5 runs from 23 up to 6, and level 2 of 4 gives 8.5 downwards from
    // 47.
    const auto front = buffered.CreateFrontBuffer(lanes.list, 0, 1000, true, true);
    const auto back = buffered.CreateBackBuffer(lanes.list, 0, 1000, true, true);
    ASSERT_TRUE(front && back);
    EXPECT_DOUBLE_EQ(front->Rect.top(), 6);
    EXPECT_DOUBLE_EQ(front->Rect.bottom(), 23);
    EXPECT_DOUBLE_EQ(back->Rect.top(), 47);
    EXPECT_DOUBLE_EQ(back->Rect.height(), 8.5);
    EXPECT_FALSE(buffered.CreateFrontBuffer(lanes.list, 0, 1000, true, false));
    // A highest level of zero gives no bar, since there is nothing to scale by. A lane that isn't
    // expanded has none either, as the check above shows.
    buffered.MaxFrontBufInventor = 0;
    EXPECT_FALSE(buffered.CreateFrontBuffer(lanes.list, 0, 1000, true, true));
}

TEST(StationChartItemTest, ALaneShowsTheDescriptionAndTagsWithTheName)
{
    Lanes lanes({{"A", 0}});
    models::Station& station = lanes.factory.StationNamed("A");
    station.SetDesc(std::string("Lathe"));
    StationChartItem described(0, Ptr<models::Station>(&station), 60, 150, nullptr);
    EXPECT_EQ(described.ViewName(), QStringLiteral("Lathe"));
    EXPECT_EQ(described.TagItem().ToolTip, QStringLiteral("Lathe(A)"));
    // A lane of height 0 counts as hidden and has an empty area, although its station is the same
    // one as above.
    StationChartItem hidden(0, Ptr<models::Station>(&station), 0, 0, nullptr);
    EXPECT_FALSE(hidden.ViewGridVisible());
    EXPECT_TRUE(hidden.GetGrid({5, 5}).isEmpty());
}

TEST(ChartTextsTest, TimesAreWholeSeconds)
{
    // 90061 is one day of 86400 and 3661 seconds, hence 1.01:01:01. The day part is left out below
    // one day. The clock text drops whole days, so 90000 reads 01:00:00.
    EXPECT_EQ(app::DurationText(90061), "1.01:01:01");
    EXPECT_EQ(app::DurationText(100000), "1.03:46:40");
    EXPECT_EQ(app::DurationText(86399), "23:59:59");
    EXPECT_EQ(app::ClockOfDayText(90000), "01:00:00");
    EXPECT_EQ(app::Constants::StationLogStatusName(8), "PlanedMaintenance");
    // A status without a name is shown as its number.
    EXPECT_EQ(app::Constants::StationLogStatusName(42), "42");
}

// The station order

/// Four stations in four flows, A to D in the order they are found.
test::FactoryBuilder fourStations()
{
    test::FactoryBuilder factory;
    for (const char* name : {"A", "B", "C", "D"})
        factory.Product(std::string("P") + name).Step(std::string("Do") + name, name, 10);
    return factory;
}

// Lists the names by position, so that tests compare the order and not the numbers, which may have
// gaps. Pairs sort by position first, and two stations on one position would come out by name.
std::vector<std::string> ordered(const app::StationOrder::OrderDic& order)
{
    std::vector<std::pair<int, std::string>> byPosition;
    for (const auto& [name, position] : order)
        byPosition.emplace_back(position, name);
    std::sort(byPosition.begin(), byPosition.end());
    std::vector<std::string> names;
    for (const auto& entry : byPosition)
        names.push_back(entry.second);
    return names;
}

TEST(StationOrderTest, StationsAreFoundInFlowOrderAndKeepTheirStoredPositions)
{
    test::FactoryBuilder factory = fourStations();
    auto order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Rebuild writes the positions it finds back to the stations, so the next call starts from
    // them.
    EXPECT_EQ(app::StationOrder::StoredIndex(factory.StationNamed("D")), 3);

    // A stored position taken by an earlier station moves on to the next free one; the one without follows.
    app::StationOrder::SetStoredIndex(factory.StationNamed("A"), 1);
    app::StationOrder::SetStoredIndex(factory.StationNamed("B"), 0);
    app::StationOrder::SetStoredIndex(factory.StationNamed("C"), 0);
    factory.StationNamed("D").Extended().erase("sort");
    // A takes 1 and B takes 0. C also asks for 0, finds 0 and 1 taken, and gets 2. D has no stored
    // position any more and comes last.
    order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"B", "A", "C", "D"}));

    // A hidden station leaves the order and the others close up; a selection keeps only its stations.
    app::StationOrder::SetHide(factory.StationNamed("C"), true);
    order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"B", "A", "D"}));
    // Hiding doesn't erase the stored position, so C still has its 2 while it is missing from the
    // order.
    EXPECT_EQ(app::StationOrder::StoredIndex(factory.StationNamed("C")), 2);
    // The selection is a filter: naming D before A doesn't put D first.
    order = app::StationOrder::Rebuild(*factory.Build(), List<std::string>{"D", "A"});
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"A", "D"}));

    // Reset brings every station back in discovery order.
    app::StationOrder::Reset(*factory.Build());
    EXPECT_FALSE(app::StationOrder::IsHidden(factory.StationNamed("C")));
    order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(StationOrderTest, AStoredPositionAmongTheUnstoredKeysLosesNoStation)
{
    // Four activities give the unstored stations the keys from 2147483647 - 4 on; A claims the one B would take.
    test::FactoryBuilder factory = fourStations();
    // A's key is 2147483644, which leaves three int values above it, as many as there are stations
    // still to place. A key that is already taken has to be passed over, not overwritten, or B
    // would be missing from the map.
    app::StationOrder::SetStoredIndex(factory.StationNamed("A"), 2147483647 - 4 + 1);
    const auto order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(StationOrderTest, ADroppedRowEndsAboveTheRowItWasDroppedOn)
{
    struct Case
    {
        std::string dragged;
        std::string onto;
        std::vector<std::string> result;
    };
    const std::map<std::string, int> positions{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}};
    // D at 3 dropped on B at 1 goes to 1 and pushes B and C down. A dropped on D ends at 2,
    // because the rows between close up first. B dropped on C is already right above it, so
    // nothing changes, and neither does a drop on itself.
    for (const Case& c : {Case{"D", "B", {"A", "D", "B", "C"}}, Case{"A", "D", {"B", "C", "A", "D"}},
                          Case{"B", "C", {"A", "B", "C", "D"}}, Case{"C", "C", {"A", "B", "C", "D"}}}) {
        app::StationOrder::OrderDic order = positions;
        app::StationOrder::Drop(order, c.dragged, positions.at(c.dragged), positions.at(c.onto));
        EXPECT_EQ(ordered(order), c.result) << c.dragged << " on " << c.onto;
    }
    app::StationOrder::OrderDic order = positions;
    // At either end the moves return false and leave the map untouched, which the comparison with
    // the starting positions confirms.
    EXPECT_FALSE(app::StationOrder::MoveUp(order, "A", 0));
    EXPECT_FALSE(app::StationOrder::MoveDown(order, "D", 3));
    EXPECT_EQ(order, positions);
    EXPECT_TRUE(app::StationOrder::MoveDown(order, "B", 1));
    EXPECT_EQ(ordered(order), (std::vector<std::string>{"A", "C", "B", "D"}));
}

TEST(StationOrderTest, AClosedLoopGivesOnlyItsFirstProcess)
{
    test::FactoryBuilder factory;
    factory.Product("Ring").Step("One", "S1", 10).Step("Two", "S2", 10);
    models::Process& one = factory.ProcessNamed("One");
    models::Process& two = factory.ProcessNamed("Two");
    // Neither process takes an input of its own, and each is the other's destination.
    while (!one.Inputs().IsEmpty())
        one.Inputs().RemoveAt(0);
    while (!two.Inputs().IsEmpty())
        two.Inputs().RemoveAt(0);
    ASSERT_FALSE(one.Outputs().IsEmpty());
    // One still leads to Two, and Two now leads back to One, so a walk that follows destinations
    // without remembering where it has been would not end. S2 is left out of the order, although
    // its process belongs to the flow.
    two.Outputs()[0]->SetDestination(Ptr<models::Process>(&one));
    const auto order = app::StationOrder::Rebuild(*factory.Build(), std::nullopt);
    EXPECT_EQ(ordered(order.Order), (std::vector<std::string>{"S1"}));
}

// Flow lines

struct Flow
{
    // The lists of the log run in parallel, one entry per station visited. The second visit has no
    // end of work and no next station, and its departure lies far beyond the windows used below.
    // The Desk process comes first in the summary and shares its id with Bore, so a lookup by id
    // alone finds Plane.
    Flow()
    {
        log.PersonalId = models::IdText(7);
        log.Products = {Symbol("Shelf"), Symbol("Shelf")};
        log.Processes = {Symbol("Flow:1"), Symbol("Flow:2")};
        log.Stations = {Symbol("A"), Symbol("B")};
        log.NextStations = {Symbol("B"), Symbol("")};
        log.ArrivedTimes = {100.0, 400.0};
        log.StartWorkTimes = {150.0, 450.0};
        log.EndWorkTimes = {200.0, std::nullopt};
        log.DepartureTimes = {300.0, 90000.0};
        auto cut = std::make_shared<models::ProcessInfo>(Symbol("Shelf"), Symbol("Flow:1"), Symbol("Cut"));
        auto bore = std::make_shared<models::ProcessInfo>(Symbol("Shelf"), Symbol("Flow:2"), Symbol("Bore"));
        auto other = std::make_shared<models::ProcessInfo>(Symbol("Desk"), Symbol("Flow:2"), Symbol("Plane"));
        summary.Processes = {Ref<models::ProcessInfo>(other), Ref<models::ProcessInfo>(cut),
                             Ref<models::ProcessInfo>(bore)};
    }
    models::PartFlowLog log;
    models::SummaryResult summary;
};

TEST(ProductionChartItemTest, AFlowWalksDownTheLanesOfItsStations)
{
    Lanes lanes({{"A", 0}, {"B", 1}});
    Flow flow;
    app::ProductionChartItem item(0, flow.log, flow.summary, nullptr);
    item.CreateLinePoints(lanes.list, 0, 1000, true, true);
    // A process key without a product finds the first process of that id, of whichever product.
    // Arrival at the lane's top, work between the box's edges, departure at the lane's bottom; a missing time
    // gives no point.
    const std::vector<QPointF> expanded{{261, 5}, {314, 27}, {367, 43}, {473, 65}, {579, 70}, {632, 92}, {1215, 130}};
    EXPECT_EQ(item.LinePoints(), expanded);
    ASSERT_EQ(item.TooltipInfoList().size(), 2u);
    EXPECT_EQ(item.TooltipInfoList()[0].ProcessName, QStringLiteral("Cut"));
    // The point lies between the second visit's arrival at 579 and its departure at 1215, inside
    // row 1. The lines are product, process with station, arrival, start, end and departure, where
    // 90000 shows as the time of day. A point outside that area gives no message.
    EXPECT_EQ(item.TooltipInfoList()[1].ToolTipMessage(600, 80),
              QStringLiteral("Shelf\nPlane, B\n00:06:40\n00:07:30\n00:00:00\n01:00:00"));
    EXPECT_FALSE(item.TooltipInfoList()[1].ToolTipMessage(100, 300));
    // A missing departure reads 00:00:00 with its line break, like every missing time.
    flow.log.DepartureTimes[1] = std::nullopt;
    item.CreateLinePoints(lanes.list, 0, 1000, true, true);
    EXPECT_EQ(item.TooltipInfoList()[1].ToolTipMessage(600, 80),
              QStringLiteral("Shelf\nPlane, B\n00:06:40\n00:07:30\n00:00:00\n00:00:00\n"));
    flow.log.DepartureTimes[1] = 90000.0;

    item.CreateLinePoints(lanes.list, 0, 1000, false, false);
    // Without expansion a visit gives a single point, its arrival on the lane's middle line. With
    // the names hidden, time 0 is at 5 and the axis is 1210 wide, so 100 lies at 126 and 400 at
    // 489.
    EXPECT_EQ(item.LinePoints(), (std::vector<QPointF>{{126, 35}, {489, 100}}));

    // A station without a lane gives neither a point nor a tooltip.
    Lanes onlyB({{"B", 0}});
    item.CreateLinePoints(onlyB.list, 0, 1000, true, false);
    EXPECT_EQ(item.LinePoints().size(), 1u);
    // One point is enough for Draw to report true, while an item with no points reports false.
    EXPECT_TRUE(item.Draw(false));
    app::ProductionChartItem none(1, flow.log, flow.summary, nullptr);
    none.CreateLinePoints(StationChartItems{}, 0, 1000, true, true);
    EXPECT_FALSE(none.Draw(false));
}

TEST(ProductionChartItemTest, ProcessesAreFoundByProductAndId)
{
    Flow flow;
    app::ProductionChartItem item(0, flow.log, flow.summary, nullptr);
    // With the product in front the lookup needs both to match and finds Bore. An empty or absent
    // product leaves the id alone to decide, and the first match, Plane, wins. In "Flow:1.x.y" the
    // piece before the first dot is taken as the id.
    EXPECT_EQ(item.GetProcessName("Shelf.Flow:2"), "Bore");
    EXPECT_EQ(item.GetProcessName(".Flow:2"), "Plane");
    EXPECT_EQ(item.GetProcessName("Flow:2"), "Plane");
    EXPECT_EQ(item.GetProcessName("Flow:1.x.y"), "Cut");
    // An unknown key gives an empty name and no failure.
    EXPECT_EQ(item.GetProductName("Nothing"), "");
}

TEST(ProductionChartItemTest, ItemsEndingInOnePartShareAGroupAndItsColour)
{
    test::FactoryBuilder factory;
    // The vector gets its full size here, so the logs don't move after the items have been built
    // on them.
    std::vector<models::PartFlowLog> logs(9);
    app::ProductionChartItemDic items;
    for (int i = 0; i < 9; ++i) {
        logs[i].PersonalId = models::IdText(i);
        // Parts 0 and 1 both went into part 100; the others end in themselves.
        logs[i].NextPersonalId = i < 2 ? models::IdText(100) : models::IdText();
    }
    models::SummaryResult summary;
    for (int i = 0; i < 9; ++i)
        items.emplace_back(i, std::make_unique<app::ProductionChartItem>(i, logs[i], summary, nullptr));
    // The counter is static, so it is set back to make the first group take the first colour
    // whichever tests ran before.
    app::GraphTool::MaterialFlowCustomColorIndex = 0;
    const auto groups = app::CreateRelationFlowLogGroup(items, *factory.Build());
    // Nine items make eight groups, since 0 and 1 share the one for part 100. There are seven
    // colours, so the eighth group has the first one again.
    ASSERT_EQ(groups.size(), 8u);
    EXPECT_EQ(groups[0]->RelationProductionChartItems().size(), 2u);
    EXPECT_EQ(items[1].second->MyProductionChartItemGroup(), groups[0]);
    EXPECT_EQ(groups[0]->LineColor(), QColor::fromRgba(0xFF416590));
    EXPECT_EQ(groups[7]->LineColor(), groups[0]->LineColor());
    // The thickness set on a group reaches its members, while item 2 in another group keeps the
    // default of 2.
    groups[0]->SetLineStrokeThickness(8);
    EXPECT_EQ(items[0].second->StrokeThickness(), 8);
    EXPECT_EQ(items[2].second->StrokeThickness(), 2);
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST(AssetChartItemTest, AnAssetStaysOnItsLaneAndCrossesWhileItMoves)
{
    Lanes lanes({{"A", 0}, {"B", 1}});
    models::DynamicItemLog asset;
    asset.Id = Symbol("Worker-1");
    asset.Name = Symbol("Day crew");
    models::AssetInfo info;
    const auto state = [](int status, double span, const char* place) {
        models::StatusInfo s;
        s.Status = status;
        s.SpanTime = span;
        s.Place = place ? Symbol(place) : Symbol();
        return s;
    };
    // The states follow one another, so a start is the sum of the spans before it. The moving
    // state has no place of its own: it lies between the last place, A, and the next one, B.
    info.Statuses = {state(0, 100, "A"), state(3, 50, nullptr), state(0, 100.2, "B")};
    app::AssetChartItem item(asset, std::nullopt, info, nullptr);
    item.CreateLinePoints(lanes.list, 0, 1000, {}, true);
    // The two stays give a start and an end point each, and the move is the line joining them,
    // from 261 at time 100 to 314 at time 150. The last end is at 250.2, not rounded, unlike in
    // the tooltip.
    EXPECT_EQ(item.LinePoints(), (std::vector<QPointF>{{155, 35}, {261, 35}, {314, 100}, {155 + 250.2 * 1.06, 100}}));
    EXPECT_EQ(item.StationMoveList(), (std::vector<std::pair<std::string, std::string>>{{"A", "B"}}));
    ASSERT_EQ(item.Moves().size(), 1u);
    // The count follows the 50 seconds the move lasts, not the 53 pixels it covers.
    EXPECT_EQ(item.Moves()[0].Count(), 50);
    // An asset whose member has gone shows empty names; times are rounded up to the second.
    EXPECT_EQ(item.ToolTipAt(200, 35), QStringLiteral(".(): Working 00:00:00 - 00:01:40"));
    // The crossing runs from (261, 35) to (314, 100) and is at about y 70.6 when x is 290, so this
    // point is close enough to it to hit.
    EXPECT_EQ(item.ToolTipAt(290, 70), QStringLiteral(".(): Moving 00:01:40 - 00:02:30"));
    EXPECT_EQ(item.ToolTipAt(400, 100), QStringLiteral(".(): Working 00:02:30 - 00:04:11"));
    // The line ends near x 420, so there is nothing to show at 900.
    EXPECT_FALSE(item.ToolTipAt(900, 35));
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST(AssetChartItemTest, ARunAlongOneLaneIsPaintedAsOneStretch)
{
    Lanes lanes({{"A", 0}, {"B", 1}});
    models::DynamicItemLog asset;
    asset.Id = Symbol("Worker-1");
    models::AssetInfo info;
    const auto state = [](int status, double span, const char* place) {
        models::StatusInfo s;
        s.Status = status;
        s.SpanTime = span;
        s.Place = Symbol(place);
        return s;
    };
    // Working, idling and working again at A, then at B: the line keeps every point, the picture only the turns.
    info.Statuses = {state(0, 100, "A"), state(4, 50, "A"), state(0, 50, "A"), state(0, 100, "B")};
    app::AssetChartItem item(asset, std::nullopt, info, nullptr);
    item.CreateLinePoints(lanes.list, 0, 1000, {}, false);
    // Four states with a place give two points each. Three of them run along A's lane without a
    // break, so painting needs just the start, the two ends of the jump at time 200 and the final
    // end: 5 + 200 * 1.21 = 247 and 5 + 300 * 1.21 = 368.
    EXPECT_EQ(item.LinePoints().size(), 8u);
    EXPECT_EQ(item.PaintedPoints(), (std::vector<QPointF>{{5, 35}, {247, 35}, {247, 100}, {368, 100}}));
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST(GraphToolTest, TheColourSequencesComeRound)
{
    EXPECT_EQ(app::GraphTool::GetMaterialFlowCustomColors().size(), 7u);
    // An index past the end wraps round, so 7 in a table of seven gives the first colour again, as
    // 26 does in the table of 26.
    EXPECT_EQ(app::GraphTool::GetMaterialFlowCustomColor(7), QColor::fromRgba(0xFF416590));
    EXPECT_EQ(app::GraphTool::GetMaterialFlowCustomColor(6), QColor::fromRgba(0xFF848484));
    ASSERT_EQ(app::GraphTool::GetCustomColors().size(), 26u);
    EXPECT_EQ(app::GraphTool::GetCustomColor(26), QColor::fromRgba(0x800000FF));
    EXPECT_EQ(app::GraphTool::GetCustomColor(25), QColor::fromRgba(0x80333399));

    // The next colour is the one at the turn, which then moves on by one.
    app::GraphTool::MaterialFlowCustomColorIndex = 6;
    EXPECT_EQ(app::GraphTool::GetNextMaterialFlowCustomColor(), QColor::fromRgba(0xFF848484));
    EXPECT_EQ(app::GraphTool::GetNextMaterialFlowCustomColor(), QColor::fromRgba(0xFF416590));
    // The counter itself runs on past the table's length, and the wrap is applied when a colour is
    // read.
    EXPECT_EQ(app::GraphTool::MaterialFlowCustomColorIndex, 8);
    // Set back so that later users of this static counter don't depend on this test.
    app::GraphTool::MaterialFlowCustomColorIndex = 0;
    // The playback's sequence is never set back: two colours in a row stand side by side in the table.
    const auto& custom = app::GraphTool::GetCustomColors();
    const auto position = [&](const QColor& color) {
        return std::find(custom.begin(), custom.end(), color) - custom.begin();
    };
    const auto first = position(app::GraphTool::GetNextCustomColor());
    // The remainder covers the case where the first of the two is the last colour in the table and
    // the next one is at the start.
    EXPECT_EQ(position(app::GraphTool::GetNextCustomColor()), (first + 1) % 26);
}

TEST(CustomToolTipTest, ABoxThatFollowsThePointer)
{
    app::CustomToolTip tip(QStringLiteral("Moving <b>Cut</b>"));
    EXPECT_EQ(tip.Text(), QStringLiteral("Moving <b>Cut</b>"));
    // With the plain format QLabel shows tags in a name as they are written and doesn't render
    // them.
    EXPECT_EQ(tip.TextBlockElement()->textFormat(), Qt::PlainText);
    tip.SetViewPosition(40.4, 12.6);
    // The position is rounded to whole pixels, 40.4 to 40 and 12.6 to 13.
    EXPECT_EQ(tip.pos(), QPoint(40, 13));
    tip.SetText(QStringLiteral("Bore"));
    EXPECT_EQ(tip.Text(), QStringLiteral("Bore"));
    // Remove is final: the text reads empty from then on, and a later SetText has no effect but
    // does no harm.
    tip.Remove();
    EXPECT_EQ(tip.Text(), QString());
    tip.SetText(QStringLiteral("gone"));
    EXPECT_EQ(tip.Text(), QString());
}

} // namespace
} // namespace quorvik::testing
