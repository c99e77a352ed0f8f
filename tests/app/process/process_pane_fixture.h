#pragma once

#include "app/controls/texts.h"
#include "app/process/link_element.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>
#include <QTest>

namespace quorvik::testing {

/// A project pane with its process diagram, driven with real mouse events on the diagram's view.
class ProcessPaneTest : public WidgetFixture
{
protected:
    /// Shows the project in a pane and builds its diagram.
    app::ProcessPane& Open(Ref<models::Project> project)
    {
        projectPane = Show(new app::ProjectPane(nullptr, std::move(project)), QSize(1200, 800));
        // The diagram gets the whole pane, so that small examples are drawn at their own size.
        if (auto* editors = projectPane->findChild<QSplitter*>(QStringLiteral("Editors")))
            editors->setSizes({0, 800});
        Settle();
        projectPane->ProcessPane_ReloadPane();
        Settle();
        return Pane();
    }

    app::ProcessPane& Pane() const { return *projectPane->MyProcessPane(); }
    QWidget* Viewport() const { return Pane().Scroller()->viewport(); }
    models::Project& Project() const { return *projectPane->MyProject(); }

    /// The viewport point of a canvas point.
    QPoint At(QPointF canvas) const { return Pane().Scroller()->mapFromScene(canvas); }
    QPoint Centre(const app::FloatingContent& box) const { return At(QPointF(box.X + box.H / 2, box.Y + box.V / 2)); }

    app::ProcessElement* Box(const std::string& name) const
    {
        for (app::ProcessElement* box : Pane().ProcessBoxes())
            if (box->MyProcess->Name() == models::OptionalText(name))
                return box;
        return nullptr;
    }

    /// Presses, moves in steps with the button held and releases, all with the modifiers held.
    void DragWith(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        DragWith(from, to, modifiers, modifiers);
    }

    /// The same, with other keys held at the release.
    void DragWith(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers releaseModifiers)
    {
        QWidget* viewport = Viewport();
        QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
        constexpr int STEPS = 5;
        for (int step = 1; step <= STEPS; ++step) {
            const QPoint point = from + (to - from) * step / STEPS;
            QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, releaseModifiers, to);
        Settle();
    }

    /// Right-clicks the viewport and returns the menu that opened.
    QMenu* RightClick(QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Viewport()->mapToGlobal(at));
        QApplication::sendEvent(Viewport(), &event);
        Settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QStringList Entries(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    /// Chooses the entry of an open menu by its text id.
    static void Choose(QMenu* menu, const char* id) { ChooseText(menu, app::Texts::Get(id)); }

    /// Chooses the entry of an open menu by its text as shown.
    static void ChooseText(QMenu* menu, const QString& text)
    {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                menu->close();
                action->trigger();
                Settle();
                return;
            }
        FAIL() << "no entry " << text.toStdString();
    }

    /// The menu that is open, if any.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    /// The project as stored and read back.
    Ref<models::Project> Reopened() const
    {
        return models::Project::Load(Project().SerializeToJson(false, false, false));
    }

    app::ProjectPane* projectPane = nullptr;
};

/// Two flows side by side: Flow (Cut, Bore) and Flow2 (Paint).
class TwoFlows : public ProcessPaneTest
{
protected:
    TwoFlows()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        factory.Product("Stool").Step("Paint", "Booth", 20);
        place("Cut", 0, 0);
        place("Bore", 200, 0);
        place("Paint", 0, 200);
    }

    void place(const std::string& process, double x, double y)
    {
        factory.ProcessNamed(process).SetX(x);
        factory.ProcessNamed(process).SetY(y);
    }

    models::ProductionProcess& flow(int index) const { return *factory.Build()->ProductionProcesses()[index]; }

    test::FactoryBuilder factory{"Line"};
};

} // namespace quorvik::testing
