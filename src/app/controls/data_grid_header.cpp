/*
 * Draws a horizontal header with a filter button at the right of each section and turns a press on
 * it into FilterButtonClicked. It holds no filter state: painting, presses and tooltips look the
 * column up in the grid's filter vector, so the owner must repaint the header after changing a
 * filter. ButtonRect gives the clickable area, which the grid also uses to place the pop-up.
 */
#include "app/controls/data_grid.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace quorvik::app {
namespace {

// Painting, hit testing and both width calculations share this value, so the drawn button and the
// clickable one stay together.
constexpr int FILTER_BUTTON_WIDTH = 20;
constexpr int FILTER_GLYPH_SIZE = 16;

} // namespace

// The list is only bound here and must not be read: the grid creates its header before its filter
// vector, which is declared later.
FilterHeaderView::FilterHeaderView(const std::vector<ColumnHeaderFilterViewModel>& filters, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), _filters(filters)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

const ColumnHeaderFilterViewModel* FilterHeaderView::filterOf(int logicalIndex) const
{
    // The search goes by Index, so -1, for a point outside the sections, finds nothing and gives
    // null.
    for (const auto& filter : _filters)
        if (filter.Index == logicalIndex)
            return &filter;
    return nullptr;
}

QRect FilterHeaderView::ButtonRect(int logicalIndex) const
{
    // This position already includes horizontal scrolling, so the result can be compared with
    // mouse positions directly.
    const int left = sectionViewportPosition(logicalIndex);
    const int width = sectionSize(logicalIndex);
    return QRect(left + width - FILTER_BUTTON_WIDTH - Spacing::TIGHT, 0, FILTER_BUTTON_WIDTH, height());
}

int FilterHeaderView::HeadingWidth(int logicalIndex) const
{
    // What the style keeps around the label, measured on a section of any width.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 200, height());
    // If the style leaves 188 of the 200 pixels to the label, 12 surround it, and a heading 60
    // wide needs 72 plus the button and its gap.
    const int around = option.rect.width() - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    const QString heading = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    return fontMetrics().horizontalAdvance(heading) + around + FILTER_BUTTON_WIDTH + Spacing::TIGHT;
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // The base class gets a narrower rectangle so that a long heading does not run under the
    // button. The save and restore around it keep its painter changes from the drawing below.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -FILTER_BUTTON_WIDTH, 0), logicalIndex);
    painter->restore();
    painter->save();
    painter->fillRect(QRect(rect.right() - FILTER_BUTTON_WIDTH, rect.top(), FILTER_BUTTON_WIDTH, rect.height()),
                      palette().window());
    // The borders come after the fill, which would otherwise paint over part of them.
    painter->setPen(ThemeColor::BORDER);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const ColumnHeaderFilterViewModel* filter = filterOf(logicalIndex);
    if (filter != nullptr && filter->ButtonVisible) {
        const bool active = filter->HasPattern() || filter->SortDirection.has_value();
        painter->setPen(active ? ThemeColor::ACCENT : ThemeColor::MUTED_TEXT);
        painter->setFont(Theme::IconFont(FILTER_GLYPH_SIZE));
        const QRect button(rect.right() - FILTER_BUTTON_WIDTH - Spacing::TIGHT, rect.top(), FILTER_BUTTON_WIDTH,
                           rect.height());
        painter->drawText(button, Qt::AlignCenter, Theme::Glyph(filter->IconContent));
    }
    painter->restore();
}

QSize FilterHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Sections sized to their contents thereby get room for the button as well.
    size.rwidth() += FILTER_BUTTON_WIDTH + Spacing::SMALL;
    return size;
}

void FilterHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    const ColumnHeaderFilterViewModel* filter = filterOf(logical);
    if (logical >= 0 && filter != nullptr && filter->ButtonVisible &&
        ButtonRect(logical).contains(event->position().toPoint())) {
        // Returning here keeps the press from the base class, which would treat it as the start of
        // a section click or resize.
        Q_EMIT FilterButtonClicked(logical);
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

bool FilterHeaderView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logical = logicalIndexAt(help->pos());
        const ColumnHeaderFilterViewModel* filter = filterOf(logical);
        if (filter != nullptr) {
            const QString tip = ButtonRect(logical).contains(help->pos()) && filter->ButtonVisible
                                    ? Texts::Get("ExDataGrid__FilterButton")
                                    : filter->HedderTooltip;
            // An empty text hides any tooltip still on display.
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
    }
    return QHeaderView::event(event);
}

} // namespace quorvik::app
