#include "example_files.h"
#include "factory_drawing.h"
#include "hunt_factories.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::hunt {
namespace {

constexpr long long TICKS_PER_SECOND = 10'000'000;

long long ticksAt(double hours)
{
    return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND;
}

// ---- Failures and stops

/// A press that is set up for 100 s before its first cover and then stamps a cover in 20 s, five covers; it fails
/// 50 s after it last came back and is mended in 30 s.
nlohmann::json pressSetUpAndFailing()
{
    return FactoryDrawing("Cover shop")
        .Station("Cover press", {{"mtbf", "50"}, {"mttr", "30"}})
        .Flow("Cover flow", "Cover")
        .Step("Stamp cover", "Cover press", 20)
        .Process({{"setup", 100}})
        .Plan({{"Cover", 5}})
        .Json();
}

/// Only a main work is cut at the failure time; a set-up runs to its end. The failure drawn at 50 s falls into the
/// set-up, and when the set-up ends at 100 s that time is past, so the next failure is drawn from then: none happens
/// at 100 s, the first at 150 s, in the third cover. Covers 1 and 2 are stamped 100 to 140 s, cover 3 from 140 s
/// until the failure, mended by 180 s and finished 10 s later; the next failure is due at 230 s, the moment the
/// fifth cover is done.
TEST_F(HuntFactories, AFailureDueDuringASetUpIsPassedOverAndTheNextComesAfterIt)
{
    runToTheEnd(pressSetUpAndFailing());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 230);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
    EXPECT_EQ(result->BaseResult->Setuptime, 100);
    auto press = spans("Cover press");
    EXPECT_EQ(press["Maintenance"], 100);
    EXPECT_EQ(press["Working"], 100);
    EXPECT_EQ(press["Repairing"], 30) << "one repair";

    // The status log samples the plant at every change: covers made, the share of the time so far that the press
    // worked in percent, and nothing for assets, which it has none of.
    std::istringstream log(report(models::LogMode::StatusLog));
    std::vector<std::string> plant;
    for (std::string line; std::getline(log, line);)
        if (line.starts_with("1\t"))
            plant.push_back(line.substr(2, line.find('\r') - 2));
    EXPECT_EQ(plant, (std::vector<std::string>{"0\t0\t0", "0\t0\t0", "1\t16.7\t0", "2\t28.6\t0", "2\t33.3\t0",
                                               "2\t27.8\t0", "3\t31.6\t0", "4\t38.1\t0", "5\t43.5\t0"}));
}

/// A press in a plant whose calendar has a stop from 1,000 s to 2,000 s of the first day, ended by one finish mode;
/// it stamps a cover in 300 s and six are wanted.
nlohmann::json pressWithAStop(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Stop shop")
                                 .Station("Cover press", {{"workingHourGroup", 0}})
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Cover press", 300)
                                 .Plan({{"Cover", 6}})
                                 .Json();
    project["masters"]["calendars"] = {{{"name", "Plant calendar"},
                                        {"holidays",
                                         {{{"begin", 1000 * TICKS_PER_SECOND},
                                           {"end", 2000 * TICKS_PER_SECOND},
                                           {"behaviorOnTerminate", finishMode}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Plant"}, {"worktime", -1}, {"calendar", 0}}};
    return project;
}

/// The fourth cover is on the press, begun at 900 s, when the stop begins. By the finish mode:
/// - stopping at the start and going on after it: 100 s of it are done, the other 200 s after the stop, and the last
///   cover is done at 2,800 s;
/// - starting nothing that cannot be finished before the stop: the press waits from 900 s and stamps the last three
///   from 2,000 s, to 2,900 s;
/// - going on until the job is done: the fourth is done at 1,200 s and the last two from 2,000 s, to 2,600 s;
/// - handing the job over, with nobody to hand it to, is the first case.
/// A stop of the calendar is out of hours (a day off is what follows the last shift of a day). A job cut by the stop
/// is one execution, counted in the first of the two working records it spans: six covers, six executions.
TEST_F(HuntFactories, TheFinishModeOfAStopDecidesWhatBecomesOfTheCoverOnThePress)
{
    struct Case
    {
        int Mode;
        double Period;
        double Stopped;
        double Waited;
    };
    for (const Case& stop :
         {Case{0, 2800, 1000, 0}, Case{1, 2900, 1000, 100}, Case{2, 2600, 800, 0}, Case{3, 2800, 1000, 0}}) {
        SCOPED_TRACE(stop.Mode);
        runToTheEnd(pressWithAStop(stop.Mode));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, stop.Period);
        auto press = spans("Cover press");
        EXPECT_EQ(press["Working"], 1800);
        EXPECT_EQ(press["OutOfHours"], stop.Stopped);
        EXPECT_EQ(press["Idling/UnfulfilledFinishCondition"], stop.Waited);
        EXPECT_EQ(press["DayOff"], 0);
        EXPECT_EQ(made("Cover press"), 6);
    }
}

/// The same press set up for 1,100 s before its covers, stopping at the stop's start and going on after it: the set-up
/// is cut at 1,000 s and its last 100 s follow the stop, so the six covers are stamped from 2,100 to 3,900 s. It is
/// one set-up, counted in the first of its two records.
TEST_F(HuntFactories, ASetUpThatAStopCutsIsOneSetUp)
{
    nlohmann::json project = pressWithAStop(0);
    project["productionProcesses"][0]["processes"][0]["setup"] = 1100;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Period, 3900);
    std::vector<std::pair<double, int>> setUps;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Cover press"_sym).Statuses[0])
        if (models::STATION_STATUS_NAMES.at(record.Status) == "Maintenance")
            setUps.emplace_back(record.SpanTime, record.ExecutedNumber);
    EXPECT_EQ(setUps, (std::vector<std::pair<double, int>>{{1000, 1}, {100, 0}}));
    EXPECT_EQ(made("Cover press"), 6);
}

/// A lathe turns an axle in 60 s, eight wanted, and is serviced by its fitter from 0:05:30 to 0:10:00, by a plan of
/// the description that ends its work by one finish mode. The fitter also runs the drill, 6 m along, which drills one
/// bracket in 400 s from a blank that a saw cuts in 200 s.
nlohmann::json lathesServiceByABusyFitter(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Busy fitter")
                                 .Station("Lathe")
                                 .Station("Drill")
                                 .Station("Saw")
                                 .Member("Fitter", "Worker_Standard")
                                 .Flow("Axle flow", "Axle")
                                 .Step("Turn axle", "Lathe", 60)
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Saw blank", "Saw", 200)
                                 .Step("Drill bracket", "Drill", 400)
                                 .Activity({{"assignments", "0"}})
                                 .Plan({{"Axle", 8}, {"Bracket", 1}})
                                 .Json();
    project["desc"] = "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:05:30,0001/01/01 00:10:00,," +
                      std::to_string(finishMode) + ",Team.Fitter,1";
    return project;
}

/// The service is due at 330 s, in the sixth axle, while the fitter drills from 200 to 600 s; it waits for her, she
/// walks over by 606 s and it takes its whole 270 s, to 876 s, whenever it begins. By the finish mode:
/// - stopping at the start: the sixth axle is cut at 330 s with 30 s done and finished after the service, the last
///   two follow: 1,026 s;
/// - starting nothing that cannot be finished before it: the lathe stands idle from 300 s, and the last three axles
///   follow the service: 1,056 s;
/// - going on until the job is done: the sixth axle is done at 360 s, and the last two follow the service: 996 s.
TEST_F(HuntFactories, AServiceThatFindsItsFitterBusyWaitsForHerAndStillTakesItsLength)
{
    struct Case
    {
        int Mode;
        double Period;
        double WaitedForTheFitter;
        double Idle;
    };
    for (const Case& service : {Case{0, 1026, 276, 0}, Case{1, 1056, 276, 30}, Case{2, 996, 246, 0}}) {
        SCOPED_TRACE(service.Mode);
        runToTheEnd(lathesServiceByABusyFitter(service.Mode));
        EXPECT_EQ(result->BaseResult->Production, 9);
        EXPECT_EQ(result->BaseResult->Period, service.Period);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 480);
        EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 270);
        EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], service.WaitedForTheFitter);
        EXPECT_EQ(lathe["Idling/UnfulfilledFinishCondition"], service.Idle);
        auto fitter = assetsSpans().at(0);
        EXPECT_EQ(fitter["Working"], 400);
        EXPECT_EQ(fitter["Maintenance"], 270);
        EXPECT_EQ(fitter["Moving"], 6);
    }
}

/// A lathe that its turner runs turns a shaft in 60 s, eight wanted, and is serviced by the fitter from 0:05:30 to
/// 0:10:00; it starts no shaft that it could not finish before the service. Both work at the lathe, one on its shafts
/// and one on its service, so the fitter's dispatcher must hear of the service as well as of the work. Five shafts by
/// 300 s, idle to 330 s, the service to 600 s, three more shafts: 780 s. The same when the turner is the fitter.
TEST_F(HuntFactories, AServiceOfALatheThatHasItsOwnOperatorStillCallsTheFitter)
{
    for (const char* turner : {"1", "0"}) {
        SCOPED_TRACE(turner);
        nlohmann::json project = FactoryDrawing("Manned lathe")
                                     .Station("Lathe")
                                     .Member("Fitter", "Worker_Standard")
                                     .Member("Turner", "Worker_Standard")
                                     .Flow("Shaft flow", "Shaft")
                                     .Step("Turn shaft", "Lathe", 60)
                                     .Activity({{"assignments", turner}})
                                     .Plan({{"Shaft", 8}})
                                     .Json();
        project["desc"] = "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:05:30,0001/01/01 00:10:00,,1,"
                          "Team.Fitter,1";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 780);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 480);
        EXPECT_EQ(lathe["Idling/UnfulfilledFinishCondition"], 30);
        EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 270);
        EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], 0);
    }
}

/// A bar store hands a bar on in 10 s to a lathe 6 m along, which turns it into a shaft in 5 s; a saw 6 m further on
/// saws a plate in 40 s. One turner runs the lathe and the saw; one shaft and one plate are wanted. The lathe is
/// serviced from 0:00:45 to 0:01:45 and starts nothing that it could not finish before the service. The crew of the
/// service is nobody, or the turner.
nlohmann::json latheServicedWhileReadyForItsTurner(const std::string& crew)
{
    nlohmann::json project = FactoryDrawing("Turner of two")
                                 .Station("Bar store")
                                 .Station("Lathe")
                                 .Station("Saw")
                                 .Member("Turner", "Worker_Standard")
                                 .Flow("Shaft flow", "Shaft")
                                 .Step("Pick bar", "Bar store", 10)
                                 .Step("Turn shaft", "Lathe", 5)
                                 .Activity({{"assignments", "0"}})
                                 .Flow("Plate flow", "Plate")
                                 .Step("Saw plate", "Saw", 40)
                                 .Activity({{"assignments", "0"}})
                                 .Plan({{"Shaft", 1}, {"Plate", 1}})
                                 .Json();
    project["desc"] =
        "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:00:45,0001/01/01 00:01:45,,1" + crew;
    return project;
}

/// The bar is at the lathe at 10 s, and the lathe is ready for it. The turner saws until 40 s, when a shaft would
/// still be done by 45 s, and is sent over; but he comes at 46 s, when the service has begun, and the shaft can no
/// longer be turned before it. The lathe goes into its service at 45 s and keeps the shaft for after it:
/// - without a crew the service takes 45 to 105 s, the turner waits at the lathe, and he turns the shaft: 110 s;
/// - with the turner as its crew the service waits for him, begins when he comes and takes its whole 60 s, and he then
///   turns the shaft: 111 s.
TEST_F(HuntFactories, ALatheReadyForItsTurnerWhenItsServiceIsDueGoesIntoTheService)
{
    struct Case
    {
        std::string Crew;
        double Period;
        double WaitedForTheCrew;
        double TurnerServicing;
    };
    for (const Case& service : {Case{"", 110, 0, 0}, Case{",Team.Turner,1", 111, 1, 60}}) {
        SCOPED_TRACE(service.Crew);
        runToTheEnd(latheServicedWhileReadyForItsTurner(service.Crew));
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, service.Period);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Idling/WaitingWorkers"], 35);
        EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], service.WaitedForTheCrew);
        EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 60);
        EXPECT_EQ(lathe["Working"], 5);
        auto turner = assetsSpans().at(0);
        EXPECT_EQ(turner["Working"], 45);
        EXPECT_EQ(turner["Maintenance"], service.TurnerServicing);
        EXPECT_EQ(turner["Moving"], 6);
    }
}

/// The turner of a lathe also picks its bars at the bar store, 6 m before it, in 10 s; the lathe turns a shaft in 30 s,
/// and one is wanted. The lathe is serviced from 0:00:45 to 0:01:45 and starts nothing that it could not finish
/// before the service; the crew of the service is nobody, or the turner.
nlohmann::json latheWhoseTurnerComesTooLateForAShaft(const std::string& crew)
{
    nlohmann::json project = FactoryDrawing("Late turner")
                                 .Station("Bar store")
                                 .Station("Lathe")
                                 .Member("Turner", "Worker_Standard")
                                 .Flow("Shaft flow", "Shaft")
                                 .Step("Pick bar", "Bar store", 10)
                                 .Step("Turn shaft", "Lathe", 30)
                                 .Plan({{"Shaft", 1}})
                                 .Json();
    for (nlohmann::json& activity : project["stationActivities"])
        activity["assignments"] = "0";
    project["desc"] =
        "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:00:45,0001/01/01 00:01:45,,1" + crew;
    return project;
}

/// The bar is at the lathe at 10 s, and the lathe, which could have the shaft done by 40 s, is ready for it; the
/// turner walks over and comes at 16 s, when the shaft would end after 45 s. He leaves the lathe, and he is not sent
/// back to it for a shaft it may not begin: the lathe waits for its service. Without a crew the service takes 45 to
/// 105 s; with the turner as its crew he does it where he stands, from 45 s. He turns the shaft after it: 135 s. So
/// too when the turning has a finish mode of its own: the lathe might begin it, but the turner, who measures it
/// against the service, may not, and the lathe goes into its service when it is due.
TEST_F(HuntFactories, ATurnerWhoComesTooLateForAShaftBeforeTheServiceIsNotSentBackForIt)
{
    for (const char* turning : {"", "F:TBE", "F:CUC", "F:TWT", "F:TAE"})
        for (const char* crew : {"", ",Team.Turner,1"}) {
            SCOPED_TRACE(std::string(turning) + crew);
            nlohmann::json project = latheWhoseTurnerComesTooLateForAShaft(crew);
            project["stationActivities"].back()["behavior"] = turning;
            runToTheEnd(project);
            EXPECT_EQ(result->BaseResult->Production, 1);
            EXPECT_EQ(result->BaseResult->Period, 135);
            auto lathe = spans("Lathe");
            EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], 0);
            EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 60);
            EXPECT_EQ(lathe["Working"], 30);
            auto turner = assetsSpans().at(0);
            EXPECT_EQ(turner["Working"], 40);
            EXPECT_EQ(turner["Maintenance"], std::string(crew).empty() ? 0 : 60);
            EXPECT_EQ(turner["Moving"], 6);
        }
}

/// A press of two places side by side presses a cover in 30 s, six wanted; its one presser works it and is the fitter
/// of both places' service, from 0:00:40 to 0:01:40. When a place goes into its service while he waits there for its
/// work, he leaves that work for the service and is not sent back to it, which the other place still wants done: by
/// any finish mode the covers are all pressed.
TEST_F(HuntFactories, APresserWhoServicesBothPlacesOfHisPressLeavesTheWorkOfOneForItsService)
{
    for (int finishMode : {0, 1, 2, 3}) {
        SCOPED_TRACE(finishMode);
        nlohmann::json project = FactoryDrawing("Twin press shop")
                                     .Station("Twin press", {{"parallel", 2}})
                                     .Member("Presser", "Worker_Standard")
                                     .Flow("Cover flow", "Cover")
                                     .Step("Press cover", "Twin press", 30)
                                     .Activity({{"assignments", "0"}})
                                     .Plan({{"Cover", 6}})
                                     .Json();
        project["desc"] =
            "Service of the press\n#MAINTENANCEPLANS\nTwin press,0001/01/01 00:00:40,0001/01/01 00:01:40,," +
            std::to_string(finishMode) + ",Team.Presser,1";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(spans("Twin press", 0)["Working"] + spans("Twin press", 1)["Working"], 180);
    }
}

/// A saw that cuts a piece in 130 s and a curing oven of two chambers side by side that cure a piece in 130 s each;
/// every chamber fails 60 s after it last came back and is mended in 50 s. Two pieces.
nlohmann::json chambersThatFail()
{
    return FactoryDrawing("Curing oven")
        .Station("Saw")
        .Station("Curing oven", {{"parallel", 2}, {"mtbf", "60"}, {"mttr", "50"}})
        .Flow("Piece flow", "Cured piece")
        .Step("Saw piece", "Saw", 130)
        .Step("Cure piece", "Curing oven", 130)
        .Plan({{"Cured piece", 2}})
        .Json();
}

/// Both chambers fail idle at 60 s and are mended by 110 s. Piece 1 goes in at 130 s: 40 s before the failure at
/// 170 s, 60 s from 220 s to the next at 280 s, the last 30 s from 330 s: done at 360 s. The other chamber fails idle
/// at 170 s and is due again at 280 s: piece 2 goes in at 260 s, 20 s, 60 s from 330 s, and the last 50 s from 440 s:
/// done at 490 s. Whether a chamber begins a piece or goes on with one is its own affair: piece 1, cut when piece 2
/// goes in, does not make piece 2 a resumed one, and piece 1 done at 360 s does not make piece 2's next stretch a new
/// one. So each piece's stay in the oven runs from when it went in to when it was done, and each has its lead time.
TEST_F(HuntFactories, APieceBegunInOneChamberWhileTheOtherIsInterruptedKeepsItsFlow)
{
    runToTheEnd(chambersThatFail());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 490);
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 360}, {130, 490}}));
    std::vector<std::vector<double>> cured; // arrived, begun, ended
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.back() == "Curing oven"_sym)
                    cured.push_back({log.ArrivedTimes.back().value_or(-1), log.StartWorkTimes.back().value_or(-1),
                                     log.EndWorkTimes.back().value_or(-1)});
    std::sort(cured.begin(), cured.end());
    EXPECT_EQ(cured, (std::vector<std::vector<double>>{{130, 130, 360}, {260, 260, 490}}));
}

/// A twin press, two places side by side with one place in front of them for the disc on a place (the front buffer
/// counts the part on the machine), run by one operator whose shift begins at 50 s; a cap takes 10 s from a disc that
/// the press brings in itself, and four are wanted.
nlohmann::json twinPressWithOnePlaceInFront()
{
    nlohmann::json project = FactoryDrawing("Twin press")
                                 .Station("Twin press", {{"parallel", 2}, {"inputBufferSize", 1}})
                                 .Member("Operator", "Worker_Standard")
                                 .Flow("Cap flow", "Cap")
                                 .Step("Press cap", "Twin press", 10)
                                 .Activity({{"assignments", ":0"}})
                                 .Plan({{"Cap", 4}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Shift"}, {"times", {{{"begin", 50 * TICKS_PER_SECOND}, {"end", 3600 * TICKS_PER_SECOND}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    return project;
}

/// At 50 s both places choose a cap at once. A disc bound to the work of one place is not there for the other, and
/// the one place in front is taken, so the other waits for room instead of pressing a cap from nothing. One at a time,
/// four caps from four discs take 40 s, to 90 s, and each cap has its lead time.
TEST_F(HuntFactories, TwoPlacesBehindOneFrontPlaceMakeEveryCapFromItsOwnDisc)
{
    runToTheEnd(twinPressWithOnePlaceInFront());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 4) << "discs brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{50, 60}, {60, 70}, {70, 80}, {80, 90}}));
    auto first = spans("Twin press", 0);
    auto second = spans("Twin press", 1);
    EXPECT_EQ(first["Working"] + second["Working"], 40);
    EXPECT_EQ(first["Idling/NoFreeSpaceInFrontBuffer"] + second["Idling/NoFreeSpaceInFrontBuffer"], 40);
}

/// A press of three places behind one front place, set up for 10 s before it presses a cap in 30 s; two caps, and
/// nobody needed. A place that is setting up will bring its disc in when it starts, so the others find no room for
/// theirs: one place sets up and presses both caps, 10 + 30 + 30 s, and the other two wait for room all along.
TEST_F(HuntFactories, APlaceSettingUpKeepsTheFrontPlaceForItsOwnDisc)
{
    nlohmann::json project = FactoryDrawing("Triple press")
                                 .Station("Triple press", {{"parallel", 3}, {"inputBufferSize", 1}})
                                 .Flow("Cap flow", "Cap")
                                 .Step("Press cap", "Triple press", 30)
                                 .Process({{"setup", 10}})
                                 .Plan({{"Cap", 2}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 70);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
    EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 2) << "discs brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{10, 40}, {40, 70}}));
    double waited = 0;
    for (int place = 0; place < 3; ++place)
        waited += spans("Triple press", place)["Idling/NoFreeSpaceInFrontBuffer"];
    EXPECT_EQ(waited, 2 * 70);
}

/// A press with one place in front of it, set up for 50 s before it stamps a plate in 20 s from a sheet that it brings
/// in itself; it also bends, in `bending` seconds, the bracket blank that a band saw cuts in 10 s. One plate and one
/// bracket.
nlohmann::json pressWithABlankComingDuringItsSetUp(int places, double bending)
{
    return FactoryDrawing("Plate shop")
        .Station("Press", {{"parallel", places}, {"inputBufferSize", 1}})
        .Flow("Plate flow", "Plate")
        .Step("Stamp plate", "Press", 20)
        .Process({{"setup", 50}})
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Band saw", 10)
        .Step("Bend bracket", "Press", bending)
        .Plan({{"Plate", 1}, {"Bracket", 1}})
        .Json();
}

/// The first place sets up for the plate from 0 s; the blank cut by 10 s takes the front place and the second place
/// bends it until 70 s. When the set-up ends at 50 s the front place has no room for the sheet, so the first place
/// waits for it rather than stamp a plate from nothing; it brings the sheet in at 70 s and the plate is done at 90 s.
TEST_F(HuntFactories, APlaceThatHasSetUpWaitsForRoomForItsSheet)
{
    runToTheEnd(pressWithABlankComingDuringItsSetUp(2, 60));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 1) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 70}, {70, 90}})) << "bracket, plate";
    // Whichever place chose first sets up.
    auto stamping = spans("Press", 0);
    auto bending = spans("Press", 1);
    if (bending.contains("Maintenance"))
        std::swap(stamping, bending);
    EXPECT_EQ(stamping["Maintenance"], 50);
    EXPECT_EQ(stamping["Idling/NoFreeSpaceInFrontBuffer"], 20);
    EXPECT_EQ(stamping["Working"], 20);
    EXPECT_EQ(bending["Working"], 60);
}

/// With one place the blank that came during the set-up can only leave through the press itself. Holding on to the
/// plate would hold the press for ever, so at 50 s it bends the blank instead, until 55 s. The plate's set-up is for a
/// change of product, and bending a bracket is one: the press sets up again until 105 s, brings the sheet in and has
/// the plate done at 125 s.
TEST_F(HuntFactories, APressAloneBendsTheBlankThatCameDuringItsSetUpAndSetsUpAgain)
{
    runToTheEnd(pressWithABlankComingDuringItsSetUp(1, 5));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 125);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 1) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 55}, {105, 125}})) << "bracket, plate";
    auto press = spans("Press");
    EXPECT_EQ(press["Maintenance"], 2 * 50);
    EXPECT_EQ(press["Working"], 5 + 20);
    EXPECT_EQ(press["Idling/NoFreeSpaceInFrontBuffer"], 0);
}

/// A press with one place in front of it stamps plates in 20 s from sheets that it brings in itself, in runs of three
/// once it has begun; it also bends, in 5 s, the bracket blank that a band saw cuts in 10 s. Three plates and one
/// bracket.
nlohmann::json pressStampingRunsOfPlates()
{
    return FactoryDrawing("Plate shop")
        .Station("Press", {{"inputBufferSize", 1}})
        .Flow("Plate flow", "Plate")
        .Step("Stamp plate", "Press", 20)
        .Activity({{"behavior", "S:PR,1,0,3"}})
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Band saw", 10)
        .Step("Bend bracket", "Press", 5)
        .Plan({{"Plate", 3}, {"Bracket", 1}})
        .Json();
}

/// The sheet of the first plate holds the front place until 20 s, when the blank takes it. The second plate of the
/// run then has no room for its sheet, and only the press can make it: it bends the blank from 20 to 25 s and goes on
/// with the run, plates done at 45 and 65 s.
TEST_F(HuntFactories, APressBendsTheBlankThatTookTheRoomOfItsNextPlateAndGoesOnWithTheRun)
{
    runToTheEnd(pressStampingRunsOfPlates());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 65);
    EXPECT_EQ(result->PartIdTable.At("Stamp plate raw"_sym).Count(), 3) << "sheets brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 20}, {0, 25}, {25, 45}, {45, 65}}));
    EXPECT_EQ(spans("Press")["Working"], 65);
}

/// An extruder set up for 50 s extrudes a window profile in 30 s, and a saw of two places with one place in front of
/// it cuts the profile to length in 20 s while it is extruded, linked to the extruder without delay; the saw puts an
/// end cap on each profile that it brings in itself. It also planes, in 100 s, the sill blank that a band saw cuts in
/// 10 s. One profile and one sill.
nlohmann::json linkedSawWithABlankInFront()
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
    nlohmann::json project = FactoryDrawing("Window shop")
                                 .Member("Line link", "ConnectPipeMachine", 1, link)
                                 .Flow("Profile flow", "Window profile")
                                 .Step("Extrude profile", "Extruder", 30)
                                 .Process({{"setup", 50}})
                                 .Activity({{"assignments", "0"}})
                                 .Step("Saw to length", "Saw", 20)
                                 .Activity({{"assignments", "0"}})
                                 .Station("Saw", {{"parallel", 2}, {"inputBufferSize", 1}})
                                 .Flow("Sill flow", "Sill")
                                 .Step("Cut sill blank", "Band saw", 10)
                                 .Step("Plane sill", "Saw", 100)
                                 .Plan({{"Window profile", 1}, {"Sill", 1}})
                                 .Json();
    project["productionProcesses"][0]["processes"][1]["inputs"] = {
        {{"materials", {{{"id", "End cap"}, {"name", "End cap"}, {"quantity", 1}}}}}};
    return project;
}

/// The blank takes the saw's front place at 10 s and one place planes it until 110 s. When the extruder has set up at
/// 50 s, the saw's free place would join it, but there is no room for the end cap: the saw waits until the planed
/// sill leaves at 110 s, brings the cap in, and both machines start. The profile, begun then, is cut by 130 s, with
/// its cap.
TEST_F(HuntFactories, ALinkedSawWaitsForRoomForTheEndCapItBringsIn)
{
    runToTheEnd(linkedSawWithABlankInFront());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 130);
    EXPECT_EQ(result->PartIdTable.At("End cap"_sym).Count(), 1) << "end caps brought in";
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 110}, {110, 130}})) << "sill, profile";
    const std::vector<std::map<std::string, int>> parts = partsOfEachProduct();
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const auto& into) { return into.contains("End cap"); }))
        << "the profile has its cap";
}

/// An extruder extrudes a window profile in 30 s, and a saw of `places` places, linked to it without delay, cuts the
/// profile in 20 s after a set-up of 10 s. One profile.
nlohmann::json linkedSawThatSetsUp(int places)
{
    const nlohmann::json link = {{"properties", {{{"type", "DOUBLE"}, {"name", "DELAYTIME"}, {"value", "0"}}}}};
    return FactoryDrawing("Profile shop")
        .Member("Line link", "ConnectPipeMachine", 1, link)
        .Flow("Profile flow", "Window profile")
        .Step("Extrude profile", "Extruder", 30)
        .Activity({{"assignments", "0"}})
        .Step("Saw to length", "Saw", 20)
        .Process({{"setup", 10}})
        .Activity({{"assignments", "0"}})
        .Station("Saw", {{"parallel", places}})
        .Plan({{"Window profile", 1}})
        .Json();
}

/// The extruder waits for its partner from the start. One place of the saw takes the link and sets up until 10 s,
/// then joins, and both start: the profile is cut by 30 s, while the extruder goes on until 40 s. A second place
/// finds the link taken and neither sets up nor cuts.
TEST_F(HuntFactories, ALinkedSawSetsUpOnceAndThenJoinsTheWorkItWasLinkedTo)
{
    for (const int places : {1, 2}) {
        SCOPED_TRACE(places);
        runToTheEnd(linkedSawThatSetsUp(places));
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 30);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
        EXPECT_EQ(result->BaseResult->Setuptime, 10);
        std::map<std::string, double> saw;
        for (int place = 0; place < places; ++place)
            for (const auto& [status, seconds] : spans("Saw", place))
                saw[status] += seconds;
        EXPECT_EQ(saw["Maintenance"], 10);
        EXPECT_EQ(saw["Working"], 20);
        EXPECT_EQ(spans("Extruder")["Working"], 20) << "until the profile is cut";
    }
}

/// The linked extrusion line of the examples, whose saw follows a work plan from 0 s, for the one order of eight
/// profiles or, with the eight ordered in two lots of four, for a lot. The extruder, which has no plan, begins the
/// first lot's profile at 0 s and waits for the saw to join it.
nlohmann::json extrusionLineWithAPlannedSaw(const char* orders, const char* plan)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "linked-extrusion-line");
    project["stationActivities"][1]["behavior"] = plan;
    project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(orders);
    return project;
}

constexpr const char* ONE_LOT = R"([{"product": "Window profile", "lotsize": 8}])";
constexpr const char* TWO_LOTS =
    R"([{"product": "Window profile", "lotsize": 4}, {"product": "Window profile", "lotsize": 4}])";

/// Where the saw's plan is for the lot that the extruder begins, the plan waits for a profile that only the
/// extruder's work makes. The saw joins, and the line runs as it does without the plan: each profile takes the saw's
/// 45 s after the 5 s of the link's delay, so the eighth is cut by 8 x 50 = 400 s, and the saw works 8 x 45 s of it.
TEST_F(HuntFactories, ALinkedSawOnAWorkPlanJoinsTheExtrudersWorkThatMakesItsProfiles)
{
    for (const char* orders : {ONE_LOT, TWO_LOTS}) {
        SCOPED_TRACE(orders);
        runToTheEnd(extrusionLineWithAPlannedSaw(orders, "P:WORKPLAN,0,0"));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 400);
        EXPECT_EQ(spans("Saw")["Working"], 8 * 45);
    }
}

/// A plan for the second lot keeps the saw for that lot: it does not join the extruder's work for the first, which
/// waits for it, and nothing else can happen from the very start.
TEST_F(HuntFactories, ALinkedSawPlannedForTheSecondLotDoesNotJoinTheWorkForTheFirst)
{
    runToAStandstill(extrusionLineWithAPlannedSaw(TWO_LOTS, "P:WORKPLAN,0,1"));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Saw")["Working"], 0);
    const std::string message = result->Message.value_or("");
    EXPECT_NE(message.find("standstill at 0 s"), std::string::npos) << message;
}

// ---- Workers

/// A lathe that turns pins and a drill that drills flanges, 6 m apart from centre to centre, 60 s a piece and five
/// of each; both need `headcount` operators of one crew of `operators`, who walk at 1 m/s.
nlohmann::json crewForTwoMachines(int headcount, int operators)
{
    const nlohmann::json crew = {{"assignments", ":0"}, {"headcount", headcount}};
    return FactoryDrawing("Crew shop")
        .Station("Pin lathe", {{"x", 0}})
        .Station("Flange drill", {{"x", 6}})
        .Member("Operator", "Worker_Standard", operators)
        .Flow("Pin flow", "Pin")
        .Step("Turn pin", "Pin lathe", 60)
        .Activity(crew)
        .Flow("Flange flow", "Flange")
        .Step("Drill flange", "Flange drill", 60)
        .Activity(crew)
        .Plan({{"Pin", 5}, {"Flange", 5}})
        .Json();
}

/// Two operators and both machines wanting two: the crew works one machine at a time and walks 6 s between them,
/// always to the machine that has waited, so ten jobs and nine walks, 654 s. Each operator works 600 s and walks
/// 54 s; the machine served first stands idle for its last 66 s, and the two wait for the crew 2 x 654 - 600 - 66 s.
/// A third operator changes nothing: four would be needed for both at once, so at every change one of the pair
/// walks over to the one who stayed (two walk the first time), ten walks in all.
TEST_F(HuntFactories, ACrewOfTwoWorksOneMachineAtATimeWhenEachWantsBoth)
{
    runToTheEnd(crewForTwoMachines(2, 2));
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 654);
    for (auto operatorSpans : assetsSpans()) {
        EXPECT_EQ(operatorSpans["Working"], 600);
        EXPECT_EQ(operatorSpans["Moving"], 54);
    }
    auto lathe = spans("Pin lathe");
    auto drill = spans("Flange drill");
    EXPECT_EQ(lathe["Working"], 300);
    EXPECT_EQ(drill["Working"], 300);
    EXPECT_EQ(lathe["Idling/WaitingWorkers"] + drill["Idling/WaitingWorkers"], 2 * 654 - 600 - 66);
    EXPECT_EQ(lathe["Idling/NoInputPartsRequired"] + drill["Idling/NoInputPartsRequired"], 66);

    runToTheEnd(crewForTwoMachines(2, 3));
    EXPECT_EQ(result->BaseResult->Period, 654);
    double worked = 0;
    double walked = 0;
    for (auto operatorSpans : assetsSpans()) {
        worked += operatorSpans["Working"];
        walked += operatorSpans["Moving"];
    }
    EXPECT_EQ(worked, 1200);
    EXPECT_EQ(walked, 10 * 6);
}

/// A crew that can never make up the headcount, and a crew member of whom there are none. An activity whose
/// assigned teams and members have no device at all is built without assignment, so with no operator each machine
/// works alone, 300 s. One operator for machines wanting two starts nothing: nothing is left that can happen at the
/// very start, and the run says so, naming what was made, what waits for workers, and how many each work wants of
/// how many it has.
TEST_F(HuntFactories, AMissingCrewIsNoCrewAndAShortCrewStartsNothing)
{
    runToTheEnd(crewForTwoMachines(1, 0));
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 300);

    runToAStandstill(crewForTwoMachines(2, 1));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Pin lathe")["Working"], 0);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"standstill at 0 s", "Pin 0 of 5; Flange 0 of 5.",
                             "Waiting: Pin lathe waits for workers, 2 wanted at once for Turn pin of Pin and 1 "
                             "assigned; Flange drill waits for workers, 2 wanted at once for Drill flange of Flange "
                             "and 1 assigned."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    // The conversion has warned of both activities already.
    const auto warned = result->Warnnings.Find("WarnInvalidAssignmentOnStA"_sym);
    ASSERT_TRUE(warned);
    ASSERT_EQ(warned->Count(), 2);
    const std::string crew = "  Assignment=\"2 wanted at once, 1 assigned\"";
    EXPECT_EQ((*warned)[0], "* Warnning : Invalid Assignment, Station=\"Flange drill\", Product=\"Flange\", "
                            "Process=\"Drill flange\"," +
                                crew);
    EXPECT_EQ((*warned)[1],
              "* Warnning : Invalid Assignment, Station=\"Pin lathe\", Product=\"Pin\", Process=\"Turn pin\"," + crew);

    // Two operators are enough, and the conversion finds nothing to warn of.
    runToTheEnd(crewForTwoMachines(2, 2));
    EXPECT_FALSE(result->Warnnings.Find("WarnInvalidAssignmentOnStA"_sym));
}

/// A lathe that turns round the clock, a pin in 650 s, and one operator on the day shift, 8:00 to 10:00 and 10:30
/// to 12:00, whose shift ends by one finish mode; the run ends at 12:00 with more pins wanted than fit.
nlohmann::json operatorWithABreak(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Break shop")
                                 .Member("Turner", "Worker_Standard")
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Pin lathe", 650)
                                 .Activity({{"assignments", ":0"}})
                                 .Plan({{"Pin", 100}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Day shift"},
         {"times",
          {{{"begin", ticksAt(8)}, {"end", ticksAt(10)}, {"behaviorOnTerminate", finishMode}},
           {{"begin", ticksAt(10.5)}, {"end", ticksAt(12)}, {"behaviorOnTerminate", finishMode}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    project["renderingCondition"]["renderingParameters"]["period"] = 12 * 3600;
    return project;
}

/// The two hours before the break hold eleven pins and 50 s of a twelfth. By the finish mode:
/// - stopping at the break and going on after it: the twelfth waits for its turner through the break and is done
///   600 s after it; seven more by 11:55:50: 19 pins, 12,600 s of work;
/// - starting nothing that cannot be finished: the turner stands idle the last 50 s before the break and 200 s
///   before noon, and turns eight pins after the break: 19 pins, 12,350 s;
/// - going on until the job is done: the twelfth is done at 10:10, she rests until 10:30, and eight more and a part
///   of a ninth follow: 20 pins, 13,200 s.
/// Before 8:00 she is off (what follows the last shift of a day), and the lathe has nobody.
TEST_F(HuntFactories, AnOperatorsBreakCutsHerJobByHerShiftsFinishMode)
{
    struct Case
    {
        int Mode;
        int Made;
        double Worked;
        double Rested;
        double Idle;
    };
    for (const Case& shift :
         {Case{0, 19, 12600, 1800, 0}, Case{1, 19, 12350, 1800, 250}, Case{2, 20, 13200, 1200, 0}}) {
        SCOPED_TRACE(shift.Mode);
        runToTheEnd(operatorWithABreak(shift.Mode));
        EXPECT_EQ(result->BaseResult->Production, shift.Made);
        EXPECT_EQ(result->BaseResult->Period, 12 * 3600);
        auto turner = assetsSpans().at(0);
        EXPECT_EQ(turner["Working"], shift.Worked);
        EXPECT_EQ(turner["Resting"], shift.Rested);
        EXPECT_EQ(turner["Idling"], shift.Idle);
        EXPECT_EQ(turner["DayOff"], 8 * 3600);
        auto lathe = spans("Pin lathe");
        EXPECT_EQ(lathe["Working"], shift.Worked);
        EXPECT_EQ(lathe["Idling/NoWorkers"] + lathe["Idling/WaitingWorkers"], 12 * 3600 - shift.Worked);
    }
}

/// A lathe that turns an axle in 30 s and fails 20 s after it last came back, mended in 50 s, and a drill 6 m
/// along that drills a bracket in 30 s, from a blank that is there or, when `sawn`, that a saw beside it cuts in 40 s;
/// one operator, who walks at 1 m/s, runs both, and one axle and one bracket are wanted.
nlohmann::json operatorAtAFailingLathe(bool sawn)
{
    FactoryDrawing drawing("Failing lathe");
    drawing.Station("Lathe", {{"mtbf", "20"}, {"mttr", "50"}})
        .Station("Drill")
        .Member("Operator", "Worker_Standard")
        .Flow("Axle flow", "Axle")
        .Step("Turn axle", "Lathe", 30)
        .Activity({{"assignments", "0"}})
        .Flow("Bracket flow", "Bracket");
    if (sawn)
        drawing.Step("Saw blank", "Saw", 40);
    return drawing.Step("Drill bracket", "Drill", 30)
        .Activity({{"assignments", "0"}})
        .Plan({{"Axle", 1}, {"Bracket", 1}})
        .Json();
}

/// The works that the operator is recorded doing, by process: each counts once, where it began.
std::map<std::string, int> operatorsWorks(const models::RenderingResult& result)
{
    std::map<std::string, int> works;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            if (models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)] == "Working")
                works[std::string(record.Process->Name.Text())] += record.ExecutedNumber;
    return works;
}

/// A job cut by a failure is interrupted work, and the operator on it stays bound to it: when she comes free she is
/// offered only that job, which cannot go on during the repair. Other work reaches her only when something new
/// happens at its station. Both machines want her at 0 s, and the lathe, whose activity comes first, has her: its
/// axle is cut at 20 s, and she stands by it through the repair while the drill waits, resumes at 70 s and is done
/// at 80 s; then she walks to the drill, 86 to 116 s. With the sawn blank, which reaches the drill at 40 s, she goes
/// there during the repair and drills 46 to 76 s; back at the lathe at 82 s she resumes the axle, but the next
/// failure, due 20 s after the repair, cuts it again at 90 s, and its last 2 s follow the second repair, at 142 s.
TEST_F(HuntFactories, AnOperatorStaysByTheJobAFailureCutUntilOtherWorkCalls)
{
    runToTheEnd(operatorAtAFailingLathe(false));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 116);
    auto operatorSpans = assetsSpans().at(0);
    EXPECT_EQ(operatorSpans["Idling"], 50);
    EXPECT_EQ(operatorSpans["Moving"], 6);
    EXPECT_EQ(spans("Drill")["Idling/WaitingWorkers"], 86);
    EXPECT_EQ(made("Lathe"), 1) << "the axle, turned in two stretches";
    EXPECT_EQ(operatorsWorks(*result), (std::map<std::string, int>{{"Drill bracket", 1}, {"Turn axle", 1}}));

    runToTheEnd(operatorAtAFailingLathe(true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 142);
    EXPECT_EQ(made("Lathe"), 1) << "the axle, turned in three stretches";
    EXPECT_EQ(operatorsWorks(*result), (std::map<std::string, int>{{"Drill bracket", 1}, {"Turn axle", 1}}));
    operatorSpans = assetsSpans().at(0);
    EXPECT_EQ(operatorSpans["Moving"], 12);
    EXPECT_EQ(operatorSpans["Working"], 60);
    auto lathe = spans("Lathe");
    EXPECT_EQ(lathe["Repairing"], 100);
    EXPECT_EQ(lathe["Idling/WaitingWorkers"], 12);
}

/// A lathe that turns an axle in 60 s, three wanted, is serviced by its fitter from 0:01:00 to 0:04:00 and stops at the
/// service's start; the fitter's shift breaks from 0:02:00 to 0:02:30 and her work stops there and goes on after it.
/// The service begins after the first axle, at 60 s, is cut by her break at 120 s and takes its last 120 s from 150 to
/// 270 s; the other two axles follow by 390 s. It is one service, counted in the first of her two records of it.
TEST_F(HuntFactories, AServiceThatTheFittersBreakCutsIsOneServiceInHerRecords)
{
    nlohmann::json project = FactoryDrawing("Serviced lathe")
                                 .Station("Lathe")
                                 .Member("Fitter", "Worker_Standard")
                                 .Flow("Axle flow", "Axle")
                                 .Step("Turn axle", "Lathe", 60)
                                 .Plan({{"Axle", 3}})
                                 .Json();
    project["desc"] = "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:01:00,0001/01/01 00:04:00,,0,"
                      "Team.Fitter,1";
    project["masters"]["worktimes"] = {
        {{"name", "Fitter's shift"},
         {"times",
          {{{"begin", ticksAt(0)}, {"end", ticksAt(2.0 / 60)}, {"behaviorOnTerminate", 0}},
           {{"begin", ticksAt(2.5 / 60)}, {"end", ticksAt(1)}, {"behaviorOnTerminate", 0}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 390);
    auto lathe = spans("Lathe");
    EXPECT_EQ(lathe["Working"], 180);
    EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 180);
    EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], 30);
    std::vector<std::pair<double, int>> services;
    for (const auto& [id, asset] : result->Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            if (models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)] == "Maintenance")
                services.emplace_back(record.SpanTime, record.ExecutedNumber);
    EXPECT_EQ(services, (std::vector<std::pair<double, int>>{{60, 1}, {120, 0}}));
}

/// A lathe that may start no work before 0:01:40 (100 s) of the day, run by an operator whose shift begins at 50 s;
/// a shaft takes 20 s, three are wanted. At 50 s the operator comes on shift but the lathe may not start yet, so it
/// waits for its start time again: the shafts are turned from 100 s to 160 s. Before, the lathe's wait until the shift
/// had used up its one start time, and it waited for its operator until the period ended, with no shaft made.
TEST_F(HuntFactories, AStationWhoseStartTimeFallsInItsOperatorsShiftStartsAtIt)
{
    nlohmann::json project = FactoryDrawing("Lathe from 0:01:40")
                                 .Station("Lathe")
                                 .Member("Operator", "Worker_Standard")
                                 .Flow("Shaft flow", "Shaft")
                                 .Step("Turn shaft", "Lathe", 20)
                                 .Activity({{"assignments", "0"}, {"behavior", "T:TI,00:01:40"}})
                                 .Plan({{"Shaft", 3}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Shift"}, {"times", {{{"begin", 50 * TICKS_PER_SECOND}, {"end", ticksAt(1)}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 160);
    EXPECT_EQ(spans("Lathe")["Working"], 60);
    EXPECT_EQ(assetsSpans().at(0)["Working"], 60);
}

/// A press that presses a bracket in 30 s, one wanted, worked by Ann or Bob. Ann is on from 13 s to 28 s, from 88 s,
/// starting nothing she cannot finish, and from 200 s on. She presses the first 15 s. Where her work stops at the end
/// of her first shift it waits for her, and Bob is on from 30 s to 90 s: back at 88 s for 7 s, too little for the
/// 15 s left, she stands idle until 95 s and presses the rest from 200 s, by 215 s. Where another may take it over,
/// Bob is on from 88 s and presses the rest in her stead, by 103 s. Back for 20 s, too little for a whole bracket but
/// enough for the rest of hers, she goes on with it herself either way and is done by 103 s. Before, she was sent to
/// the press at 88 s with 7 s, left it at once for want of time and was sent back, and the clock never moved on.
TEST_F(HuntFactories, AWorkerBackIsSentToTheWorkSheBrokeOffOnlyWithTheTimeToFinishIt)
{
    constexpr int WITHOUT_TAKE_OVER = 0;
    constexpr int TAKE_OVER = 3;
    const struct
    {
        int firstStop;
        int backUntil;
        int bobFrom;
        int bobUntil;
        int period;
        int annWorking;
    } cases[] = {
        {WITHOUT_TAKE_OVER, 95, 30, 90, 215, 30},
        {WITHOUT_TAKE_OVER, 108, 30, 90, 103, 30},
        {TAKE_OVER, 95, 88, 3600, 103, 15},
        {TAKE_OVER, 108, 88, 3600, 103, 30},
    };
    for (const auto& [firstStop, backUntil, bobFrom, bobUntil, period, annWorking] : cases) {
        SCOPED_TRACE(testing::Message() << firstStop << ", back until " << backUntil);
        nlohmann::json project = FactoryDrawing("Bracket shop")
                                     .Station("Press")
                                     .Member("Ann", "Worker_Standard")
                                     .Member("Bob", "Worker_Standard")
                                     .Flow("Bracket flow", "Bracket")
                                     .Step("Press bracket", "Press", 30)
                                     .Activity({{"assignments", "0,1"}})
                                     .Plan({{"Bracket", 1}})
                                     .Json();
        const auto band = [](int begin, int end, int finishMode) {
            return nlohmann::json{{"begin", begin * TICKS_PER_SECOND},
                                  {"end", end * TICKS_PER_SECOND},
                                  {"behaviorOnTerminate", finishMode}};
        };
        project["masters"]["worktimes"] = {
            {{"name", "Ann's"}, {"times", {band(13, 28, firstStop), band(88, backUntil, 1), band(200, 3600, 0)}}},
            {{"name", "Bob's"}, {"times", {band(bobFrom, bobUntil, 0)}}}};
        project["masters"]["workingHourGroups"] = {{{"name", "Ann's"}, {"worktime", 0}},
                                                   {{"name", "Bob's"}, {"worktime", 1}}};
        project["assets"]["members"][1]["workingHourGroup"] = 1;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Press")["Working"], 30);
        EXPECT_EQ(assetsSpans().at(0)["Working"], annWorking);
        EXPECT_EQ(assetsSpans().at(1)["Working"], 30 - annWorking);
    }
}

/// A twin press, 30 s a bracket, that fails after 5 s of work and is mended in 300 s, worked by Ann alone; a work that
/// goes on after a failure first sets the die again. A unit's bracket waits behind that step while its die is set, and
/// holds none of the press's work then: Ann goes to the other unit, which wants her. Before, she was sent back to the
/// unit under repair, left it at once and was sent back, and the clock never moved on.
TEST_F(HuntFactories, AWorkerIsNotSentBackToAUnitWhoseWorkWaitsBehindItsToolingSteps)
{
    nlohmann::json project =
        FactoryDrawing("Die shop")
            .Station("Twin press", {{"parallel", 2}, {"mtbf", "5"}, {"mttr", "300"}})
            .Member("Ann", "Worker_Standard")
            .Flow("Bracket flow", "Bracket")
            .Step("Press bracket", "Twin press", 30)
            .Activity({{"assignments", "0"},
                       {"toolingActivities",
                        {ToolingAct(models::ToolingCondition::ResumedWork, models::ToolingOperation::Set)}}})
            .Plan({{"Bracket", 3}})
            .Json();
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 2}, {"setTime", 5}, {"releaseTime", 3}}};
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
}

// ---- Orders with due dates

/// A lathe turns axles in 20 s, bolts in 30 s and collars in 10 s and is set up for 50 s before each product. The
/// book holds three axles due at 600 s, two bolts due at 200 s and four collars due at 1,000 s, and the lathe's
/// activities pick the next job by a rule.
nlohmann::json lathesOrders(const std::string& rule)
{
    FactoryDrawing drawing("Due dates");
    for (const auto& [product, seconds] :
         std::vector<std::pair<std::string, double>>{{"Axle", 20}, {"Bolt", 30}, {"Collar", 10}})
        drawing.Flow(product + " flow", product)
            .Step("Turn " + product, "Lathe", seconds)
            .Process({{"setup", 50}})
            .Activity({{"behavior", rule}});
    nlohmann::json project = drawing.Plan({{"Axle", 3}, {"Bolt", 2}, {"Collar", 4}}).Json();
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    for (const auto& [order, due] : std::vector<std::pair<int, double>>{{0, 600}, {1, 200}, {2, 1000}})
        orders[order]["deliveryTime"] = due;
    return project;
}

/// A due date only counts in the delivery figures; nothing picks a job by it. Every part is there at once, so the
/// rule alone decides, and every order costs a set-up: 3 x 50 + 60 + 60 + 40 = 310 s whatever the rule.
/// - no rule, the book's order: axles by 110 s, bolts by 220 s, 20 s late, collars by 310 s;
/// - shortest cycle first: collars by 90 s, axles by 200 s, bolts by 310 s, 110 s late;
/// - longest cycle first: bolts by 110 s, axles by 220 s, collars by 310 s: all three on time.
/// Lateness adds up over the late orders, earliness over the others, and the stability is late less early.
TEST_F(HuntFactories, ThreeOrdersWithDueDatesAreOnTimeOrLateAsTheLathesRuleHasThem)
{
    struct Case
    {
        const char* Rule;
        std::vector<double> Ends;
        std::optional<double> Late;
        double Early;
        int OnTime;
    };
    for (const Case& rule :
         {Case{"", {110, 220, 310}, 20, 490 + 690, 2}, Case{"S:SC", {200, 310, 90}, 110, 400 + 910, 2},
          Case{"S:LC", {220, 110, 310}, std::nullopt, 380 + 90 + 690, 3}}) {
        SCOPED_TRACE(rule.Rule);
        runToTheEnd(lathesOrders(rule.Rule));
        const models::BaseResult& figures = *result->BaseResult;
        EXPECT_EQ(figures.Production, 9);
        EXPECT_EQ(figures.Period, 310);
        EXPECT_EQ(figures.ExecCountOfSetup, 3);
        EXPECT_EQ(figures.Setuptime, 150);
        std::vector<double> ends;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            ends.push_back(order.EndTime.value_or(-1));
        EXPECT_EQ(ends, rule.Ends);
        EXPECT_EQ(figures.DelayedDeliveryDate, rule.Late);
        EXPECT_EQ(figures.MarginUpToDeliveryDate, rule.Early);
        EXPECT_EQ(figures.OnTimeDeliveryCount, rule.OnTime);
        EXPECT_EQ(figures.StabilityOfDeliveryDate, rule.Late.value_or(0) - rule.Early);
        EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, rule.Late.value_or(0) + rule.Early);
    }
}

// ---- Assembly out of step, and what the run writes about it

/// A hinge is two pins and a leaf. The pin cutter cuts three pins from a wire in 30 s, the leaf mill mills a leaf
/// in 20 s and the hinge press presses a hinge in 10 s; five hinges are wanted.
nlohmann::json hinges()
{
    return FactoryDrawing("Hinge shop")
        .Station("Pin cutter", {{"x", 0}, {"y", 0}})
        .Station("Leaf mill", {{"x", 0}, {"y", 8}})
        .Station("Hinge press", {{"x", 10}, {"y", 4}})
        .Flow("Hinge flow", "Hinge")
        .Step("Cut pins", "Pin cutter", 30)
        .To("Press hinge", 2, 3, "Pin")
        .Step("Mill leaf", "Leaf mill", 20, "Leaf")
        .Step("Press hinge", "Hinge press", 10)
        .Plan({{"Hinge", 5}})
        .Json();
}

/// Ten pins are wanted: three cuts of three, and a fourth that is a third of a batch and cuts the one pin still
/// wanted, at 30, 60, 90 and 120 s. Leaves come every 20 s. Hinge k waits for its second pin: hinges 1 to 5 are
/// pressed from 30, 60, 70, 90 and 120 s, the last done at 130 s. The press has nothing at all until the first leaf
/// at 20 s, and then waits with too few parts 10 + 20 + 10 + 20 s.
///
/// A hinge's lead time runs from the earliest input among its own steps and those of the parts in it, each process
/// counted by the first step met: the hinge's first part at the press is a pin, and the wire of that pin was begun
/// at 0, 0, 30, 60 and 60 s. The flow log writes one line a stop, ending with the part it went into; the statistics
/// sample the hinges made and the parts waiting at each station every minute and at the end.
TEST_F(HuntFactories, PinsCutThreeAtATimeAreJoinedTwoAtATime)
{
    runToTheEnd(hinges());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 130);
    EXPECT_EQ(spans("Pin cutter")["Working"], 120);
    EXPECT_EQ(made("Pin cutter"), 4);
    EXPECT_EQ(spans("Leaf mill")["Working"], 100);
    auto press = spans("Hinge press");
    EXPECT_EQ(press["Working"], 50);
    EXPECT_EQ(press["Idling/NoInputPartsRequired"], 20);
    EXPECT_EQ(press["Idling/InsufficientInputParts"], 60);

    std::map<std::string, double> madeOf;
    for (const Ref<models::ProcessInfo>& process : result->Summary.Processes)
        for (const auto& [part, count] : process->Productions)
            madeOf[std::string(part.Text())] = count.value_or(-1);
    EXPECT_EQ(madeOf, (std::map<std::string, double>{{"Hinge", 5}, {"Leaf", 5}, {"Pin", 10}}));

    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 40}, {0, 70}, {30, 80}, {60, 100}, {60, 130}}));
    EXPECT_EQ(TotalLeadTime(*result), 40 + 70 + 50 + 40 + 70);

    std::vector<std::vector<double>> pinsAtThePress; // arrived, begun, ended
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.PartId == "Pin"_sym)
                    pinsAtThePress.push_back({log.ArrivedTimes.back().value_or(-1),
                                              log.StartWorkTimes.back().value_or(-1),
                                              log.EndWorkTimes.back().value_or(-1)});
    std::sort(pinsAtThePress.begin(), pinsAtThePress.end());
    EXPECT_EQ(pinsAtThePress, (std::vector<std::vector<double>>{{30, 30, 40},
                                                                {30, 30, 40},
                                                                {30, 60, 70},
                                                                {60, 60, 70},
                                                                {60, 70, 80},
                                                                {60, 70, 80},
                                                                {90, 90, 100},
                                                                {90, 90, 100},
                                                                {90, 120, 130},
                                                                {120, 120, 130}}));

    const std::string flow = report(models::LogMode::FlowLog);
    std::istringstream lines(flow);
    std::string line;
    int cutterLines = 0;
    int pressLines = 0;
    while (std::getline(lines, line)) {
        cutterLines += line.find("\tPin cutter\tHinge press\tCut pins raw\t") != std::string::npos;
        pressLines += line.find("\tHinge press\t\t") != std::string::npos;
    }
    EXPECT_EQ(cutterLines, 10) << flow;
    EXPECT_EQ(pressLines, 15) << flow;

    // Sampled each minute and at the end: hinges made so far, and the parts waiting before each station.
    const std::string statistics = report(models::LogMode::StatisticalData);
    EXPECT_NE(statistics.find("Time,\"Hinge\"\r\n0,0\r\n60,1\r\n120,4\r\n130,5\r\n"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("\r\n60,2,4,1,1\r\n120,1,2,0,0\r\n130,0,0,0,0\r\n"), std::string::npos) << statistics;

    const std::string leadTimes = report(models::LogMode::Leadtimes);
    EXPECT_NE(leadTimes.find("\tHinge flow:0\tCut pins\tPin cutter\tPin cutter\tHinge flow:2\tPress hinge\tHinge "
                             "press\tHinge press\t30\t50\t80\r\n"),
              std::string::npos)
        << leadTimes;
}

/// The same hinges with the leaf mill's process named as where a hinge's lead time starts and the press's as where
/// it ends, the second mark in small letters. The pins, of the same product, count by its marks too, so only the leaf's
/// start at the mill counts: a hinge's leaf was begun at 0, 20, 40, 60 and 80 s.
TEST_F(HuntFactories, MarkedProcessesDecideWhereAHingesLeadTimeStartsAndEnds)
{
    nlohmann::json project = hinges();
    nlohmann::json& processes = project["productionProcesses"][0]["processes"];
    processes[1]["name"] = "Mill leaf@S";
    processes[2]["name"] = "Press hinge@e";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    std::vector<std::pair<double, double>> leads;
    for (const models::LeadTimeInfo& hinge : result->LeadTimes) {
        leads.emplace_back(hinge.Starttime, hinge.Endtime);
        EXPECT_EQ(hinge.StartProcessName.Text(), "Mill leaf@S");
        EXPECT_EQ(hinge.EndStationName.Text(), "Hinge press");
    }
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 40}, {20, 70}, {40, 80}, {60, 100}, {80, 130}}));
}

/// Only a product that has left the shop has a lead time. Shelves are cut in 10 s and take 15 s to the drill, which
/// bores them in 20 s: the first is cut by 10 s, at the drill at 25 s and done at 45 s; the second is cut by 20 s and
/// waits at the drill from 35 s. A run of 30 s ends with one shelf at the drill and the other on its way there, which
/// has passed its last stop so far, and so has no lead time; one of 50 s has the first shelf's, from 0 to 45 s.
TEST_F(HuntFactories, AShelfStillOnItsWayHasNoLeadTime)
{
    using Spans = std::vector<std::pair<double, double>>;
    for (const auto& [period, made, leads] : {std::tuple{30, 0, Spans{}}, std::tuple{50, 1, Spans{{0, 45}}}}) {
        SCOPED_TRACE(period);
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20).Transport("Cut", "Bore", 15);
        factory.Order("Shelf", 2).Period(period);
        runToTheEnd(nlohmann::json::parse(factory.Build()->SerializeToJson(false, false, false)));
        EXPECT_EQ(result->BaseResult->Production, made);
        EXPECT_EQ(LeadSpans(*result), leads);
    }
}

/// Loaves baked in 20 s and bagged in `bagging` s, three ordered, with two baked loaves waiting at the oven from the
/// start. They are logged there under the bagging they wait for, and go to the table at once.
nlohmann::json loavesInStock(int bagging)
{
    nlohmann::json project = nlohmann::json::parse(R"({
      "name": "Loaves in stock", "masters": {"products": [{"name": "Loaf"}]},
      "layouts": [{"name": "Bakery", "size": "20,10", "stations": [
        {"name": "Oven", "x": 0, "y": 0, "h": 2, "v": 2}, {"name": "Table", "x": 10, "y": 0, "h": 2, "v": 2}]}],
      "productionProcesses": [{"name": "Bread", "productIndexes": [0], "processes": [
        {"x": 40, "y": 40, "name": "Bake", "inputs": [{"materials": [{"id": "dough", "name": "Dough", "quantity": 1}]}],
         "outputs": [{"dest": "Bread:1", "materials": [{"id": "baked", "name": "Baked", "production": 1, "quantity": 1}]}]},
        {"x": 280, "y": 40, "name": "Bag", "outputs": [{"materials": [{"production": 1}]}]}]}],
      "stationActivities": [{"station": "Bakery:0", "process": "Bread:0", "worktime": 20},
                            {"station": "Bakery:1", "process": "Bread:1", "worktime": 30}],
      "renderingCondition": {"productionSchedules": [{"goals": [{"product": "Loaf", "production": 3}],
                                                      "orders": [{"product": "Loaf", "lotsize": 3}]}],
        "stationStatus": [{"station": "Bakery:0", "inventories": [{"part": "baked", "outputStock": 2}]}]}})");
    project["stationActivities"][1]["worktime"] = bagging;
    return project;
}

/// Bagged in 30 s, the two loaves from the stock are bagged from 0 to 30 and 30 to 60 s; the oven bakes the third by
/// 20 s, bagged from 60 to 90 s. Bagged in no time, the two from the stock are bagged at 0 s, the instant they are
/// logged at the oven, and the third at 20 s. Each lead time ends at the table, where its loaf is bagged, not at the
/// oven, where it waited for the bagging.
TEST_F(HuntFactories, ALoafFromTheStockAtTheOvenEndsItsLeadTimeWhenItIsBagged)
{
    using Spans = std::vector<std::pair<double, double>>;
    for (const auto& [bagging, period, leads] :
         {std::tuple{30, 90, Spans{{0, 30}, {0, 60}, {0, 90}}}, std::tuple{0, 20, Spans{{0, 0}, {0, 0}, {0, 20}}}}) {
        SCOPED_TRACE(bagging);
        runToTheEnd(loavesInStock(bagging));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(LeadSpans(*result), leads);
        for (const models::LeadTimeInfo& loaf : result->LeadTimes)
            EXPECT_EQ(loaf.EndStationName, "Table"_sym);
    }
}

// ---- Sequences

/// A press that presses a cap in 10 s from a disc that it brings in itself, with one place in front of it, in a
/// sequence of the one step; `places` places side by side, or none for a press that takes any number of works at
/// once. Four caps.
nlohmann::json capsInSequence(int places, const std::string& behavior)
{
    return FactoryDrawing("Cap sequence")
        .Station("Cap press", {{"parallel", places}, {"inputBufferSize", 1}})
        .Flow("Cap flow", "Cap")
        .Step("Press cap", "Cap press", 10)
        .Activity({{"behavior", behavior}})
        .Plan({{"Cap", 4}})
        .Json();
}

/// A step of a sequence is held to room for the disc as any work is: both places of a twin press choose the step at
/// 0 s, the disc of one takes the one place in front, and the other waits instead of pressing a cap from nothing.
/// One at a time, four caps from four discs take 40 s. A press without places, which holds each work to room
/// already, does the same.
TEST_F(HuntFactories, AStepOfASequenceWaitsForRoomForItsDisc)
{
    struct Case
    {
        int Places;
        const char* Behavior;
    };
    for (const Case& press : {Case{2, "S:SQ,1,*"}, Case{2, "S:SQ,1,4"}, Case{0, "S:SQ,1,*"}}) {
        SCOPED_TRACE(testing::Message() << press.Places << " places, " << press.Behavior);
        runToTheEnd(capsInSequence(press.Places, press.Behavior));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 40);
        EXPECT_EQ(result->PartIdTable.At("Press cap raw"_sym).Count(), 4) << "discs brought in";
        const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
        EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 10}, {10, 20}, {20, 30}, {30, 40}}));
        EXPECT_EQ(partsOfEachProduct(), (std::vector<std::map<std::string, int>>(4, {{"Press cap raw", 1}})));
        if (press.Places == 2) {
            auto first = spans("Cap press", 0);
            auto second = spans("Cap press", 1);
            EXPECT_EQ(first["Working"] + second["Working"], 40);
            EXPECT_EQ(first["Idling/NoFreeSpaceInFrontBuffer"] + second["Idling/NoFreeSpaceInFrontBuffer"], 40);
        }
    }
}

/// The hinge press of the hinge shop, its hinges made in a sequence of the one step. The station offers the step as
/// soon as a leaf or a pin is there, but the step is held to two pins and a leaf as any work is, so the hinges come
/// as they do without the sequence: five by 130 s, each of two pins and a leaf, with the press waiting for its parts
/// as before. A press without places, which takes any number of hinges at once, also makes each from its own parts.
TEST_F(HuntFactories, AStepOfASequenceWaitsForAllItsParts)
{
    for (const int places : {1, 0}) {
        SCOPED_TRACE(testing::Message() << places << " places");
        nlohmann::json project = hinges();
        project["layouts"][0]["stations"][2]["parallel"] = places;
        project["stationActivities"].back()["behavior"] = "S:SQ,1,*";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, 130);
        EXPECT_EQ(made("Pin cutter"), 4);
        EXPECT_EQ(partsOfEachProduct(), (std::vector<std::map<std::string, int>>(5, {{"Leaf", 1}, {"Pin", 2}})));
        if (places == 1) {
            auto press = spans("Hinge press");
            EXPECT_EQ(press["Working"], 50);
            EXPECT_EQ(press["Idling/NoInputPartsRequired"], 20);
            EXPECT_EQ(press["Idling/InsufficientInputParts"], 60);
        }
    }
}

/// The shelf shop of the examples, whose selection-rule setter hands each board of the panel saw to a drill, with one
/// worker who runs all three machines.
nlohmann::json shelfShopOfOneWorker()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
    project["assets"]["agents"].push_back({{"name", "Worker"}, {"model", "Worker_Standard"}});
    project["assets"]["members"].push_back(
        {{"name", "Worker"}, {"icon", 0}, {"workingHourGroup", 0}, {"agent", 1}, {"count", 1}});
    for (nlohmann::json& activity : project["stationActivities"])
        activity["assignments"] = "1";
    return project;
}

/// The shelf shop run by one worker, who is also the crew of each drill's service from 0:01:00 to 0:02:00, which goes
/// on until it is done. Both drills are in their services, waiting for him, while he saws the rest of the boards, so
/// the setter finds neither drill for them; once the pillar drill's service is over, taking its whole 60 s, it asks for
/// the boards again and all seven shelf sides are made.
TEST_F(HuntFactories, BoardsHeldBackWhileBothDrillsAreServicedGoOnOnceAServiceEnds)
{
    nlohmann::json project = shelfShopOfOneWorker();
    project["desc"] = "Services of the drills\n#MAINTENANCEPLANS\n"
                      "Pillar drill,0001/01/01 00:01:00,0001/01/01 00:02:00,,2,Shelf shop.Worker,1\n"
                      "Radial drill,0001/01/01 00:01:00,0001/01/01 00:02:00,,2,Shelf shop.Worker,1";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 7);
    EXPECT_EQ(made("Panel saw"), 7);
    EXPECT_EQ(made("Pillar drill") + made("Radial drill"), 7);
    EXPECT_EQ(spans("Pillar drill")["PlanedMaintenance/Executing"], 60);
}

/// The shelf shop of the examples, whose two transports from the panel saw to the drills go once a day, at 0:02:00.
/// The saw has cut all seven boards by 91 s, and the setter finds no transport that may go before 120 s; it asks for
/// the boards again then, and, by priority, the pillar drill takes them all and bores them in 37 s each: 379 s.
TEST_F(HuntFactories, BoardsHeldBackUntilTheirTransportsSetTimeGoOnThen)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
    for (nlohmann::json& transport : project["transportActivities"])
        transport["behavior"] = "ST,1,0:02";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 7);
    EXPECT_EQ(result->BaseResult->Period, 379);
    EXPECT_EQ(made("Pillar drill"), 7);
    EXPECT_EQ(spans("Pillar drill")["Working"], 7 * 37);
}

/// The shelf shop with its drills named Pillar and Radial, so that an expression can name them, and start conditions on
/// the setter's transports. The saw cuts a board at 13, 26, ..., 91 s; the pillar drill bores one in 37 s, the radial
/// drill in 50 s, and by priority every board goes to the pillar drill where its transport may go. A board in a drill's
/// in stock counts there until it is bored.
/// - "Pillar.INSTOCK<1": the pillar drill takes a board only when it holds none: 13, 52 and 91 s (13-50, 52-89,
/// 91-128);
///   the radial drill takes those of 26, 39, 65 and 78 s one after the other from 26 s: 26 + 4 x 50 = 226 s. A pull
///   with threshold 0 asks the same.
/// - "Pillar.INSTOCK<2": the pillar drill holds at most two: it takes 13, 26, 52 and 91 s (bored by 161 s), the radial
///   drill 39, 65 and 78 s: 39 + 3 x 50 = 189 s. A pull with threshold 1 asks the same.
/// - each drill taking one only when it holds none: the boards of 39 s on wait at the saw; the pillar drill takes them
///   at 50, 87 and 124 s, the radial drill at 76 and 126 s: 126 + 50 = 176 s, four boards and three.
/// - the pillar drill only while the radial drill holds a board, the radial drill only while the pillar drill holds
///   none: 13 s to the radial drill, 26, 39 and 52 s to the pillar drill (bored by 137 s); the three later boards wait
///   at the saw until the pillar drill is empty at 137 s, and all three go to the radial drill in that one pass, as a
///   board on its way is in no in stock yet: 137 + 3 x 50 = 287 s. Counting the parts on their way as well (APTP), the
///   first of them goes to the radial drill and the other two to the pillar drill: 137 + 2 x 37 = 211 s.
/// - "Pillar.INSTOCK<0" never holds: all seven go to the radial drill, 13 + 7 x 50 = 363 s.
/// - "pillar" names no station (names are matched exactly), so its count reads 0, the condition always holds, and the
///   run is that of the example: 272 s, all seven at the pillar drill.
TEST_F(HuntFactories, AStartConditionOnTheSettersTransportsHoldsBoardsBackFromADrill)
{
    struct Case
    {
        const char* ToPillar;
        const char* ToRadial;
        double Period;
        int AtPillar;
    };
    const std::vector<Case> cases{
        {"INV,Pillar.INSTOCK<1", "", 226, 3},
        {"PULL,0", "", 226, 3},
        {"INV,Pillar.INSTOCK<2", "", 189, 4},
        {"PULL,1", "", 189, 4},
        {"INV,Pillar.INSTOCK<1", "INV,Radial.INSTOCK<1", 176, 4},
        {"INV,Radial.INSTOCK>=1", "INV,Pillar.INSTOCK<1", 287, 3},
        {"INV,Radial.APTP>=1", "INV,Pillar.APTP<1", 211, 5},
        {"INV,Pillar.INSTOCK<0", "", 363, 0},
        {"INV,pillar.INSTOCK<1", "", 272, 7},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(std::string(given.ToPillar) + " / " + given.ToRadial);
        nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
        project["layouts"][0]["stations"][1]["name"] = "Pillar";
        project["layouts"][0]["stations"][2]["name"] = "Radial";
        project["transportActivities"][0]["behavior"] = given.ToPillar;
        project["transportActivities"][1]["behavior"] = given.ToRadial;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(made("Pillar"), given.AtPillar);
        EXPECT_EQ(made("Radial"), 7 - given.AtPillar);
    }
}

/// The shelf shop with the setter's other rules in place of its priority (boards at 13, 26, ..., 91 s; the pillar drill
/// bores in 37 s, the radial drill in 50 s; a tie goes to the pillar drill, listed first):
/// - "MNWT": the pillar drill's work is the shorter, so it takes all seven, as by priority: 13 + 7 x 37 = 272 s.
/// - "LSSZ": the first board goes to the pillar drill, empty as both are, and the rest of its order follows it: 272 s.
/// - "MNSS", the fewer parts held or on their way: the pillar drill takes 13, 39, 52 and 91 s, the radial drill 26, 65
///   and 78 s (held one, two and one then), bored one after the other from 26 s: 26 + 3 x 50 = 176 s.
/// - "MNOP", the less work done: before the pillar drill has bored its first, at 50 s, both have done none and it takes
///   13, 26 and 39 s (bored by 124 s); from then on the radial drill has done less and takes the other four: 52 + 4 x
///   50 = 252 s.
TEST_F(HuntFactories, EachOfTheSettersRulesSendsTheBoardsWhereItPoints)
{
    const std::vector<std::tuple<const char*, double, int>> cases{
        {"MNWT", 272, 7}, {"LSSZ", 272, 7}, {"MNSS", 176, 4}, {"MNOP", 252, 3}};
    for (const auto& [rule, period, atPillar] : cases) {
        SCOPED_TRACE(rule);
        nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
        project["assets"]["agents"][0]["properties"][0]["value"] = rule;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(made("Pillar drill"), atPillar);
        EXPECT_EQ(made("Radial drill"), 7 - atPillar);
    }
}

/// The lathe of the examples, twenty shafts of 60 s, with its service from 330 to 600 s repeated every 0.01 days
/// (864 s): five shafts by 300 s, the sixth not begun before the service, which the fitter does from 330 s; nine more
/// from 600 to 1,140 s, the tenth not begun before the service again at 1,194 s, which ends at 1,464 s; the last six
/// by 1,824 s. The lathe works 1,200 s, is serviced 2 x 270 s and idles 30 + 54 s; the fitter services it 540 s.
TEST_F(HuntFactories, APeriodicServiceComesAgainAfterItsPeriod)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "lathe-planned-maintenance");
    project["desc"] = "The fitter services the lathe every 0.01 days.\n#MAINTENANCEPLANS\n"
                      "Turning centre,0001/01/01 00:05:30,0001/01/01 00:10:00,0.01,1,Maintenance crew.Fitter,1";
    nlohmann::json& schedule = project["renderingCondition"]["productionSchedules"][0];
    schedule["goals"][0]["production"] = 20;
    schedule["orders"][0]["lotsize"] = 20;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 1824);
    std::map<std::string, double> lathe = spans("Turning centre");
    EXPECT_EQ(lathe["Working"], 1200);
    EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 540);
    EXPECT_EQ(lathe["Idling/UnfulfilledFinishCondition"], 84);
}

/// The shelf shop run by one worker, with drills that fail after every 20 s of boring and take 40 s to repair. A board
/// cut while both are down is held back until one of them is repaired, and the setter asks for it again when the
/// repair ends, as it does when a service ends: otherwise the boards left at the saw once it has cut the last go
/// nowhere, and only failures and repairs follow.
TEST_F(HuntFactories, BoardsHeldBackWhileBothDrillsAreDownGoOnOnceOneIsRepaired)
{
    nlohmann::json project = shelfShopOfOneWorker();
    for (nlohmann::json& station : project["layouts"][0]["stations"])
        if (station["name"] != "Panel saw") {
            station["mtbf"] = "20";
            station["mttr"] = "40";
        }
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 7);
    EXPECT_EQ(made("Panel saw"), 7);
}

// ---- Lots carried by several carriers

/// A saw cuts a shelf every 10 s for either of two drills, each boring one in 10 s and each with a porter of its own,
/// who walks the 15 m from the saw's dock to her drill's at 1 m/s; she takes what waits for her drill when she is back
/// at the saw. The plan is two shelves and then a lot of two. The first porter takes the first shelf to the drill by
/// 25 s and the second porter the second to the second drill by 35 s: the first order is made by 45 s.
nlohmann::json shelvesForTwoDrillsAndTheirPorters()
{
    return nlohmann::json::parse(R"({"name": "Shelves for two drills",
 "masters": {"products": [{"name": "Shelf"}], "workingHourGroups": [{"name": "Team"}]},
 "assets": {"agents": [{"name": "Porter", "model": "Worker_Standard"}, {"name": "Porter2", "model": "Worker_Standard"}],
   "members": [{"name": "Porter", "agent": 0, "workingHourGroup": 0, "count": 1},
               {"name": "Porter2", "agent": 1, "workingHourGroup": 0, "count": 1}]},
 "layouts": [{"name": "Hall", "size": "30,20", "unit": 2, "stations": [
   {"name": "Saw", "x": 0, "y": 0, "h": 2, "v": 2, "ports": [{"name": "Saw dock", "x": 2, "y": 1,
     "arcs": [{"name": "Saw-Mid", "dest": "Hall::0", "twoway": true}]}]},
   {"name": "Drill", "x": 17, "y": 0, "h": 2, "v": 2, "ports": [{"name": "Drill dock", "x": 0, "y": 1,
     "arcs": [{"name": "Drill-Mid", "dest": "Hall::0", "twoway": true}]}]},
   {"name": "Drill2", "x": 12, "y": 5, "h": 2, "v": 2, "ports": [{"name": "Drill2 dock", "x": 0, "y": 1,
     "arcs": [{"name": "Drill2-Mid", "dest": "Hall::0", "twoway": true}]}]}],
   "nodes": [{"name": "Mid", "x": 12, "y": 1, "arcs": []}]}],
 "productionProcesses": [{"name": "Flow", "productIndexes": [0], "processes": [
   {"name": "Cut", "inputs": [{"materials": [{"id": "Cut-raw", "name": "Cut-raw", "quantity": 1}]}],
    "outputs": [{"dest": "Flow:1", "materials": [{"id": "Cut-out", "name": "Cut-out", "production": 1, "quantity": 1}]}]},
   {"name": "Bore", "outputs": [{"materials": [{"production": 1}]}]}]}],
 "stationActivities": [{"station": "Hall:0", "process": "Flow:0", "worktime": 10},
   {"station": "Hall:1", "process": "Flow:1", "worktime": 10}, {"station": "Hall:2", "process": "Flow:1", "worktime": 10}],
 "transportActivities": [
   {"enabled": true, "station": "Hall:0", "process": "Flow:0", "nextStation": "Hall:1", "nextProcess": "Flow:1",
    "assignments": "0"},
   {"enabled": true, "station": "Hall:0", "process": "Flow:0", "nextStation": "Hall:2", "nextProcess": "Flow:1",
    "assignments": "1"}],
 "renderingCondition": {"productionSchedules": [{"goals": [{"product": "Shelf", "production": 4}],
   "orders": [{"product": "Shelf", "lotsize": 2}, {"product": "Shelf", "lotsize": 2, "aslot": true}]}]}})");
}

/// The third shelf, the lot's first piece, is cut by 30 s, while the first order's second shelf is still on its way to
/// the second drill: the first porter, at her drill since 25 s, is sent for it under the first order, and so the lot is
/// taken up at her drill too. The fourth shelf, cut by 40 s, is the lot's as well, and waits for her rather than go
/// with the second porter, free at the second drill since 35 s: back at the saw at 45 s, she takes both to her drill by
/// 60 s, which bores them by 80 s. Before, the second porter took the fourth to the second drill, which took the lot
/// up, and the first drill waited for good for the lot's other piece, holding the third: the run stood still with
/// three shelves made.
TEST_F(HuntFactories, APieceOfALotTakenToADrillUnderAnEarlierOrderTakesTheLotUpThere)
{
    runToTheEnd(shelvesForTwoDrillsAndTheirPorters());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 80);
    EXPECT_EQ(made("Drill"), 3);
    EXPECT_EQ(made("Drill2"), 1);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{45, 80}));
}

/// The same saw, cutting a shelf every 9 s, and one porter for both drills, who serves them in turn and takes along
/// what waits for the drill when she is at the saw; the plan is three shelves and then a lot of two. She takes the
/// first shelf to the first drill by 24 s and is back at 39 s, where the second and third wait with the fourth, the
/// lot's first piece, cut at 36 s: she takes all three to the second drill by 54 s, the fourth counted there under the
/// first order, and so the lot is taken up there. The second drill bores the first order's two by 74 s; the fifth
/// shelf, cut at 45 s, goes with her at 69 s to the second drill too, by 84 s, and the lot is bored by 94 s. Before,
/// the fourth, loaded beside the parts she was sent for, left the lot free: the first drill, next in turn, took it up
/// with the fifth, and the second drill held the fourth for good: the run stood still at 94 s with four shelves made.
TEST_F(HuntFactories, APieceOfALotLoadedBesideAnEarlierOrdersPartsTakesTheLotUpWhereItGoes)
{
    nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
    project["assets"]["agents"].erase(1);
    project["assets"]["members"].erase(1);
    project["transportActivities"][1]["assignments"] = "0";
    project["stationActivities"][0]["worktime"] = 9;
    project["renderingCondition"]["productionSchedules"][0]["goals"][0]["production"] = 5;
    project["renderingCondition"]["productionSchedules"][0]["orders"][0]["lotsize"] = 3;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 94);
    EXPECT_EQ(made("Drill"), 1);
    EXPECT_EQ(made("Drill2"), 4);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{74, 94}));
}

/// The same saw, cutting a shelf every 5 s, one porter for both drills, which bore a shelf in 30 s, and two lots of
/// four. The shelf's name is not its id: a carrier judges the lots by the part's id, which the processes list, and so
/// the run goes as it does where the name is the id, the eight shelves made. Before, the lot checks looked the name up
/// among the drill's inputs, found no such part and let everything pass: the porter took three of the second lot's
/// shelves to the first drill beside the first lot, the second drill took the second lot up with its fourth, and the
/// run stood still at 140 s with five shelves made, the first drill holding the three for good.
TEST_F(HuntFactories, APartWhoseNameIsNotItsIdIsCarriedAsOneNamedByItsId)
{
    const auto drawing = [](bool isNamedApart) {
        nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
        project["assets"]["agents"].erase(1);
        project["assets"]["members"].erase(1);
        project["transportActivities"][1]["assignments"] = "0";
        project["stationActivities"][0]["worktime"] = 5;
        project["stationActivities"][1]["worktime"] = 30;
        project["stationActivities"][2]["worktime"] = 30;
        nlohmann::json& schedule = project["renderingCondition"]["productionSchedules"][0];
        schedule["goals"][0]["production"] = 8;
        schedule["orders"] = nlohmann::json::parse(R"([{"product": "Shelf", "lotsize": 4, "aslot": true},
            {"product": "Shelf", "lotsize": 4, "aslot": true}])");
        if (isNamedApart)
            project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["name"] = "Cut out";
        return project;
    };
    runToTheEnd(drawing(false));
    const double period = result->BaseResult->Period;
    const int drill = made("Drill");
    const int drill2 = made("Drill2");
    EXPECT_EQ(result->BaseResult->Production, 8);
    runToTheEnd(drawing(true));
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, period);
    EXPECT_EQ(made("Drill"), drill);
    EXPECT_EQ(made("Drill2"), drill2);
}

/// The saw cuts a shelf in 20 s for three orders, of one, one and three shelves, none of them a lot. The first porter
/// carries for both drills and runs the second, which bores a shelf in 30 s; the second porter runs the first drill,
/// which bores one in 20 s and keeps to the process it worked last, so that each order becomes a lot order as that
/// drill takes it up. The first shelf goes to the first drill, the second and third, made for the second and third
/// orders, together to the second drill, both counted there under the second order, the drill's next. The second
/// drill chooses its bore for the second order with the third shelf and waits for the porter, who is away carrying
/// the last two shelves to the first drill. That drill takes the third order up meanwhile: the second drill holds a
/// piece of it, taken for the bore of the second order, and the second shelf, which only the third order can still
/// use, so it is put in charge of the third order as well and bores that shelf after the other. The first drill bores
/// the first order's shelf and two of the third's, the second drill two shelves. Before, only the pieces of the order
/// that waited free counted: the second drill, holding none, was left out, and the run stood still with its second
/// shelf never bored, four of five made.
TEST_F(HuntFactories, APieceOfAnOrderTakenForAnotherOrdersWorkPutsItsDrillInChargeOfTheOrderBecomingALot)
{
    nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
    project["transportActivities"][1]["assignments"] = "0";
    nlohmann::json& activities = project["stationActivities"];
    activities[0]["worktime"] = 20;
    activities[1]["worktime"] = 20;
    activities[1]["behavior"] = "SP1";
    activities[1]["assignments"] = "1";
    activities[2]["worktime"] = 30;
    activities[2]["assignments"] = "0";
    nlohmann::json& schedule = project["renderingCondition"]["productionSchedules"][0];
    schedule["goals"][0]["production"] = 5;
    schedule["orders"] = nlohmann::json::parse(R"([{"product": "Shelf", "lotsize": 1},
        {"product": "Shelf", "lotsize": 1}, {"product": "Shelf", "lotsize": 3}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(made("Drill"), 3);
    EXPECT_EQ(made("Drill2"), 2);
}
} // namespace
} // namespace quorvik::engine::proof::hunt
