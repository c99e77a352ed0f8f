/*
 * Builds a combo box of named colours and turns the application's colour values into Qt's. The
 * constructor walks the shared colour table once, parses each entry's text for its swatch and
 * keeps that same text as the item's data, which the selection getter later hands back unchanged.
 * The free functions pass colour texts through the parsers of ColorExtensions.
 */
#include "app/controls/color_picker.h"

#include "app/controls/texts.h"

#include <QPainter>
#include <QPixmap>

namespace quorvik::app {
namespace {

QIcon swatch(Argb color)
{
    const int width = static_cast<int>(ComboBoxColorPicker::IconWidth);
    const int height = static_cast<int>(ComboBoxColorPicker::IconHeight);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1));
    // The diagonal goes in before the filled rectangle, so an opaque fill hides it and a fill with
    // alpha below 255 lets it through.
    painter.drawLine(QPointF(width, 0), QPointF(0, height));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(color));
    // The half-pixel inset centres the 1-pixel outline on whole pixels: at width 12 the edges lie
    // at 0.5 and 11.5, inside the pixmap.
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    return QIcon(pixmap);
}

} // namespace

QColor ToQColor(Argb color)
{
    return QColor(color.r, color.g, color.b, color.a);
}

QColor OxyColorFromARGBString(std::string_view text)
{
    return ToQColor(ColorExtensions::ColorFromARGBString(text));
}

QColor OxyColorFromARGBString(std::string_view text, std::uint8_t alpha)
{
    return ToQColor(ColorExtensions::ColorFromARGBString(text, alpha));
}

ComboBoxColorPicker::ComboBoxColorPicker(QWidget* parent) : QComboBox(parent)
{
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(TextFontSize));
    setFont(font);
    setIconSize(QSize(static_cast<int>(IconWidth), static_cast<int>(IconHeight)));
    setMaxVisibleItems(16);
    for (const NamedColor& entry : ColorsDictionary()) {
        const QString value = QString::fromUtf8(entry.Value.data(), static_cast<qsizetype>(entry.Value.size()));
        // The colours keep their own names in every language; "Transparent" is a word and is said in the user's.
        const QString name = entry.Key == "Transparent"
                                 ? Texts::Get("ComboBoxColorPicker__Transparent")
                                 : QString::fromUtf8(entry.Key.data(), static_cast<qsizetype>(entry.Key.size()));
        addItem(swatch(ColorExtensions::ColorFromHex(entry.Value)), name, value);
    }
}

QString ComboBoxColorPicker::SelectedValue() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

} // namespace quorvik::app
