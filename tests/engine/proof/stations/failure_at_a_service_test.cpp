#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using FailureAtAService = DrawnFactory;

/// The turning centre of the examples, serviced by its fitter from 5:30 to 10:00, now also failing, and mended in
/// 60 s; a shaft takes 60 s and eight are wanted. The lathe turns five by 300 s and starts no sixth that would run
/// into the service. Each failure is mended the moment it happens, so the lathe stands in it for no time, and the
/// fitter services once, 270 s, and idles the rest. By when the first failure falls due, 330 s after the start:
/// - at 330 s the failure and the service are due at once: the failure goes first, mended by 390 s, and the service
///   then takes its whole 270 s, to 660 s. The next failure is drawn from the end of the repair, for 720 s, when the
///   sixth shaft is done; mended by 780 s, the lathe turns the last two by 900 s;
/// - at 400 s the failure falls into the service, which runs to its end at 600 s; failures come by the clock, so it
///   begins then, mended by 660 s, and the next, at 1,060 s, comes after the last three shafts, done by 840 s.
TEST_F(FailureAtAService, AFailureDueWithOrDuringAServiceIsMendedBeforeTheLatheTurnsOn)
{
    struct Case
    {
        const char* Mtbf;
        double Period;
        std::vector<double> Starts;
        double Repairing;
    };
    for (const Case& lathe : {Case{"330", 900, {0, 60, 120, 180, 240, 660, 780, 840}, 120},
                              Case{"400", 840, {0, 60, 120, 180, 240, 660, 720, 780}, 60}}) {
        SCOPED_TRACE(lathe.Mtbf);
        nlohmann::json project = ReadProject(ExamplesFolder() / "lathe-planned-maintenance");
        nlohmann::json& station = project["layouts"][0]["stations"][1];
        ASSERT_EQ(station["name"], "Turning centre");
        station["mtbf"] = lathe.Mtbf;
        station["mttr"] = "60";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, lathe.Period);
        EXPECT_EQ(StartsAt(*result, "Turning centre"), lathe.Starts);
        EXPECT_EQ(spans("Turning centre"), (std::map<std::string, double>{{"Failure", 0},
                                                                          {"Idling/UnfulfilledFinishCondition", 30},
                                                                          {"PlanedMaintenance/Executing", 270},
                                                                          {"Repairing", lathe.Repairing},
                                                                          {"Working", 480}}));
        EXPECT_EQ(assetsSpans(),
                  (std::vector<std::map<std::string, double>>{{{"Idling", lathe.Period - 270}, {"Maintenance", 270}}}));
    }
}

} // namespace
} // namespace quorvik::engine::proof
