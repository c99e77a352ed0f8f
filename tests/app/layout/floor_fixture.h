#pragma once

#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/core/extended_values.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <nlohmann/json.hpp>

#include <QPointF>

namespace quorvik::testing {

/// The member of a saved list with that name; null when there is none.
models::Json Named(const models::Json& list, const std::string& name);

/// A project pane with its floor plan, shown at zoom factor 1 with the floor's corner at the view's corner, so that
/// a point of the floor (scene pixels) is the same point of the view. Gestures are real mouse events on the view.
class FloorTest : public WidgetFixture
{
protected:
    /// Shows the project; the floor loads as a user would see it open.
    app::LayoutPane* Open(Ref<models::Project> project);

    QWidget* View() const { return Pane->Scroller()->viewport(); }
    QPoint At(QPointF floor) const { return Pane->Scroller()->mapFromScene(floor); }

    void Move(QPointF to, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = {});
    /// Presses at `from`, moves there in steps and lets go, all with the modifiers held.
    void DragOnFloor(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {});
    void ClickOnFloor(QPointF at, Qt::KeyboardModifiers modifiers = {});
    /// A right click on the floor, with the context-menu request that the platform sends for it.
    void RightClick(QPointF at);
    /// Clicks the item of the menu the pane opened last, by its text id; false when it has no such item.
    bool Choose(const char* textId);
    /// Closes the menu the pane opened last, as a click elsewhere would.
    void CloseMenu();
    /// The texts of the menu the pane opened last, separators as "-".
    QStringList MenuTexts() const;

    /// The project as it would be saved, and its first layout.
    models::Json Saved() const;
    models::Json SavedLayout() const { return Saved()["layouts"][0]; }
    /// The text ids of the message boxes asked so far.
    QStringList Asked() const;

    app::ProjectPane* Host = nullptr;
    app::LayoutPane* Pane = nullptr;
    Ref<models::Project> Project;
};

/// The floor tests' fixture: factories drawn by the builder on a 50 x 50 floor, and two that several groups share.
class Floor : public FloorTest
{
protected:
    /// A 50 x 50 floor whose stations come from the builder.
    Ref<models::Project> Factory(test::FactoryBuilder& factory)
    {
        const Ref<models::Project> project = factory.Build();
        project->Layouts()[0]->SetSize(std::string("50,50"));
        return project;
    }

    app::StationElement* StationView(const std::string& name) const { return Pane->GetStationElement(name); }

    /// A saw and a drill side by side, joined by one arc from the saw's port to the drill's.
    void OpenSawAndDrillJoinedPortToPort()
    {
        test::FactoryBuilder factory("Line");
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
        factory.Place("Saw", 2, 3).Place("Drill", 8, 3).Port("Saw", "P1", 2, 0).Port("Drill", "P2", -1, 0);
        factory.Path({"P1", "P2"});
        Open(Factory(factory));
    }

    /// One saw on a fitted floor, with the playback layer shown.
    void OpenSawInPlayback()
    {
        test::FactoryBuilder factory("Line");
        factory.Product("Shelf").Step("Cut", "Saw", 10);
        factory.Place("Saw", 12, 12);
        Open(Factory(factory));
        Pane->ResetScroller(false);
        Settle();
        Pane->SetIsEnableAnimation(true);
        Settle();
    }
};

} // namespace quorvik::testing
