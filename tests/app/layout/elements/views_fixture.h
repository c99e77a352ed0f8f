/*
 * Builds a small project in code, shows it in a project pane and plays mouse input on the floor,
 * so that tests can compare what is drawn, offered in menus and saved. A test adds its objects to
 * the hall, then calls Open(), which sets the pane that the pointer, menu and colour helpers
 * dereference. Those helpers take scene points in pixels, 20 to a cell, while the Add helpers take
 * cells. Saved() reads the model through its JSON, not the views.
 */
#pragma once

#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTest>

#include <nlohmann/json.hpp>

namespace quorvik::app {

/// A floor of 50 x 50 cells at zoom 1 and 20 pixels a cell, driven with the mouse on the view's viewport.
class ElementViews : public testing::WidgetFixture
{
protected:
    // Declaration order matters here: the hall is bound to the factory's own object before Build()
    // makes the project.
    test::FactoryBuilder factory;
    models::Layout& hall = factory.Hall();
    Ref<models::Project> project = factory.Build();
    ProjectPane* projectPane = nullptr;
    LayoutPane* pane = nullptr;

    ElementViews() { hall.SetSize("50,50"); }

    models::Station& AddStation(const std::string& name, double x, double y, double h, double v)
    {
        const auto station = hall.Stations().AddNew(name);
        station->SetX(x);
        station->SetY(y);
        station->SetH(h);
        station->SetV(v);
        return *station;
    }

    // The position counts cells from the station's corner, so -1 lies just outside its left or
    // upper side.
    models::Port& AddPort(models::Station& station, const std::string& name, double x, double y)
    {
        const auto port = station.Ports().AddNew(name);
        port->SetX(x);
        port->SetY(y);
        return *port;
    }

    models::Node& AddNode(const std::string& name, double x, double y)
    {
        const auto node = hall.Nodes().AddNew(name);
        node->SetX(x);
        node->SetY(y);
        return *node;
    }

    // The arc is stored with its source point and only refers to its destination; ports and nodes
    // can both be ends.
    models::Arc& AddArc(models::PathPoint& from, models::PathPoint& to, const std::string& name)
    {
        const auto arc = from.Arcs().AddNew(name);
        arc->SetDestination(&to);
        return *arc;
    }

    void Open()
    {
        projectPane = Show(new ProjectPane(nullptr, project), QSize(1300, 1500));
        pane = projectPane->MyLayoutPane();
        if (pane == nullptr) {
            pane = new LayoutPane;
            projectPane->InstallEditors(pane, nullptr);
        }
        // The floor gets most of the window, and is laid out at 20 pixels a cell whatever zoom step the first look
        // chose.
        if (auto* editors = projectPane->findChild<QSplitter*>(QStringLiteral("Editors")))
            editors->setSizes({1300, 200});
        Settle();
        // Set after the first Settle(), so that a zoom step chosen on showing cannot overwrite it;
        // Reload() then lays the floor out at this scale.
        pane->PixelScaleCount = 0;
        pane->PixelScale = LayoutPane::DEFAULT_PIXEL_SCALE;
        pane->Reload(false);
        pane->Scroller()->ChangeView(0, 0, 1.0F);
        Settle();
    }

    QWidget* Floor() const { return pane->Scroller()->viewport(); }
    QPoint At(QPointF scene) const { return pane->Scroller()->mapFromScene(scene); }
    void MoveOnFloor(QPointF to, Qt::MouseButtons buttons = Qt::NoButton)
    {
        const QPoint at = At(to);
        // A move event has no button of its own; the held ones go in `buttons`, which tells a drag
        // from hovering.
        QMouseEvent move(QEvent::MouseMove, at, Floor()->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Floor(), &move);
    }

    void DragOnFloor(QPointF from, QPointF to)
    {
        constexpr int steps = 5;
        MoveOnFloor(from);
        QTest::mousePress(Floor(), Qt::LeftButton, {}, At(from));
        // From x 100 to 150 the pointer visits 110, 120, 130, 140 and 150, in floating point until
        // At() rounds to a pixel.
        for (int step = 1; step <= steps; ++step)
            MoveOnFloor(from + (to - from) * step / steps, Qt::LeftButton);
        QTest::mouseRelease(Floor(), Qt::LeftButton, {}, At(to));
        Settle();
    }

    /// A right click with the context-menu request that the platform sends for it; the menu that opened.
    QMenu* OpenMenu(QPointF at)
    {
        MoveOnFloor(at);
        const QPoint point = At(at);
        QTest::mousePress(Floor(), Qt::RightButton, {}, point);
        // QTest sends the mouse events alone, so the request has to be sent by hand.
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, Floor()->mapToGlobal(point));
        QApplication::sendEvent(Floor(), &request);
        QTest::mouseRelease(Floor(), Qt::RightButton, {}, point);
        Settle();
        // Null when no popup is open or the active one is not a menu.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    /// The entries of a menu, separators as "-"; the menu is closed.
    static QStringList EntriesOf(QMenu* menu)
    {
        QStringList entries;
        if (menu == nullptr)
            return entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->close();
        return entries;
    }

    /// Runs the entry with that text id of the menu that opens at the point.
    void RunMenuEntry(QPointF at, const char* id)
    {
        QMenu* menu = OpenMenu(at);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_NE(menu, nullptr);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == Texts::Get(id))
                entry = action;
        ASSERT_NE(entry, nullptr) << id;
        // The entry is triggered before Settle() runs events, while the menu that holds it still
        // exists.
        menu->hide();
        entry->trigger();
        Settle();
    }

    /// The colour drawn at a floor point.
    QColor ColorAt(QPointF at) const
    {
        // One scene pixel is rendered into a one-pixel image, whatever the view's scroll position;
        // white remains where nothing is painted.
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pane->Scene->render(&painter, QRectF(0, 0, 1, 1), QRectF(at, QSizeF(1, 1)));
        return image.pixelColor(0, 0);
    }

    models::Json Saved() const { return models::ParseJson(project->SerializeToJson(false, false, false)); }
    models::Json SavedPort(int station, int port) const
    {
        // The element is copied out before the temporary document is destroyed. An index past the
        // end gives null.
        return Saved()["layouts"][0]["stations"][station]["ports"][port];
    }
};

} // namespace quorvik::app
