#include "engine/run/brisko_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace quorvik::engine {
namespace {

const std::string TIME_COURSE = "$$Time Course of the Production\r\n"
                                "Time,\"Bolt\",\"Nut\"\r\n"
                                "0,0,0\r\n"
                                "60.5,2,3\r\n"
                                "120,4,5\r\n"
                                "\r\n";
const std::string STATION_RATES = "$$The Rate Of StationOperation\r\n"
                                  ",Working,Idling,BreakDown,Failure,Maintenance,Resting,OutOfHours,Repairing,"
                                  "PlanedMaintenance,DayOff\r\n"
                                  "\"Press(3)\",30,10,0,0,0,0,0,0,0,0\r\n"
                                  "\"Lathe(4)\",50,50,0,0,0,0,0,0,0,0\r\n"
                                  "\"Press(3)\",10,30,0,0,0,0,0,0,0,0\r\n"
                                  "\"Short(5)\",1,2\r\n"
                                  "\r\n";
const std::string WORKER_RATES = "$$The Rate Of WorkerOperation\r\n"
                                 ",Working,Loading,Unloading,Moving,Idling,Resting,OutOfHours,Failure,Maintenance,"
                                 "Repairing,DayOff\r\n"
                                 "\"Day.Ann(7)\",10,5,5,20,60,0,0,0,0,0,0\r\n"
                                 "\r\n";
const std::string INVENTORY = "$$Inventory Quantity\r\n"
                              ",\"Press(3)_IN\",\"Press(3)_IN\",\"Press(3)_OUT\",\"Lathe(4)_OUT\"\r\n"
                              ",\"Bolt\",\"Nut\",\"Bolt\",\"Nut\"\r\n"
                              "0,1,2,3,4\r\n"
                              "60,0,1,1,7\r\n"
                              "\r\n";
const std::string PROJECT = "$$Project\r\nName,Id\r\n\"Plant, north\",1\r\n\r\n";

std::string Report()
{
    return PROJECT + TIME_COURSE + STATION_RATES + WORKER_RATES + INVENTORY;
}

bool Read(BriskoManager& manager, const std::string& text, const std::string& label = "#1")
{
    std::istringstream stream(text);
    return manager.ReadStaticData(stream, label);
}

TEST(BriskoSplit, FollowsQuotesAndCommas)
{
    using Fields = std::vector<std::string>;
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"", {}},
        {",", {"", ""}},
        {"a,b", {"a", "b"}},
        {"\"x, y\",2", {"x, y", "2"}},
        {"\"x\"", {"x"}},
        {"\"x\",", {"x", ""}},
        {"ab\"cd\",1", {"cd", "1"}},
        {"1,\"open", {"1", "open"}},
        {"\"a\"\"b\"", {"a", ""}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(BriskoManager::SplitQuatedComma(line), expected) << line;
}

TEST(BriskoReader, ReadsTheFourSectionsOfACompleteReport)
{
    BriskoManager manager;
    ASSERT_TRUE(Read(manager, Report()));
    const BRStaticData& data = manager.ResultData;
    EXPECT_EQ(data.ChartNames, std::vector<std::string>{"#1"});

    const auto& production = data.TimeProductions.At("#1");
    ASSERT_EQ(production.size(), 3u);
    EXPECT_DOUBLE_EQ(production[1].Time, 60.5);
    EXPECT_EQ(production[1].Production, 5);
    EXPECT_EQ(production[2].Production, 9);

    const auto& stations = data.OperationRate.At("#1");
    ASSERT_EQ(stations.size(), 3u); // the short line is skipped
    EXPECT_EQ(stations[0].Station, "Press(3)");
    EXPECT_EQ(stations[0].ChartName, "#1");
    EXPECT_DOUBLE_EQ(stations[0].GetOperationRate(), 75);

    const auto& workers = data.WorkerOperationRate.At("#1");
    ASSERT_EQ(workers.size(), 1u);
    EXPECT_EQ(workers[0].Worker, "Day.Ann(7)");
    EXPECT_DOUBLE_EQ(workers[0].GetOperationRate(), 40);

    const auto& inventories = data.TimeInventories.At("#1");
    ASSERT_EQ(inventories.Count(), 2u);
    EXPECT_EQ(inventories.begin()->first, "Press(3)");
    const auto& press = inventories.At("Press(3)");
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].Inventory, 6);
    EXPECT_EQ(press[1].Inventory, 2);
    EXPECT_DOUBLE_EQ(press[1].Time, 60);
    EXPECT_EQ(inventories.At("Lathe(4)")[1].Inventory, 7);
}

TEST(BriskoReader, RegroupsStationRowsOfAllRuns)
{
    BriskoManager manager;
    ASSERT_TRUE(Read(manager, Report(), BriskoManager::AddOrdinal(1)));
    ASSERT_TRUE(Read(manager, Report(), BriskoManager::AddOrdinal(2)));
    EXPECT_EQ(manager.ResultData.ChartNames, (std::vector<std::string>{"#1", "#2"}));
    const auto& byStation = manager.ResultData.StationOperationRates();
    ASSERT_EQ(byStation.Count(), 2u);
    EXPECT_EQ(byStation.begin()->first, "Press(3)");
    const auto& press = byStation.At("Press(3)");
    ASSERT_EQ(press.size(), 4u);
    EXPECT_EQ(press[0].ChartName, "#1");
    EXPECT_EQ(press[3].ChartName, "#2");
    EXPECT_DOUBLE_EQ(press[1].Working, 10);
}

TEST(BriskoReader, RefusesIncompleteOrBrokenReports)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a section missing", PROJECT + TIME_COURSE + STATION_RATES + WORKER_RATES},
        {"last section without its empty line", Report().substr(0, Report().size() - 2)},
        {"a section twice", Report() + TIME_COURSE},
        {"two empty lines after a section", PROJECT + TIME_COURSE + "\r\n" + STATION_RATES + WORKER_RATES + INVENTORY},
        {"a number that does not parse", PROJECT + "$$Time Course of the Production\r\nTime,\"A\"\r\n1,x\r\n\r\n" +
                                             STATION_RATES + WORKER_RATES + INVENTORY},
        {"stock without its part-name line",
         PROJECT + TIME_COURSE + STATION_RATES + WORKER_RATES + "$$Inventory Quantity\r\n,\"Press(3)_IN\"\r\n\r\n"},
    };
    for (const auto& [what, text] : cases) {
        BriskoManager manager;
        EXPECT_FALSE(Read(manager, text)) << what;
        EXPECT_TRUE(manager.ResultData.ChartNames.empty()) << what;
        ASSERT_EQ(manager.RunsLeftOut.size(), 1u) << what;
        EXPECT_EQ(manager.RunsLeftOut[0].RunLabel, "#1") << what;
    }
}

/// A run whose buffers held nothing at any count has its stock written as the title and three empty lines: it is read
/// as a run without stock series, not left out, and the next run is read after it.
TEST(BriskoReader, ARunWhoseBuffersHeldNothingIsReadWithoutStock)
{
    BriskoManager manager;
    EXPECT_TRUE(Read(
        manager, PROJECT + TIME_COURSE + "$$Inventory Quantity\r\n\r\n\r\n\r\n" + STATION_RATES + WORKER_RATES, "#1"));
    EXPECT_TRUE(manager.RunsLeftOut.empty());
    EXPECT_TRUE(Read(manager, Report(), "#2"));
    EXPECT_EQ(manager.ResultData.ChartNames, (std::vector<std::string>{"#1", "#2"}));
    EXPECT_TRUE(manager.ResultData.TimeInventories.At("#1").Empty());
    EXPECT_EQ(manager.ResultData.TimeInventories.At("#2").Count(), 2u);
    EXPECT_EQ(manager.ResultData.OperationRate.At("#1").size(), 3u);
}

/// A time course or a rate section whose title an empty line follows at once holds no rows, as one with a header
/// alone would, and is read so; the run is not left out for it.
TEST(BriskoReader, ASectionWithoutHeaderOrRowsReadsAsEmpty)
{
    const auto bare = [](const std::string& section) { return section.substr(0, section.find("\r\n") + 2) + "\r\n"; };
    struct Case
    {
        const std::string& Section;
        std::size_t (*Rows)(const BRStaticData&);
    };
    const Case cases[] = {
        {TIME_COURSE, [](const BRStaticData& data) { return data.TimeProductions.At("#1").size(); }},
        {STATION_RATES, [](const BRStaticData& data) { return data.OperationRate.At("#1").size(); }},
        {WORKER_RATES, [](const BRStaticData& data) { return data.WorkerOperationRate.At("#1").size(); }},
    };
    for (const Case& with : cases) {
        std::string text = Report();
        text.replace(text.find(with.Section), with.Section.size(), bare(with.Section));
        SCOPED_TRACE(with.Section.substr(0, with.Section.find("\r\n")));
        BriskoManager manager;
        ASSERT_TRUE(Read(manager, text));
        EXPECT_TRUE(manager.RunsLeftOut.empty());
        EXPECT_EQ(with.Rows(manager.ResultData), 0u);
        EXPECT_EQ(manager.ResultData.TimeInventories.At("#1").Count(), 2u);
    }
}

/// A run left out says why, so that the user learns that the averages lack it: the section at fault, and where a
/// name holds a double quote, which the report writes as it is, that this is what to mend. A report read whole is
/// not left out.
TEST(BriskoReader, ARunLeftOutSaysWhy)
{
    std::string quoted = STATION_RATES;
    quoted.replace(quoted.find("\"Lathe(4)\""), 10, "\"La\"the(4)\"");
    const std::pair<std::string, std::string> cases[] = {
        {PROJECT + TIME_COURSE + STATION_RATES + WORKER_RATES,
         "its report has no section \"Inventory Quantity\" closed by an empty line."},
        {Report() + TIME_COURSE, "its report holds the section \"Time Course of the Production\" twice."},
        {PROJECT + "$$Time Course of the Production\r\nTime,\"A\"\r\n1,x\r\n\r\n" + STATION_RATES + WORKER_RATES +
             INVENTORY,
         "its section \"Time Course of the Production\" does not read: \"x\" is not a whole number."},
        {PROJECT + TIME_COURSE + quoted + WORKER_RATES + INVENTORY,
         "its section \"The Rate Of StationOperation\" does not read: a name in it holds a double quote, which the "
         "report cannot set apart from the quotes around names: \"La\"the(4)\"."},
    };
    for (const auto& [text, why] : cases) {
        BriskoManager manager;
        EXPECT_TRUE(Read(manager, Report()));
        EXPECT_FALSE(Read(manager, text, "#2"));
        ASSERT_EQ(manager.RunsLeftOut.size(), 1u);
        EXPECT_EQ(manager.RunsLeftOut[0].RunLabel, "#2");
        EXPECT_EQ(manager.RunsLeftOut[0].Why, why);
    }
    // The inventory's line of part names is not read, so a part named with an inch mark leaves the run whole.
    std::string inches = INVENTORY;
    inches.replace(inches.find("\"Nut\",\"Bolt\""), 12, "\"Nut\",\"3/4\" bolt\"");
    BriskoManager manager;
    EXPECT_TRUE(Read(manager, PROJECT + TIME_COURSE + STATION_RATES + WORKER_RATES + inches));
    EXPECT_TRUE(manager.RunsLeftOut.empty());
}

/// A quote beside a comma in a name looks like the quotes around names, but the line no longer splits at its commas:
/// the row of a lathe named La,"the splits into "La," and one field of all the rest, and would be passed over as short.
TEST(BriskoReader, ANameHoldingAQuoteBesideACommaIsRefusedToo)
{
    // Each name as the report writes it, in quotes, which is how the refusal names it.
    for (const std::string written : {"\"La,\"the(4)\"", "\"La\",the(4)\"", "\"La\",\""}) {
        std::string quoted = STATION_RATES;
        quoted.replace(quoted.find("\"Lathe(4)\""), 10, written);
        BriskoManager manager;
        EXPECT_FALSE(Read(manager, PROJECT + TIME_COURSE + quoted + WORKER_RATES + INVENTORY)) << written;
        ASSERT_EQ(manager.RunsLeftOut.size(), 1u) << written;
        EXPECT_TRUE(manager.RunsLeftOut[0].Why.ends_with("around names: " + written + "."))
            << manager.RunsLeftOut[0].Why;
    }
}

TEST(BriskoReader, ToleratesWhatTheReportMayHoldBesides)
{
    // Stray lines before a title, an extra empty line after a skipped section, Unix line ends.
    std::string text = "stray\n" + PROJECT + "\r\n" + Report().substr(PROJECT.size());
    BriskoManager manager;
    EXPECT_TRUE(Read(manager, text));

    BriskoManager withoutProducts;
    ASSERT_TRUE(Read(withoutProducts, PROJECT + "$$Time Course of the Production\nTime\n0\n30\n\n" + STATION_RATES +
                                          WORKER_RATES + INVENTORY));
    const auto& points = withoutProducts.ResultData.TimeProductions.At("#1");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].Production, 0);
}

/// A report that is not taken whole stores none of its sections, so that the next run, which the study reads under
/// the same label, is read as if the one before had not been.
TEST(BriskoReader, AFailedReadStoresNothingAndLeavesItsLabelToTheNextRun)
{
    for (const std::string& failed : {PROJECT + TIME_COURSE + STATION_RATES + STATION_RATES, PROJECT}) {
        BriskoManager manager;
        EXPECT_FALSE(Read(manager, failed));
        EXPECT_FALSE(manager.ResultData.TimeProductions.Contains("#1"));
        EXPECT_TRUE(Read(manager, Report()));
        EXPECT_EQ(manager.ResultData.ChartNames, std::vector<std::string>{"#1"});
    }
    // A label taken already is refused whole too.
    BriskoManager manager;
    EXPECT_TRUE(Read(manager, Report()));
    EXPECT_FALSE(Read(manager, Report()));
    EXPECT_EQ(manager.ResultData.ChartNames, std::vector<std::string>{"#1"});
    EXPECT_EQ(manager.ResultData.TimeProductions.At("#1").size(), 3u);
    ASSERT_EQ(manager.RunsLeftOut.size(), 1u);
    EXPECT_EQ(manager.RunsLeftOut[0].Why, "figures stand under its label #1 already.");
}

TEST(BriskoReader, AStationsRateCountsItsRepairsAndServicesButNotItsDaysOff)
{
    // A drill that fails twice and is repaired 60 s each time, in a run of 740 s; a lathe serviced from 330 to
    // 600 s in a run of 780 s; a hobber whose first day is a holiday; a row of a report with seven states only.
    const std::string section = "$$The Rate Of StationOperation\r\n"
                                ",Working,Idling,BreakDown,Failure,Maintenance,Resting,OutOfHours,Repairing,"
                                "PlanedMaintenance,DayOff\r\n"
                                "\"Drill(2)\",600,20,0,0,0,0,0,120,0,0\r\n"
                                "\"Lathe(3)\",480,30,0,0,0,0,0,0,270,0\r\n"
                                "\"Hobber(4)\",600,21600,0,0,0,0,0,0,0,86400\r\n"
                                "\"Saw(5)\",30,10,0,0,0,0,0\r\n"
                                "\r\n";
    BriskoManager manager;
    ASSERT_TRUE(Read(manager, PROJECT + TIME_COURSE + section + WORKER_RATES + INVENTORY));
    const auto& stations = manager.ResultData.OperationRate.At("#1");
    ASSERT_EQ(stations.size(), 4u);
    EXPECT_DOUBLE_EQ(stations[0].Repairing, 120);
    EXPECT_DOUBLE_EQ(stations[0].GetOperationRate(), 100.0 * 600 / 740);
    EXPECT_DOUBLE_EQ(stations[1].PlanedMaintenance, 270);
    EXPECT_DOUBLE_EQ(stations[1].GetOperationRate(), 100.0 * 480 / 780);
    EXPECT_DOUBLE_EQ(stations[2].GetOperationRate(), 100.0 * 600 / 22200);
    EXPECT_DOUBLE_EQ(stations[3].GetOperationRate(), 75);
}

TEST(BriskoReader, RatesOfARowWithoutTimeAreNotANumber)
{
    EXPECT_TRUE(std::isnan(BRStationOperationRate{}.GetOperationRate()));
    EXPECT_TRUE(std::isnan(BRWorkerOperationRate{}.GetOperationRate()));
}

TEST(BriskoReader, ClearEmptiesEverything)
{
    BriskoManager manager;
    ASSERT_TRUE(Read(manager, Report()));
    manager.ResultData.StationOperationRates();
    manager.ResultData.Clear();
    EXPECT_TRUE(manager.ResultData.ChartNames.empty());
    EXPECT_TRUE(manager.ResultData.TimeProductions.Empty());
    EXPECT_TRUE(manager.ResultData.TimeInventories.Empty());
    EXPECT_TRUE(manager.ResultData.StationOperationRates().Empty());
}

} // namespace
} // namespace quorvik::engine
