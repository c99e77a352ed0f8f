/*
 * Holds the steps that the property dialogs repeat: finding the pane, placing the frame, resetting
 * a box and turning colours and numbers into text.
 */
#include "app/layout/dialogs/attribute_dialog_support.h"

#include "app/controls/colors.h"
#include "app/controls/ex_text_box.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QLocale>
#include <QWidget>

namespace quorvik::app::AttributeDialogSupport {

ProjectPane* PaneOf(const QWidget& frame)
{
    return QVKServiceEx::GetParent<ProjectPane>(&frame);
}

void CentreInPane(QWidget& frame)
{
    const QWidget* pane = frame.parentWidget();
    if (!pane)
        return;
    // The size has to be settled first, as the position is worked out from it.
    frame.adjustSize();
    // A pane 800 wide and a frame 300 wide give x = 250; a frame larger than the pane starts at 0
    // and so keeps its top-left corner in view.
    frame.move(std::max(0, (pane->width() - frame.width()) / 2), std::max(0, (pane->height() - frame.height()) / 2));
}

void CentreFirstTime(QWidget& frame, bool& centred)
{
    if (centred)
        return;
    centred = true;
    CentreInPane(frame);
}

void FillBox(ExTextBoxControl& box, const QString& text)
{
    box.SetText(text);
    box.SetOriginText(text);
    // These two calls come after SetText because a change handler may have refused the text and
    // taken the mark away.
    box.SetVerified(true);
    box.SetDefaultColor();
}

std::string PickedColorText(const QString& hex, QString& alphaColor, const QString& defaultAlpha)
{
    // The kept alpha is changed for the caller too, so it carries over to the next pick.
    if (hex.compare(TRANSPARENT_HEX, Qt::CaseInsensitive) == 0)
        alphaColor.clear();
    else if (alphaColor.isEmpty())
        alphaColor = defaultAlpha;
    return ColorExtensions::ARGBStringFromHex(hex.toStdString(), alphaColor.toStdString());
}

QString FiveDecimals(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 5);
    const QString point = locale.decimalPoint();
    // Zeros are cut behind a decimal point alone: 2.50000 becomes 2.5, and 3.00000 loses its zeros
    // and then the point, while the zeros of a whole 100 stay.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A tiny negative value such as -0.000001 rounds to -0.00000 and would otherwise be shown as
    // -0.
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace quorvik::app::AttributeDialogSupport
