#include "engine/convert/converter.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/errors.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

TEST(Converter, RefusesAProjectWithoutLayouts)
{
    const auto project = MakeRef<models::Project>("Empty");
    models::RenderingResult result(models::ExecMode::All);
    EXPECT_EQ(test::ErrorOf([&] { Converter().Execute({}, *project, result); }), "FoorPlan is not defined.");
    EXPECT_FALSE(result.Project);
}

TEST(Converter, StopsBeforeTheLayoutsWhenCancelledBeforehand)
{
    const Ref<models::Project> project = test::ShelfFactory().Build();
    models::RenderingResult result(models::ExecMode::All);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(Converter().Execute(stop.get_token(), *project, result), CancelledError);
    EXPECT_EQ(result.Project, "First");
    EXPECT_TRUE(result.Layouts.IsEmpty());
}

/// A run whose end lies before its start would simulate nothing and still report itself completed; one that starts
/// before 0 s would fail at once, with nothing to say why.
TEST(Converter, RefusesARunThatEndsBeforeItStartsOrStartsBeforeZero)
{
    struct Case
    {
        std::optional<int> Start;
        int End;
        const char* Message;
    };
    for (const Case& run : {Case{std::nullopt, -100, "The run would end at -100 s, before it starts at 0 s."},
                            Case{1000, 500, "The run would end at 500 s, before it starts at 1000 s."},
                            Case{-100, 3600, "The run would start at -100 s, before 0 s, where its clock begins."},
                            Case{-100, -200, "The run would start at -100 s, before 0 s, where its clock begins."}}) {
        const Ref<models::Project> project = test::ShelfFactory().Build();
        const auto parameters = MakeRef<models::RenderingParameters>();
        parameters->CurrentTime = run.Start;
        parameters->Period = run.End;
        project->RenderingCondition().SetRenderingParameters(parameters);
        models::RenderingResult result(models::ExecMode::All);
        EXPECT_EQ(test::ErrorOf([&] { Converter().Execute({}, *project, result); }), run.Message);
    }
}

} // namespace
} // namespace quorvik::engine
