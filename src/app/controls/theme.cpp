/*
 * Gives the application its look: style, palette, style sheet and an icon font whose glyphs serve
 * as button texts or are painted into icons. Apply needs a live QApplication and sets all of these
 * at once. The style sheet finds its widgets by dynamic properties, and SetIcon sets the one for
 * icon buttons. Every glyph is drawn in the family that iconFamily settles on.
 */
#include "app/controls/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QToolButton>

namespace quorvik::app {
namespace {

QString iconFamily()
{
    // Runs once, and the answer is kept for the whole process, the fallback included. A font that
    // cannot be loaded gives an empty family list and so also ends at the fallback name.
    static const QString family = [] {
        const QString file = QStringLiteral(QUORVIK_ICON_FONT);
        if (QFileInfo::exists(file)) {
            const int id = QFontDatabase::addApplicationFont(file);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.front();
        }
        return QStringLiteral("Material Icons");
    }();
    return family;
}

QPalette palette()
{
    QPalette p;
    p.setColor(QPalette::Window, ThemeColor::WINDOW);
    p.setColor(QPalette::WindowText, ThemeColor::TEXT);
    p.setColor(QPalette::Base, ThemeColor::BASE);
    p.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf9, 0xfb));
    p.setColor(QPalette::Text, ThemeColor::TEXT);
    p.setColor(QPalette::PlaceholderText, ThemeColor::MUTED_TEXT);
    p.setColor(QPalette::Button, QColor(0xfa, 0xfb, 0xfc));
    p.setColor(QPalette::ButtonText, ThemeColor::TEXT);
    p.setColor(QPalette::Highlight, ThemeColor::ACCENT);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xf0));
    p.setColor(QPalette::ToolTipText, ThemeColor::TEXT);
    p.setColor(QPalette::Link, ThemeColor::ACCENT);
    p.setColor(QPalette::Mid, ThemeColor::BORDER);
    // The calls above, which name no group, set the colour for all groups, Disabled among them, so
    // these greyed texts must come after them.
    p.setColor(QPalette::Disabled, QPalette::Text, ThemeColor::MUTED_TEXT);
    p.setColor(QPalette::Disabled, QPalette::WindowText, ThemeColor::MUTED_TEXT);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, ThemeColor::MUTED_TEXT);
    return p;
}

} // namespace

void Theme::Apply(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(palette());
    // The result is dropped on purpose: the call registers the font now instead of at the first
    // icon.
    iconFamily();
    application.setStyleSheet(StyleSheet());
}

// The arguments fill %1 to %7 by position, so a new colour goes at the end or the markers must be
// renumbered. A darker(110) divides the brightness by 1.1. A property changed after a widget has
// been styled may not show until the widget is polished again.
QString Theme::StyleSheet()
{
    // Only what the palette cannot say: frames of floating dialogs, the invalid state and flat icon buttons.
    return QStringLiteral(R"(
QToolTip { border: 1px solid %1; padding: 3px 6px; }
QFrame[floatingDialog="true"] { background: %2; border: 1px solid %1; border-radius: 4px; }
QWidget[dialogTitle="true"] { background: %3; border-top-left-radius: 4px; border-top-right-radius: 4px; }
QLabel[dialogTitle="true"] { font-weight: 600; }
QToolButton[iconButton="true"] { border: none; border-radius: 3px; padding: 2px; background: transparent; }
QToolButton[iconButton="true"]:hover { background: %4; }
QToolButton[iconButton="true"]:pressed { background: %1; }
QToolButton[popupMode="2"] { padding-right: 12px; }
QPushButton[menuRow="true"] { text-align: left; border: none; padding: 4px 8px; background: transparent; }
QPushButton[menuRow="true"]:hover { background: %4; }
QTableView { gridline-color: %5; selection-background-color: %6; selection-color: %7; }
QHeaderView::section { padding: 3px 6px; border: none; border-right: 1px solid %5; border-bottom: 1px solid %1;
    background: %3; }
)")
        .arg(ThemeColor::BORDER.name(), ThemeColor::BASE.name(), ThemeColor::WINDOW.darker(104).name(),
             ThemeColor::HOVER.name(), QColor(0xe3, 0xe6, 0xea).name(), ThemeColor::HOVER.darker(110).name(),
             ThemeColor::TEXT.name());
}

QFont Theme::IconFont(int pixelSize)
{
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    // Without merging, a glyph missing from the icon font is not borrowed from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon Theme::GlyphIcon(Icon icon, int pixelSize, const QColor& color)
{
    QPixmap pixmap(pixelSize, pixelSize);
    // A new pixmap holds undefined pixels, so it is cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(IconFont(pixelSize));
    // The colour is painted into the pixmap, so an icon in another colour has to be made anew.
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, Glyph(icon));
    return QIcon(pixmap);
}

void Theme::SetIcon(QAbstractButton& button, Icon icon, const QString& toolTip, int pixelSize)
{
    button.setFont(IconFont(pixelSize));
    button.setText(Glyph(icon));
    button.setToolTip(toolTip);
    // The button's text is a bare glyph, so assistive tools get the tooltip's words as its name.
    button.setAccessibleName(toolTip);
    button.setProperty("iconButton", true);
}

QToolButton* Theme::IconButton(Icon icon, const QString& toolTip, QWidget* parent, int pixelSize)
{
    auto* button = new QToolButton(parent);
    SetIcon(*button, icon, toolTip, pixelSize);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, while Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace quorvik::app
