#pragma once

#include <QString>

#include <string>

class QWidget;

namespace quorvik::app {

class ExTextBoxControl;
class ProjectPane;

/// What the layout's property dialogs share.
namespace AttributeDialogSupport {

/// The picker's transparent entry.
inline const QString TRANSPARENT_HEX = QStringLiteral("#00FFFFFF");

/// The project pane that holds the dialog's frame, or null.
ProjectPane* PaneOf(const QWidget& frame);
/// Puts the frame in the middle of its pane.
void CentreInPane(QWidget& frame);
/// Centres the frame the first time the dialog shows an element; later it stays where the user moved it.
void CentreFirstTime(QWidget& frame, bool& centred);
/// Puts a text into a box as its starting text, without a shade.
void FillBox(ExTextBoxControl& box, const QString& text);
/// The colour text that a picker's entry (# and eight hex digits) stores: the kept alpha, then the entry's red,
/// green and blue. The transparent entry clears the kept alpha; any other entry starts it at `defaultAlpha` when it
/// has none.
std::string PickedColorText(const QString& hex, QString& alphaColor, const QString& defaultAlpha);
/// A number with at most five decimals and no trailing zeros, in the user's locale.
QString FiveDecimals(double value);

} // namespace AttributeDialogSupport
} // namespace quorvik::app
