#pragma once

#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/core/extended_values.h"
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

} // namespace quorvik::testing
