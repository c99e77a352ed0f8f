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

/// The turning centre of the examples, serviced by its fitter from 5:30 to 10:00, now also failing 330 s after it was
/// last mended, and mended in 60 s; a shaft takes 60 s and eight are wanted. The lathe turns five by 300 s and starts
/// no sixth that would run into the service. At 330 s the failure and the service are due at once: the failure goes
/// first, mended by 390 s, and the service then takes its whole 270 s, to 660 s. The next failure is drawn from the
/// end of the repair, for 720 s, when the sixth shaft is done; mended by 780 s, the lathe turns the last two by 900 s.
/// Each failure is mended the moment it happens, so the lathe stands in it for no time. The fitter services once,
/// 270 s, and idles the rest.
TEST_F(FailureAtAService, AFailureDueWithAServiceGoesFirstAndTheServiceTakesItsWholeLength)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "lathe-planned-maintenance");
    nlohmann::json& lathe = project["layouts"][0]["stations"][1];
    ASSERT_EQ(lathe["name"], "Turning centre");
    lathe["mtbf"] = "330";
    lathe["mttr"] = "60";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 900);
    EXPECT_EQ(StartsAt(*result, "Turning centre"), (std::vector<double>{0, 60, 120, 180, 240, 660, 780, 840}));
    EXPECT_EQ(spans("Turning centre"), (std::map<std::string, double>{{"Failure", 0},
                                                                      {"Idling/UnfulfilledFinishCondition", 30},
                                                                      {"PlanedMaintenance/Executing", 270},
                                                                      {"Repairing", 120},
                                                                      {"Working", 480}}));
    EXPECT_EQ(assetsSpans(), (std::vector<std::map<std::string, double>>{{{"Idling", 630}, {"Maintenance", 270}}}));
}

} // namespace
} // namespace quorvik::engine::proof
