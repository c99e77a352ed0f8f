#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A planned service and its crew worked out by hand: the service begins once as many of its crew as it wants are at
/// the machine, and then takes its whole length whoever does it.
class ServiceCrews : public FactoryRunTest
{
protected:
    ServiceCrews() : FactoryRunTest("service-crews") {}
};

/// A lathe turns four axles, 60 s each, and has a service of 100 s planned from 0:01:40, which lets the axle in hand
/// be finished and wants `crew` of the two fitters at once. The fitters start at the drill 6 m along, where their
/// work is: one of them drills a bracket there in `drilling` s.
nlohmann::json aServiceForACrew(int crew, double drilling)
{
    nlohmann::json project = FactoryDrawing("A service for a crew", "Shop")
                                 .Station("Lathe")
                                 .Station("Drill")
                                 .Member("Fitter", "Worker_Standard", 2)
                                 .Flow("Axle flow", "Axle")
                                 .Step("Turn axle", "Lathe", 60)
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Drill bracket", "Drill", drilling)
                                 .Activity({{"assignments", "0"}})
                                 .Plan({{"Axle", 4}, {"Bracket", 1}})
                                 .Json();
    project["desc"] = "Service of the lathe\n#MAINTENANCEPLANS\nLathe,0001/01/01 00:01:40,0001/01/01 00:03:20,,2,"
                      "Team.Fitter," +
                      std::to_string(crew);
    return project;
}

/// The service is due at 100 s, in the second axle, which the lathe finishes by 120 s before it stops for the
/// service and calls its crew. Each fitter it calls walks the 6 m in 6 s.
/// - A crew of one, while a bracket keeps one fitter at the drill until 400 s: the other comes by 126 s, and the
///   service takes 126 to 226 s; the last two axles are turned by 346 s, and the lathe waits for the bracket.
/// - A crew of two, the bracket drilled by 50 s: both come by 126 s, and it is the same for the lathe, 346 s.
/// - A crew of two, the bracket drilled by 400 s: the free fitter comes by 126 s and waits there for the other, who
///   comes by 406 s; the service still takes its whole 100 s, to 506 s, and the last two axles end at 626 s.
TEST_F(ServiceCrews, AServiceBeginsOnceItsWholeCrewIsThereAndTakesItsWholeLength)
{
    using Spent = std::map<std::string, double>;
    struct Case
    {
        int Crew;
        double Drilling;
        double Period;
        double LatheWaited;
        double LatheIdle;
        Spent Driller;
        Spent Other;
    };
    const Case cases[] = {
        {1, 400, 400, 6, 400 - 346, {{"Working", 400}}, {{"Moving", 6}, {"Maintenance", 100}, {"Idling", 400 - 106}}},
        {2,
         50,
         346,
         6,
         0,
         {{"Working", 50}, {"Moving", 6}, {"Maintenance", 100}, {"Idling", 70 + 120}},
         {{"Moving", 6}, {"Maintenance", 100}, {"Idling", 120 + 120}}},
        {2,
         400,
         626,
         406 - 120,
         0,
         {{"Working", 400}, {"Moving", 6}, {"Maintenance", 100}, {"Idling", 120}},
         {{"Moving", 6}, {"Maintenance", 100}, {"Idling", 120 + (406 - 126) + 120}}},
    };
    for (const Case& service : cases) {
        SCOPED_TRACE("a crew of " + std::to_string(service.Crew) + ", drilling " + std::to_string(service.Drilling));
        runToTheEnd(aServiceForACrew(service.Crew, service.Drilling));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, service.Period);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 4 * 60);
        EXPECT_EQ(lathe["PlanedMaintenance/Executing"], 100);
        EXPECT_EQ(lathe["PlanedMaintenance/WaitingDevice"], service.LatheWaited);
        EXPECT_EQ(lathe["Idling/NoInputPartsRequired"], service.LatheIdle);
        EXPECT_EQ(assetsSpans(), (std::vector<Spent>{service.Driller, service.Other}));
    }
}

} // namespace
} // namespace quorvik::engine::proof
