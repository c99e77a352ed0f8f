/*
 * Checks the text reports and the exports that are made from a RenderingResult. The Reports
 * fixture fills a result through the add helpers, and the tests write it in one mode or another
 * and compare the whole text or look for lines in it. The figures in the helpers exercise
 * rounding, sorting, absent values and defaults, so a changed figure moves lines in the long
 * expected report and may upset later tests. Those tests alter the filled result by position or
 * key and so depend on the order in which the helpers add entries.
 */
#include "base/errors.h"
#include "base/text.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/reports/report_sections.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <locale>
#include <sstream>

namespace quorvik::models {
namespace {

using testing::HasSubstr;
using testing::Not;

// The codes show up as column positions in the rate sections, counted from 0 after the name:
// maintenance, 4, lands in the fifth column. For the two agent codes it is the code less 100, so
// 111 falls in column 11, Rotating, and 114 in column 14, Undefined.
constexpr int STATION_WORKING = 0;
constexpr int STATION_IDLING = 1;
constexpr int STATION_MAINTENANCE = 4;
constexpr int DEVICE_LOADING = 1;
constexpr int DEVICE_MOVING = 3;
constexpr int AGENT_ROTATING = 111;
constexpr int AGENT_UNDEFINED = 114;

template <typename Info>
Info element(std::string_view id, std::string_view name)
{
    Info info;
    info.Id = Symbol(id);
    info.Name = Symbol(name);
    info.LayoutId = "L1"_sym;
    return info;
}

StatusInfo status(int code, double span, Symbol place = {}, Symbol attribute = {})
{
    StatusInfo info;
    info.Status = code;
    info.SpanTime = span;
    info.Place = place;
    info.Attribute = attribute;
    return info;
}

void addLayout(RenderingResult& result, Symbol id, Symbol project)
{
    LayoutInfo& layout = result.Layouts.emplace_back();
    layout.Id = id;
    layout.Name = "Hall"_sym;
    // With -1 the report leaves the project id empty: "L1,Hall,,Works".
    layout.ProjectId = -1;
    layout.ProjectName = project;
    layout.H = 40;
    layout.V = 12.5;
    layout.UnitOfLength = "m"_sym;
}

void addStations(SummaryResult& summary)
{
    const auto cut = MakeRef<ProcessBaseInfo>("Gear"_sym, "P:0"_sym, "Cut"_sym);
    StatusInfo work = status(STATION_WORKING, 60);
    work.Process = cut;
    work.Order = 3;
    work.ExecutedNumber = 2;
    work.DeviceIds = {"0\tAnn.0"_sym, "0\tBob.0"_sym};
    StatusInfo toolChange = status(STATION_MAINTENANCE, 5);
    toolChange.Process = cut;
    toolChange.IsToolingActivity = true;
    toolChange.Tooling = MakeRef<BaseInfo>("T0"_sym, "Blade"_sym);
    toolChange.ToolingOperation = "SET"_sym;
    toolChange.ExecutedNumber = 1;

    StationInfo& saw = summary.StationStatuses.Add("saw"_sym, element<StationInfo>("L1:0", "Saw"));
    saw.Position = {1, 2};
    saw.Size = {3, 4.5};
    saw.Ports = {"L1:0:0"_sym, "L1:0:1"_sym};
    saw.ProcessBaseInfos = {*cut};
    // The list holds a copy of cut, so these times stay out of the process that the statuses
    // share. The absent second one still takes its place in the report, as "30&".
    saw.ProcessBaseInfos[0].Worktimes = {30.0, std::nullopt};
    // There is one figure for each of the two sampled times. "Never" is 0 at both and gets no
    // column in the inventory section.
    saw.FrontInventories = {{"Steel"_sym, {2, 0}}, {"Never"_sym, {0, 0}}};
    saw.BackInventories = {{"Gear"_sym, {0, 1}}};
    // The same work occurs twice. The work load chart keeps the sequence 5, 60, 10, 60, whereas
    // the detail rate adds equal entries up and shows 120.
    saw.Statuses = {{toolChange, work, status(STATION_IDLING, 10, {}, "NoWorker"_sym), work}};

    StationInfo& bench = summary.StationStatuses.Add("bench"_sym, element<StationInfo>("L1:1", "bench"));
    bench.Position = {9, 9};
    bench.Size = {1, 1};
    bench.Statuses.emplace_back();
}

AssetInfo& addAsset(SummaryResult& summary, std::string_view id, std::string_view name, List<StatusInfo> statuses)
{
    AssetInfo& asset = summary.AssetStatuses.Add(Symbol(id), element<AssetInfo>(id, name));
    asset.WorkingHourGroup = BaseInfo("G0"_sym, "Day"_sym);
    asset.Statuses = std::move(statuses);
    return asset;
}

void addAssets(SummaryResult& summary)
{
    StatusInfo load = status(DEVICE_LOADING, 4, "L1:0"_sym);
    load.LoadedParts = {{"Gear"_sym, 2}, {"Axle"_sym, 1}};
    addAsset(summary, "W0", "Ann", {load, status(DEVICE_MOVING, 6, "L1:0"_sym)});
    // Without any statuses, this asset appears in neither the rates nor the charts.
    addAsset(summary, "W1", "Idle", {});
    addAsset(summary, "A1", "Inspector", {status(AGENT_UNDEFINED, 1, "N1"_sym, "Blocked"_sym)});
    // There is one option value for each sampled time, 90 at 0.5 and 80 at 3599.2. Inspector has
    // no such option, so its column stays empty in those rows.
    addAsset(summary, "A0", "Agv", {status(AGENT_ROTATING, 2, "N2"_sym)}).OptionTable = {{"Charge"_sym, {"90", "80"}}};

    ToolingInfo& blade = summary.Toolings.emplace_back(element<ToolingInfo>("T0", "Blade"));
    // The counts below split the total into 1 + 2 + 2. The toolings section gives 5,3,2, so the
    // one under ZeroLifeCount is reported as used.
    blade.Life = 1.5;
    blade.TotalCount = 5;
    blade.ZeroLifeCount = 1;
    blade.UsedCount = 2;
    blade.UnusedCount = 2;
    // Ids compare digit by digit, so the chart puts "T0,10" ahead of "T0,2", the reverse of the
    // order here.
    blade.Statuses = {{"T0,2"_sym, {status(0, 7, "FREE"_sym)}}, {"T0,10"_sym, {status(0, 8, "L1:0"_sym)}}};
}

void addProduction(SummaryResult& summary)
{
    // Productions, inventories and option values run parallel to these two times. The time course
    // rounds the end up to 3600, while the simulation period and the agent parameters keep 3599.2.
    summary.Times = {0.5, 3599.2};
    // The goal comes first, then the production at each sampled time. Pitch times are rounded to
    // three decimals: 12.34567 becomes 12.346, and 0.0625, which lies exactly halfway, goes to the
    // even 0.062. The absent minimum leaves an empty field.
    summary.Products.Add("Gear"_sym, {10, {0, 4}, 12.34567, 0.0625, std::nullopt});
    summary.Products.Add("axle"_sym, {1, {0, 1}, std::nullopt, std::nullopt, std::nullopt});
    // Each entry is a name and a figure with a tab between them, which the section parts into a
    // heading line and a value line. With a single layout the "L1-" of the key is not shown.
    summary.StatusesOfActivity = {{"L1-Saw-Cut"_sym, {"Working\t60", "Waiting\t10"}}};

    const auto cut = MakeRef<ProcessInfo>(element<ProcessInfo>("P:0", "Cut"));
    cut->ProductName = "Gear"_sym;
    cut->StartTime = 5;
    // Each figure is cut to a whole number before the sum, and an absent one adds nothing: 2 + 3
    // gives the 5 in the process section, where cutting the sum of 6.6 would give 6.
    cut->Productions = {{"a"_sym, 2.7}, {"b"_sym, 3.9}, {"c"_sym, std::nullopt}};
    // The lists are averaged one by one: 5, then (20 + 10) / 2 = 15, and 0 for the empty one. The
    // report writes them the other way round, as 0,15,5.
    cut->IndirectWorkInfos.Add("L1\tGear\tP:1\tPolish"_sym, {{5}, {20, 10}, {}});
    cut->StationActInfos.Add("L1\tL1:0\tSaw\t0"_sym, {4, DirectWorkInfo{4, 120}, {"Day.Ann(0)", "Day.Bob(1)"}, 2});
    summary.Processes.push_back(cut);

    summary.OrderInfos.emplace_back().ProductName = "axle"_sym;
    OrderInfo& order = summary.OrderInfos.emplace_back();
    order.ProductName = "Gear"_sym;
    order.Lotsize = 10;
    order.Production = 4;
    order.IsLot = true;
    order.Station = BaseInfo("L1:0"_sym, "Saw"_sym);
    order.Day = 1;
    // This is 86400 + 3661, and the report writes the time within the day, 01:01:01.
    order.InputTime = 90061;
    order.StartTime = 5;
}

void addLogs(RenderingResult& result)
{
    auto item = element<DynamicItemLog>("Gear", "Gear");
    item.X = 1.25;
    item.Y = 2;
    item.Owner = "0\tAnn.0"_sym;
    item.PersonalId = 7;
    result.PartLogs.GetOrAdd("L1"_sym).Add(0.0).Parts = {item};

    StatusLog& log = result.StatusLogs.GetOrAdd("L1"_sym).emplace_back(0.0);
    log.Production = 4;
    log.OperationRateOfStations = 0.5;
    // The item goes on to serve the asset log with only its id, owner and status changed, so 1.25,
    // 2 and 7 appear in both logs.
    item.Id = "W0"_sym;
    item.Owner = "L1:0"_sym;
    item.Status = DEVICE_MOVING;
    log.Assets = {item};
    StaticItemLog& station = log.Stations.emplace_back(element<StaticItemLog>("L1:0", "Saw"));
    station.FrontBufInventory = 2;
    station.Production = 4;
    station.Product = "Gear"_sym;

    // The lists below run in step: position 0 describes the work at L1:0 and position 1 that at
    // L1:1, and each position becomes a line of the material flow. The next personal id, 8, shows
    // only on the last of them.
    PartFlowLog& flow = result.FlowLogs.GetOrAdd("L1"_sym).GetOrAdd(7).emplace_back("Steel"_sym, 7);
    flow.NextPersonalId = 8;
    flow.NextLayoutId = "L2"_sym;
    flow.Products = {"Gear"_sym, "Gear"_sym};
    flow.Processes = {"P:0"_sym, "P:1"_sym};
    flow.Stations = {"L1:0"_sym, "L1:1"_sym};
    flow.NextStations = {"L1:1"_sym, ""_sym};
    flow.ArrivedTimes = flow.StartWorkTimes = {1.0, 5.0};
    flow.EndWorkTimes = flow.DepartureTimes = {2.0, std::nullopt};
    flow.Options = {"Size:3", std::nullopt};

    // The last two figures are the start and the end, and the report works out the lead time from
    // them: 9.5 - 1 = 8.5. The layout ids are written only when the result has several layouts.
    result.LeadTimes.push_back({8, "Gear"_sym, "P:0"_sym, "Cut"_sym, "L1"_sym, "L1:0"_sym, "Saw"_sym, "P:1"_sym,
                                "Polish"_sym, "L2"_sym, "L1:1"_sym, "bench"_sym, 1, 9.5});
}

class Reports : public testing::Test
{
protected:
    Reports()
    {
        result.Project = "Works";
        // The figures are given by position. 210 s and 150 s are 3.5 and 2.5 minutes and are
        // written as 4 and 2, so halves go to the even number. 90000 s is a little over a day and
        // gives 2 days late. The -1 and the absent value leave empty lines, and -3600 is written
        // as 0.
        result.BaseResult = {4, 0.25, 0.00001, 210, 5, -1, 1, 150, 90000, std::nullopt, 1, -3600, 0};
        result.PartIdTable = {{"Steel"_sym, {6, 7}}};
        result.IntermidiateProductTable.Add("axle"_sym, {});
        addLayout(result, "L1"_sym, "Works"_sym);
        addStations(result.Summary);
        addAssets(result.Summary);
        addProduction(result.Summary);
        addLogs(result);
    }

    /// With line breaks as "\n" and tabs as "|"; a line feed that lacks its carriage return shows as "<LF>".
    std::string report(LogMode mode)
    {
        std::ostringstream stream;
        RenderingResultExtentions::WriteLog(result, stream, mode);
        // The order of the replacements matters. First each line feed is marked, then a mark with
        // a carriage return before it becomes a line break again: "a\r\nb\n" ends as "a", a line
        // break and "b<LF>".
        return ReplaceAll(ReplaceAll(ReplaceAll(stream.str(), "\n", "<LF>"), "\r<LF>", "\n"), "\t", "|");
    }

    RenderingResult result{ExecMode::All};
};

TEST_F(Reports, WholeReportOfOneLayout)
{
    // The later pieces of the literal use the delimiter ~ because the report itself has a closing
    // bracket followed by a quotation mark, as in "Blade(T0)", which would end a raw string
    // without a delimiter.
    const std::string expected = R"($$Mining
4
0.25
1E-05
4
5

1
2
2

1
0
0

$$Materialflow
Gear|P:0|L1:0|L1:1|Steel|7|1|1|2|2||Size:3
Gear|P:1|L1:1||Steel|7|5|5|||8

$$PartIds
Steel|6,7

$$PartLog
0|0
1|Gear|1.25|2|0|Ann.0|7

$$DeviceStatus
0|0
1|4|0.5|0
2|W0|1.25|2||L1:0||7|3
3|L1:0|2|0|0|Gear||0|4

$$LeadTimes of Products
Product|InstanceId|StartProcessId|StartProcessName|StartStationId|StartStationName|EndProcessId|EndProcessName|)"
                                 R"~(EndStationId|EndStationName|StartProductingTime(SECOND)|LeadTime(SECOND)|)~"
                                 R"~(EndProductingTime(SECOND)
Gear|8|P:0|Cut|L1:0|Saw|P:1|Polish|L1:1|bench|1|8.5|9.5

$$OrderProductTime
1,5,

##Project
Works

##Simulation Period(sec)
3599.2

##Production Volume
[Product],[Production]
axle,1
Gear,4

##Process Information
[Product],[Process],[Station],[Assignments],[Required Number],[ActualProduction],[ProcessTime(sec)]
Gear,Cut(P:0),Saw(L1:0),Day.Ann(0)&Day.Bob(1),2,4,120

##Indirect Operation Average Time
[Product],[Process],[NextProcess],[WaitMoveTime(sec)],[MoveTime(sec)],[WaitProcessTime(sec)]
Gear,Cut(P:0),Polish(P:1),0,15,5

$$Project
"Works"

$$Layouts
LayoutId,LayoutName,ProjectId,ProjectName,X,Y,Z,H,V,UnitOfLength
L1,Hall,,Works,0,0,0,40,12.5,m

$$Products
ProductName,Production_Goal,Actual_Production,Pitch time_Average,Pitch time_Max,Pitch time_Min
"axle",1,1,,,
"Gear",10,4,12.346,0.062,

$$Stations
StationID,StationName,X,Y,W,H,PortIDs,ProcessID,ProcessName,Product,Worktimes
"L1:0","Saw",1,2,3,4.5,"L1:0:0&L1:0:1","P:0","Cut","Gear",30&
"L1:1","bench",9,9,1,1,"",,,,

$$Process
Product,ProcessID,ProcessName,Production,StartTime,EndTime
"Gear","P:0","Cut",5,5,

$$Toolings
Name,Life,Unit of life,Usage policy,Total quantity,Used tooling quantity,Unused tooling quantity
"Blade(T0)",1.5,"TIME","Used Longer first",5,3,2

$$Production order
Product,Quantity,ActualQuantity,Lot,Station,Process,Day,Time
"axle",0,0,"False",,,,
"Gear",10,4,"True","Saw(L1:0)",,1,01:01:01

$$Time Course of the Production
Time,"axle","Gear"
0.5,0,0
3600,1,4

$$Inventory Quantity
,"Saw(L1:0)_IN","Saw(L1:0)_OUT"
,"Steel","Gear"
0.5,2,0
3600,0,1

$$The Rate Of WorkerOperation
,Working,Loading,Unloading,Moving,Idling,Resting,OutOfHours,Failure,Maintenance,Repairing,DayOff
"Day.Ann(W0)",0,4,0,6,0,0,0,0,0,0,0

$$The Rate Of PlugInAgentOperation
,Working,Loading,Unloading,Moving,Idling,Resting,OutOfHours,Failure,Maintenance,Repairing,DayOff,Rotating,)~"
                                 R"~(Transporting,Terminated,Undefined
"Day.Inspector(A1)",0,0,0,0,0,0,0,0,0,0,0,0,0,0,1
"Day.Agv(A0)",0,0,0,0,0,0,0,0,0,0,0,2,0,0,0

$$The Rate Of StationOperation
,Working,Idling,BreakDown,Failure,Maintenance,Resting,OutOfHours,Repairing,PlanedMaintenance,DayOff
"bench(L1:1)",0,0,0,0,0,0,0,0,0,0
"Saw(L1:0)",120,10,0,0,5,0,0,0,0,0

$$The detail rate Of worker operation
,Loading,Moving
"Day.Ann(W0)",4,6

$$The detail rate Of PlugInAgent operation
,Undefined
"Day.Inspector(A1)",1
,Rotating
"Day.Agv(A0)",2

$$The detail rate Of station operation

"bench(L1:1)"
,Idling@NoWorker,Maintenance@Blade.SET@Gear@Cut,Working@Gear@Cut
"Saw(L1:0)",10,5,120

$$Work Load Chart of Worker
,Loading@L1:0@Gear:2&Axle:1,Moving
"Day.Ann(W0)",4,6

$$Work Load Chart of PlugInAgent
,Undefined@Blocked@N1
"Day.Inspector(A1)",1
,Rotating@N2
"Day.Agv(A0)",2

$$Work Load Chart of Station

"bench(L1:1)"
,Maintenance@Blade.SET@Gear.P:0@1,Working@Gear.P:0@2@Ann.0+Bob.0,Idling@NoWorker,Working@Gear.P:0@2@Ann.0+Bob.0
"Saw(L1:0)",5,60,10,60

$$Setted Station Chart of Tooling
,"L1:0"
"Blade(T0,10)",8
,FREE
"Blade(T0,2)",7

$$Work load chart of StationActivities
,Working,Waiting
Saw-Cut,60,10
$$Parameters of PlugInAgent
Charge,Day.Inspector(A1),Day.Agv(A0)
0.5,,90
3599.2,,80
)~";
    EXPECT_EQ(report(LogMode::All), expected);
    EXPECT_EQ(report(LogMode::All), expected) << "after the first report sorted the result";
}

/// A locale that writes numbers as much of the continent does, with a point between thousands and a decimal comma.
struct DecimalComma : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // This is the character with the value 3, not the digit. It asks for groups of three, so
    // 3599.2 would come out as 3.599,2.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(Reports, AreTheSameInEveryLocale)
{
    const std::string english = report(LogMode::All);
    // A stream takes the global locale when it is constructed, so the one inside report gets the
    // decimal comma. The locale owns the new facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    const std::string continental = report(LogMode::All);
    // The old locale is put back before the checks, so a failed check does not leave the comma to
    // the following tests.
    std::locale::global(previous);
    EXPECT_EQ(continental, english);
    EXPECT_THAT(continental, HasSubstr("\"Gear\",10,4,12.346,0.062,\n"));
}

TEST_F(Reports, MissingFiguresAreWrittenAsTheirDefaults)
{
    result.Summary.OrderInfos[1].InputTime = 86400;
    // Without assignments and a required number, the report writes an empty field and a 0. The new
    // station is listed ahead of Saw.
    result.Summary.Processes[0]->StationActInfos.Add("L1\tL1:1\tbench\t0"_sym,
                                                     {1, DirectWorkInfo{1, 5}, {}, std::nullopt});
    result.LeadTimes[0].Starttime = result.LeadTimes[0].Endtime;
    result.Summary.OrderInfos[1].StartTime = -1;

    const std::string text = report(LogMode::All);
    EXPECT_THAT(text, HasSubstr("\n$$OrderProductTime\n1,,\n"));
    EXPECT_THAT(text, HasSubstr("\n\"Gear\",10,4,\"True\",\"Saw(L1:0)\",,1,00:00:00\n"));
    EXPECT_THAT(text, HasSubstr("\nGear,Cut(P:0),bench(L1:1),,0,1,5\nGear,Cut(P:0),Saw(L1:0),"));
    EXPECT_THAT(text, HasSubstr("|bench|9.5|0|9.5\n"));
}

/// A run's end and a delay carry the noise of the sums they come from: a run that ended at 74 s ended in its 74th
/// second, and an order exactly one day late is one day late; a little more than that is the next whole one.
TEST_F(Reports, WholeSecondsAndDaysAreNotRaisedByRoundingNoise)
{
    // The second case goes just over the mark: 74.01 becomes 75, and 86401 s, one second more than
    // a day, becomes 2 days.
    const struct
    {
        double End;
        double Delay;
        const char* Time;
        /// The key figures from the set-ups on: their count and minutes, the days late, the margin, the deviation.
        const char* Days;
    } cases[] = {{74.00000000000004, 86400.00000000003, "\n74,1,4\n", "\n1\n2\n1\n\n1\n"},
                 {74.01, 86401, "\n75,1,4\n", "\n1\n2\n2\n\n1\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.End);
        result.Summary.Times.back() = c.End;
        result.BaseResult->DelayedDeliveryDate = c.Delay;
        EXPECT_THAT(report(LogMode::StatisticalData), HasSubstr(c.Time));
        EXPECT_THAT(report(LogMode::BaseData), HasSubstr(c.Days));
    }
}

TEST(ReportOrder, ComparesByTheCollationAndThenBySecondField)
{
    const auto info = [](std::string_view id, std::string_view name) { return BaseInfo(Symbol(id), Symbol(name)); };
    // Letters before case, and digits one by one: "St10" precedes "st9", and "a" precedes "B".
    EXPECT_TRUE(CompareBaseInfo(info("B", "St10"), info("A", "st9")));
    EXPECT_TRUE(CompareBaseInfo(info("A", "Saw"), info("B", "Saw")));
    EXPECT_FALSE(CompareBaseInfo(info("B", "Saw"), info("A", "Saw")));
    // The character 1 precedes 2, so L1:10 comes before L1:2. The names do not count until the ids
    // are equal.
    EXPECT_TRUE(CompareBaseInfoId(info("L1:10", "Z"), info("L1:2", "A")));
    EXPECT_TRUE(CompareBaseInfoId(info("T", "a"), info("T", "B")));

    ProcessBaseInfo axle("axle"_sym, "P:1"_sym, "Cut"_sym);
    ProcessBaseInfo gear("Gear"_sym, "P:0"_sym, "Cut"_sym);
    EXPECT_TRUE(CompareProcessInfo(axle, gear));
    // With the products equal, the process id decides, and P:0 precedes P:1.
    gear.ProductName = axle.ProductName;
    EXPECT_TRUE(CompareProcessInfo(gear, axle));
}

TEST_F(Reports, SeveralLayoutsAreNamed)
{
    // A second layout switches the reports to their long forms, with layout columns and ids such
    // as "L1/W0". It is added after L1 but listed before it.
    addLayout(result, "L0"_sym, "Annex"_sym);
    // No layout of the result has this id, so the project field of the station's line stays empty:
    // "L9,,".
    result.Summary.StationStatuses.At("bench"_sym).LayoutId = "L9"_sym;

    const std::string text = report(LogMode::All);
    for (const char* expected : {
             "Gear|P:0|L1|L1:0|L1|L1:1|Steel|7|",
             "Gear|P:1|L1|L1:1|L2||Steel|7|",
             "1|Gear|1.25|2|0|L1|Ann.0|7\n",
             "0|0\n10|L1\n1|4|",
             "Gear|8|P:0|Cut|L1|L1:0|Saw|P:1|Polish|L2|L1:1|",
             "[LayoutId],[Product],[Process],[Station]",
             "\nL1,Gear,Cut(P:0),Polish(P:1),",
             "UnitOfLength\nL0,Hall,,Annex,",
             "Layout,Project,StationID,",
             "\n\"L1\",\"Works\",\"L1:0\",\"Saw\",",
             "\nL9,,\"L1:1\",\"bench\",",
             "Layout,ProjectName,Name,Life",
             "\"Day.Ann(L1/W0)\",0,4",
             "\"Saw(L1/L1:0)\",120,10,0,0,5,0,0,0,0,0\n\"bench(L9/L1:1)\"",
             "\"Saw(L1/ L1:0)\",5,60",
             "\"Blade(L1/T0,2)\",7",
             "\nL1-Saw-Cut,60,10",
         })
        EXPECT_THAT(text, HasSubstr(expected));
}

TEST_F(Reports, SimultaneousStatusLogsKeepTheOrderOfTheHalvingSearch)
{
    addLayout(result, "L2"_sym, "Annex"_sym);
    // Both layouts have a log at 5, and the one of L2 must come out ahead of that of L1, which a
    // plain merge in the order of the layouts would not give. The record 10 after each time names
    // the layout.
    result.StatusLogs = {{"L1"_sym, {StatusLog(0), StatusLog(5)}}, {"L2"_sym, {StatusLog(3), StatusLog(5)}}};
    EXPECT_EQ(report(LogMode::StatusLog), "0|0\n10|L1\n0|3\n10|L2\n0|5\n10|L2\n10|L1\n");
}

TEST_F(Reports, OnlyWhatTheRunCollectedIsWritten)
{
    result.ExecMode = ExecMode::Minimum;
    for (const LogMode mode :
         {LogMode::PartLog, LogMode::StatusLog, LogMode::FlowLog, LogMode::CostData, LogMode::Leadtimes})
        EXPECT_EQ(report(mode), "");
    // Asking for everything adds only the project name to the base data in this mode.
    EXPECT_EQ(report(LogMode::All), report(LogMode::BaseData) + "\n$$Project\n\"Works\"\n\n");

    result.ExecMode = ExecMode::WorkLoadChartOfStationWithLot;
    const std::string lots = report(LogMode::StatisticalData);
    // The 3 is the Order of the work, which this mode puts before the executed number. The tool
    // change has no order and is written as before.
    EXPECT_THAT(lots, HasSubstr(",Maintenance@Blade.SET@Gear.P:0@1,Working@Gear.P:0@3@2@Ann.0+Bob.0,"));
    EXPECT_THAT(lots, Not(HasSubstr("detail")));

    result.ExecMode = ExecMode::Inventories | ExecMode::ParametersOfPlugInAgent;
    result.Summary = {};
    EXPECT_THAT(report(LogMode::StatisticalData), testing::EndsWith("\n$$Inventory Quantity\n\n\n\n"));
}

TEST_F(Reports, FailuresAreThrown)
{
    for (const bool isJson : {false, true}) {
        // A stream without a buffer is in a bad state from the start, so whatever is written to it
        // fails.
        std::ostream full(nullptr);
        EXPECT_THROW(RenderingResultExtentions::WriteExport(result, full, LogMode::All, isJson), Error);
    }

    // An input time of -1 is an error, unlike a start time of -1, which is written as an empty
    // field.
    result.Summary.OrderInfos[0].InputTime = -1;
    EXPECT_THROW(report(LogMode::StatisticalData), Error);
    result.BaseResult.reset();
    EXPECT_THROW(report(LogMode::BaseData), Error);
}

TEST_F(Reports, ExportsBeginWithTheByteOrderMark)
{
    std::ostringstream text;
    RenderingResultExtentions::WriteExport(result, text, LogMode::BaseData, false);
    EXPECT_THAT(text.str(), testing::StartsWith("\xEF\xBB\xBF$$Mining\r\n"));

    std::ostringstream json;
    RenderingResultExtentions::WriteExport(result, json, LogMode::All, true);
    EXPECT_THAT(json.str(), testing::StartsWith("\xEF\xBB\xBF"
                                                R"({"ExecMode":67108863,"Seed":0,"RunningStatus":0,"Message":null,)"));

    // The parser skips the byte order mark. The document is const, where operator[] must not be
    // asked for an absent key, so the names below have to exist.
    const auto document = nlohmann::json::parse(json.str());
    EXPECT_EQ(document.size(), 17u);
    EXPECT_EQ(document["FlowLogs"]["L1"]["7"][0]["NextPersonalId"], "8");
    EXPECT_EQ(document["FlowLogs"]["L1"]["7"][0]["EndWorkTimes"].dump(), "[2.0,null]");
    // Position 1 is the work that follows the tool change, so it has an order and a process but no
    // tooling.
    const auto& work = document["Summary"]["StationStatuses"]["saw"]["Statuses"][0][1];
    EXPECT_EQ(work["Order"], "3");
    EXPECT_EQ(work["Process"]["Name"], "Cut");
    EXPECT_TRUE(work["Tooling"].is_null());
    EXPECT_EQ(document["Summary"]["Processes"][0]["Productions"]["a"], 2.7);
}

/// The reports write layouts, processes and the tooling chart in their own orders, yet the result keeps the order it
/// came in: the toolings section, written in the result's order before the chart, reads the same in a second export,
/// and a JSON export after the statistics is the one before them.
TEST_F(Reports, AnExportLeavesTheResultsOrderAsItWas)
{
    // The additions go behind entries that sort after them: L0 behind L1, S9 behind T0, Axle
    // behind Gear. A report that sorted the result in place would therefore change the JSON.
    addLayout(result, "L0"_sym, "Annex"_sym);
    ToolingInfo& punch = result.Summary.Toolings.emplace_back(element<ToolingInfo>("S9", "Punch"));
    punch.Statuses = {{"S9"_sym, {status(0, 3, "FREE"_sym)}}};
    const auto axle = MakeRef<ProcessInfo>(element<ProcessInfo>("P:5", "Turn"));
    axle->ProductName = "Axle"_sym;
    result.Summary.Processes.push_back(axle);
    result.Summary.StationStatuses.At("saw"_sym).ProcessBaseInfos.push_back(
        ProcessBaseInfo("Axle"_sym, "P:5"_sym, "Turn"_sym));
    const auto json = [&] {
        std::ostringstream stream;
        RenderingResultExtentions::WriteJson(result, stream);
        return stream.str();
    };
    // If the section heading is absent, the start is npos and the search finds nothing, so the
    // answer is false and not a match elsewhere in the text. Other lines may stand between the
    // two.
    const auto inOrder = [](const std::string& text, std::string_view first, std::string_view second,
                            std::size_t from) {
        const std::size_t at = text.find(first, from);
        return at != std::string::npos && text.find(second, at) != std::string::npos;
    };

    const std::string before = json();
    const std::string statistics = report(LogMode::StatisticalData);
    EXPECT_EQ(report(LogMode::StatisticalData), statistics);
    EXPECT_EQ(json(), before);

    EXPECT_TRUE(inOrder(statistics, "\nL0,Hall,", "\nL1,Hall,", statistics.find("$$Layouts")));
    EXPECT_TRUE(inOrder(statistics, "\"Axle\",\"P:5\"", "\"Gear\",\"P:0\"", statistics.find("$$Process\n")));
    EXPECT_TRUE(inOrder(statistics, "\"P:5\",\"Turn\"", "\"P:0\",\"Cut\"", statistics.find("$$Stations")));
    EXPECT_TRUE(inOrder(statistics, "\"Blade(T0)\"", "\"Punch(S9)\"", statistics.find("$$Toolings")));
    EXPECT_TRUE(inOrder(statistics, "\"Punch(L1/S9)\"", "\"Blade(L1/T0,", statistics.find("$$Setted Station Chart")));
}

/// A cleared result is a fresh one: it has no figures to show, whether its run completed or stood still.
TEST_F(Reports, ClearKeepsLayoutsAndSubscribers)
{
    List<double> times;
    const int subscription = result.MessageReceived.Add([&](const RenderingResult&, RenderingEventArgs args) {
        EXPECT_EQ(args.RunningStatus, RunningStatus::Waiting);
        times.push_back(args.Time);
    });
    result.RunningStatus = RunningStatus::Aborted;
    result.CameToAStandstill = true;
    result.Message = "The run came to a standstill";
    result.Standstill.emplace().Time = 40;

    RenderingResultExtentions::Clear(result);
    result.NotifyMessageReceived(5);
    result.MessageReceived.Remove(subscription);
    // The handler has been removed, so 6 must not be recorded, while the 5 shows that the
    // subscription outlived Clear.
    result.NotifyMessageReceived(6);

    EXPECT_EQ(times, List<double>{5});
    EXPECT_FALSE(result.HasFigures());
    EXPECT_FALSE(result.Message || result.Standstill);
    EXPECT_EQ(result.Layouts.Count(), 1);
    // Clear leaves a base result with zeros in place, so it can still be read here.
    EXPECT_EQ(result.BaseResult->Production, 0);
    EXPECT_TRUE(result.FlowLogs.IsEmpty() && result.Summary.Products.IsEmpty() && !result.Project);
}

} // namespace
} // namespace quorvik::models
