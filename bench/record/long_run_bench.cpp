// Runs a long line in-process with the run page's logs, as the window runs it, and plays its record back in the
// window's cockpit from the start to the end: what the run's record costs, and what a picture costs to rebuild.
//
//     python3 bench/record/make_long_run.py /tmp/discs 200000
//     build/release/bin/long_run_bench /tmp/discs [STEPS]

#include "../support/app_steps.h"
#include "app/run/knead_rendering_result.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace quorvik {
namespace {

constexpr int DEFAULT_STEPS = 400;
constexpr double KIB = 1024.0;
constexpr double MIB = KIB * KIB;

double peakMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / KIB;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// What the part and status logs hold.
struct RecordSize
{
    std::size_t Instants = 0;
    std::size_t Listed = 0;
    std::size_t Kept = 0;
    std::size_t Bytes = 0;
    std::size_t StatusEntries = 0;
};

RecordSize measure(const models::RenderingResult& result)
{
    RecordSize size;
    for (const auto& [layout, logs] : result.PartLogs) {
        size.Instants += static_cast<std::size_t>(logs.Count());
        size.Kept += logs.KeptEntries();
        size.Bytes += logs.KeptBytes();
        logs.ForEach([&](const models::PartLog& log) { size.Listed += static_cast<std::size_t>(log.Parts.Count()); });
    }
    for (const auto& [layout, logs] : result.StatusLogs)
        for (const models::StatusLog& log : logs)
            size.StatusEntries +=
                static_cast<std::size_t>(1 + log.Stations.Count() + log.Assets.Count() + log.Toolings.Count());
    return size;
}

int run(const std::string& folder, int steps)
{
    const Ref<models::Project> project = bench::LoadPlant(folder);
    const auto started = std::chrono::steady_clock::now();
    const Ref<models::RenderingResult> result = bench::RunAsTheWindowDoes("long_run_bench", *project);
    if (!result)
        return 1;
    const double runSeconds = secondsSince(started);
    const double runPeak = peakMib();
    const RecordSize size = measure(*result);
    fmt::print("run: {} parts made, {:.0f} s simulated, {:.1f} s; peak {:.0f} MiB\n",
               result->BaseResult ? result->BaseResult->Production : 0,
               result->BaseResult ? result->BaseResult->Period : 0.0, runSeconds, runPeak);
    fmt::print("part log: {} instants listing {} entries; kept {} entries in {:.1f} MiB ({:.0f} bytes an instant, "
               "{:.2f} MiB as whole lists)\n",
               size.Instants, size.Listed, size.Kept, static_cast<double>(size.Bytes) / MIB,
               size.Instants ? static_cast<double>(size.Bytes) / static_cast<double>(size.Instants) : 0.0,
               static_cast<double>(size.Listed * sizeof(models::DynamicItemLog)) / MIB);
    // What the run recorded because something happened: the part log's instants and the entries that changed in
    // them, and the status log's entries.
    fmt::print("status log: {} entries; recorded {} events in all\n", size.StatusEntries,
               size.Instants + size.Kept + size.StatusEntries);

    bench::Playback playback(project, result);

    // From the start to the end of the run, as the play button would go.
    std::vector<double> times;
    const auto playing = std::chrono::steady_clock::now();
    for (int step = 0; step <= steps; ++step) {
        const long long end = playback.Slider->maximum();
        times.push_back(playback.StepTo(static_cast<int>(end * step / std::max(1, steps))));
    }
    const double playSeconds = secondsSince(playing);
    const std::shared_ptr<const models::PartLog>& last = playback.Pane->MyKneadResult()->PartLog_Detail;
    std::sort(times.begin(), times.end());
    fmt::print("playback: {} steps to {:.0f} s in {:.1f} s, median {:.1f} ms, slowest {:.1f} ms; the last picture "
               "at {:.0f} s holds {} parts; peak {:.0f} MiB\n",
               times.size(), playback.Cockpit->SelectedTime(), playSeconds, times[times.size() / 2], times.back(),
               last ? last->Time : -1.0, last ? last->Parts.Count() : 0, peakMib());
    return 0;
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    return quorvik::bench::PlaybackMain(argc, argv, "long_run_bench", quorvik::DEFAULT_STEPS, quorvik::run);
}
