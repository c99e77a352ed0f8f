/*
 * Ties a dialog widget to the frame that holds it, checks numbers typed into its boxes, and picks
 * a combo entry from a colour text. The constructor makes the frame and hands itself over as
 * content; after that, showing or hiding the dialog carries over to the frame. Both number
 * handlers go through one template and differ only in the parser they pass.
 */
#include "app/controls/dialog_bases.h"

#include "app/controls/color_picker.h"
#include "app/controls/input_text.h"

#include <QLineEdit>

namespace quorvik::app {

FloatingDialogBase::FloatingDialogBase(QWidget* pane) : QWidget(nullptr), _frame(new DialogFloatingContent(pane))
{
    _frame->SetContent(this);
}

void FloatingDialogBase::SetUpFrame(const FrameSetUp& setUp, std::function<void()> close)
{
    if (!setUp.titleId.isEmpty())
        _frame->SetTitleBarResourceName(setUp.titleId);
    _frame->WindowSizeChange = setUp.resizable;
    _frame->Boundary = setUp.boundary;
    _frame->CloseOperation = std::move(close);
}

void FloatingDialogBase::setVisible(bool visible)
{
    // The dialog changes first; the frame follows only if its own visibility differs, so a
    // repeated call leaves it alone.
    QWidget::setVisible(visible);
    if (_frame != nullptr && _frame->isVisible() != visible)
        _frame->setVisible(visible);
}

void FloatingDialogBase::Shade(QLineEdit& box, bool accepted)
{
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, accepted ? Color_OK : Color_NG);
    box.setPalette(colours);
}

namespace {

/// Stores a typed number of 0 or more, empties the value for an empty box, and otherwise keeps it and shades the box.
template <class Number, class Parse>
void takeNonNegative(QLineEdit& box, std::optional<Number>& value, Parse parse)
{
    const QString text = box.text();
    // "-3" parses but fails the range test and is not empty, so the old value stays and the box is
    // shaded as refused. NaN takes the same path, since NaN >= 0 is false.
    if (const auto number = parse(text); number && *number >= 0) {
        value = number;
        FloatingDialogBase::Shade(box, true);
    } else if (text.isEmpty()) {
        value.reset();
        FloatingDialogBase::Shade(box, true);
    } else
        FloatingDialogBase::Shade(box, false);
}

} // namespace

void FloatingDialogBase::IntegerTextChanged(QLineEdit& box, std::optional<int>& value)
{
    takeNonNegative(box, value, [](const QString& text) { return ParseLocaleInt(text); });
}

void AbstractDialog::DoubleTextChanged(QLineEdit& box, std::optional<double>& value)
{
    takeNonNegative(box, value, [](const QString& text) { return ParseLocaleDouble(text); });
}

AbstractAttributeSubDialog::AbstractAttributeSubDialog(QWidget* pane) : FloatingDialogBase(pane) {}

AbstractAttributeSubDialog::~AbstractAttributeSubDialog() = default;

void AbstractAttributeSubDialog::SelectedColor(ComboBoxColorPicker& picker, const QString& colorText)
{
    if (colorText.isEmpty()) {
        // This path leaves AlphaColor as it was.
        picker.setCurrentIndex(0);
        return;
    }
    // Empty parts are kept so that positions hold: ",255,0,0" still has four pieces, and its empty
    // first one yields DefaultAlphaColor.
    const QStringList pieces = colorText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    AlphaColor = pieces.front().isEmpty() ? DefaultAlphaColor : pieces.front();
    // Clearing the selection lets the check at the end tell a failed search from an earlier
    // choice.
    picker.setCurrentIndex(-1);
    // A text of fewer than four pieces lacks its colour; it gets the fallback like an unknown colour.
    if (pieces.size() >= 4) {
        // "128,255,0,0" is looked up as "255,255,0,0", while AlphaColor keeps "128".
        const std::string opaque =
            QStringList{QStringLiteral("255"), pieces[1], pieces[2], pieces[3]}.join(QLatin1Char(',')).toStdString();
        const QString hex =
            QString::fromStdString(ColorExtensions::HexFromColor(ColorExtensions::ColorFromARGBString(opaque)));
        for (int index = 0; index < picker.count(); ++index)
            if (picker.itemData(index).toString() == hex) {
                picker.setCurrentIndex(index);
                break;
            }
    }
    if (picker.currentIndex() == -1)
        picker.setCurrentIndex(8);
}

} // namespace quorvik::app
