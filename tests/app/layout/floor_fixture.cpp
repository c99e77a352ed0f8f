/*
 * Drives a shown project pane with mouse events, so that a test can act on the floor in scene
 * pixels and then read the menu, the saved project or the boxes asked. Pane must be set before the
 * gesture and menu helpers are used, which Open does. Drags and clicks settle before they return,
 * but Move alone does not.
 */
#include "floor_fixture.h"

#include "app/controls/texts.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace quorvik::testing {

namespace {

// A drag from x 10 to x 40 passes 16, 22, 28 and 34 before it reaches 40.
constexpr int DRAG_STEPS = 5;

} // namespace

app::LayoutPane* FloorTest::Open(Ref<models::Project> project)
{
    Project = project;
    Host = Show(new app::ProjectPane(nullptr, project), QSize(1300, 1500));
    if (!(Pane = Host->MyLayoutPane())) {
        Pane = new app::LayoutPane;
        Host->InstallEditors(Pane, nullptr);
    }
    Settle();
    // Set once loading has settled, so that this zoom and offset are the last ones applied.
    Pane->Scroller()->ChangeView(0, 0, 1.0f);
    Settle();
    return Pane;
}

void FloorTest::Move(QPointF to, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const QPoint at = At(to);
    // Built by hand because QTest::mouseMove cannot carry held buttons or modifiers.
    QMouseEvent move(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(View(), &move);
}

void FloorTest::DragOnFloor(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    Move(from, Qt::NoButton, modifiers);
    QTest::mousePress(View(), Qt::LeftButton, modifiers, At(from));
    for (int step = 1; step <= DRAG_STEPS; ++step)
        Move(from + (to - from) * step / DRAG_STEPS, Qt::LeftButton, modifiers);
    QTest::mouseRelease(View(), Qt::LeftButton, modifiers, At(to));
    Settle();
}

void FloorTest::ClickOnFloor(QPointF at, Qt::KeyboardModifiers modifiers)
{
    Move(at, Qt::NoButton, modifiers);
    QTest::mouseClick(View(), Qt::LeftButton, modifiers, At(at));
    Settle();
}

void FloorTest::RightClick(QPointF at)
{
    Move(at);
    const QPoint point = At(at);
    QTest::mousePress(View(), Qt::RightButton, {}, point);
    // QTest sends the press alone, so the request must follow by hand.
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, View()->mapToGlobal(point));
    QApplication::sendEvent(View(), &request);
    QTest::mouseRelease(View(), Qt::RightButton, {}, point);
    Settle();
}

bool FloorTest::Choose(const char* textId)
{
    QMenu* menu = Pane->LastMenu();
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->text() != app::Texts::Get(textId))
            continue;
        // True means that the item was found and clicked, not that its action ran: a disabled item
        // gives true as well.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        Settle();
        return true;
    }
    return false;
}

void FloorTest::CloseMenu()
{
    if (QMenu* menu = Pane->LastMenu())
        menu->close();
    Settle();
}

QStringList FloorTest::MenuTexts() const
{
    QStringList texts;
    if (QMenu* menu = Pane->LastMenu())
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

models::Json Named(const models::Json& list, const std::string& name)
{
    // The first match wins, and an item without a name counts as having an empty one.
    for (const models::Json& item : list)
        if (item.value("name", std::string()) == name)
            return item;
    return nullptr;
}

models::Json FloorTest::Saved() const
{
    // Serialized afresh at each call from the project given to Open, so a copy that replaces it in
    // the host is not read.
    return models::ParseJson(Project->SerializeToJson(false, false, false));
}

QStringList FloorTest::Asked() const
{
    QStringList ids;
    // The id is the first line of a box's text.
    for (const auto& asked : const_cast<FloorTest*>(this)->Desktop().asked)
        ids << asked.box.text.section(QLatin1Char('\n'), 0, 0);
    return ids;
}

} // namespace quorvik::testing
