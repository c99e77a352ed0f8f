#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/description.h"
#include "engine/convert/initial_settings.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/module_tree.h"
#include "engine/convert/orders/order_book.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

/// The shelf factory with three planks waiting at the saw, converted as far as its order book.
struct StockedShelves
{
    explicit StockedShelves(const std::string& desc = {}) : factory(test::ShelfFactory()), project(factory.Build())
    {
        project->SetDesc(desc);
        const Ptr<models::Part> plank = partNamed("Cut-raw");
        const auto status = MakeRef<models::StationStatus>(&factory.StationNamed("Saw"));
        status->Inventories().AddNew(plank)->SetInputStock(3);
        project->RenderingCondition().StationStatus().Add(status);

        setOptionSettingsFromDescription(conversion, *project);
        createModuleTable(conversion, *project);
        createLayouts(conversion, *project, 0, 0);
        createStationActivityTable(conversion, *project, ""_sym);
        exportMemberAssets(conversion, *project, ""_sym, project->Assets());
        createBRBOM(conversion, *project);
    }

    Ptr<models::Part> partNamed(const std::string& name) const
    {
        for (const Ref<models::Part>& part : project->PartsList())
            if (part->Name() == name)
                return part.Get();
        throw KeyError("No part " + name);
    }
    int stockAtSaw() const { return model.GetWorkStation("0\tSaw"_sym)->CountInStockParts(); }

    test::FactoryBuilder factory;
    Ref<models::Project> project;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion{*project, model, assets};
};

TEST(InitialSettings, PutTheStockIntoTheStationsFrontBuffer)
{
    StockedShelves shelves;
    EXPECT_EQ(shelves.stockAtSaw(), 0);
    exportInitialSettings(shelves.conversion, *shelves.project);
    EXPECT_EQ(shelves.stockAtSaw(), 3);
}

TEST(InitialSettings, TakeNoStockWhenEachOrderIsOneToken)
{
    StockedShelves shelves("$$BATCH_PROCESSING_FOR_EACH_ORDER");
    exportInitialSettings(shelves.conversion, *shelves.project);
    EXPECT_EQ(shelves.stockAtSaw(), 0);
}

TEST(InitialSettings, SkipAStationThatWasNotConverted)
{
    StockedShelves shelves;
    const auto other = MakeRef<models::Project>("Other");
    models::Station& elsewhere = *other->Layouts().AddNew("Hall")->Stations().AddNew("X");
    shelves.project->RenderingCondition().StationStatus()[0]->SetStation(&elsewhere);
    EXPECT_NO_THROW(exportInitialSettings(shelves.conversion, *shelves.project));
    EXPECT_EQ(shelves.stockAtSaw(), 0);
}

/// How many jigs the saw has on at the start, when its cutting sets `set` and releases `released` of them.
int jigsOnTheSawAtTheStart(int set, int released)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    const Ref<models::Project> project = factory.Build();
    models::Tooling& jig = *project->Assets().Toolings().AddNew("Jig");
    jig.SetStock(5);
    models::StationActivity& cutting = factory.ActivityOf("Cut");
    for (const auto& [operation, quantity] :
         {std::pair(models::ToolingOperation::Set, set), std::pair(models::ToolingOperation::Release, released)}) {
        models::ToolingActivity& work = *cutting.ToolingActivities().AddNew();
        work.SetTooling(&jig);
        work.SetOperation(operation);
        work.SetQuantity(quantity);
    }
    const auto status = MakeRef<models::StationStatus>(&factory.StationNamed("Saw"));
    status->Toolings().Add(models::Share<models::Tooling>(jig));
    project->RenderingCondition().StationStatus().Add(status);

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *project, result, std::nullopt);
    const WorkStation& saw = *model->GetWorkStation("0\tSaw"_sym);
    return saw.WorkUnits().front()->ToolSetting().CountSettedToolings("\t0"_sym);
}

TEST(InitialSettings, MountWhatTheStationSetsOrElseWhatItReleases)
{
    EXPECT_EQ(jigsOnTheSawAtTheStart(0, 2), 2);
    EXPECT_EQ(jigsOnTheSawAtTheStart(1, 2), 1);
    EXPECT_EQ(jigsOnTheSawAtTheStart(0, 0), 0);
}

} // namespace
} // namespace quorvik::engine::convert
