// Times one step of the cockpit's time slider on a large run: the pictures at the new time, every station cover,
// moving asset and loose part placed on the floor, and the floor painted. The run is one simulated day of the
// plant of bench/run/make_plant.py (50 stations, 20 workers, 5 tow tractors), run in-process with the run page's
// logs. A step should stay well under 50 ms, so that dragging the slider feels immediate.
//
//     python3 bench/run/make_plant.py /tmp/plant 1 --path-graph
//     build/release/bin/playback_bench /tmp/plant [STEPS]

#include "../support/app_steps.h"
#include "app/layout/layout_pane.h"
#include "app/playback/member_asset_element.h"
#include "app/run/knead_rendering_result.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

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
    const Ref<models::RenderingResult> result = bench::RunAsTheWindowDoes("playback_bench", *project);
    if (!result)
        return 1;

    bench::Playback playback(project, result);
    const auto& knead = playback.Pane->MyKneadResult();
    QSlider* slider = playback.Slider;
    const std::size_t statusEntries = knead->kneadStatusLog() ? knead->kneadStatusLog()->Source().size() : 0;
    const std::size_t partEntries =
        knead->kneadPartLog() ? static_cast<std::size_t>(knead->kneadPartLog()->Source().Count()) : 0;

    // Steps of one slider unit, as a drag makes them, spread over the whole day and back.
    std::vector<double> times;
    int largestFloor = 0;
    for (int step = 0; step < steps; ++step) {
        const int value = (step * slider->maximum() / std::max(1, steps - 1) * 7) % (slider->maximum() + 1);
        times.push_back(playback.StepTo(value));
        largestFloor =
            std::max(largestFloor, static_cast<int>(playback.Pane->MyLayoutPane()->AssetCanvas->childItems().size()));
    }
    fmt::print("run: {:.0f} s simulated, {} status entries, {} part entries; up to {} assets and loose parts on the "
               "floor\n",
               playback.Cockpit->EndTime - playback.Cockpit->StartTime, statusEntries, partEntries, largestFloor);
    fmt::print("slider step: median {:.1f} ms, slowest {:.1f} ms over {} steps\n", median(times),
               *std::max_element(times.begin(), times.end()), times.size());
    return 0;
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    return quorvik::bench::PlaybackMain(argc, argv, "playback_bench", quorvik::DEFAULT_STEPS, quorvik::run);
}
