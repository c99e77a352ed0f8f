/*
 * Builds a scrollable column whose last layout item is a stretch, and relies on that item
 * afterwards: clearing stops at it and appending inserts before it.
 */
#include "app/designer/stacked_area.h"

#include "app/controls/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvik::app {

QScrollArea* MakeStackedArea(QWidget*& panel, const QString& name, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    panel = new QWidget;
    panel->setObjectName(name);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Spacing::SMALL);
    stack->addStretch();
    area->setWidget(panel);
    return area;
}

void ClearStackedArea(QWidget& panel)
{
    auto* layout = static_cast<QVBoxLayout*>(panel.layout());
    while (layout->count() > 1) {
        // takeAt gives up the item without deleting its widget, so both are deleted here; the next
        // item then moves to index 0.
        QLayoutItem* item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void AppendToStackedArea(QWidget& panel, QWidget* widget)
{
    auto* layout = static_cast<QVBoxLayout*>(panel.layout());
    // With the stretch alone, count() is 1 and the widget goes to index 0.
    layout->insertWidget(layout->count() - 1, widget);
}

} // namespace quorvik::app
