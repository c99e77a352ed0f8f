/*
 * Builds the chips that stand for arcs and the lines that hold them. A ScopeArcsInfo wraps an
 * arc's view in a framed label, turns pointer events on the frame into hover and selection
 * colours, and restyles the arc's line when it is pressed or cleared. A ScopeArcsRowDefinitionInfo
 * adds one line to a grid layout, places chips in it by their column and sums up their estimated
 * widths. The arc's view and the widgets are held through QPointer, which turns null when they are
 * destroyed, hence the null checks.
 */
#include "app/designer/models/scope_arcs_info.h"

#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace quorvik::app {
namespace {

constexpr int CHIP_FONT_PIXELS = 12;
constexpr int CHIP_PADDING = 3;
constexpr int CHIP_MARGIN = 1;

/// The name of the port or node that an end of an arc's view shows; "" for anything else.
QString endName(QObject* end)
{
    // A null end fails both casts and gives "" as well.
    if (auto* node = qobject_cast<NodeElement*>(end))
        return QString::fromStdString(models::OrEmpty(node->MyNode()->Name()));
    if (auto* port = qobject_cast<PortElement*>(end))
        return QString::fromStdString(models::OrEmpty(port->MyPort()->Name()));
    return {};
}

} // namespace

// ---- ScopeArcsInfo

ScopeArcsInfo::ScopeArcsInfo(ArcLinkElement& element, int column, QObject* parent)
    : QObject(parent), arcLinkElement(&element), _column(column)
{
    border = new QFrame;
    // The style sheet in paint selects by this name, so the two must stay the same. A QLabel is a
    // QFrame too, and the name keeps the chip's border off the label inside.
    border->setObjectName(QStringLiteral("ScopeArcChip"));
    border->setAttribute(Qt::WA_Hover);
    border->installEventFilter(this);
    tb = new QLabel(GetText(), border);
    // Keeps names as they were typed; with automatic detection the label could read markup in an
    // arc's name.
    tb->setTextFormat(Qt::PlainText);
    QFont font = tb->font();
    font.setPixelSize(CHIP_FONT_PIXELS);
    tb->setFont(font);
    auto* layout = new QHBoxLayout(border);
    // Each side gets 3 + 1 = 4 pixels, the extra one matching the width of the border that paint
    // draws.
    layout->setContentsMargins(CHIP_PADDING + 1, CHIP_PADDING + 1, CHIP_PADDING + 1, CHIP_PADDING + 1);
    layout->addWidget(tb);
    paint(DefaultBackground, DefaultBorderBrush);
}

// Once placed in a row, the border belongs to its parent widget and may be destroyed before the
// chip.
ScopeArcsInfo::~ScopeArcsInfo()
{
    // A chip that never reached its row owns its border.
    if (border && !border->parent())
        delete border.data();
}

QString ScopeArcsInfo::GetText() const
{
    if (!arcLinkElement)
        return {};
    const Ref<models::Arc>& arc = arcLinkElement->MyArc();
    const QString name = arc ? QString::fromStdString(models::OrEmpty(arc->Name())) : QString();
    // An arc without a name still shows its ends, as "(N1->P3)".
    return name + QLatin1Char('(') + endName(arcLinkElement->sourceElement) + QStringLiteral("->") +
           endName(arcLinkElement->destElement) + QLatin1Char(')');
}

const Ref<models::Arc>& ScopeArcsInfo::GetArc() const
{
    // Static, because the method returns a reference that has to outlive the call.
    static const Ref<models::Arc> none;
    return arcLinkElement ? arcLinkElement->MyArc() : none;
}

// While isSelected stays true, hovering has no effect and the next press deselects the chip.
void ScopeArcsInfo::ClearSelected()
{
    if (arcLinkElement)
        arcLinkElement->SetLineStyle();
    paint(DefaultBackground, DefaultBorderBrush);
}

void ScopeArcsInfo::Border_PointerEntered()
{
    if (!isSelected)
        paint(HoverBackground, HoverBorderBrush);
}

void ScopeArcsInfo::Border_PointerExited()
{
    if (!isSelected)
        paint(DefaultBackground, DefaultBorderBrush);
}

// Deselecting paints the default look although the pointer is still over the chip; the hover look
// comes back on the next enter.
void ScopeArcsInfo::Border_PointerPressed()
{
    isSelected = !isSelected;
    if (!isSelected) {
        ClearSelected();
        return;
    }
    if (arcLinkElement)
        arcLinkElement->SetSelectedLineStyle();
    paint(SelectedBackground, SelectedBorderBrush);
}

bool ScopeArcsInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The chip is looked at only for the pointer's events: the others include those of its own going, when it is no
    // longer a frame to compare with.
    const QEvent::Type type = event->type();
    const bool pointer = type == QEvent::Enter || type == QEvent::Leave || type == QEvent::MouseButtonPress;
    if (pointer && watched == border) {
        switch (type) {
        case QEvent::Enter:
            Border_PointerEntered();
            break;
        case QEvent::Leave:
            Border_PointerExited();
            break;
        case QEvent::MouseButtonPress:
            Border_PointerPressed();
            // Any mouse button counts as a press. Returning true ends the event here, while enter
            // and leave go on to the normal handling.
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScopeArcsInfo::paint(const QColor& background, const QColor& borderBrush)
{
    // The colours are stored even when the border is gone, so Background() and BorderBrush() keep
    // reporting the last look.
    _background = background;
    _borderBrush = borderBrush;
    if (border)
        border->setStyleSheet(
            QStringLiteral("QFrame#ScopeArcChip { background: %1; border: 1px solid %2; margin: %3px; }")
                .arg(background.name(), borderBrush.name())
                .arg(CHIP_MARGIN));
}

// ---- ScopeArcsRowDefinitionInfo

ScopeArcsRowDefinitionInfo::ScopeArcsRowDefinitionInfo(QGridLayout& scopeArcGrid)
    : parentWidget(scopeArcGrid.parentWidget()), parentGrid(&scopeArcGrid)
{
    grid = new QWidget;
    // A plain child widget does not fill its background by itself, so the white set below would
    // not show without this.
    grid->setAutoFillBackground(true);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Window, Qt::white);
    grid->setPalette(palette);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The lines are counted before the new widget joins the layout: with lines in rows 0 and 1 the
    // count is 2, and the new line goes to row 2.
    scopeArcGrid.addWidget(grid, RowDefinitions(scopeArcGrid), 0, Qt::AlignLeft);
}

int ScopeArcsRowDefinitionInfo::RowDefinitions(const QGridLayout& scopeArcGrid)
{
    // A grid layout never forgets a row it once had, so the lines are counted by the rows that hold something: once
    // the designer has emptied the grid, its next lines start again at the top.
    int lines = 0;
    for (int item = 0; item < scopeArcGrid.count(); ++item) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        scopeArcGrid.getItemPosition(item, &row, &column, &rowSpan, &columnSpan);
        // Row plus span is the first row below the item, so items in rows 0 and 2 give 3, with the
        // gap counted. An empty grid gives 0.
        lines = std::max(lines, row + rowSpan);
    }
    return lines;
}

int ScopeArcsRowDefinitionInfo::GetScopeArcsNumber() const
{
    return grid && grid->layout() ? grid->layout()->count() : 0;
}

void ScopeArcsRowDefinitionInfo::AddScopeArcsInfo(ScopeArcsInfo& chip)
{
    if (!grid || !chip.border)
        return;
    // The cast relies on the constructor, which gave the widget a QGridLayout. Adding the border
    // also gives it a parent, so the chip's destructor no longer deletes it.
    static_cast<QGridLayout*>(grid->layout())->addWidget(chip.border, 0, chip.Column());
    // A rough estimate of 10 per character plus 6 for each chip, not a measured width:
    // "R1(N1->P3)" has 10 characters and adds 106.
    TotalWidth += 10.0 * chip.GetText().size() + 6;
}

} // namespace quorvik::app
