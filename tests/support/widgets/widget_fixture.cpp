#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace quorvik::testing {
namespace {

constexpr int DRAG_STEPS = 6;
constexpr int SETTLE_ROUNDS = 8;

QPoint centreIfUnset(QWidget* widget, QPoint at)
{
    return at.isNull() ? widget->rect().center() : at;
}

} // namespace

WidgetFixture::~WidgetFixture()
{
    for (auto& widget : _shown)
        delete widget.data();
    Settle();
}

void WidgetFixture::showWidget(QWidget* widget, QSize size)
{
    if (size.isValid())
        widget->resize(size);
    widget->show();
    _shown.emplace_back(widget);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    Settle();
}

void WidgetFixture::Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, button, modifiers, centreIfUnset(widget, at));
    Settle();
}

void WidgetFixture::DoubleClick(QWidget* widget, QPoint at)
{
    // A double click arrives as a click, the double-click event and its release; without the release a scene's
    // item keeps the mouse and turns the next double click into a press.
    const QPoint point = centreIfUnset(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    Settle();
}

void WidgetFixture::Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button)
{
    // The pointer moves on the screen; the widget may move under it (a dragged title bar does).
    const QPoint start = widget->mapToGlobal(from);
    QTest::mousePress(widget, button, {}, from);
    QPoint at = from;
    for (int step = 1; step <= DRAG_STEPS; ++step) {
        const QPoint global = start + (to - from) * step / DRAG_STEPS;
        at = widget->mapFromGlobal(global);
        // QTest's move carries no buttons; a move event with the button held is what a drag delivers.
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, button, {}, at);
    Settle();
}

void WidgetFixture::Hover(QWidget* widget, QPoint at)
{
    QTest::mouseMove(widget, at);
    Settle();
}

void WidgetFixture::Type(QWidget* widget, const QString& text)
{
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(widget, text);
    Settle();
}

void WidgetFixture::Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
    Settle();
}

void WidgetFixture::Retype(QWidget* widget, const QString& text)
{
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Backspace);
    else
        QTest::keyClicks(widget, text);
    Settle();
}

void WidgetFixture::Settle()
{
    // Waiting operations resume through queued calls that may queue further ones.
    for (int round = 0; round < SETTLE_ROUNDS; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString WidgetFixture::SavePicture(QWidget* widget, const QString& name)
{
    const QByteArray configured = qgetenv("QUORVIK_PICTURES");
    const QDir folder(configured.isEmpty() ? QDir::current().filePath(QStringLiteral("pictures"))
                                           : QString::fromLocal8Bit(configured));
    folder.mkpath(QStringLiteral("."));
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    widget->grab().save(path);
    return path;
}

} // namespace quorvik::testing
