#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "support/factory_builder.h"

#include "models/document/document.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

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

using Services = DrawnFactory;

/// The service is due at 330 s, in the sixth axle, while the fitter drills from 200 to 600 s; it waits for her, she
/// walks over by 606 s and it takes its whole 270 s, to 876 s, whenever it begins. By the finish mode:
/// - stopping at the start: the sixth axle is cut at 330 s with 30 s done and finished after the service, the last
///   two follow: 1,026 s;
/// - starting nothing that cannot be finished before it: the lathe stands idle from 300 s, and the last three axles
///   follow the service: 1,056 s;
/// - going on until the job is done: the sixth axle is done at 360 s, and the last two follow the service: 996 s.
TEST_F(Services, AServiceThatFindsItsFitterBusyWaitsForHerAndStillTakesItsLength)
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
TEST_F(Services, AServiceOfALatheThatHasItsOwnOperatorStillCallsTheFitter)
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
TEST_F(Services, ALatheReadyForItsTurnerWhenItsServiceIsDueGoesIntoTheService)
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
TEST_F(Services, ATurnerWhoComesTooLateForAShaftBeforeTheServiceIsNotSentBackForIt)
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
TEST_F(Services, APresserWhoServicesBothPlacesOfHisPressLeavesTheWorkOfOneForItsService)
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

/// A lathe that turns an axle in 60 s, three wanted, is serviced by its fitter from 0:01:00 to 0:04:00 and stops at the
/// service's start; the fitter's shift breaks from 0:02:00 to 0:02:30 and her work stops there and goes on after it.
/// The service begins after the first axle, at 60 s, is cut by her break at 120 s and takes its last 120 s from 150 to
/// 270 s; the other two axles follow by 390 s. It is one service, counted in the first of her two records of it.
TEST_F(Services, AServiceThatTheFittersBreakCutsIsOneServiceInHerRecords)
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

/// The shelf shop run by one worker, who is also the crew of each drill's service from 0:01:00 to 0:02:00, which goes
/// on until it is done. Both drills are in their services, waiting for him, while he saws the rest of the boards, so
/// the setter finds neither drill for them; once the pillar drill's service is over, taking its whole 60 s, it asks for
/// the boards again and all seven shelf sides are made.
TEST_F(Services, BoardsHeldBackWhileBothDrillsAreServicedGoOnOnceAServiceEnds)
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

/// The lathe of the examples, twenty shafts of 60 s, with its service from 330 to 600 s repeated every 0.01 days
/// (864 s): five shafts by 300 s, the sixth not begun before the service, which the fitter does from 330 s; nine more
/// from 600 to 1,140 s, the tenth not begun before the service again at 1,194 s, which ends at 1,464 s; the last six
/// by 1,824 s. The lathe works 1,200 s, is serviced 2 x 270 s and idles 30 + 54 s; the fitter services it 540 s.
TEST_F(Services, APeriodicServiceComesAgainAfterItsPeriod)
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

/// The turning centre of the examples turns eight shafts, 60 s each, and is serviced from 0:05:30 to 0:10:00 of the
/// clock's first day, or from then every day, by a fitter. A service whose time ended before the run began was done
/// before it:
/// - the service of the first day, the run begun at 0:15, is not done again: the eight shafts take 480 s, to 1,380 s;
/// - the daily service, the run begun on the sixth day, is due that day at 0:05:30: five shafts, 30 s idle before the
///   service, its 270 s and three shafts, 780 s as on the first day, the service done once.
TEST_F(Services, AServiceWhoseTimeEndedBeforeTheRunBeganIsNotDoneAtItsStart)
{
    struct Case
    {
        const char* Periodicity;
        double Start;
        double Ran;
        double Serviced;
    };
    for (const Case& service : {Case{"", 900, 480, 0}, Case{"1", 5 * 86400, 780, 270}}) {
        SCOPED_TRACE(service.Periodicity);
        nlohmann::json project = ReadProject(ExamplesFolder() / "lathe-planned-maintenance");
        std::string desc = project["desc"];
        desc.replace(desc.find("00:10:00,,"), 10, std::string("00:10:00,") + service.Periodicity + ",");
        project["desc"] = desc;
        nlohmann::json& parameters = project["renderingCondition"]["renderingParameters"];
        parameters["currentTime"] = service.Start;
        parameters["period"] = service.Start + 86400;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, service.Start + service.Ran);
        auto lathe = spans("Turning centre");
        EXPECT_EQ(lathe["Working"], 480);
        EXPECT_EQ(lathe["PlanedMaintenance/Executing"], service.Serviced);
    }
}

} // namespace
} // namespace quorvik::engine::proof
