/*
 * Runs the whole Converter on a factory whose extra layout carries a module, and checks that the
 * two results of Execute agree: the layouts listed in the RenderingResult and the stations in the
 * returned CpnModel. The key "1.0" links them, naming the module's floor in the result and leading
 * the robot's id in the model.
 */
#include "engine/convert/converter.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

TEST(ModuleConversion, ReportsTheModulesLayoutAndPlacesItsStations)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    const Ref<models::Project> project = factory.Build();
    // The factory brings one layout of its own under key "0", so this one gets "1".
    models::Layout& yard = *project->Layouts().AddNew("Yard");
    const auto cell = MakeRef<models::Project>("Cell");
    models::Station& robot = *cell->Layouts().AddNew("Floor")->Stations().AddNew("Robot");
    robot.SetH(2);
    robot.SetV(2);
    const Ref<models::Module> module = project->Modules().AddNew("Cell");
    module->SetProject(cell);
    module->SetLayout(&yard);
    module->SetX(10);
    module->SetY(5);

    models::RenderingResult result(models::ExecMode::All);
    const std::unique_ptr<CpnModel> model = Converter().Execute({}, *project, result);
    List<Symbol> keys;
    for (const models::LayoutInfo& layout : result.Layouts)
        keys.push_back(layout.Id);
    EXPECT_THAT(keys, ElementsAre("0"_sym, "1"_sym, "1.0"_sym));
    const Ptr<WorkStation> engineRobot = model->GetWorkStation("1.0\tRobot"_sym);
    ASSERT_TRUE(engineRobot);
    // The module's place plus half the robot's size: 10 + 2 / 2 and 5 + 2 / 2.
    EXPECT_EQ(engineRobot->Location()->X(), 11);
    EXPECT_EQ(engineRobot->Location()->Y(), 6);
}

} // namespace
} // namespace quorvik::engine
