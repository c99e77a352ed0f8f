#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/reports/standstill_account.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>

namespace quorvik::engine::proof {
namespace {

/// Runs that go on to the end of their period: the run completes, as the engineer asked for that period, and where
/// the goals are unmet it says how far it fell short, without a word of it in the stored result.
class PeriodEnd : public FactoryRunTest
{
protected:
    PeriodEnd() : FactoryRunTest("period-end") {}

    /// Runs `project` to the end of a period of `period` s and gives what the run tells there.
    std::string toldAtTheEndOf(nlohmann::json project, double period)
    {
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
        if (!result->Standstill) {
            ADD_FAILURE() << "nothing told at the end of the period";
            return {};
        }
        return StandstillText(*result->Standstill);
    }
};

/// A press that makes a bracket every 30 s, with a period of 100 s.
nlohmann::json pressedBrackets(int brackets)
{
    nlohmann::json project = FactoryDrawing("Bracket shop")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Press bracket", "Press", 30)
                                 .Plan({{"Bracket", brackets}})
                                 .Json();
    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    return project;
}

/// Brackets, each a cut blank welded with three gussets at a welder with this room in front and these other settings,
/// and a flange drill that works alone, 60 s a flange: two brackets and five flanges.
nlohmann::json bracketsAndFlanges(int welderRoom, nlohmann::json welder = nlohmann::json::object())
{
    welder["inputBufferSize"] = welderRoom;
    return FactoryDrawing("Bracket and flange shop")
        .Flow("Bracket flow", "Bracket")
        .Step("Cut gusset", "Gusset saw", 5)
        .To("Weld bracket", 3)
        .Step("Cut blank", "Saw", 10)
        .Step("Weld bracket", "Welder", 20)
        .Station("Welder", welder)
        .Flow("Flange flow", "Flange")
        .Step("Drill flange", "Flange drill", 60)
        .Plan({{"Bracket", 2}, {"Flange", 5}})
        .Json();
}

/// Ten brackets are too many for 100 s: three are pressed, at 30, 60 and 90 s, and the fourth is on the press when
/// the period ends, so nothing waits.
TEST_F(PeriodEnd, AGoalTooBigForThePeriodIsToldWithWhatWasMade)
{
    runToTheEnd(pressedBrackets(10));
    EXPECT_EQ(result->BaseResult->Period, 100);
    EXPECT_FALSE(result->CameToAStandstill);
    EXPECT_FALSE(result->Message);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->PeriodEnded);
    EXPECT_EQ(result->Standstill->Time, 100);
    ASSERT_EQ(result->Standstill->GoalsNotMet.Count(), 1);
    EXPECT_EQ(result->Standstill->GoalsNotMet[0].Product, "Bracket");
    EXPECT_EQ(result->Standstill->GoalsNotMet[0].Made, 3);
    EXPECT_EQ(result->Standstill->GoalsNotMet[0].Goal, 10);
    EXPECT_TRUE(result->Standstill->Waiting.IsEmpty());
    EXPECT_EQ(StandstillText(*result->Standstill), "The period ended at 100 s, before the run's goals were met.\r\n"
                                                   "Goals not met: Bracket 3 of 10.");
}

/// Three brackets are made by 90 s, which ends the run there with nothing to tell.
TEST_F(PeriodEnd, GoalsMetBeforeThePeriodEndsTellNothing)
{
    runToTheEnd(pressedBrackets(3));
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_FALSE(result->Standstill);
}

/// The brackets that the process record of Press bracket says were made, and those that the press's own record says.
std::pair<double, int> pressedAsRecorded(const models::RenderingResult& result)
{
    std::pair<double, int> pressed{-1.0, -1};
    for (const Ref<models::ProcessInfo>& process : result.Summary.Processes) {
        if (process->Name != "Press bracket"_sym)
            continue;
        for (const auto& [part, made] : process->Productions)
            pressed.first = made.value_or(-1.0);
        for (const auto& [station, work] : process->StationActInfos)
            pressed.second = work.Production;
    }
    return pressed;
}

/// The fourth bracket is on the press, from 90 s, when the period ends at 100 s: it was counted as its pressing began,
/// but the records of the run say three, as many as were pressed.
TEST_F(PeriodEnd, AWorkThePeriodCutsShortIsNotCountedAsMade)
{
    runToTheEnd(pressedBrackets(10));
    EXPECT_EQ(pressedAsRecorded(*result), std::pair(3.0, 3));
}

/// A press that works any number of brackets at once takes all ten at the start, and the period ends at 20 s before
/// any of them is pressed.
TEST_F(PeriodEnd, WorksAStationWorksAtOnceThatThePeriodCutsShortAreNotCountedAsMade)
{
    nlohmann::json project = pressedBrackets(10);
    project["layouts"][0]["stations"][0]["parallel"] = 0;
    project["renderingCondition"]["renderingParameters"]["period"] = 20;
    runToTheEnd(project);
    EXPECT_EQ(pressedAsRecorded(*result), std::pair(0.0, 0));
}

/// The linked extrusion line of the examples, whose saw (45 s) joins each profile 5 s after the extruder (30 s) begins
/// it: a profile every 50 s, cut at 50, 100, 150 and 200 s, and the extruder waits from 30 s into each cycle until the
/// saw has left the linked work. With a period of 240 s and a goal of eight, four are made; the extruder has ended
/// its fifth profile at 230 s and waits for the saw, which cuts it until 250 s, to finish before it goes on.
TEST_F(PeriodEnd, ALinkedWorkWaitingForItsPartnerIsToldAtTheEnd)
{
    nlohmann::json project =
        nlohmann::json::parse(ReadFile(ExamplesFolder() / "linked-extrusion-line" / "project.json"));
    EXPECT_EQ(toldAtTheEndOf(project, 240), "The period ended at 240 s, before the run's goals were met.\r\n"
                                            "Goals not met: Window profile 4 of 8.\r\n"
                                            "Waiting at the end: Extruder waits for its linked station Saw to finish.");
}

/// The timetabled AGV of the examples, set to carry one blank at a time: it leaves its bay at 60 s, the one departure
/// of its timetable, brings the drill one blank and parks again, and its next departure, a day later at 86460 s,
/// comes after the period of a day has ended. The account names the AGV and the departure it waits for.
TEST_F(PeriodEnd, ATimetabledVehicleWhoseNextDepartureComesAfterTheEndIsToldWaitingForIt)
{
    nlohmann::json project =
        nlohmann::json::parse(ReadFile(ExamplesFolder() / "agv-timetabled-to-the-drill" / "project.json"));
    for (nlohmann::json& property : project["assets"]["agents"][0]["properties"])
        if (property["name"] == "MaxLoadage")
            property["value"] = "1";
    EXPECT_EQ(toldAtTheEndOf(project, 86400),
              "The period ended at 86400 s, before the run's goals were met.\r\n"
              "Goals not met: Drilled bracket 1 of 2.\r\n"
              "Waiting at the end: Timetabled AGV 0.0 waits at Parking bay for its next departure at 86460 s.");
}

/// The same AGV with room for both blanks and a drill that takes 200 s a bracket: it brings both blanks in its one trip
/// of the day and parks again, and the drill has drilled one and is at the second when the period ends at 400 s. The
/// AGV has nothing left to fetch, so its next departure is not what the goals wait for, and the account does not name
/// it, which it did before.
TEST_F(PeriodEnd, ATimetabledVehicleWithNothingLeftToFetchIsNotToldWaitingForItsDeparture)
{
    nlohmann::json project =
        nlohmann::json::parse(ReadFile(ExamplesFolder() / "agv-timetabled-to-the-drill" / "project.json"));
    project["stationActivities"][1]["worktime"] = 200.0;
    EXPECT_EQ(toldAtTheEndOf(project, 400), "The period ended at 400 s, before the run's goals were met.\r\n"
                                            "Goals not met: Drilled bracket 1 of 2.");
}

/// A lathe whose turning wants two workers at once, with one operator assigned, and a drill that works alone, 60 s a
/// flange. The drill keeps the run going, on its second flange when the period ends at 100 s, while the lathe has
/// waited from the start for the crew it can never gather, and the account says how many it wants of how many.
TEST_F(PeriodEnd, AShortCrewIsToldWithHowManyItWantsAtTheEnd)
{
    nlohmann::json project = FactoryDrawing("Crew shop")
                                 .Station("Pin lathe", {{"x", 0}})
                                 .Station("Flange drill", {{"x", 6}})
                                 .Member("Operator", "Worker_Standard", 1)
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Pin lathe", 60)
                                 .Activity({{"assignments", ":0"}, {"headcount", 2}})
                                 .Flow("Flange flow", "Flange")
                                 .Step("Drill flange", "Flange drill", 60)
                                 .Plan({{"Pin", 5}, {"Flange", 5}})
                                 .Json();
    EXPECT_EQ(toldAtTheEndOf(project, 100),
              "The period ended at 100 s, before the run's goals were met.\r\n"
              "Goals not met: Pin 0 of 5; Flange 1 of 5.\r\n"
              "Waiting at the end: Pin lathe waits for workers, 2 wanted at once for Turn pin of Pin and 1 assigned.");
}

/// A bracket is a cut blank welded with three gussets, four parts at once, at a welder whose front has room for three,
/// so it never welds; a drill that works alone, 60 s a flange, keeps the run going to the period's end at 100 s. The
/// account names the welder as too small, as a standstill's does, since no period however long would let it weld.
TEST_F(PeriodEnd, AStationTooSmallForOneWorkIsToldAtTheEnd)
{
    nlohmann::json project = bracketsAndFlanges(3);
    const std::string text = toldAtTheEndOf(project, 100);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->PeriodEnded);
    ASSERT_EQ(result->Standstill->TooSmallForOneWork.Count(), 1);
    const models::Standstill::TooSmall& small = result->Standstill->TooSmallForOneWork[0];
    EXPECT_EQ(small.Process, "Weld bracket");
    EXPECT_EQ(small.Pieces, 4);
    ASSERT_EQ(small.Stations.Count(), 1);
    EXPECT_EQ(small.Stations[0].Station, "Welder");
    EXPECT_EQ(small.Stations[0].Parts, 3);
    EXPECT_EQ(text.rfind("The period ended at 100 s, before the run's goals were met.\r\n"
                         "Goals not met: Bracket 0 of 2; Flange 1 of 5.",
                         0),
              0)
        << text;
    EXPECT_NE(text.find("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder has room for 3."),
              std::string::npos)
        << text;
}

/// The crates of a batch for each order: nailed from slats that the nailing station brings in itself, carried over by a
/// driver in 5 s and painted in a booth with room for two in front, so that the order's batch of three never gets in;
/// a drill that works alone, 60 s a flange, keeps the run going to the period's end at 100 s. The driver waits for room
/// at the booth there as at a standstill, and the account names the booth as too small for the batch.
TEST_F(PeriodEnd, AStationTooSmallForTheBatchThatALoadWaitsToBringInIsToldAtTheEnd)
{
    nlohmann::json project = FactoryDrawing("Crate and flange shop")
                                 .Flow("Crate flow", "Crate")
                                 .Step("Nail crate", "Nailing station", 10)
                                 .Step("Paint crate", "Paint booth", 10)
                                 .Station("Nailing station", {{"inputBufferSize", 1}})
                                 .Station("Paint booth", {{"inputBufferSize", 2}})
                                 .Member("Driver", "Worker_Standard")
                                 .Transport("Nail crate", "Paint crate", {{"transferTime", 5}})
                                 .Flow("Flange flow", "Flange")
                                 .Step("Drill flange", "Flange drill", 60)
                                 .Plan({{"Crate", 3}, {"Flange", 5}})
                                 .Json();
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    const std::string text = toldAtTheEndOf(project, 100);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->PeriodEnded);
    EXPECT_NE(
        text.find("\r\nToo small for one work: Paint crate takes 3 parts at once, but Paint booth has room for 2."),
        std::string::npos)
        << text;
}

/// The brackets of a batch for each order, each welded from a blank and three gussets, beside a flange drill that
/// keeps the run going to the period's end at 100 s. The saw hands its batch of two blanks straight on and fills the
/// welder's room for two, so that the batch of six gussets never finds a place: the welder waits for it for good, and
/// the account names it too small, as at a standstill. So it does where a stop takes the waiting welder before the
/// end, as it waits for the same once the stop is over.
TEST_F(PeriodEnd, AStationThatNoOrderOfBatchesHandedOnFitsIsToldAtTheEnd)
{
    const struct
    {
        const char* stop;
        std::string plans;
        nlohmann::json welder;
    } stops[] = {
        {"none", "", nlohmann::json::object()},
        {"a planned service from 90 s", "\n#MAINTENANCEPLANS\nWelder,0001/01/01 00:01:30,0001/01/01 00:10:00,,1",
         nlohmann::json::object()},
        {"a breakdown from 60 s", "", {{"mtbf", "60"}, {"mttr", "500"}}},
    };
    for (const auto& [stop, plans, welder] : stops) {
        SCOPED_TRACE(stop);
        nlohmann::json project = bracketsAndFlanges(2, welder);
        project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER" + plans;
        const std::string text = toldAtTheEndOf(project, 100);
        ASSERT_TRUE(result->Standstill);
        EXPECT_TRUE(result->Standstill->PeriodEnded);
        EXPECT_NE(
            text.find("\r\nToo small for one work: Weld bracket takes 8 parts at once, but Welder has room for 2."),
            std::string::npos)
            << text;
    }
}

/// A lathe turns a shaft in 60 s, eight wanted, and is serviced from 0:05:30 to 0:10:00 by two fitters at once, where
/// the drawing has one: the service waits for the second for good. Alone, the lathe stands still; beside a drill that
/// works alone, 300 s a flange, the run goes on to the period's end at 1,000 s. Either account tells the lathe waiting
/// for the workers of its service, as it tells a work whose crew can never gather, and the conversion warns of it.
TEST_F(PeriodEnd, AServiceThatCanNeverGatherItsCrewIsToldWaitingForItsWorkers)
{
    for (const bool withDrill : {false, true}) {
        SCOPED_TRACE(withDrill);
        FactoryDrawing drawing("Lathe and flange shop");
        drawing.Member("Fitter", "Worker_Standard").Flow("Shaft flow", "Shaft").Step("Turn shaft", "Lathe", 60);
        if (withDrill)
            drawing.Flow("Flange flow", "Flange").Step("Drill flange", "Flange drill", 300);
        drawing.Plan(withDrill ? std::vector<PlannedLot>{{"Shaft", 8}, {"Flange", 5}}
                               : std::vector<PlannedLot>{{"Shaft", 8}});
        nlohmann::json project = drawing.Json();
        project["desc"] = "Service of the lathe\n#MAINTENANCEPLANS\n"
                          "Lathe,0001/01/01 00:05:30,0001/01/01 00:10:00,,1,Team.Fitter,2";
        project["renderingCondition"]["renderingParameters"]["period"] = 1000;
        if (withDrill)
            runToTheEnd(project);
        else
            runToAStandstill(project);
        ASSERT_TRUE(result->Standstill);
        EXPECT_EQ(result->Standstill->PeriodEnded, withDrill);
        const std::string text = StandstillText(*result->Standstill);
        const std::string heading = withDrill ? "\r\nWaiting at the end: " : "\r\nWaiting: ";
        EXPECT_NE(
            text.find(heading + "Lathe waits for workers, 2 wanted at once for planned maintenance and 1 assigned."),
            std::string::npos)
            << text;
        // The conversion has warned of the service's crew, as of a work's.
        const auto warned = result->Warnnings.Find("WarnInvalidAssignmentOnStA"_sym);
        ASSERT_TRUE(warned);
        ASSERT_EQ(warned->Count(), 1);
        EXPECT_EQ((*warned)[0],
                  "* Warnning : Invalid Assignment, Station=\"Lathe\", PlanedMaintenance=\"0001/01/01 00:05:30\",  "
                  "Assignment=\"2 wanted at once, 1 assigned\"");
    }
}

/// A press that sets two of its die at the start of each stroke, where the stock holds one: it waits for the second
/// for good. Alone, it stands still at once; beside a drill that works alone, 300 s a flange, the run goes on to the
/// period's end at 1,000 s, and so it does where the press breaks down at 60 s and is under repair until long after
/// the end, as its repair does not end the wait. Each account names the die and what the stock holds.
TEST_F(PeriodEnd, APressThatSetsMoreOfItsDieThanTheStockHoldsIsToldWaitingForItForGood)
{
    const struct
    {
        const char* Name;
        bool WithDrill;
        nlohmann::json Press;
    } cases[] = {
        {"alone", false, nlohmann::json::object()},
        {"beside a drill", true, nlohmann::json::object()},
        {"beside a drill, under repair at the end", true, {{"mtbf", "60"}, {"mttr", "5000"}}},
    };
    for (const auto& [name, withDrill, press] : cases) {
        SCOPED_TRACE(name);
        const nlohmann::json setTwo = {
            ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, 0, 2)};
        FactoryDrawing drawing("Press and flange shop");
        drawing.Station("Press", press)
            .Flow("Cover flow", "Cover")
            .Step("Stamp cover", "Press", 10)
            .Activity({{"toolingActivities", setTwo}});
        if (withDrill)
            drawing.Flow("Flange flow", "Flange").Step("Drill flange", "Flange drill", 300);
        drawing.Plan(withDrill ? std::vector<PlannedLot>{{"Cover", 5}, {"Flange", 5}}
                               : std::vector<PlannedLot>{{"Cover", 5}});
        nlohmann::json project = drawing.Json();
        project["assets"]["toolings"] = {{{"name", "Die A"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
        project["renderingCondition"]["renderingParameters"]["period"] = 1000;
        if (withDrill)
            runToTheEnd(project);
        else
            runToAStandstill(project);
        ASSERT_TRUE(result->Standstill);
        EXPECT_EQ(result->Standstill->PeriodEnded, withDrill);
        const std::string heading = withDrill ? "\r\nWaiting at the end: " : "\r\nWaiting: ";
        const std::string text = StandstillText(*result->Standstill);
        EXPECT_NE(text.find(heading + "Press waits for 2 of Die A, of which the stock holds 1."), std::string::npos)
            << text;
    }
}

/// A press of three places behind one front place, set up for 10 s before it presses a cap in 30 s from a disc that it
/// brings in itself; two caps. The place that sets up keeps the front place for its disc and presses both caps, from
/// 10 and 40 s, while the other two wait for room in front from the start: at 35 s the first is pressing the first
/// cap, and the account says that the press waits for room in front. At 50 s it is pressing the second, the order has
/// no cap left to bring a disc in for, and the other two idle for want of work: nothing waits, though their wait
/// still reads room in front.
TEST_F(PeriodEnd, APressWaitingForRoomInFrontForTheDiscItBringsInIsToldSo)
{
    nlohmann::json project = FactoryDrawing("Triple press")
                                 .Station("Triple press", {{"parallel", 3}, {"inputBufferSize", 1}})
                                 .Flow("Cap flow", "Cap")
                                 .Step("Press cap", "Triple press", 30)
                                 .Process({{"setup", 10}})
                                 .Plan({{"Cap", 2}})
                                 .Json();
    EXPECT_EQ(toldAtTheEndOf(project, 35), "The period ended at 35 s, before the run's goals were met.\r\n"
                                           "Goals not met: Cap 0 of 2.\r\n"
                                           "Waiting at the end: Triple press waits for room in front for its parts.");
    EXPECT_EQ(toldAtTheEndOf(project, 50), "The period ended at 50 s, before the run's goals were met.\r\n"
                                           "Goals not met: Cap 1 of 2.");
}

/// A press that presses a blank in 10 s, with one place behind it, for a drill that drills it in 60 s, with one place
/// in front; ten blanks and a period of 100 s. The drill takes the first blank at 10 s and drills it until 70 s; the
/// second, pressed by 20 s, stays behind the press, which waits for room there until the drill takes it at 70 s, and
/// again once it has pressed the third by 80 s. At 100 s the drill is on the second blank and the press waits behind.
TEST_F(PeriodEnd, APressWaitingForRoomBehindIsToldSo)
{
    nlohmann::json project = FactoryDrawing("Blank shop")
                                 .Station("Press", {{"x", 0}, {"outputBufferSize", 1}})
                                 .Station("Drill", {{"x", 6}, {"inputBufferSize", 1}})
                                 .Flow("Blank flow", "Blank")
                                 .Step("Press blank", "Press", 10)
                                 .Step("Drill blank", "Drill", 60)
                                 .Plan({{"Blank", 10}})
                                 .Json();
    EXPECT_EQ(toldAtTheEndOf(project, 100), "The period ended at 100 s, before the run's goals were met.\r\n"
                                            "Goals not met: Blank 1 of 10.\r\n"
                                            "Waiting at the end: Press waits for room behind for its parts.");
}

/// The battery cart of the examples, which fetches both blanks in one trip, the bracket loop, whose bin holds two
/// blanks, and the driver and the tractor of the examples, each set to carry two at a time, each with room behind the
/// station it loads at for one, and a second station that fails every 100 s, which keeps the clock going to the
/// period's end at 1000 s. The load or the bin never lies ready, as the station gives out no more until the one behind
/// goes, and the account says so, as at the standstill that the same drawing comes to without the failures; before,
/// it told only the goals short, or the station waiting for room behind.
TEST_F(PeriodEnd, ALoadLargerThanTheRoomBehindIsToldWaitingForGood)
{
    for (const auto& [example, twoAtATime, said] :
         {std::tuple{"battery-cart-to-the-drill", false,
                     "Battery cart 0.0 waits for a load of 2 parts at Blank rack, which has room behind for 1."},
          {"bracket-kanban-loop", false,
           "Blanking press waits for room behind for its parts; Bin runner BIN-1 waits for a full "
           "bin of 2 at Blanking press, which has 1."},
          {"pallet-transfer", true,
           "Nailing station waits for room behind for its parts; Driver 0.0 waits for a load of 2 parts at Nailing "
           "station, which has room behind for 1."},
          {"tractor-to-the-kiln", true,
           "Log saw waits for room behind for its parts; Yard tractor 0.0 waits for a load of 2 parts at Log saw, "
           "which has room behind for 1."}}) {
        SCOPED_TRACE(example);
        nlohmann::json project = nlohmann::json::parse(ReadFile(ExamplesFolder() / example / "project.json"));
        if (twoAtATime)
            project["transportActivities"][0]["behavior"] = "TW,2,0";
        project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
        project["layouts"][0]["stations"][1]["mtbf"] = "100";
        project["layouts"][0]["stations"][1]["mttr"] = "50";
        const std::string told = toldAtTheEndOf(project, 1000);
        EXPECT_NE(told.find(std::string("\r\nWaiting at the end: ") + said), std::string::npos) << told;
    }
}

/// A coil cutter, 15 s a strip, and an eccentric press of two units, 60 s a bracket, one worker for both and a room of
/// one in front of the press; five brackets and a period of 270 s. A fitter services each unit of the press from 60 to
/// 180 s, one at a time, and a unit may begin no bracket that the service would cut. The worker cuts the five strips
/// by 75 s; the first goes into the room while the units wait for the service, and the others stay behind the cutter.
/// The fitter services one unit to 180 s and then the other, which takes its whole 120 s, to 300 s. The first unit
/// stamps the first bracket from 186 s, after the worker's walk, to 246 s and then idles, as a station takes in no
/// parts while any of its units is out of order. The account names the press, as its refusal is what keeps the goal
/// from being met, and the strips that wait for it; before, it told only the goal short.
TEST_F(PeriodEnd, AStationThatTakesNoPartsWhileAUnitOfItIsOutOfOrderIsToldWithThePartsThatWaitForIt)
{
    nlohmann::json project = FactoryDrawing("Press shop")
                                 .Member("Lone hand", "Worker_Standard", 1)
                                 .Member("Fitter", "Worker_Standard", 1)
                                 .Flow("Wall bracket flow", "Wall bracket")
                                 .Step("Cut wall strip", "Coil cutter", 15)
                                 .Activity({{"assignments", "0"}})
                                 .Step("Stamp wall bracket", "Eccentric press", 60)
                                 .Activity({{"assignments", "0"}})
                                 .Station("Eccentric press", {{"parallel", 2}, {"inputBufferSize", 1}})
                                 .Plan({{"Wall bracket", 5}})
                                 .Json();
    project["desc"] = "#MAINTENANCEPLANS\nEccentric press,0001/01/01 00:01:00,0001/01/01 00:03:00,,1,Team.Fitter,1";
    const std::string told = toldAtTheEndOf(project, 270);
    const std::string::size_type waiting = told.find("\r\nWaiting at the end: ");
    ASSERT_NE(waiting, std::string::npos) << told;
    EXPECT_NE(told.find("Goals not met: Wall bracket 1 of 5."), std::string::npos) << told;
    EXPECT_EQ(told.substr(waiting), "\r\nWaiting at the end: Eccentric press takes in no parts while a unit of it "
                                    "stands in PlanedMaintenance, and 4 parts wait for it behind Coil cutter.");
}

/// A strip cutter, 20 s a strip, and curing presses of two units, 50 s a seal, whose shift is the first 100 s of each
/// day; eight seals and a period of 3600 s. The cutter cuts all eight strips by 160 s. The presses cure the first two,
/// from 20 and 40 s, by 70 and 90 s, and begin the next two at 70 and 90 s, which their shift's end cuts short at
/// 100 s: at the period's end they stand in the day off after their day's last shift, with two seals in hand and four
/// strips in front. Their hours keep the goal from being met; before, the account told only the goal short.
TEST_F(PeriodEnd, AStationOffItsShiftWithWorkWaitingIsToldAtTheEnd)
{
    nlohmann::json project = FactoryDrawing("Rubber shop")
                                 .Flow("Seal flow", "Door seal")
                                 .Step("Cut strip", "Strip cutter", 20)
                                 .Step("Cure seal", "Curing presses", 50)
                                 .Station("Curing presses", {{"parallel", 2}, {"workingHourGroup", 0}})
                                 .Plan({{"Door seal", 8}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Press shift"}, {"times", {{{"begin", 0}, {"end", 100 * TICKS_PER_SECOND}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Presses"}, {"worktime", 0}}};
    EXPECT_EQ(toldAtTheEndOf(project, 3600),
              "The period ended at 3600 s, before the run's goals were met.\r\nGoals not met: Door seal 2 of 8.\r\n"
              "Waiting at the end: Curing presses stands in DayOff with work waiting.");
}

} // namespace
} // namespace quorvik::engine::proof
