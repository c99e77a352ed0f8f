/*
 * Plays the desktop in tests: message boxes and file picks are recorded first, then answered from
 * queues that the test fills. A message box is shown and answered with Enter, held until
 * Release(), or answered at once. The three file pickers share one queue of paths, so a script
 * lists them in call order.
 */
#include "support/widgets/fake_desktop.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace quorvik::testing {
namespace {

/// Stands for a message box that the user has not answered yet.
class HeldAnswer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void released();
};

} // namespace

void FakeDesktop::Release()
{
    if (_held.isEmpty())
        return;
    // Off the list before the signal, so whatever the signal sets going already sees one box fewer
    // in Held().
    QObject* held = _held.takeFirst();
    Q_EMIT static_cast<HeldAnswer*>(held)->released();
    held->deleteLater();
}

QCoro::Task<app::MessageBox::Button> FakeDesktop::Ask(QWidget* parent, const app::MessageBox& box)
{
    asked << Asked{parent, box};
    if (pressEnter && answers.isEmpty() && !holdAnswers) {
        // Enter goes where a user's would: to the box's focused button, or to the box itself.
        QPointer<QTimer> pressing = new QTimer(qApp);
        QObject::connect(pressing, &QTimer::timeout, pressing, [timer = pressing.data()] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible()) {
                    // The timer fires on every pass of the event loop until a box is visible;
                    // stopped before the key press, it cannot press Enter twice.
                    timer->stop();
                    QWidget* focused = shown->focusWidget();
                    QTest::keyClick(focused ? focused : shown, Qt::Key_Return);
                    return;
                }
        });
        pressing->start(0);
        // The window that had the focus gets it back once the box has gone, as a window manager gives it.
        const QPointer<QWidget> active = QApplication::activeWindow();
        app::SystemDesktop system;
        const app::MessageBox::Button pressed = co_await system.Ask(parent, box);
        if (pressing)
            pressing->deleteLater();
        if (active) {
            active->activateWindow();
            // Lets the activation arrive before the caller resumes.
            QApplication::processEvents();
        }
        co_return pressed;
    }
    if (holdAnswers) {
        auto* held = new HeldAnswer();
        _held << held;
        auto released = qCoro(held, &HeldAnswer::released);
        co_await std::move(released);
    }
    // Read only after any wait, so a test can queue the answer while the box is held. With one
    // answer queued and two boxes held, the first to resume takes it and the second gets None.
    co_return answers.isEmpty() ? app::MessageBox::Button::None : answers.dequeue();
}

QCoro::Task<QString> FakeDesktop::pick(const app::FilePick& pick)
{
    picks << pick;
    QString path;
    if (!pickedPaths.isEmpty())
        path = pickedPaths.dequeue();
    co_return path;
}

QCoro::Task<QString> FakeDesktop::PickFileToOpen(QWidget*, const app::FilePick& pick)
{
    // The parameter hides the method of the same name, hence this->.
    return this->pick(pick);
}

QCoro::Task<QString> FakeDesktop::PickFileToSave(QWidget*, const app::FilePick& pick)
{
    return this->pick(pick);
}

QCoro::Task<QString> FakeDesktop::PickFolder(QWidget*, const app::FilePick& pick)
{
    return this->pick(pick);
}

FakeDesktopScope::FakeDesktopScope()
{
    auto desktop = std::make_unique<FakeDesktop>();
    // Taken before the move, which leaves the local pointer null.
    _desktop = desktop.get();
    _previous = app::Desktop::Install(std::move(desktop));
}

FakeDesktopScope::~FakeDesktopScope()
{
    app::Desktop::Install(std::move(_previous));
}

} // namespace quorvik::testing

#include "fake_desktop.moc"
