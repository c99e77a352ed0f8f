#include "app/shell/busy_overlay.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvik::app {

BusyOverlay::BusyOverlay(QWidget* page) : QWidget(page)
{
    setObjectName(QStringLiteral("Processing_Base"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(Spacing::MEDIUM);
    auto* progress = new QProgressBar;
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(240);
    _main = new QLabel(Texts::Get("MainPage__Processing"));
    _main->setObjectName(QStringLiteral("Main_Message"));
    _sub = new QLabel;
    _sub->setObjectName(QStringLiteral("Sub_Message"));
    for (QLabel* label : {_main, _sub}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }
    // In the upper quarter: a message box about the operation opens near the middle of the window, and the progress
    // stays readable above it.
    layout->addStretch(1);
    layout->addWidget(_main, 0, Qt::AlignHCenter);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    layout->addWidget(_sub, 0, Qt::AlignHCenter);
    layout->addStretch(3);
    hide();
}

void BusyOverlay::SetIsLoading(bool loading)
{
    // The cover's own state, not whether it is on screen: an operation may start and end before the page shows.
    if (loading == IsLoading())
        return;
    if (loading) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
        setFocus();
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        hide();
    }
    emit LoadingChanged(loading);
}

bool BusyOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Keys and shortcuts of the page wait until the operation is over.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        if (watched->isWidgetType() && parentWidget()->isAncestorOf(static_cast<QWidget*>(watched)))
            return true;
        break;
    default:
        break;
    }
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DoubleTapped();
}

void BusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(244, 245, 247, 200));
}

} // namespace quorvik::app
