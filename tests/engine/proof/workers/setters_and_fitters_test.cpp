#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Three presses in a row, 4 m between centres, each pressing ten bushes in 40 s a piece, and two setters who walk at
/// 1 m/s and are both assigned to all three.
nlohmann::json threePresses()
{
    FactoryDrawing presses("Two setters for three presses", "Press row");
    presses.Member("Setter", "Worker_Standard", 2);
    for (const std::string bush : {"A", "B", "C"})
        presses.Flow(bush + " flow", "Bush " + bush)
            .Step("Press bush " + bush, "Press " + bush, 40)
            .Activity({{"assignments", "0"}})
            .Station("Press " + bush, {{"x", 4 * (bush[0] - 'A')}, {"h", 3}, {"v", 3}});
    nlohmann::json project = presses.Plan({{"Bush A", 10}, {"Bush B", 10}, {"Bush C", 10}}).Json();
    return project;
}

using SharedSetters = DrawnFactory;

/// Thirty jobs of 40 s for two setters: 1,200 s of work, so no less than 600 s. A free setter goes to the press that
/// has called longest, which is never the one she has just served, since that one calls only now: every job but a
/// setter's last is followed by a walk. The first setter begins at press A at once; the second walks to B (4 s), and
/// at 40 s the first leaves A for C, which has waited since 0 (8 s), while at 44 s the second leaves B for A. From
/// then on each walks 8, 4, 4 m in turn: the first 14 walks after her 15 jobs, 76 s, done at 676 s; the second her
/// first 4 m, then 14 walks of 4, 8, 4, ... m, 80 s, done at 4 + 600 + 76 = 680 s. So 156 s of walking in all.
TEST_F(SharedSetters, TwoSettersServeThreePresses)
{
    runToTheEnd(threePresses());
    EXPECT_EQ(result->BaseResult->Production, 30);
    for (const char* press : {"Press A", "Press B", "Press C"})
        EXPECT_EQ(spans(press)["Working"], 400) << press;
    auto setters = AssetSpans(*result);
    EXPECT_EQ(setters["Working"], 1200);
    EXPECT_EQ(setters["Moving"], 156);
    EXPECT_EQ(result->BaseResult->Period, 680);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 1200.0 / (2 * 680));
}

/// One fitter runs a lathe that turns pins and a drill that bores flanges, 40 s a piece and ten of each; the machines'
/// centres are 4 m apart and she walks at 1 m/s.
nlohmann::json oneFitter()
{
    return FactoryDrawing("One fitter for two machines", "Fitting shop")
        .Member("Fitter", "Worker_Standard")
        .Flow("Pin flow", "Hinge pin")
        .Step("Turn pin", "Pin lathe", 40)
        .Activity({{"assignments", "0"}})
        .Flow("Flange flow", "Pipe flange")
        .Step("Drill flange", "Flange drill", 40)
        .Activity({{"assignments", "0"}})
        .Station("Pin lathe", {{"x", 0}, {"h", 3}, {"v", 3}})
        .Station("Flange drill", {{"x", 4}, {"h", 3}, {"v", 3}})
        .Plan({{"Hinge pin", 10}, {"Pipe flange", 10}})
        .Json();
}

using SharedFitters = DrawnFactory;

/// Alone, each machine would be done in 400 s. With one fitter the twenty jobs follow each other, and since both
/// machines always have work she serves them in turn: twenty jobs and nineteen walks of 4 s,
/// 876 s. She is busy 800 s of them; each machine works 400 s and waits for her the rest, but for the 44 s that the
/// machine she served first stands idle with nothing left to do.
TEST_F(SharedFitters, AFitterSharedByTwoMachinesPacesBoth)
{
    runToTheEnd(oneFitter());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 876);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 800.0 / 876);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 400.0 / 876);
    EXPECT_EQ(AssetSpans(*result)["Working"], 800);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 19 * 4);
    const double waited = spans("Pin lathe")["Idling/WaitingWorkers"] + spans("Flange drill")["Idling/WaitingWorkers"];
    EXPECT_EQ(waited, 2 * 876 - 800 - 44);
}

} // namespace
} // namespace quorvik::engine::proof
