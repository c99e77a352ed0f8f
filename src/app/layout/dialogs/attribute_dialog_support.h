#pragma once

#include <QString>

class QWidget;

namespace quorvik::app {

class ProjectPane;

/// What the layout's property dialogs share.
namespace AttributeDialogSupport {

/// The picker's transparent entry.
inline const QString TRANSPARENT_HEX = QStringLiteral("#00FFFFFF");

/// The project pane that holds the dialog's frame, or null.
ProjectPane* PaneOf(const QWidget& frame);
/// Puts the frame in the middle of its pane.
void CentreInPane(QWidget& frame);
/// A number with at most five decimals and no trailing zeros, in the user's locale.
QString FiveDecimals(double value);

} // namespace AttributeDialogSupport
} // namespace quorvik::app
