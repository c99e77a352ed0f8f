#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A returned pack is stripped in 30 s into two cells and a case. A cell is tested in 10 s, taking `cellsTested` at a
/// time, and a case washed in 15 s; a refurbished module is two tested cells and a washed case, assembled in 20 s.
/// Three modules are wanted.
nlohmann::json packRefurbishing(int cellsTested)
{
    return FactoryDrawing("Pack refurbishing", "Pack shop")
        .Flow("Module flow", "Refurbished module")
        .Step("Strip pack", "Stripping bench", 30)
        .To("Test cell", cellsTested, 2, "Cell")
        .To("Wash case", 1, 1, "Case")
        .Step("Test cell", "Cell tester", 10)
        .To("Assemble module", 2)
        .Step("Wash case", "Case washer", 15)
        .To("Assemble module", 1)
        .Step("Assemble module", "Module bench", 20)
        .Plan({{"Refurbished module", 3}})
        .Json();
}

using Disassembly = DrawnFactory;

/// Tested one at a time, the cells of a pack stripped by 30, 60 and 90 s are tested by 50, 80 and 110 s, and its
/// case is washed by 45, 75 and 105 s: modules 50-70, 80-100 and 110-130 s, from three packs. Tested two at a time,
/// a test gives one tested cell, so each module takes the cells of two packs: six packs by 180 s, tests done at 40,
/// 70 s and every 30 s on, modules 70-90, 130-150 and 190-210 s. The washer washes only the three cases the modules
/// take, and the other three are left.
///
/// A part is in the shop from the start of the work that brings it in, a new part from the end of the work that makes
/// it, until the work that takes it in ends. One at a time, each module's parts spend 30 s as a pack, 10 and 20 s as
/// cells, 30 and 20 s as tested cells, 15 s as a case and 25 s washed: 150 part-seconds, and 450 in all, 7.5
/// part-minutes, which rounds half to even to 8. Two at a time: six packs, 180 s; twelve cells, 10 s each; the tested
/// cells 50 and 20 s for each module; the washed cases 45, 75 and 105 s after 15 s each; the three cases left from
/// 120, 150 and 180 s to the end at 210 s: 960 part-seconds, 16 part-minutes.
TEST_F(Disassembly, APackStrippedIntoCellsAndACaseFeedsAModuleOfBoth)
{
    struct Case
    {
        int CellsTested;
        int Packs;
        int Tests;
        double Inventory;
        std::vector<double> Modules;
        double Period;
    };
    const std::vector<Case> cases = {
        {1, 3, 6, 8, {50, 50, 50, 80, 80, 80, 110, 110, 110}, 130},
        {2, 6, 6, 16, {70, 70, 70, 130, 130, 130, 190, 190, 190}, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.CellsTested) + " cells a test");
        runToTheEnd(packRefurbishing(c.CellsTested));
        EXPECT_EQ(productionOf("Refurbished module"), 3);
        EXPECT_EQ(made("Stripping bench"), c.Packs);
        EXPECT_EQ(made("Cell tester"), c.Tests);
        EXPECT_EQ(made("Case washer"), 3);
        // Two tested cells and a washed case go into each module.
        EXPECT_EQ(StartsAt(*result, "Module bench"), c.Modules);
        EXPECT_EQ(result->BaseResult->Period, c.Period);
        EXPECT_EQ(result->BaseResult->Inventories, c.Inventory);
    }
}

/// A module's lead time runs from the start of stripping its pack to the end of its assembly: 0-70, 30-100 and
/// 60-130 s, when each module is made of one pack.
TEST_F(Disassembly, AModulesLeadTimeRunsFromItsPackToItsAssembly)
{
    runToTheEnd(packRefurbishing(1));
    EXPECT_EQ(LeadSpans(*result), (std::vector<std::pair<double, double>>{{0, 70}, {30, 100}, {60, 130}}));
}

} // namespace
} // namespace quorvik::engine::proof
