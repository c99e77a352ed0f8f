// Runs a long line in-process with the run page's logs, as the window runs it, and plays its record back in the
// window's cockpit from the start to the end: what the run's record costs, and what a picture costs to rebuild.
//
//     python3 bench/record/make_long_run.py /tmp/discs 200000
//     build/release/bin/long_run_bench /tmp/discs [STEPS]

#include "../support/app_steps.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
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
    auto result = MakeRef<models::RenderingResult>(app::RenderingMode::GetRenderingMode(false));
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    const auto started = std::chrono::steady_clock::now();
    if (const auto failure = protocol.Execute(*result, *project); failure) {
        std::cerr << "long_run_bench: the run failed: " << *failure << '\n';
        return 1;
    }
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

    // From the start to the end of the run, as the play button would go.
    std::vector<double> times;
    const auto playing = std::chrono::steady_clock::now();
    for (int step = 0; step <= steps; ++step) {
        const auto start = std::chrono::steady_clock::now();
        slider->setValue(static_cast<int>(static_cast<long long>(slider->maximum()) * step / std::max(1, steps)));
        pane->MyLayoutPane()->Scroller->viewport()->repaint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double playSeconds = secondsSince(playing);
    const std::shared_ptr<const models::PartLog>& last = knead->PartLog_Detail;
    std::sort(times.begin(), times.end());
    fmt::print("playback: {} steps to {:.0f} s in {:.1f} s, median {:.1f} ms, slowest {:.1f} ms; the last picture "
               "at {:.0f} s holds {} parts; peak {:.0f} MiB\n",
               times.size(), cockpit->SelectedTime(), playSeconds, times[times.size() / 2], times.back(),
               last ? last->Time : -1.0, last ? last->Parts.Count() : 0, peakMib());
    delete pane;
    return 0;
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: long_run_bench FOLDER [STEPS]\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    return quorvik::run(argv[1], argc > 2 ? std::atoi(argv[2]) : quorvik::DEFAULT_STEPS);
}
