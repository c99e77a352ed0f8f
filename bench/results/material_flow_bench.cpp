// Times opening the material-flow chart of a large run: a simulated day of the plant (fifty stations, twenty workers,
// five tow tractors) with the run page's default logs. It measures what the window does between the end of the run
// and a chart the user can read: the status log's checkpoints and roll-out, chaining the part flows into lines and
// colour groups, drawing the rows, sections, flows and asset lines, and painting the canvas once. The chart should
// open within about two seconds.
//
//     material_flow_bench [PROJECT_FOLDER]
//
// Without a folder it writes the plant with bench/run/make_plant.py into a temporary folder.

#include "../support/app_steps.h"
#include "../support/timing.h"
#include "app/controls/theme.h"
#include "app/results/flow/material_flow_canvas.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/project_pane.h"
#include "app/shell/relation_flow_logs.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTemporaryDir>

#include <fmt/format.h>

namespace quorvik {
namespace {

/// The run page's default output selection: everything but the flow of every part and the orders' times.
constexpr auto RUN_PAGE_MODE = static_cast<models::ExecMode>(62914539);

Ref<models::Project> loadProject(const QString& folder)
{
    Ref<models::Project> project = bench::LoadPlant(folder.toStdString());
    models::RenderingCondition& condition = project->RenderingCondition();
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    condition.RenderingParameters()->Seed = 1;
    return project;
}

/// Draws the chart as the pane does after a run and prints what each step took.
void measure(const Ref<models::Project>& project, const Ref<models::RenderingResult>& result, bool expanded,
             bool assets)
{
    app::ProjectPane pane(nullptr, project);
    pane.resize(1600, 1000);
    pane.show();
    bench::Settle();

    // What the cockpit does with a new result before it rolls the whole run out.
    auto knead = std::make_shared<app::KneadRenderingResult>(result);
    const double rolling = bench::SecondsFor([&] {
        knead->CreateCache();
        const auto& source = knead->kneadStatusLog()->Source();
        knead->SetAperture(source.front().Time, source.back().Time,
                           app::KneadRenderingResult::ApertureResolution_default);
        knead->RollOut();
    });

    app::MaterialFlowDialog chart(&pane, nullptr);
    chart.MyProject = project;
    chart.MyResult = knead;
    chart.StartTime = knead->kneadStatusLog()->Aperture().StartTime;
    chart.EndTime = knead->kneadStatusLog()->Aperture().EndTime;
    chart.Check_Expand()->setChecked(expanded);
    chart.Check_Assets()->setChecked(assets);

    std::vector<std::shared_ptr<app::ProductionChartItemGroup>> groups;
    const double chaining = bench::SecondsFor([&] {
        for (const app::RelationFlowItem& relation : app::CreateRelationFlowLog(*result)) {
            auto item = std::make_unique<app::ProductionChartItem>(relation.groupId, *relation.logs[0], result->Summary,
                                                                   &chart);
            for (std::size_t i = 1; i < relation.logs.size(); ++i)
                item->AddFlowLog(*relation.logs[i]);
            chart.ProductionChartItemDic.emplace_back(relation.groupId, std::move(item));
        }
        groups = app::CreateRelationFlowLogGroup(chart.ProductionChartItemDic, *project);
    });

    const double drawing = bench::SecondsFor([&] { chart.DrawChart(); });
    std::size_t sections = 0;
    for (const auto& row : chart.StationChartItemList)
        sections += row->Sections().size();
    const double painting = bench::SecondsFor([&] { (void)chart.CanvasGrid()->grab(); });

    fmt::print("{:8} {:6}: {:3} rows, {:6} sections, {:5} flows ({} drawn), {:3} asset lines; "
               "roll-out {:.3f} s, chaining {:.3f} s, drawing {:.3f} s, painting {:.3f} s, together {:.3f} s\n",
               expanded ? "expanded" : "flat", assets ? "assets" : "", chart.StationChartItemList.size(), sections,
               chart.ProductionChartItemDic.size(), chart.ChartCanvasChildren().size(),
               chart.AssetCanvasChildren().size(), rolling, chaining, drawing, painting,
               rolling + chaining + drawing + painting);
}

int run(const QString& folder)
{
    const Ref<models::Project> project = loadProject(folder);
    auto result = MakeRef<models::RenderingResult>(RUN_PAGE_MODE);
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    const double simulating = bench::SecondsFor([&] { protocol.Execute(*result, *project); });
    if (result->RunningStatus != models::RunningStatus::Completed) {
        fmt::print(stderr, "material_flow_bench: the run did not complete: {}\n", result->Message.value_or(""));
        return 1;
    }
    fmt::print("the run took {:.2f} s\n", simulating);
    measure(project, result, false, false);
    measure(project, result, true, false);
    measure(project, result, true, true);
    return 0;
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    QTemporaryDir scratch;
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (folder.isEmpty()) {
        folder = scratch.filePath(QStringLiteral("plant"));
        const int written = QProcess::execute(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(QUORVIK_SOURCE_DIR "/bench/run/make_plant.py"), folder, QStringLiteral("1")});
        if (written != 0) {
            fmt::print(stderr, "material_flow_bench: the plant could not be written\n");
            return 1;
        }
    }
    try {
        return quorvik::run(folder);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "material_flow_bench: {}\n", failure.what());
        return 1;
    }
}
