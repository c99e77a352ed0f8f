#pragma once

#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/layout/floor_fixture.h"
#include "support/factory_builder.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

namespace quorvik::testing {

/// A hall with the stations F1 and F2 and the product Car, opened in a project pane, for the master dialogs.
class MastersTest : public FloorTest
{
protected:
    void OpenHall()
    {
        Factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        Factory.Place("F1", 2, 2).Place("F2", 12, 2);
        Open(Factory.Build());
    }

    /// The dialog shown in the pane's frame of that name.
    template <class Dialog>
    Dialog* Hosted(const char* name) const
    {
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    /// Types into a box as a user would: the old text selected and replaced.
    static void Retype(app::ExTextBoxControl& box, const QString& text)
    {
        QLineEdit* line = box.TextBox();
        line->setFocus(Qt::OtherFocusReason);
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, text);
        Settle();
    }

    /// Replaces the box's text in one edit, as pasting does.
    static void Paste(app::ExTextBoxControl& box, const QString& text)
    {
        QLineEdit* line = box.TextBox();
        line->setFocus(Qt::OtherFocusReason);
        line->selectAll();
        line->insert(text);
        Settle();
    }

    /// The items of a menu as "text" or "text (off)" for a disabled one, separators as "-".
    static QStringList Items(const QMenu& menu)
    {
        QStringList items;
        for (const QAction* action : menu.actions())
            items << (action->isSeparator()
                          ? QStringLiteral("-")
                          : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return items;
    }

    /// Runs the menu item with that text id.
    static void Choose(QMenu& menu, const char* id)
    {
        for (QAction* action : menu.actions())
            if (action->text() == app::Texts::Get(id)) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no menu item " << id;
    }

    static QString T(const char* id) { return app::Texts::Get(id); }

    test::FactoryBuilder Factory;
};

} // namespace quorvik::testing
