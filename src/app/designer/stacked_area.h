#pragma once

class QScrollArea;
class QString;
class QWidget;

namespace quorvik::app {

/// Makes a frameless scroll area over a new panel whose widgets stand in one column from the top, closed by a
/// stretch; `panel` receives the panel, named `name`.
QScrollArea* MakeStackedArea(QWidget*& panel, const QString& name, QWidget* parent);
/// Empties a stacked panel but for its closing stretch.
void ClearStackedArea(QWidget& panel);
/// Puts a widget at the end of a stacked panel, above its closing stretch.
void AppendToStackedArea(QWidget& panel, QWidget* widget);

} // namespace quorvik::app
