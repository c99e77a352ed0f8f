#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace quorvik::engine::proof {
namespace {

class IndirectTimes : public FactoryRunTest
{
protected:
    IndirectTimes() : FactoryRunTest("indirect-times") {}
};

/// A saw cuts a blank in 10 s and hands it straight to a drill that works 30 s on it and breaks down 45 s after it
/// last came back, for 20 s. The first blank is drilled from 10 s, as it comes; the second comes at 20 s and waits
/// until 40 s; the drill breaks down in it at 45 s and goes on with it at 65 s. Each blank waited for its work once.
TEST_F(IndirectTimes, AWorkResumedAfterABreakdownHasNotWaitedForItAgain)
{
    runToTheEnd(FactoryDrawing("Disc shop")
                    .Station("Drill", {{"mtbf", "45"}, {"mttr", "20"}})
                    .Flow("Disc flow", "Disc")
                    .Step("Saw blank", "Saw", 10)
                    .Step("Drill disc", "Drill", 30)
                    .Plan({{"Disc", 2}})
                    .Json());
    ASSERT_EQ(spans("Drill")["Repairing"], 20) << "one breakdown";
    const models::ProcessInfo& sawing = *result->Summary.Processes.front();
    ASSERT_EQ(sawing.IndirectWorkInfos.Count(), 1);
    EXPECT_THAT(sawing.IndirectWorkInfos.begin()->second.WaitWorkTimes, testing::ElementsAre(0, 20));
}

} // namespace
} // namespace quorvik::engine::proof
