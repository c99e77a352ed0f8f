/*
 * Checks how the layouts of a project, and of the project its module places, become rows of a
 * RenderingResult. createModuleTable first gives the layouts their keys, then
 * outputLayoutsToRenderingResult fills the result from the same Conversion. The rows follow the
 * order of the keys, so the test reads them by position: Hall, Yard, then the placed Floor.
 */
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/layout_output.h"
#include "engine/convert/module_tree.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

TEST(LayoutOutput, ReportsEachLayoutWhereItsModulePutsIt)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    hall.SetSize("40,25.5");
    hall.SetUnit(models::UnitOfLength::cm);
    hall.SetGeometry(nullptr); // lies at the origin
    models::Layout& yard = *plant->Layouts().AddNew("Yard");
    yard.Geometry()->X = 10;
    yard.Geometry()->Y = 20;
    yard.Geometry()->Z = 3;
    yard.SetSize("12");
    yard.SetUnit(static_cast<models::UnitOfLength>(7));
    const auto cell = MakeRef<models::Project>("Cell");
    cell->SetId(42);
    models::Layout& cellFloor = *cell->Layouts().AddNew("Floor");
    cellFloor.Geometry()->X = 1;
    cellFloor.SetSize("a,5");
    const Ref<models::Module> module = plant->Modules().AddNew("Cell");
    module->SetProject(cell);
    module->SetLayout(&yard);
    module->SetX(100);
    module->SetY(50);

    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion(*plant, model, assets);
    createModuleTable(conversion, *plant);
    models::RenderingResult result(models::ExecMode::All);
    outputLayoutsToRenderingResult(conversion, result);

    ASSERT_EQ(result.Layouts.Count(), 3);
    const models::LayoutInfo& first = result.Layouts[0];
    EXPECT_EQ(first.Id, "0"_sym);
    EXPECT_EQ(first.Name, "Hall"_sym);
    // A layout that carries no module reports -1 and an absent name.
    EXPECT_EQ(first.ProjectId, -1);
    EXPECT_TRUE(first.ProjectName.IsAbsent());
    EXPECT_EQ(first.X, 0);
    EXPECT_EQ(first.Y, 0);
    EXPECT_EQ(first.Z, 0);
    EXPECT_EQ(first.H, 40);
    EXPECT_EQ(first.V, 25.5);
    EXPECT_EQ(first.UnitOfLength, "cm"_sym);

    // The layout that carries the module is reported at the module's place, with the module's project.
    const models::LayoutInfo& carrier = result.Layouts[1];
    // Yard's own origin plus the module's position: 10 + 100 and 20 + 50.
    EXPECT_EQ(carrier.X, 110);
    EXPECT_EQ(carrier.Y, 70);
    EXPECT_EQ(carrier.Z, 3);
    EXPECT_EQ(carrier.ProjectId, 42);
    EXPECT_EQ(carrier.ProjectName, "Cell"_sym);
    // The size "12" lacks a second part, so both extents become 0.
    EXPECT_EQ(carrier.H, 0);
    EXPECT_EQ(carrier.V, 0);
    EXPECT_EQ(carrier.UnitOfLength, ""_sym);

    const models::LayoutInfo& inner = result.Layouts[2];
    EXPECT_EQ(inner.Id, "1.0"_sym);
    // The module's offset is not added here; Floor reports its own origin.
    EXPECT_EQ(inner.X, 1);
    EXPECT_EQ(inner.ProjectId, -1);
    // The parts of "a,5" are read separately: "a" gives 0, and the 5 still counts.
    EXPECT_EQ(inner.H, 0);
    EXPECT_EQ(inner.V, 5);
    EXPECT_EQ(inner.UnitOfLength, "m"_sym);
}

} // namespace
} // namespace quorvik::engine::convert
