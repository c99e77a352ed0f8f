#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QAbstractButton;
class QApplication;
class QToolButton;
class QWidget;

namespace quorvik::app {

/// The one spacing scale of the interface, in device-independent pixels. Layouts use these and no other gaps.
namespace Spacing {
inline constexpr int TIGHT = 2;
inline constexpr int SMALL = 4;
inline constexpr int MEDIUM = 8;
inline constexpr int LARGE = 12;
inline constexpr int SECTION = 20;
} // namespace Spacing

/// The few colours that mean something beyond the palette.
namespace ThemeColor {
/// Background of a text that does not pass its check.
inline const QColor INVALID{0xff, 0xc0, 0xcb};
/// The words beside such a text that say what it should be.
inline const QColor REFUSAL_TEXT{0xb0, 0x1e, 0x3c};
/// Accent of the selection, the focus frame and links.
inline const QColor ACCENT{0x2f, 0x6f, 0xb3};
inline const QColor WINDOW{0xf4, 0xf5, 0xf7};
inline const QColor BASE{0xff, 0xff, 0xff};
inline const QColor TEXT{0x1f, 0x23, 0x28};
inline const QColor MUTED_TEXT{0x6a, 0x71, 0x7a};
inline const QColor BORDER{0xc9, 0xce, 0xd6};
inline const QColor HOVER{0xe6, 0xee, 0xf7};
} // namespace ThemeColor

/// Glyphs of the icon font, by meaning. Every icon shown carries a tooltip.
enum class Icon : char16_t
{
    Add = 0xe145,
    ArrowDown = 0xe5db,
    ArrowUp = 0xe5d8,
    Check = 0xe5ca,
    Clear = 0xe14c,
    Close = 0xe5cd,
    Copy = 0xe14d,
    Delete = 0xe872,
    Edit = 0xe3c9,
    ExpandLess = 0xe5ce,
    ExpandMore = 0xe5cf,
    Filter = 0xef4f,
    FilterList = 0xe152,
    FilterOff = 0xeb32,
    Info = 0xe88e,
    More = 0xe5d3,
    OpenInNew = 0xe89e,
    Palette = 0xe40a,
    Refresh = 0xe5d5,
    Restore = 0xe166,
    Search = 0xe8b6,
    Settings = 0xe8b8,
    Caret = 0xe5c5,
    DragHandle = 0xe945,
    SortAscending = 0xe5d8,
    SortDescending = 0xe5db,
    Warning = 0xe002,
};

/// The look of the whole application: Fusion, one palette, one style sheet and the icon font.
class Theme
{
public:
    /// Applies the look to the application; call once, before the first window is shown.
    static void Apply(QApplication& application);

    /// The icon font at a pixel size; falls back to the default font where the font file is missing.
    static QFont IconFont(int pixelSize = 18);
    static QString Glyph(Icon icon) { return QString(QChar(static_cast<char16_t>(icon))); }

    /// The glyph as an icon for buttons and menus that also carry words.
    static QIcon GlyphIcon(Icon icon, int pixelSize = 16, const QColor& color = ThemeColor::TEXT);

    /// Makes a flat button that shows one icon and explains itself in a tooltip.
    static QToolButton* IconButton(Icon icon, const QString& toolTip, QWidget* parent = nullptr, int pixelSize = 18);
    /// Gives an existing button an icon and its tooltip.
    static void SetIcon(QAbstractButton& button, Icon icon, const QString& toolTip, int pixelSize = 18);

    /// The style sheet that Apply installs; exposed so that a test or a detached window can reuse it.
    static QString StyleSheet();
};

} // namespace quorvik::app
