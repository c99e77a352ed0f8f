#pragma once

#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/run/rendering_mode.h"
#include "app/shell/project_pane.h"
#include "base/errors.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSlider>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace quorvik::bench {

/// Lets the window finish what a step posted: its repaints, its queued calls and the views it deleted.
inline void Settle()
{
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// The project of a folder, with the agent-model catalogue loaded as the application loads it.
inline Ref<models::Project> LoadPlant(const std::string& folder)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    std::ifstream file(folder + "/project.json", std::ios::binary);
    if (!file)
        throw Error("Cannot read " + folder + "/project.json; write it with bench/run/make_plant.py.");
    std::ostringstream text;
    text << file.rdbuf();
    return models::Project::Load(text.str());
}

/// Runs a project in-process with the run page's logs, as the window runs it; null when the run failed, which it
/// tells under the benchmark's name.
inline Ref<models::RenderingResult> RunAsTheWindowDoes(const char* name, models::Project& project)
{
    auto result = MakeRef<models::RenderingResult>(app::RenderingMode::GetRenderingMode(false));
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    if (const auto failure = protocol.Execute(*result, project); failure) {
        std::cerr << name << ": the run failed: " << *failure << '\n';
        return {};
    }
    return result;
}

/// A project pane showing a run, its record read and its cockpit open, as the window shows it after a run.
struct Playback
{
    app::ProjectPane* Pane = nullptr;
    app::ProductionCockpitDialog* Cockpit = nullptr;
    QSlider* Slider = nullptr;

    Playback(const Ref<models::Project>& project, Ref<models::RenderingResult> result)
        : Pane(new app::ProjectPane(nullptr, project))
    {
        Pane->resize(1600, 1000);
        Pane->show();
        Settle();
        Pane->MyLayoutPane()->InitializeAnimationElements();
        Pane->SetMyResult(std::move(result));
        while (!Pane->MyKneadResult()->ExtractedStatusLogs)
            Settle();
        Settle();
        Cockpit = Pane->findChild<app::ProductionCockpitDialog*>();
        Slider = Cockpit->TimeSlider();
    }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
    ~Playback() { delete Pane; }

    /// Moves the time slider as a drag does and paints the floor; the milliseconds it took.
    double StepTo(int value)
    {
        const auto start = std::chrono::steady_clock::now();
        Slider->setValue(value);
        Pane->MyLayoutPane()->Scroller()->viewport()->repaint();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

/// The main of a playback benchmark: FOLDER [STEPS] on an offscreen window with the application's theme.
template <typename Run>
int PlaybackMain(int argc, char** argv, const char* name, int defaultSteps, Run run)
{
    if (argc < 2) {
        std::cerr << "usage: " << name << " FOLDER [STEPS]\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::Theme::Apply(application);
    return run(argv[1], argc > 2 ? std::atoi(argv[2]) : defaultSteps);
}

} // namespace quorvik::bench
