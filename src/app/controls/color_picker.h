#pragma once

#include "app/controls/colors.h"

#include <QColor>
#include <QComboBox>
#include <QString>

namespace quorvik::app {

/// Colours for Qt's painters and the charts.
QColor ToQColor(Argb color);
/// The chart colour of an "A,R,G,B" text, optionally with another alpha.
QColor OxyColorFromARGBString(std::string_view text);
QColor OxyColorFromARGBString(std::string_view text, std::uint8_t alpha);

/// A combo box of the named colours: a swatch and the name per entry, the entry's "#AARRGGBB" text as its data.
/// A transparent swatch shows a red diagonal behind it.
class ComboBoxColorPicker : public QComboBox
{
    Q_OBJECT

public:
    static inline double IconWidth = 12;
    static inline double IconHeight = 12;
    static inline double TextFontSize = 12;

    explicit ComboBoxColorPicker(QWidget* parent = nullptr);

    /// The "#AARRGGBB" text of the selected entry; empty when none is selected.
    QString SelectedValue() const;
};

} // namespace quorvik::app
