#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace quorvik::app {

/// The lines in which a row of the material-flow chart writes its station's name into its label cell: the whole
/// name on one line where it fits; else broken at spaces, or between any two characters where there are none, over
/// as many lines as the cell holds; and where even those are too few, the last line leaves out the middle of what
/// is left. The end of a name, where the stations of one line most often differ ("Press 1", "Press 2"), is always
/// shown.
QStringList StationNameLines(const QString& name, const QFont& font, QSizeF cell);

} // namespace quorvik::app
