#pragma once

#include "support/widgets/fake_desktop.h"
#include "support/widgets/named.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace quorvik::testing {

/// Shows widgets offscreen, drives them with real mouse and key events and can save a picture of them.
/// The desktop is a FakeDesktop for the life of the test.
class WidgetFixture : public ::testing::Test
{
protected:
    ~WidgetFixture() override;

    /// Takes ownership of a top-level widget, gives it a size and shows it; returns it for chaining.
    template <class W>
    W* Show(W* widget, QSize size = {})
    {
        showWidget(widget, size);
        return widget;
    }

    static void Click(QWidget* widget, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {});
    static void DoubleClick(QWidget* widget, QPoint at = {});
    /// Presses at `from`, moves in a few steps and releases at `to` (widget coordinates of `widget`).
    static void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton);
    static void Hover(QWidget* widget, QPoint at);
    /// Gives the widget the keyboard focus and types the text key by key.
    static void Type(QWidget* widget, const QString& text);
    static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// Selects all of the widget's text and types over it; an empty text clears it.
    static void Retype(QWidget* widget, const QString& text);
    /// Runs the event loop until pending events and deferred deletions are done.
    static void Settle();

    /// Saves a PNG of the widget under the pictures folder (QUORVIK_PICTURES, else the working folder's
    /// "pictures") and returns its path.
    static QString SavePicture(QWidget* widget, const QString& name);

    FakeDesktop& Desktop() { return *_desktop; }

private:
    void showWidget(QWidget* widget, QSize size);

    FakeDesktopScope _desktop;
    std::vector<QPointer<QWidget>> _shown;
};

} // namespace quorvik::testing
