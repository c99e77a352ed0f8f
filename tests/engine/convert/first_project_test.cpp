#include "engine/convert/converter.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

TEST(FirstProject, ConvertsToItsTwoStationsAndOneProduct)
{
    const Ref<models::Project> project = test::ShelfFactory().Build();
    models::RenderingResult result(models::ExecMode::All);
    const std::unique_ptr<CpnModel> model = Converter().Execute({}, *project, result);

    EXPECT_THAT(model->WorkStations().Keys(), ElementsAre("0\tSaw"_sym, "0\tDrill"_sym));
    for (const auto& [id, station] : model->WorkStations())
        EXPECT_EQ(station->WorkUnits().Count(), 1) << id;
    EXPECT_TRUE(model->StationSets().IsEmpty());
    EXPECT_THAT(model->Pbom().Products().Keys(), ElementsAre("Shelf"_sym));
    EXPECT_THAT(model->Pbom().Products().At("Shelf"_sym)->ProcessIds(), ElementsAre("Shelf.0"_sym, "Shelf.1"_sym));
    EXPECT_EQ(result.Project, "First");
    ASSERT_EQ(result.Layouts.Count(), 1);
    EXPECT_EQ(result.Layouts[0].Id, "0"_sym);
    EXPECT_EQ(result.Layouts[0].Name, "Hall"_sym);
}

TEST(FirstProject, ConvertsAlikeTwiceInARow)
{
    const Ref<models::Project> project = test::ShelfFactory().Build();
    models::RenderingResult first(models::ExecMode::All);
    models::RenderingResult second(models::ExecMode::All);
    const std::unique_ptr<CpnModel> one = Converter().Execute({}, *project, first);
    const std::unique_ptr<CpnModel> other = Converter().Execute({}, *project, second);
    EXPECT_EQ(one->Places().Keys(), other->Places().Keys());
    EXPECT_EQ(one->Transitions().Keys(), other->Transitions().Keys());
}

TEST(FirstProject, ConvertsWithAnIdleKanbanSystemOfTheSecondDesign)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Kanban", 1, "Kanban_System2");
    models::RenderingResult result(models::ExecMode::All);
    EXPECT_NO_THROW(Converter().Execute({}, *factory.Build(), result));
}

TEST(FirstProject, TakesTheRunParametersOrTheirDefaults)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    const Ref<models::Project> project = factory.Build();
    models::RenderingResult result(models::ExecMode::All);
    result.SetSeed(11);
    const std::unique_ptr<CpnModel> defaults = Converter().Execute({}, *project, result);
    EXPECT_EQ(defaults->Seed(), 11);
    EXPECT_EQ(defaults->SimulationStartTime(), 0);
    EXPECT_EQ(defaults->OutStartTime(), -1);
    EXPECT_EQ(defaults->Sampling(), 1);
    EXPECT_EQ(defaults->DataInterval(), 60);
    EXPECT_EQ(defaults->Period(), 86400);
    EXPECT_EQ(defaults->UnitOfLength(), UnitOfLength::m);
    EXPECT_FALSE(defaults->ActivityStatusLogParameters());

    models::RenderingParameters& parameters = factory.Parameters();
    parameters.CurrentTime = 3600;
    parameters.StartTime = 100;
    parameters.Sampling = 5;
    parameters.DataInterval = 300;
    parameters.Period = 7200;
    const std::unique_ptr<CpnModel> given = Converter().Execute({}, *project, result);
    EXPECT_EQ(given->SimulationStartTime(), 3600);
    EXPECT_EQ(given->OutStartTime(), 100);
    EXPECT_EQ(given->Sampling(), 5);
    EXPECT_EQ(given->DataInterval(), 300);
    EXPECT_EQ(given->Period(), 7200);
}

TEST(FirstProject, GetsCostRecordsOnlyForARunThatCollectsCosts)
{
    const Ref<models::Project> project = test::ShelfFactory().Build();
    models::RenderingResult withCosts(models::ExecMode::Cost);
    models::RenderingResult withoutCosts(models::ExecMode::PartLog);
    EXPECT_TRUE(Converter().Execute({}, *project, withCosts)->CostData().FindProcess("Shelf.0"_sym));
    EXPECT_FALSE(Converter().Execute({}, *project, withoutCosts)->CostData().FindProcess("Shelf.0"_sym));
}

} // namespace
} // namespace quorvik::engine
