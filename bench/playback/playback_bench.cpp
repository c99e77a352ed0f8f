// Times one step of the cockpit's time slider on a large run: the pictures at the new time, every station cover,
// moving asset and loose part placed on the floor, and the floor painted. The run is one simulated day of the
// plant of bench/run/make_plant.py (50 stations, 20 workers, 5 tow tractors), run in-process with the run page's
// logs. A step should stay well under 50 ms, so that dragging the slider feels immediate.
//
//     python3 bench/run/make_plant.py /tmp/plant 1 --path-graph
//     build/release/bin/playback_bench /tmp/plant [STEPS]

#include "../support/app_steps.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
#include "app/playback/member_asset_element.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/run/rendering_mode.h"
#include "app/shell/project_pane.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <QApplication>
#include <QSlider>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace quorvik {
namespace {

constexpr int DEFAULT_STEPS = 200;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int run(const std::string& folder, int steps)
{
    const Ref<models::Project> project = bench::LoadPlant(folder);
    auto result = MakeRef<models::RenderingResult>(app::RenderingMode::GetRenderingMode(false));
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    if (const auto failure = protocol.Execute(*result, *project); failure) {
        std::cerr << "playback_bench: the run failed: " << *failure << '\n';
        return 1;
    }

    auto* pane = new app::ProjectPane(nullptr, project);
    pane->resize(1600, 1000);
    pane->show();
    bench::Settle();
    pane->MyLayoutPane()->InitializeAnimationElements();
    pane->SetMyResult(result);
    const auto& knead = pane->MyKneadResult();
    while (!knead->ExtractedStatusLogs)
        bench::Settle();
    bench::Settle();
    auto* cockpit = pane->findChild<app::ProductionCockpitDialog*>();
    QSlider* slider = cockpit->TimeSlider();
    const std::size_t statusEntries = knead->kneadStatusLog() ? knead->kneadStatusLog()->Source().size() : 0;
    const std::size_t partEntries =
        knead->kneadPartLog() ? static_cast<std::size_t>(knead->kneadPartLog()->Source().Count()) : 0;

    // Steps of one slider unit, as a drag makes them, spread over the whole day and back.
    std::vector<double> times;
    int largestFloor = 0;
    for (int step = 0; step < steps; ++step) {
        const int value = (step * slider->maximum() / std::max(1, steps - 1) * 7) % (slider->maximum() + 1);
        const auto start = std::chrono::steady_clock::now();
        slider->setValue(value);
        pane->MyLayoutPane()->Scroller->viewport()->repaint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        largestFloor = std::max(largestFloor, static_cast<int>(pane->MyLayoutPane()->AssetCanvas->childItems().size()));
    }
    fmt::print("run: {:.0f} s simulated, {} status entries, {} part entries; up to {} assets and loose parts on the "
               "floor\n",
               cockpit->EndTime - cockpit->StartTime, statusEntries, partEntries, largestFloor);
    fmt::print("slider step: median {:.1f} ms, slowest {:.1f} ms over {} steps\n", median(times),
               *std::max_element(times.begin(), times.end()), times.size());
    delete pane;
    return 0;
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: playback_bench PLANT_FOLDER [STEPS]\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    return quorvik::run(argv[1], argc > 2 ? std::atoi(argv[2]) : quorvik::DEFAULT_STEPS);
}
