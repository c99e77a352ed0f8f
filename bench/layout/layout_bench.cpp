// Times opening a large floor plan, relinking its ports, panning it and dragging a station on it: a thousand stations
// with an inlet and an outlet each, and two thousand arcs through a node under every station. Opening and relinking
// should grow in step with the floor (about a factor of two between the two sizes below); a step of panning or
// dragging paints only what the view shows and should hardly grow at all; a step of panning back after a wheel zoom
// also gives back the room beside the floor that the view no longer shows, from what the scene already knows of what
// is drawn, and should cost hardly more than a plain step.
//
// Then a floor whose stations each carry a description of 100 KB as their label, each one line far wider than the
// floor: opening and reloading grow with the text, a fit to the screen paints the labels too small to read and should
// take milliseconds, and a paint at zoom 1 draws only the letters in view.

#include "../support/app_steps.h"
#include "../support/timing.h"
#include "app/controls/theme.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QWheelEvent>

#include <fmt/format.h>

#include <string>

namespace quorvik {
namespace {

constexpr int COLUMNS = 40;
constexpr int PITCH = 6;
constexpr int PAN_STEPS = 100;
constexpr int PAN_PIXELS = 10;
constexpr int DRAG_STEPS = 20;
constexpr int FRAME_STEPS = 100;

/// Stations in rows of forty, each with a port on its left and right side; an arc runs from each outlet down to
/// the node under its station and on to the next station's inlet.
Ref<models::Project> floorOf(int stations)
{
    test::FactoryBuilder factory("Hall");
    for (int index = 0; index < stations; ++index) {
        const std::string station = fmt::format("S{}", index);
        factory.Place(station, (index % COLUMNS) * PITCH + 1, (index / COLUMNS) * PITCH + 1)
            .Port(station, fmt::format("I{}", index), -1, 0)
            .Port(station, fmt::format("O{}", index), 2, 1)
            .Node(fmt::format("N{}", index), (index % COLUMNS) * PITCH + 2, (index / COLUMNS) * PITCH + 4);
    }
    for (int index = 0; index < stations; ++index)
        factory.Path(
            {fmt::format("O{}", index), fmt::format("N{}", index), fmt::format("I{}", (index + 1) % stations)});
    const Ref<models::Project> project = factory.Build();
    const int rows = (stations + COLUMNS - 1) / COLUMNS;
    project->Layouts()[0]->SetSize(fmt::format("{},{}", COLUMNS * PITCH, rows * PITCH));
    return project;
}

void measure(int stations)
{
    const Ref<models::Project> project = floorOf(stations);
    app::ProjectPane host(nullptr, project);
    host.resize(1600, 1000);
    app::LayoutPane* pane = nullptr;
    const double opening = bench::SecondsFor([&] {
        host.show();
        bench::Settle();
        pane = host.MyLayoutPane();
    });
    const double relinking = bench::SecondsFor([&] { pane->ViewAllPortNodeAsync(true); });
    const double reloading = bench::SecondsFor([&] {
        pane->Reload(true);
        bench::Settle();
    });
    // Panning at zoom 1, ten pixels a step; each step paints what the view shows anew, as the screen asks for it.
    pane->Scroller()->ChangeView(0, 0, 1.0f);
    bench::Settle();
    QScrollBar* bar = pane->Scroller()->horizontalScrollBar();
    const double panning = bench::SecondsFor([&] {
        for (int step = 0; step < PAN_STEPS; ++step) {
            bar->setValue(bar->value() + PAN_PIXELS);
            QCoreApplication::processEvents();
        }
    });
    // Panning back onto the floor after a wheel zoom out about the view's middle at the floor's far corner, which
    // gave the scene room beside the floor: each step gives back the room that the view no longer shows.
    QScrollBar* down = pane->Scroller()->verticalScrollBar();
    pane->Scroller()->ChangeView(bar->maximum(), down->maximum(), std::nullopt);
    bench::Settle();
    const QPoint middle = pane->Scroller()->viewport()->rect().center();
    QWheelEvent wheel(middle, pane->Scroller()->viewport()->mapToGlobal(middle), QPoint(),
                      QPoint(0, -2 * static_cast<int>(QWheelEvent::DefaultDeltasPerStep)), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->Scroller()->viewport(), &wheel);
    bench::Settle();
    const double room = pane->Scene->sceneRect().right() - pane->ContentRect().right();
    const double panningBack = bench::SecondsFor([&] {
        for (int step = 0; step < PAN_STEPS; ++step) {
            bar->setValue(bar->value() - PAN_PIXELS);
            QCoreApplication::processEvents();
        }
    });
    // Dragging a station in the middle of the floor: each step moves it and its ports, the drop relinks the floor.
    app::StationElement* dragged = pane->GetStationElements()[stations / 2];
    pane->Scroller()->centerOn(dragged);
    bench::Settle();
    double dragging = 0;
    double dropping = bench::SecondsFor([&] {
        dragged->Station_ManipulationStarted();
        dragging = bench::SecondsFor([&] {
            for (int step = 0; step < DRAG_STEPS; ++step) {
                dragged->Station_ManipulationDelta(QPointF(1, 1));
                QCoreApplication::processEvents();
            }
        });
        dragged->Station_ManipulationCompleted();
    });
    dropping -= dragging;
    // A playback frame: the playback layer shows a cover over every station, and one icon moves a cell a frame in
    // the middle of the floor; the floor's scene looks whether what moved has grown past its edge.
    pane->SetIsEnableAnimation(true);
    pane->InitializeAnimationElements();
    auto* icon = new QGraphicsRectItem(0, 0, 1, 1);
    icon->setParentItem(pane->AnimationCanvas);
    icon->setPos(dragged->scenePos());
    bench::Settle();
    const double playing = bench::SecondsFor([&] {
        for (int step = 0; step < FRAME_STEPS; ++step) {
            icon->moveBy(step % 2 == 0 ? 1 : -1, 0);
            QCoreApplication::processEvents();
        }
    });
    delete icon;
    pane->SetIsEnableAnimation(false);
    pane->ClearAnimationElements();
    fmt::print("{:5} stations, {:5} ports, {:5} arcs at {:.1f} pixels a cell: open {:.3f} s, relink {:.3f} s, "
               "reload {:.3f} s, pan {:.1f} ms a step, pan back from {:.0f} pixels of room after a wheel zoom {:.1f} "
               "ms a step, drag {:.1f} ms a step, drop {:.3f} s, playback frame {:.2f} ms\n",
               stations, pane->GetPortElements(nullptr).size(), pane->GetArcLinkElements().size(), pane->PixelScale,
               opening, relinking, reloading, panning * 1000 / PAN_STEPS, room * pane->Scroller()->ZoomFactor(),
               panningBack * 1000 / PAN_STEPS, dragging * 1000 / DRAG_STEPS, dropping, playing * 1000 / FRAME_STEPS);
}

void measureLongLabels(int stations, int kilobytes)
{
    test::FactoryBuilder factory("Hall");
    for (int index = 0; index < stations; ++index)
        factory.Place(fmt::format("S{}", index), (index % COLUMNS) * PITCH + 1, (index / COLUMNS) * PITCH + 1);
    const Ref<models::Project> project = factory.Build();
    std::string description;
    while (description.size() < static_cast<size_t>(kilobytes) * 1024)
        description += "bearing housing ";
    for (int index = 0; index < stations; ++index)
        factory.StationNamed(fmt::format("S{}", index)).SetDesc(description);
    const int rows = (stations + COLUMNS - 1) / COLUMNS;
    project->Layouts()[0]->SetSize(fmt::format("{},{}", COLUMNS * PITCH, rows * PITCH));

    app::ProjectPane host(nullptr, project);
    host.resize(1600, 1000);
    app::LayoutPane* pane = nullptr;
    const double opening = bench::SecondsFor([&] {
        host.show();
        bench::Settle();
        pane = host.MyLayoutPane();
    });
    const double reloading = bench::SecondsFor([&] {
        pane->Reload(false);
        bench::Settle();
    });
    const double fitting = bench::SecondsFor([&] {
        pane->ButtonRefresh_Tapped();
        bench::Settle();
        host.grab();
    });
    pane->Scroller()->ChangeView(0, 0, 1.0f);
    bench::Settle();
    const double painting = bench::SecondsFor([&] { host.grab(); });
    fmt::print("{:5} stations with labels of {} KB: open {:.3f} s, reload {:.3f} s, fit and paint {:.3f} s, paint at "
               "zoom 1 {:.3f} s\n",
               stations, kilobytes, opening, reloading, fitting, painting);
}

} // namespace
} // namespace quorvik

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    quorvik::measure(500);
    quorvik::measure(1000);
    quorvik::measureLongLabels(300, 100);
    return 0;
}
