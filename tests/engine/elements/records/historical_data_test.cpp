/*
 * Checks what can be read from a history of statuses, where each status lasts until the next one
 * is set: sums of time, records and chart text. The fixture's helpers set statuses and loads on
 * one history, which the tests then read. Neighbouring statuses that match are joined on reading
 * and some of no length disappear, so expected spans are often sums. Further tests cover which
 * output modes need the full course or the parts' ancestry, and which parts get a stock column.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "two_step_line.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::Pair;

class StatusHistory : public TwoStepLine
{
protected:
    // What a test leaves out stays empty. `Devices` is optional because no set and an empty set
    // are different inputs: the first is passed on as null.
    struct Details
    {
        Symbol Place = {};
        Symbol Process = {};
        models::IdText Order = {};
        std::optional<SlotSet<Symbol>> Devices = {};
        Symbol Attribute = {};
    };

    template <typename Code>
    void set(Code code, double time, const Details& details)
    {
        history.SetStatus(code, details.Place, details.Process, details.Order,
                          details.Devices ? &*details.Devices : nullptr, time, details.Attribute, false);
    }

    void load(double time, Symbol place, std::initializer_list<Symbol> parts)
    {
        history.SetStatus(DeviceStatusCode::Loading, place, {}, {}, nullptr, time, {}, true);
        for (const Symbol part : parts)
            history.SetLoadTargetParts(*makePart(part, cut, fit), false);
        history.SetLoadedParts();
    }

    /// Works on a copy, as charting compacts.
    std::string chart(models::StatusNames names, bool withOrder)
    {
        std::string text;
        // Kept in a member so that a test can read this second text after the call; emptied first
        // so that it holds one chart.
        detail.clear();
        history.Clone().SetChartString("id", names, model, withOrder, true, text, detail);
        return text;
    }

    HistoricalData history;
    std::string detail;
};

TEST_F(StatusHistory, BackToBackWorksBecomeOneRecord)
{
    // The crews match whatever the order of their names. The works last 10 + 10 + 50 = 70, and
    // idling from 70 to 100 gives the 30; the idling and resting at 20 take no time and do not
    // part the works.
    const SlotSet<Symbol> crew = {"ann"_sym, "bob"_sym};
    set(StationStatusCode::Idling, 0, {});
    set(StationStatusCode::Working, 0, {.Place = saw->Id(), .Process = cut, .Order = 1, .Devices = crew});
    set(StationStatusCode::Working, 10, {.Process = cut, .Order = 1, .Devices = {{"bob"_sym, "ann"_sym}}});
    set(StationStatusCode::Idling, 20, {.Attribute = "NoWorker"_sym});
    set(StationStatusCode::Resting, 20, {});
    set(StationStatusCode::Working, 20, {.Place = saw->Id(), .Process = cut, .Order = 2, .Devices = crew});
    set(StationStatusCode::Idling, 70, {.Attribute = "NoWorker"_sym});
    EXPECT_THAT(history.GetStatusSumTime(2, 1, 100), ElementsAre(70, 30));

    // By order there are three records: order 1 with 20 seconds, order 2 with 50, and the idling.
    // The clone keeps this reading from affecting the next one.
    const auto byOrder = history.Clone().CreateStatuses(model, models::STATION_STATUS_NAMES, true);
    ASSERT_EQ(byOrder.Count(), 3);
    EXPECT_EQ(byOrder[1].Order, 2);

    const auto records = history.CreateStatuses(model, models::STATION_STATUS_NAMES, false);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records[0].SpanTime, 70);
    EXPECT_EQ(records[0].ExecutedNumber, 3);
    EXPECT_EQ(records[0].Place, "L1:0");
    EXPECT_EQ(records[0].Process->Id, "P:0");
    // The joined record spans orders 1 and 2, so it names neither.
    EXPECT_TRUE(records[0].Order.IsAbsent());
    EXPECT_THAT(records[0].DeviceIds, ElementsAre("ann", "bob"));
    EXPECT_EQ(records[1].SpanTime, 30);
    EXPECT_EQ(records[1].Attribute, "NoWorker");
}

/// A station still at its second work when the run ends closes that status at the end: two works, not three.
TEST_F(StatusHistory, TheStatusThatClosesTheRunCountsNoWork)
{
    set(StationStatusCode::Working, 0, {.Process = cut});
    set(StationStatusCode::Idling, 10, {});
    set(StationStatusCode::Working, 10, {.Process = cut});
    // The fixture's clock stands at 100.
    history.SetStatus(StationStatusCode::Working, {}, cut, {}, nullptr, 100, {}, true);

    // The idling at 10 has no length, so the works of 10 and 90 seconds join.
    const auto records = history.CreateStatuses(model, models::STATION_STATUS_NAMES, false);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records[0].SpanTime, 100);
    EXPECT_EQ(records[0].ExecutedNumber, 2);
}

TEST_F(StatusHistory, OnlyWaitsOfNoLengthAreDropped)
{
    set(StationStatusCode::Working, 0, {.Process = cut});
    set(StationStatusCode::Working, 0, {.Process = cut, .Devices = SlotSet<Symbol>()});
    set(StationStatusCode::PlanedMaintenance, 5, {.Attribute = "WaitingDevice"_sym});
    set(StationStatusCode::PlanedMaintenance, 5, {.Attribute = "Executing"_sym});
    set(StationStatusCode::Failure, 5, {.Place = "a"_sym});
    set(StationStatusCode::Failure, 6, {.Place = "b"_sym, .Attribute = ""_sym});
    set(StationStatusCode::DayOff, 100, {});

    // The two works differ just in having no device set and an empty one, and stay apart, the
    // first with length 0. The maintenance that waits disappears, while the one that executes
    // keeps its 0. The failures join across their places: 1 + 94 = 95.
    EXPECT_EQ(chart(models::STATION_STATUS_NAMES, false),
              ",Working@cut@1,Working@cut@1,PlanedMaintenance,Failure\r\n\"id\",0,5,0,95");
    EXPECT_EQ(detail, ",Failure,PlanedMaintenance,Working@Gear@Cut\r\n\"id\",95,0,5");
}

TEST_F(StatusHistory, LoadsAtOnePlaceAddUp)
{
    load(0, saw->Id(), {"A"_sym});
    load(1, saw->Id(), {"A"_sym, "B"_sym, "A"_sym});
    load(2, bench->Id(), {"C"_sym});
    set(DeviceStatusCode::Unloading, 3, {.Place = "nowhere"_sym});
    EXPECT_EQ(chart(models::DEVICE_STATUS_NAMES, false),
              ",Loading@saw@A:3&B:1,Loading@bench@C:1,Unloading@nowhere@\r\n\"id\",2,1,97");

    // A second reading must give the same counts: A is 1 + 2 = 3 and is not added up again.
    for (int pass = 0; pass < 2; ++pass) {
        const auto records = history.CreateStatuses(model, models::DEVICE_STATUS_NAMES, false);
        ASSERT_EQ(records.Count(), 3);
        EXPECT_THAT(records[0].LoadedParts, ElementsAre(Pair("A", 3), Pair("B", 1)));
        EXPECT_THAT(records[1].LoadedParts, ElementsAre(Pair("C", 1)));
        EXPECT_TRUE(records[2].LoadedParts.IsEmpty());
    }
}

TEST_F(StatusHistory, AToolChangeNamesItsToolAndTheProcessItServes)
{
    // The master and the part of the process `mount` share the id t0, which leads from the status
    // to the name Blade. InsertIncidentalProcess also takes `cut` as the process that is served,
    // and that is the one reported.
    model.ToolManager().InputMaster(MakeRef<ToolMaster>("t0"_sym, "Blade"_sym, "T0"_sym, "L1"_sym, 1, 0, 0, 0));
    model.Pbom().InsertIncidentalProcess("mount"_sym, MakeRef<Placement>(),
                                         MakeRef<Part>("t0"_sym, Symbol(), 1, Symbol(), false), PartStatusCode::NA,
                                         StartupCode::StartWork, std::nullopt, OperateCode::SET, cut);
    set(StationStatusCode::Maintenance, 0, {.Process = "mount"_sym, .Order = 1});
    set(StationStatusCode::Working, 10, {.Process = cut, .Order = 1});

    EXPECT_EQ(chart(models::STATION_STATUS_NAMES, true),
              ",Maintenance@Blade.SET@cut@1,Working@cut@1@1\r\n\"id\",10,90");
    const models::StatusInfo change = history.CreateStatuses(model, models::STATION_STATUS_NAMES, true).front();
    EXPECT_TRUE(change.IsToolingActivity);
    EXPECT_EQ(change.Process->Name, "Cut");
    EXPECT_EQ(change.Tooling->Name, "Blade");
    EXPECT_EQ(change.ToolingOperation, "SET");
}

TEST_F(StatusHistory, ACodeWithoutANameIsKeptAsItStands)
{
    constexpr int UNNAMED = 42;
    set(StationStatusCode::Working, 0, {.Process = cut});
    history.SetStatus(UNNAMED, {}, {}, {}, nullptr, 10, {}, false);
    history.SetStatus(UNNAMED, {}, {}, {}, nullptr, 10, {}, true);

    // The chart leaves the heading blank but keeps the column with its 90 seconds.
    EXPECT_EQ(chart(models::STATION_STATUS_NAMES, false), ",Working@cut@1,\r\n\"id\",10,90");
    const auto records = history.CreateStatuses(model, models::STATION_STATUS_NAMES, false);
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records[1].Status, UNNAMED);
    EXPECT_EQ(records[1].SpanTime, 90);
}

TEST_F(StatusHistory, SumsAloneGiveTheTimesOfTheWholeCourseToTheBit)
{
    // Uneven spans, so that adding them in any other order would round differently.
    HistoricalData summed;
    // Switched off before the first status, so that `summed` never holds a course.
    summed.SetKeepsStatuses(false);
    const SlotSet<Symbol> crew = {"ann"_sym};
    double time = 0.1;
    for (int step = 0; step < 200; ++step) {
        // Four steps go through the codes 0, 3, 2, 1, so neighbouring steps never share one.
        const auto code = static_cast<StationStatusCode>(step * 7 % 4);
        const Symbol process = step % 3 == 0 ? cut : fit;
        for (HistoricalData* kept : {&history, &summed}) {
            kept->SetStatus(code, {}, process, {}, step % 5 == 0 ? &crew : nullptr, time, {}, step % 11 == 0);
            // The same status again at the same time spans nothing and must leave the sums alone.
            kept->SetStatus(code, {}, process, {}, step % 5 == 0 ? &crew : nullptr, time, {}, false);
        }
        time += 0.1 * (step % 9) + 1.0 / (step + 3);
    }
    // The last status is still open, so each end stretches it further; asking must not close it.
    for (const double end : {time, time + 1e-3, time + 12345.678})
        EXPECT_EQ(summed.GetStatusSumTime(STATION_STATUS_COUNT, 6, end),
                  history.GetStatusSumTime(STATION_STATUS_COUNT, 6, end));

    // The course itself is gone, and is not made up.
    EXPECT_THROW(summed.CreateStatuses(model, models::STATION_STATUS_NAMES, false), InvalidOperationError);
    std::string text;
    EXPECT_THROW(summed.SetChartString("id", models::STATION_STATUS_NAMES, model, false, false, text, detail),
                 InvalidOperationError);
}

TEST_F(StatusHistory, OnlyTheOutputsThatShowTheCourseKeepIt)
{
    using models::ExecMode;
    // StatusLog, despite its name, does not ask for the course; the charts of load and the rates
    // of operation do.
    for (const auto& [mode, keeps] : std::initializer_list<std::pair<ExecMode, bool>>{
             {ExecMode::Minimum, false},
             {ExecMode::PartLog | ExecMode::StatusLog | ExecMode::Inventories | ExecMode::Stations, false},
             {ExecMode::WorkLoadChartOfStation, true},
             {ExecMode::RateOfWorkerOperation, true},
             {ExecMode::All, true}}) {
        // The model holds this same result, so the change of mode is seen at the next call.
        result.ExecMode = mode;
        EXPECT_EQ(model.KeepsStatusCourse(), keeps) << static_cast<int>(mode);
    }
    // With no result to say what is wanted, the course is kept.
    model.SetResult(nullptr);
    EXPECT_TRUE(model.KeepsStatusCourse());
}

TEST_F(StatusHistory, PartsKeepTheirAncestryForTheFlowLogAndTheOrdersTimes)
{
    using models::ExecMode;
    for (const auto& [mode, keeps] : std::initializer_list<std::pair<ExecMode, bool>>{
             {ExecMode::Minimum, false},
             {ExecMode::PartLog | ExecMode::StatusLog | ExecMode::Inventories | ExecMode::Stations, false},
             {ExecMode::MaterialFlowLogOfAll, true},
             {ExecMode::MaterialFlowLogOfFirstPartOfLot, true},
             {ExecMode::ProductionOrderStartEndTime, true},
             {ExecMode::LeadTimes, true},
             {ExecMode::All, true}}) {
        result.ExecMode = mode;
        EXPECT_EQ(model.KeepsPartAncestry(), keeps) << static_cast<int>(mode);
    }
    model.SetResult(nullptr);
    EXPECT_TRUE(model.KeepsPartAncestry());
}

TEST(StockHistory, PartsThatWereNeverInStockGetNoColumn)
{
    HistoricalData history;
    // The lists hold one count per sample. `b` starts at 0 but has 2 later and gets its column;
    // `never` is 0 throughout and gets none. Stocks going in come first, sorted by name, then
    // those going out. Row 1 takes the second samples: 3, 2, 4.
    history.InStocks() = {{"b"_sym, {0, 2}}, {"never"_sym, {0, 0}}, {"A"_sym, {1, 3}}};
    history.OutStocks() = {{"C"_sym, {0, 4}}};

    std::string elements;
    std::string parts;
    std::string row;
    history.AddStockPartHeader("Saw", elements, parts);
    history.AddPartStocks(1, row);
    EXPECT_EQ(elements, R"(,"Saw_IN","Saw_IN","Saw_OUT")");
    EXPECT_EQ(parts, R"(,"A","b","C")");
    EXPECT_EQ(row, ",3,2,4");
}

} // namespace
} // namespace quorvik::engine
