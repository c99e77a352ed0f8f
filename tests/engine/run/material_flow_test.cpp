/*
 * Checks how MaterialFlow turns flow records into lead times and how it reads records from lines
 * of text. The fixture sets up a small product structure with build(), which a test calls before
 * it makes a MaterialFlow, and assembly() supplies records that match that structure.
 * CreateLeadTimesString then links the instances through their next ids and takes names and marks
 * from the processes in the model. The last test checks the reading of marks by itself.
 */
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "engine/run/material_flow.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using FlowLogs = SlotMap<Symbol, SlotMap<models::IdText, List<models::PartFlowLog>>>;

/// Product B: part a is made by "make" at S1 and assembled by "fit" at S2, where b leaves the plant.
class MaterialFlowTest : public testing::Test
{
protected:
    /// With `projectIds`, the engine knows the processes as "B.0" and "B.1", while the records name them as the
    /// project does.
    void build(std::string_view fitName, bool projectIds = false)
    {
        model.Pbom().InsertMasterProduct("B"_sym, 1, 0, false);
        const Symbol make = projectIds ? "B.0"_sym : "make"_sym;
        const Symbol fit = projectIds ? "B.1"_sym : "fit"_sym;
        addProcess(make, "make"_sym, "Make"_sym);
        addProcess(fit, "fit"_sym, Symbol(fitName));
        model.Pbom().InquireProduct("B"_sym)->SetProcessIds({make, fit});
    }

    /// One stop of one instance, with its times of arrival, start, end and departure.
    static models::PartFlowLog stop(int personalId, std::optional<int> nextPersonalId, Symbol process, Symbol next,
                                    double in, double out)
    {
        // Without a next id the record keeps its default, which stands for an instance that goes
        // into no other.
        models::PartFlowLog record("a"_sym, personalId);
        if (nextPersonalId)
            record.NextPersonalId = *nextPersonalId;
        record.Products = {"B"_sym};
        record.Processes = {process};
        // The station follows from the process: "make" gives S1, and whatever else is passed gives
        // S2.
        record.Stations = {process == "make"_sym ? "S1"_sym : "S2"_sym};
        record.NextStations = {next};
        record.ArrivedTimes = {in};
        // Work starts on arrival and the part departs when work ends, so these records hold no
        // waiting time within a stop.
        record.StartWorkTimes = {in};
        record.EndWorkTimes = {out};
        record.DepartureTimes = {out};
        return record;
    }

    // Instance 1 is at "make" from 5 to 15 and goes into instance 2, which is at "fit" from 20 to
    // 90 and has no next. The link between them is the next id alone; the key in the layout is the
    // instance's own id.
    FlowLogs assembly() const
    {
        FlowLogs logs;
        auto& layout = logs.GetOrAdd("L1"_sym);
        layout.GetOrAdd(1).push_back(stop(1, 2, "make"_sym, "S2"_sym, 5, 15));
        layout.GetOrAdd(2).push_back(stop(2, std::nullopt, "fit"_sym, ""_sym, 20, 90));
        return logs;
    }

    CpnModel model{{}};

private:
    void addProcess(Symbol id, Symbol projectId, Symbol name)
    {
        // `Id` is the engine's id and `PrdProcId` the project's. They differ only when build() is
        // asked for project ids, as with "B.1" and "fit".
        model.Pbom().Insert(
            {.LayoutId = "L1"_sym, .PrdProcId = projectId, .Id = id, .ProductName = "B"_sym, .Name = name});
    }
};

// Instance 1 gets no entry of its own because it was consumed by instance 2. The one entry starts
// with the part's arrival at 5 and ends with the product's departure at 90, rather than starting
// at 20 when "fit" begins.
TEST_F(MaterialFlowTest, ALeadTimeRunsOverTheConsumedParts)
{
    build("Fit");
    MaterialFlow flow(model, "SECOND");
    const List<models::LeadTimeInfo> leadTimes = flow.CreateLeadTimesString(assembly());
    ASSERT_EQ(leadTimes.Count(), 1);
    EXPECT_EQ(leadTimes[0].InstanceId, models::IdText(2));
    EXPECT_EQ(leadTimes[0].ProductName, "B"_sym);
    EXPECT_EQ(leadTimes[0].Starttime, 5.0);
    EXPECT_EQ(leadTimes[0].Endtime, 90.0);
    EXPECT_EQ(leadTimes[0].StartProcessId, "make"_sym);
    EXPECT_EQ(leadTimes[0].EndProcessName, "Fit"_sym);
}

// The mark on "Fit" makes the count begin at that process, so the start moves from 5 to 20 while
// the end stays at 90.
TEST_F(MaterialFlowTest, AStartMarkMovesTheStart)
{
    build("Fit@s");
    MaterialFlow flow(model, "SECOND");
    const List<models::LeadTimeInfo> leadTimes = flow.CreateLeadTimesString(assembly());
    ASSERT_EQ(leadTimes.Count(), 1);
    EXPECT_EQ(leadTimes[0].Starttime, 20.0);
    EXPECT_EQ(leadTimes[0].Endtime, 90.0);
}

// The records say "fit" while the model knows the process as "B.1", so a search by engine id alone
// would find neither the mark nor the name. The names that come out keep their mark.
TEST_F(MaterialFlowTest, MarksAndNamesAreFoundUnderTheProjectsIds)
{
    build("Fit@S", true);
    MaterialFlow flow(model, "SECOND");
    const List<models::LeadTimeInfo> leadTimes = flow.CreateLeadTimesString(assembly());
    ASSERT_EQ(leadTimes.Count(), 1);
    EXPECT_EQ(leadTimes[0].Starttime, 20.0);
    EXPECT_EQ(leadTimes[0].StartProcessName, "Fit@S"_sym);
    EXPECT_EQ(leadTimes[0].EndProcessName, "Fit@S"_sym);
}

// The extra record closes a loop, 2 from 1 and 1 from 2. A walk back through the components that
// did not remember where it had been would not end.
TEST_F(MaterialFlowTest, AnInstanceThatIsItsOwnComponentIsWalkedOnce)
{
    build("Fit");
    FlowLogs logs = assembly();
    // The part that went into b claims to have come of b: a cycle that no run makes.
    logs.At("L1"_sym).GetOrAdd(3).push_back(stop(2, 1, "make"_sym, "S2"_sym, 1, 2));
    MaterialFlow flow(model, "SECOND");
    const List<models::LeadTimeInfo> leadTimes = flow.CreateLeadTimesString(logs);
    ASSERT_EQ(leadTimes.Count(), 1);
    EXPECT_EQ(leadTimes[0].Endtime, 90.0);
}

// Entries are ordered by end first, so 9 with its end at 60 leads. Instances 8 and 7 both end at
// 90, and 8 comes before 7 because it starts at 40 and not at 10.
TEST_F(MaterialFlowTest, EqualEndsPutTheLaterStartFirst)
{
    build("Fit");
    FlowLogs logs;
    auto& layout = logs.GetOrAdd("L1"_sym);
    layout.GetOrAdd(7).push_back(stop(7, std::nullopt, "fit"_sym, ""_sym, 10, 90));
    layout.GetOrAdd(8).push_back(stop(8, std::nullopt, "fit"_sym, ""_sym, 40, 90));
    layout.GetOrAdd(9).push_back(stop(9, std::nullopt, "fit"_sym, ""_sym, 0, 60));
    MaterialFlow flow(model, "SECOND");
    const List<models::LeadTimeInfo> leadTimes = flow.CreateLeadTimesString(logs);
    ASSERT_EQ(leadTimes.Count(), 3);
    EXPECT_EQ(leadTimes[0].InstanceId, models::IdText(9));
    EXPECT_EQ(leadTimes[1].InstanceId, models::IdText(8));
    EXPECT_EQ(leadTimes[2].InstanceId, models::IdText(7));
}

// A line of three fields is dropped without an error, while one of four is stored.
TEST_F(MaterialFlowTest, ATextLineNeedsFourFieldsAndNumbersForTimes)
{
    build("Fit");
    MaterialFlow flow(model, "hour");
    flow.Parse("B\tmake\tS1");
    EXPECT_TRUE(flow.FlowLogs().IsEmpty());

    flow.Parse("B\tmake\tS1\tS2");
    // With just four fields the log is filed under the id "-1", and both of its times read as -1.
    const FlowLog& stored = flow.FlowLogs().At(models::IdText("-1"_sym));
    ASSERT_EQ(stored.Logs.Count(), 1);
    EXPECT_EQ(stored.Logs[0].InputTime(), -1.0);
    EXPECT_EQ(stored.Logs[0].OutputTime(), -1.0);

    const std::string bad = "B\tmake\tS1\tS2\t4\t1\tlate\tx";
    try {
        // "late" is the first field that fails as a number, so the error names it and quotes the
        // whole line; the "x" after it is not reported.
        flow.Parse(bad);
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid StartWorkingTime : late\r\nReadLine : " + bad);
    }
    // The unit is held as its length in seconds, so "hour" gives 3600.
    EXPECT_EQ(flow.GetTimeUnit(), 3600.0);
}

// "Bore@se" ends in neither "@s" nor "@e", so the double mark cannot be taken for one of the
// single ones.
TEST(ProcessMark, TheEndOfANameMarksItWhateverItsCase)
{
    EXPECT_EQ(MarkOfProcessName("Cut@S"), ProcessMark::Start);
    EXPECT_EQ(MarkOfProcessName("cut@e"), ProcessMark::End);
    EXPECT_EQ(MarkOfProcessName("Bore@se"), ProcessMark::StartAndEnd);
    EXPECT_EQ(MarkOfProcessName("Bore"), ProcessMark::None);
}

} // namespace
} // namespace quorvik::engine
