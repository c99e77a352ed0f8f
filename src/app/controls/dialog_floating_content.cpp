#include "app/controls/dialog_floating_content.h"

#include "app/controls/edge_cursor.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvik::app {
namespace {

constexpr int LARGE_PAGE_WIDTH = 1200;
constexpr int LARGE_PAGE_HEIGHT = 700;
constexpr int PAGE_HEIGHT_MARGIN = 130;
constexpr int PAGE_WIDTH_MARGIN = 250;
constexpr int TITLE_HEIGHT = 32;
constexpr int FADE_IN_MILLISECONDS = 1500;
constexpr int FADE_OUT_MILLISECONDS = 250;
constexpr int FLASH_MILLISECONDS = 1000;

} // namespace

DialogFloatingContent::DialogFloatingContent(QWidget* pane) : QFrame(pane)
{
    setProperty("floatingDialog", true);
    setFrameShape(QFrame::StyledPanel);
    setMouseTracking(true);
    setAutoFillBackground(true);

    _titleBar = new QWidget(this);
    _titleBar->setObjectName(QStringLiteral("TitleBar"));
    _titleBar->setProperty("dialogTitle", true);
    _titleBar->setAttribute(Qt::WA_StyledBackground);
    _titleBar->setFixedHeight(TITLE_HEIGHT);
    _titleBar->setCursor(Qt::SizeAllCursor);
    _titleBar->installEventFilter(this);
    _title = new QLabel(_titleBar);
    _title->setTextFormat(Qt::PlainText);
    _title->setProperty("dialogTitle", true);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    _close = Theme::IconButton(Icon::Close, Texts::Get("DialogFloatingContent__Close"), _titleBar);
    connect(_close, &QToolButton::clicked, this, &DialogFloatingContent::ClosedWindow);

    auto* titleLayout = new QHBoxLayout(_titleBar);
    titleLayout->setContentsMargins(Spacing::LARGE, 0, Spacing::SMALL, 0);
    titleLayout->setSpacing(Spacing::MEDIUM);
    titleLayout->addWidget(_title, 1);
    titleLayout->addWidget(_close);

    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(1, 1, 1, 1);
    _layout->setSpacing(0);
    _layout->addWidget(_titleBar);

    _overlay = new QWidget(this);
    _overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    _overlay->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 4px;").arg(ThemeColor::ACCENT.name()));
    _overlay->setAttribute(Qt::WA_StyledBackground);
    _overlayOpacity = new QGraphicsOpacityEffect(_overlay);
    _overlayOpacity->setOpacity(0);
    _overlay->setGraphicsEffect(_overlayOpacity);
    _overlayFade = new QPropertyAnimation(_overlayOpacity, "opacity", this);
    // A window made smaller leaves no dialog hanging past the edge of its pane.
    if (pane != nullptr)
        pane->installEventFilter(this);
}

double DialogFloatingContent::OverlayOpacity() const
{
    return _overlayOpacity->opacity();
}

void DialogFloatingContent::fadeOverlay(double from, double to, int milliseconds, bool andBack)
{
    _overlayFade->stop();
    _overlay->raise();
    _overlayFade->setDuration(milliseconds);
    _overlayFade->setKeyValues({});
    _overlayFade->setStartValue(from);
    if (andBack) {
        _overlayFade->setKeyValueAt(0.5, to);
        _overlayFade->setEndValue(from);
    } else
        _overlayFade->setEndValue(to);
    _overlayFade->start();
}

void DialogFloatingContent::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    _overlay->setGeometry(rect());
    // Any size but the one the window forces on it is the dialog's own.
    _ownSize = event->size();
}

void DialogFloatingContent::SetContent(QWidget* body)
{
    if (_body)
        _layout->removeWidget(_body);
    _body = body;
    body->setParent(this);
    _layout->addWidget(body, 1);
    body->installEventFilter(this);
}

QString DialogFloatingContent::TitleBarResourceName() const
{
    return _titleId.isEmpty() ? _titleId : Texts::Get(_titleId);
}

void DialogFloatingContent::SetTitleBarResourceName(const QString& id)
{
    _titleId = id;
    TitlebarTextReloard();
}

void DialogFloatingContent::SetTitleBarTextName(const QString& title)
{
    _titleText = title;
    TitlebarTextReloard();
}

void DialogFloatingContent::TitlebarTextReloard()
{
    _title->setText(_titleId.isEmpty() ? _titleText : TitleBarResourceName());
}

void DialogFloatingContent::SetTitleBarBackground(const QColor& color)
{
    _titleBar->setStyleSheet(QStringLiteral("QWidget#TitleBar { background: %1; }").arg(color.name(QColor::HexArgb)));
}

void DialogFloatingContent::SetTitlberVisiblity(bool visible)
{
    _titleBar->setVisible(visible);
}

void DialogFloatingContent::SetCloseButtonVisiblity(bool visible)
{
    _close->setVisible(visible);
}

void DialogFloatingContent::SetWindowHeight(double value)
{
    resize(width(), static_cast<int>(value));
}

void DialogFloatingContent::SetWindowWidth(double value)
{
    resize(static_cast<int>(value), height());
}

void DialogFloatingContent::record()
{
    X = x();
    Y = y();
    H = width();
    V = height();
}

void DialogFloatingContent::RePositionSetUp()
{
    if (parentWidget() == nullptr)
        return;
    // A dialog larger than its pane starts at the pane's top or left edge instead, where its title bar stays in sight
    // and it can be dragged by it and closed.
    move(std::max(0, parentWidget()->width() - width()), std::max(0, parentWidget()->height() - height()));
    record();
}

void DialogFloatingContent::ClosedWindow()
{
    if (CloseOperation) {
        CloseOperation();
        return;
    }
    hide();
}

void DialogFloatingContent::keyPressEvent(QKeyEvent* event)
{
    // Escape that nothing inside took does what the close button does, so that a dialog is left without the pointer.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && _close->isVisibleTo(this) &&
        _close->isEnabled()) {
        event->accept();
        ClosedWindow();
        return;
    }
    QFrame::keyPressEvent(event);
}

void DialogFloatingContent::KeepKeyboardFrom(const QWidget* opener)
{
    QWidget* had = opener && opener->isHidden() ? opener->focusWidget() : window()->focusWidget();
    _keyboardBack = had && !isAncestorOf(had) ? had : nullptr;
    _keyboardNoted = true;
}

void DialogFloatingContent::GiveKeyboardBack()
{
    const QPointer<QWidget> back = std::exchange(_keyboardBack, nullptr);
    if (back && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
}

void DialogFloatingContent::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Only a dialog closed on a pane that stays in sight; a pane put aside keeps its dialogs as they are.
    if (event->spontaneous() || parentWidget() == nullptr || !parentWidget()->isVisible())
        return;
    _keyboardNoted = false;
    // Left alone, the keyboard would go to the next control of the window, often the side menu. A dialog opened in
    // place of another gives it back later, once that one is shown again.
    if (isAncestorOf(window()->focusWidget()) && _keyboardBack && _keyboardBack->isVisible())
        GiveKeyboardBack();
}

void DialogFloatingContent::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!std::exchange(_keyboardNoted, true)) {
        QWidget* had = window()->focusWidget();
        _keyboardBack = had && !isAncestorOf(had) ? had : nullptr;
    }
    if (_loaded) {
        KeepInside();
        return;
    }
    _loaded = true;
    // On a large window a dialog opens no taller and no wider than leaves the window's frame in sight.
    if (const QWidget* page = window();
        page != this && page->width() >= LARGE_PAGE_WIDTH && page->height() >= LARGE_PAGE_HEIGHT) {
        const double height = DefaultHeight != 0 ? DefaultHeight : this->height();
        if (height > page->height() - PAGE_HEIGHT_MARGIN)
            DefaultHeight = page->height() - PAGE_HEIGHT_MARGIN;
        const double width = DefaultWidth != 0 ? DefaultWidth : this->width();
        if (width > page->width() - PAGE_WIDTH_MARGIN)
            DefaultWidth = page->width() - PAGE_WIDTH_MARGIN;
    }
    if (DefaultWidth != 0)
        SetWindowWidth(DefaultWidth);
    if (DefaultHeight != 0)
        SetWindowHeight(DefaultHeight);
    record();
    KeepInside();
}

void DialogFloatingContent::KeepInside()
{
    const QWidget* pane = parentWidget();
    if (pane == nullptr || pane->width() <= 0 || pane->height() <= 0)
        return;
    const QRect area = Boundary == DialogFloatingBoundary::Window ? boundary() : pane->rect();
    // A dialog shrunk to a smaller window grows back towards its own size as the window grows again.
    const QSize size = (_ownSize.isValid() ? _ownSize : this->size()).boundedTo(area.size());
    if (size != this->size()) {
        const QSize own = _ownSize.isValid() ? _ownSize : this->size();
        resize(size);
        _ownSize = own;
    }
    // The layout of the body may keep the frame larger than asked; its top left corner stays in sight then.
    const QPoint inside(std::max(area.left(), std::min(x(), area.left() + area.width() - width())),
                        std::max(area.top(), std::min(y(), area.top() + area.height() - height())));
    if (inside != pos())
        move(inside);
    record();
}

QRect DialogFloatingContent::boundary() const
{
    const QWidget* pane = parentWidget();
    if (pane == nullptr || pane->width() == 0 || pane->height() == 0)
        return {};
    if (Boundary == DialogFloatingBoundary::Window) {
        const QWidget* top = pane->window();
        return QRect(pane->mapFrom(top, QPoint(0, 0)), top->size());
    }
    return pane->rect();
}

bool DialogFloatingContent::ApplyPosition(QPoint requested)
{
    if (Boundary == DialogFloatingBoundary::None) {
        move(requested);
        return true;
    }
    const QRect area = boundary();
    if (area.isNull())
        return false;
    QPoint clamped = requested;
    clamped.setX(std::max(clamped.x(), area.left()));
    if (clamped.x() + KEEP_INSIDE > area.left() + area.width())
        clamped.setX(area.left() + area.width() - KEEP_INSIDE);
    clamped.setY(std::max(clamped.y(), area.top()));
    if (clamped.y() + KEEP_INSIDE > area.top() + area.height())
        clamped.setY(area.top() + area.height() - KEEP_INSIDE);
    move(clamped);
    return clamped == requested;
}

bool DialogFloatingContent::event(QEvent* event)
{
    // The pane that is watched for resizes is the one the frame stands on.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget() != nullptr)
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget() != nullptr)
        parentWidget()->installEventFilter(this);
    return QFrame::event(event);
}

bool DialogFloatingContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible())
            KeepInside();
        return false;
    }
    // The edge bands of a resizable dialog lie over its title bar and body.
    if (WindowSizeChange && (watched == _titleBar || watched == _body.data())) {
        // Null for the other events that pass, which are not read as mouse events.
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            const QPoint point = mapFromGlobal(mouse->globalPosition().toPoint());
            if (cursorAt(point) != Qt::ArrowCursor) {
                _defaultCursor = cursorAt(point);
                _pressed = mapToParent(point);
                _resizing = true;
                _movable = false;
                setCursor(_defaultCursor);
                record();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && _resizing) {
            resizeTo(mapToParent(mapFromGlobal(mouse->globalPosition().toPoint())));
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && _resizing) {
            _resizing = false;
            setCursor(Qt::ArrowCursor);
            return true;
        }
    }
    if (watched == _titleBar) {
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && !_resizing) {
                _movable = true;
                _pressed = mouse->globalPosition().toPoint();
                raise();
                fadeOverlay(0, 1, FADE_IN_MILLISECONDS);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (_movable && (mouse->buttons() & Qt::LeftButton)) {
                const QPoint global = mouse->globalPosition().toPoint();
                if (ApplyPosition(pos() + (global - _pressed)))
                    record();
                _pressed = global;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (_movable)
                fadeOverlay(OverlayOpacity(), 0, FADE_OUT_MILLISECONDS);
            _movable = false;
            _resizing = false;
            break;
        case QEvent::Enter:
            fadeOverlay(0, 1, FLASH_MILLISECONDS, true);
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

Qt::CursorShape DialogFloatingContent::cursorAt(QPoint point)
{
    if (_resizing)
        return _defaultCursor;
    _left = point.x() >= 1 && point.x() <= EDGE_BAND;
    _right = point.x() >= width() - EDGE_BAND && point.x() <= width() - 1;
    _top = point.y() >= 1 && point.y() <= EDGE_BAND;
    _bottom = point.y() >= height() - EDGE_BAND && point.y() <= height() - 1;
    return EdgeCursor(_left, _right, _top, _bottom);
}

void DialogFloatingContent::mousePressEvent(QMouseEvent* event)
{
    _movable = false;
    _resizing = false;
    if (!WindowSizeChange) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    _pressed = mapToParent(point);
    _defaultCursor = cursorAt(point);
    setCursor(_defaultCursor);
    _resizing = _defaultCursor != Qt::ArrowCursor;
    record();
}

void DialogFloatingContent::mouseMoveEvent(QMouseEvent* event)
{
    if (!WindowSizeChange)
        return;
    const QPoint point = event->position().toPoint();
    if (!_resizing) {
        setCursor(cursorAt(point));
        return;
    }
    resizeTo(mapToParent(point));
}

void DialogFloatingContent::resizeTo(QPoint point)
{
    const bool vertical = ResizesHeight(_defaultCursor);
    const bool horizontal = ResizesWidth(_defaultCursor);
    const QWidget* pane = parentWidget();
    // One axis of a resize: an edge that hits a limit stops there and ends the resize.
    auto axis = [this](double& position, double& size, double delta, bool nearEdge, double minimum, double maximum,
                       double room) {
        double newSize = nearEdge ? size - delta : size + delta;
        double newPosition = nearEdge ? position + delta : position;
        if (newSize < minimum || newSize > maximum) {
            newSize = std::clamp(newSize, minimum, maximum);
            newPosition = position;
            _resizing = false;
        }
        if (nearEdge && newPosition < 0) {
            newSize += newPosition;
            newPosition = 0;
            _resizing = false;
        } else if (!nearEdge && room > 0 && newPosition + newSize > room) {
            newSize = room - newPosition;
            _resizing = false;
        }
        position = newPosition;
        size = newSize;
    };
    if (vertical)
        axis(Y, V, point.y() - _pressed.y(), _top, WindowSizeMinHeight, WindowSizeMaxHeight,
             pane != nullptr ? pane->height() : 0);
    if (horizontal)
        axis(X, H, point.x() - _pressed.x(), _left, WindowSizeMinWidth, WindowSizeMaxWidth,
             pane != nullptr ? pane->width() : 0);
    setGeometry(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(H), static_cast<int>(V));
    _pressed = point;
}

void DialogFloatingContent::mouseReleaseEvent(QMouseEvent* event)
{
    _movable = false;
    _resizing = false;
    setCursor(Qt::ArrowCursor);
    QFrame::mouseReleaseEvent(event);
}

} // namespace quorvik::app
