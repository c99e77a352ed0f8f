#pragma once

class QAbstractItemView;
class QString;

namespace quorvik::app {

/// Shows a line in the middle of a list or grid while it has no row, so that an empty one says how to fill it.
/// Right clicks go through to the view; the line hides as soon as a row comes and shows again when the last goes.
void ShowHintWhileEmpty(QAbstractItemView& view, const QString& hint);

} // namespace quorvik::app
