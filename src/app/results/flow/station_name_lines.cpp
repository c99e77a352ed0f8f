/*
 * Breaks a station name into lines with QTextLayout at the cell's width and returns the text of
 * each, never more lines than the cell's height has room for.
 */
#include "app/results/flow/station_name_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace quorvik::app {

QStringList StationNameLines(const QString& name, const QFont& font, QSizeF cell)
{
    QStringList lines;
    if (name.isEmpty())
        return lines;
    const QFontMetricsF metrics(font);
    // A cell lower than one line still gets one. A height of 50 at a line spacing of 16 gives 3.
    const qsizetype room = std::max<qsizetype>(1, static_cast<qsizetype>(cell.height() / metrics.lineSpacing()));
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(cell.width());
        // The elided text runs from this line's start to the end of the name, not just to the
        // line's own break.
        if (lines.size() == room - 1) {
            // The last line the cell holds takes the rest, without its middle where it is too long.
            lines << metrics.elidedText(name.mid(line.textStart()).trimmed(), Qt::ElideMiddle, cell.width());
            break;
        }
        lines << name.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace quorvik::app
