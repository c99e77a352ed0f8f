#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

namespace quorvik::app {

/// How far a floating dialog may be dragged.
enum class DialogFloatingBoundary
{
    None = 0,
    /// Inside the pane that holds it.
    Parent = 1,
    /// Inside the application window.
    Window = 2,
};

/// The frame of a floating dialog: a child of its project pane with a title bar, a close button and the dialog's
/// body. The user drags it by the title bar, within its boundary, and, when allowed, resizes it by its edges
/// between the minimum and maximum sizes. The close button runs the close operation that the dialog set; the
/// dialog may refuse.
class DialogFloatingContent : public QFrame
{
    Q_OBJECT

public:
    /// Pixels of a dialog that always stay inside its boundary on the right and at the bottom.
    static constexpr int KEEP_INSIDE = 24;
    static constexpr int EDGE_BAND = 10;

    explicit DialogFloatingContent(QWidget* pane);

    /// Places the dialog's body below the title bar; the frame takes ownership.
    void SetContent(QWidget* body);
    QWidget* Content() const { return _body; }

    DialogFloatingBoundary Boundary = DialogFloatingBoundary::None;
    /// The id of the title's text; reading gives the text, or the id itself when there is none.
    QString TitleBarResourceName() const;
    void SetTitleBarResourceName(const QString& id);
    QString TitleBarTextName() const { return _titleText; }
    void SetTitleBarTextName(const QString& title);
    void SetTitleBarBackground(const QColor& color);
    void SetTitlberVisiblity(bool visible);
    void SetCloseButtonVisiblity(bool visible);
    bool WindowSizeChange = false;
    double WindowSizeMinHeight = 150;
    double WindowSizeMinWidth = 150;
    double WindowSizeMaxHeight = 1080;
    double WindowSizeMaxWidth = 1920;
    double DefaultHeight = 0;
    double DefaultWidth = 0;

    double WindowHeight() const { return height(); }
    void SetWindowHeight(double height);
    double WindowWidth() const { return width(); }
    void SetWindowWidth(double width);

    /// The last recorded left, top, width (H) and height (V).
    double X = 0;
    double Y = 0;
    double H = 0;
    double V = 0;

    /// What closing means for this dialog, which hides the frame or keeps it open as it sees fit. Without one the
    /// frame hides.
    std::function<void()> CloseOperation;

    void TitlebarTextReloard();
    /// Moves the frame to the bottom-right corner of its pane.
    void RePositionSetUp();
    /// Runs the close operation (the close button does).
    void ClosedWindow();
    bool IsExistBorder() const { return true; }

    /// Moves the frame to a requested top-left corner under the boundary; true when it went there unchanged.
    bool ApplyPosition(QPoint requested);
    /// Brings the frame wholly into its pane (into the window under a window boundary): moved in, and made no larger
    /// than the pane where it was larger, and back to its own size as far as the pane allows. The frame does so
    /// whenever the pane is resized under it and when shown.
    void KeepInside();

    QWidget* TitleBar() const { return _titleBar; }
    /// The frame's highlight while it is dragged or pointed at; its opacity runs from 0 to 1.
    double OverlayOpacity() const;
    QToolButton* CloseButton() const { return _close; }

    /// For a dialog that opens in place of another (`opener`, hidden just before), notes the widget of the opener
    /// that had the keyboard, to be given back by GiveKeyboardBack once the opener is shown again. A dialog opened
    /// over another notes by itself whichever widget had the keyboard when it was shown.
    void KeepKeyboardFrom(const QWidget* opener);
    /// Gives the keyboard back to the widget noted when the dialog opened, if it is still shown and enabled.
    void GiveKeyboardBack();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect boundary() const;
    Qt::CursorShape cursorAt(QPoint point);
    void record();
    void resizeTo(QPoint point);
    void fadeOverlay(double from, double to, int milliseconds, bool andBack = false);

    QWidget* _titleBar;
    QLabel* _title;
    QToolButton* _close;
    QVBoxLayout* _layout;
    QWidget* _overlay;
    QGraphicsOpacityEffect* _overlayOpacity;
    QPropertyAnimation* _overlayFade;
    QPointer<QWidget> _body;
    QString _titleId;
    QString _titleText;
    bool _loaded = false;
    bool _movable = false;
    bool _resizing = false;
    bool _left = false;
    bool _right = false;
    bool _top = false;
    bool _bottom = false;
    Qt::CursorShape _defaultCursor = Qt::ArrowCursor;
    QPoint _pressed;
    /// The size the dialog was given or resized to, which a smaller window may cut down for a while.
    QSize _ownSize;
    /// Where the keyboard goes back to when the dialog closes, instead of to the next control of the window.
    QPointer<QWidget> _keyboardBack;
    bool _keyboardNoted = false;
};

} // namespace quorvik::app
