/*
 * Checks the tables that the conversion builds before elements are created: layout keys, placed
 * modules, station activities, mappings across a module's border and working hour groups.
 * createModuleTable walks the modules and gives their layouts dotted keys, which the activity and
 * mapping tables use to tell apart the flows of different projects. The finest unit of length is
 * found by a walk of its own over the same tree. Most tests build projects with projectWithLayouts
 * and placeModule, then inspect the Conversion held by a Converting.
 */
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/module_tree.h"
#include "engine/convert/processes/process_boms.h"
#include "engine/convert/working_hours.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Names the layouts L0, L1 and so on and gives them one unit. A count of 0 leaves a project
// without layouts, which the unit test needs.
Ref<models::Project> projectWithLayouts(const std::string& name, int count,
                                        models::UnitOfLength unit = models::UnitOfLength::m)
{
    auto project = MakeRef<models::Project>(name);
    for (int i = 0; i < count; ++i)
        project->Layouts().AddNew("L" + std::to_string(i))->SetUnit(unit);
    return project;
}

// The module takes the name of the project it places, so error texts show the same name for both.
// The layout is an index into the holder's own layouts and has to exist there.
Ref<models::Module> placeModule(models::Project& holder, int layout, const Ref<models::Project>& placed)
{
    const Ref<models::Module> module = holder.Modules().AddNew(placed->Name().value());
    module->SetProject(placed);
    module->SetLayout(holder.Layouts()[layout].Get());
    return module;
}

// Holds what a Conversion refers to for as long as a test runs. The conversion is built from the
// other members and must therefore stay below them. Unlike a full run, nothing is converted here;
// a test calls the table builders it needs.
struct Converting
{
    explicit Converting(Ref<models::Project> converted) : project(std::move(converted)) {}

    /// The keys in the order of the layout table, each with the name of its layout's project.
    List<std::pair<std::string, std::string>> keys() const
    {
        List<std::pair<std::string, std::string>> keys;
        for (const auto& [layout, key] : conversion.LayoutTable)
            keys.emplace_back(key.Text(), layout->Parent()->Name().value());
        return keys;
    }

    Ref<models::Project> project;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion{*project, model, assets};
};

TEST(ModuleTable, KeysTheLayoutsOfAProjectWithoutModulesByPosition)
{
    Converting run(projectWithLayouts("Plant", 2));
    createModuleTable(run.conversion, *run.project);
    EXPECT_THAT(run.keys(), ElementsAre(Pair("0", "Plant"), Pair("1", "Plant")));
    EXPECT_TRUE(run.conversion.ModuleTable.IsEmpty());
    ASSERT_EQ(run.conversion.Projects.Count(), 1);
    // The top project is listed too, under an empty key, since no layout carries it.
    EXPECT_EQ(run.conversion.Projects[0].LayoutKey, ""_sym);
}

TEST(ModuleTable, WalksTheModulesDepthFirst)
{
    const auto plant = projectWithLayouts("Plant", 2);
    const auto cell = projectWithLayouts("Cell", 2);
    const auto robot = projectWithLayouts("Robot", 1);
    const Ref<models::Module> outer = placeModule(*plant, 1, cell);
    // Robot stands on the second layout of Cell, so its key grows from "1.1" and not from "1.0".
    const Ref<models::Module> inner = placeModule(*cell, 1, robot);
    // Neither a module without a layout nor a disabled one is left out for that.
    plant->Modules().AddNew("Nowhere")->SetProject(projectWithLayouts("Lost", 1));
    outer->SetEnabled(false);

    Converting run(plant);
    createModuleTable(run.conversion, *plant);
    // A module's layouts extend the key of the layout that carries it: "1" becomes "1.0" and
    // "1.1", and the latter "1.1.0". Project Lost has no key here, because its module stands on no
    // layout; the disabled outer module is walked like an enabled one.
    EXPECT_THAT(run.keys(), ElementsAre(Pair("0", "Plant"), Pair("1", "Plant"), Pair("1.0", "Cell"),
                                        Pair("1.1", "Cell"), Pair("1.1.0", "Robot")));
    EXPECT_THAT(run.conversion.ModuleTable.Values(), ElementsAre(outer.Get(), inner.Get()));
    ASSERT_EQ(run.conversion.Projects.Count(), 3);
    EXPECT_EQ(run.conversion.Projects[1].Project, cell.Get());
    // An entry holds the key of the layout carrying the project, not the key of one of the
    // project's own layouts.
    EXPECT_EQ(run.conversion.Projects[1].LayoutKey, "1"_sym);
    EXPECT_EQ(run.conversion.Projects[2].LayoutKey, "1.1"_sym);
}

TEST(ModuleTable, RefusesAProjectPlacedInsideItself)
{
    const auto plant = projectWithLayouts("Plant", 1);
    const auto cell = projectWithLayouts("Cell", 1);
    placeModule(*plant, 0, cell);
    const Ref<models::Module> back = placeModule(*cell, 0, plant);
    Converting run(plant);
    // Plant places Cell, which places Plant again. The walk has to notice this on the way down, or
    // it would not end.
    EXPECT_EQ(test::ErrorOf([&] { createModuleTable(run.conversion, *plant); }),
              "The module \"Plant\" places the project \"Plant\" inside itself.");
    // Finding the unit follows the modules as well, and it runs before the module table exists, so
    // it has to refuse the circle itself.
    EXPECT_EQ(test::ErrorOf([&] { getUnitOfLength(*plant); }),
              "The module \"Plant\" places the project \"Plant\" inside itself.");
    back->SetProject(nullptr); // The two projects would otherwise keep each other alive.
}

TEST(ModuleTable, FollowsModulesOnlySoDeep)
{
    // Builds a project with the given number of modules nested below it, one layout per level.
    // Each module keeps the project it places alive, so returning the top is enough.
    const auto chain = [](int depth) {
        const auto top = projectWithLayouts("Level 0", 1);
        Ref<models::Project> holder = top;
        for (int level = 1; level <= depth; ++level) {
            const auto placed = projectWithLayouts("Level " + std::to_string(level), 1);
            placeModule(*holder, 0, placed);
            holder = placed;
        }
        return top;
    };
    Converting deep(chain(64));
    EXPECT_NO_THROW(createModuleTable(deep.conversion, *deep.project));
    // The 64 placed projects and the top one have one layout each.
    EXPECT_EQ(deep.conversion.LayoutTable.Count(), 65);
    Converting tooDeep(chain(65));
    // The limit counts modules and not projects, so the 65th module is the first one refused.
    EXPECT_EQ(test::ErrorOf([&] { createModuleTable(tooDeep.conversion, *tooDeep.project); }),
              "The module \"Level 65\" lies more than 64 modules deep.");
}

TEST(ModuleTable, LetsOneProjectStandOnTwoLayouts)
{
    const auto plant = projectWithLayouts("Plant", 2);
    const auto cell = projectWithLayouts("Cell", 1);
    placeModule(*plant, 0, cell);
    placeModule(*plant, 1, cell);
    // The first placement gives the shared layout "0.0" and the second overwrites it with "1.0".
    // This step accepts that, and both modules stay in the module table.
    Converting run(plant);
    createModuleTable(run.conversion, *plant);
    // The layout is one object, so its key is the last one given.
    EXPECT_THAT(run.keys(), ElementsAre(Pair("0", "Plant"), Pair("1", "Plant"), Pair("1.0", "Cell")));
    EXPECT_EQ(run.conversion.ModuleTable.Count(), 2);
}

TEST(UnitOfLength, IsTheFinestOfAllLayoutsOfTheTree)
{
    using models::UnitOfLength;
    // The using declaration above hides the engine's enumeration of the same name, so the expected
    // values are written with engine:: in front.
    auto plant = projectWithLayouts("Plant", 1, UnitOfLength::m);
    plant->Layouts().AddNew("Office")->SetUnit(UnitOfLength::km);
    // The coarser kilometres of Office do not replace the metres.
    EXPECT_EQ(getUnitOfLength(*plant), engine::UnitOfLength::m);
    // A module counts wherever it stands.
    plant->Modules().AddNew("Cell")->SetProject(projectWithLayouts("Cell", 1, UnitOfLength::cm));
    EXPECT_EQ(getUnitOfLength(*plant), engine::UnitOfLength::cm);
    EXPECT_EQ(getUnitOfLength(*projectWithLayouts("Roads", 2, UnitOfLength::km)), engine::UnitOfLength::km);
    // With no layout to ask, the unit stays undefined instead of falling back to metres.
    EXPECT_EQ(getUnitOfLength(*projectWithLayouts("Empty", 0)), engine::UnitOfLength::undefined);
    EXPECT_EQ(convertToUnitOfLength(UnitOfLength::mm), engine::UnitOfLength::mm);
    // A value outside the known units is taken as millimetres.
    EXPECT_EQ(convertToUnitOfLength(static_cast<UnitOfLength>(9)), engine::UnitOfLength::mm);
}

TEST(StationActivityTable, FilesTheActivitiesByLayoutKeyAndProcess)
{
    const auto plant = projectWithLayouts("Plant", 1);
    models::Station& saw = *plant->Layouts()[0]->Stations().AddNew("Saw");
    models::Process& cut = *plant->ProductionProcesses().AddNew("Flow")->Processes().AddNew("Cut");
    // Two activities for one station and process, to show that they are gathered in one list and
    // do not replace each other.
    for (int i = 0; i < 2; ++i) {
        const auto activity = MakeRef<models::StationActivity>();
        activity->SetStation(&saw);
        activity->SetProcess(&cut);
        plant->StationActivities().Add(activity);
    }

    Converting run(plant);
    // The same project is filed under two layout keys, as a top project and as one carried by
    // layout "0". The second call adds its own entry and leaves the first as it was.
    createStationActivityTable(run.conversion, *plant, ""_sym);
    createStationActivityTable(run.conversion, *plant, "0"_sym);
    // Layout key, tab, then the process written as its flow and a 0, not by its name Cut. With an
    // empty layout key the tab still leads.
    EXPECT_THAT(run.conversion.StationActivities.Keys(), ElementsAre("\tFlow:0"_sym, "0\tFlow:0"_sym));
    EXPECT_EQ(run.conversion.StationActivities.At("\tFlow:0"_sym).Count(), 2);
}

TEST(ModuleMappingTable, JoinsTheFlowsOnBothSidesOfTheBorderBothWays)
{
    const auto plant = projectWithLayouts("Plant", 1);
    const auto cell = projectWithLayouts("Cell", 1);
    const Ref<models::ProductionProcess> line = plant->ProductionProcesses().AddNew("Line");
    models::Process& assemble = *line->Processes().AddNew("Assemble");
    models::Process& pack = *line->Processes().AddNew("Pack");
    const Ref<models::ProductionProcess> cellFlow = cell->ProductionProcesses().AddNew("Weld");
    models::Process& weld = *cellFlow->Processes().AddNew("Weld");
    const Ref<models::Module> module = placeModule(*plant, 0, cell);

    // Makes the plant's view of one object and maps it to another through the module. Usually the
    // first argument lies outside the module and the second inside.
    const auto mapTo = [&](models::DocumentObject& viewed, models::DocumentObject& asset) {
        const Ref<models::AssetView> view = plant->AssetViews().AddNew("View");
        view->SetAsset(&viewed);
        const Ref<models::Mapping> mapping = module->Mappings().AddNew();
        mapping->SetView(view);
        mapping->SetAsset(&asset);
        return mapping;
    };
    const Ref<models::Mapping> valid = mapTo(assemble, weld);
    mapTo(assemble, pack);                                  // both sides in one flow
    mapTo(*plant->Layouts()[0]->Nodes().AddNew("N"), weld); // the view shows no process

    Converting run(plant);
    createModuleTable(run.conversion, *plant);
    // Needs the module table of the line before, through which it reaches the module and its
    // mappings.
    createModuleMappingTable(run.conversion);
    // A flow is identified together with the key of the layout carrying its project: empty for the
    // plant, "0" for the cell.
    const KeyedFlow outer(line.Get(), ""_sym);
    const KeyedFlow inner(cellFlow.Get(), "0"_sym);
    EXPECT_THAT(run.conversion.MappingTable.Keys(), ElementsAre(outer, inner));
    // The valid mapping can be looked up from either flow. The other two are left out, so neither
    // adds a key or lengthens the list.
    EXPECT_THAT(run.conversion.MappingTable.At(outer).At(inner), ElementsAre(valid.Get()));
    EXPECT_THAT(run.conversion.MappingTable.At(inner).At(outer), ElementsAre(valid.Get()));
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

TEST(WorkingHourGroupTable, NotesTheDirectChildrenOfEachTeam)
{
    const auto plant = projectWithLayouts("Plant", 1);
    auto& groups = plant->Masters().WorkingHourGroups();
    const Ref<models::WorkingHourGroup> day = groups.AddNew("Day");
    const Ref<models::WorkingHourGroup> early = groups.AddNew("Early");
    const Ref<models::WorkingHourGroup> late = groups.AddNew("Late");
    const Ref<models::WorkingHourGroup> crane = groups.AddNew("Crane");
    early->SetParent(day.Get());
    late->SetParent(day.Get());
    // Crane is a grandchild of Day and must show up under Early alone.
    crane->SetParent(early.Get());

    Converting run(plant);
    createWorkingHourGroupTable(run.conversion, *plant);
    // Late and Crane have no children and therefore no entry, so a lookup must allow for a missing
    // key.
    EXPECT_THAT(run.conversion.WhGroupHierarchyTable.Keys(), ElementsAre(day.Get(), early.Get()));
    EXPECT_THAT(run.conversion.WhGroupHierarchyTable.At(day.Get()).ToList(), ElementsAre(early.Get(), late.Get()));
    EXPECT_THAT(run.conversion.WhGroupHierarchyTable.At(early.Get()).ToList(), ElementsAre(crane.Get()));
}

TEST(LayoutKeys, ComposeAndDropTheirLastLevel)
{
    // An empty and an absent parent both mean the top level, so no dot is put in front.
    EXPECT_EQ(createLayoutId(""_sym, "2"), "2"_sym);
    EXPECT_EQ(createLayoutId(Symbol(), "2"), "2"_sym);
    EXPECT_EQ(createLayoutId("1.0"_sym, "2"), "1.0.2"_sym);
    // Without a dot there is no level above, and the result is empty; otherwise the text before
    // the last dot remains.
    EXPECT_EQ(getParentLayoutId("1"_sym), ""_sym);
    EXPECT_EQ(getParentLayoutId("1.0"_sym), "1"_sym);
    EXPECT_EQ(getParentLayoutId("1.0.3"_sym), "1.0"_sym);
    EXPECT_EQ(getParentLayoutId(""_sym), ""_sym);
}

} // namespace
} // namespace quorvik::engine::convert
