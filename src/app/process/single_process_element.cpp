/*
 * Shows a collapsed flow as one box and, when a drag ends, carries the whole flow to the new
 * place. The constructor picks BaseProcess as the anchor that ties the box to the model, adding
 * the pane's offsets to its position; the end of a drag takes them off again and shifts the other
 * processes by the same distance. The name is measured again whenever it is reloaded, as it
 * determines the box size.
 */
#include "app/process/single_process_element.h"

#include "app/controls/color_picker.h"
#include "app/controls/texts.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"

#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace quorvik::app {

SingleProcessElement::SingleProcessElement(models::ProductionProcess& flow, const ProductionStyle::ColorStyle& style,
                                           ProcessPane& parent)
    : ProcessBox(parent, style), MyProductionProcess(Share<models::ProductionProcess>(flow))
{
    // Only processes without a product can be the anchor. If there are none, BaseProcess stays
    // null and the box stands at the pane's offsets.
    List<Ref<models::Process>> candidates =
        flow.Processes().Where([](const Ref<models::Process>& process) { return !process->Product(); });
    // The least Y wins, and the stable sort keeps list order for ties: with Y values 40, 10, 10
    // the second process is chosen.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<models::Process>& a, const Ref<models::Process>& b) { return a->Y() < b->Y(); });
    if (!candidates.IsEmpty())
        BaseProcess = candidates.front();
    X = (BaseProcess ? BaseProcess->X() : 0) + parent.OffsetLeft;
    Y = (BaseProcess ? BaseProcess->Y() : 0) + parent.OffsetTop;
    _text = Text(flow.Name());
    measure();
    setPos(X, Y);
}

void SingleProcessElement::measure()
{
    const QFontMetricsF metrics(NameFont());
    // The scene has to hear of the change before H and V take new values, or its record of the
    // item's bounds goes stale.
    prepareGeometryChange();
    H = std::max(ProcessElement::DefaultHorizontal + 20, metrics.horizontalAdvance(_text) + 4 * PADDING);
    V = std::max(ProcessElement::DefaultVertical + 8, metrics.height() + 3 * PADDING);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

void SingleProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    const Corners corners = IsSelect() ? Corners{0, CORNER, 0, CORNER} : Corners{0, 0, 0, 0};
    // A stacked look: a collapsed flow stands for several processes.
    painter->setPen(QPen(ToQColor(MyColorStyle.Border), 1));
    painter->setBrush(ToQColor(MyColorStyle.Background));
    // The rear sheet is drawn first so that the front one covers it. For a box of 100 by 50 it
    // spans 4,0 to 100,46 and the front sheet 1,5 to 95,49.
    painter->drawPath(RoundedPath(box.adjusted(4, 0, 0, -4), corners));
    painter->setBrush(IsHighlight() ? RED : ToQColor(MyColorStyle.Background));
    painter->setPen(QPen(pointerOver() ? RED : ToQColor(MyColorStyle.Border), 2));
    painter->drawPath(RoundedPath(box.adjusted(1, 5, -5, -1), corners));
    painter->setPen(IsHighlight() ? WHITE : TEXT);
    painter->setFont(NameFont());
    painter->drawText(box.adjusted(1, 5, -5, -1), Qt::AlignCenter, _text);
}

void SingleProcessElement::ReloadProductname()
{
    _text = Text(MyProductionProcess->Name());
    measure();
}

// True only if this box is selected together with at least one other box of either kind. The
// const_cast merely matches the list's element type for the comparison.
bool SingleProcessElement::InMultipleSelection() const
{
    if (!MyParent || !MyParent->SelectedSingleProcessElementList.Contains(
                         QPointer<SingleProcessElement>(const_cast<SingleProcessElement*>(this))))
        return false;
    return !MyParent->SelectedProcessElementList.IsEmpty() || MyParent->SelectedSingleProcessElementList.Count() > 1;
}

void SingleProcessElement::SingleProcess_ManipulationDelta(QPointF delta)
{
    FloatingContent_ManipulationDelta(delta, zoom());
}

void SingleProcessElement::SingleProcess_ManipulationCompleted()
{
    if (!projectPane() || moveMode())
        return;
    FloatingContent_ManipulationCompleted();
    // Without an anchor the drop moves the box alone and nothing is written to the model.
    if (!BaseProcess)
        return;
    // The whole flow keeps its shape and follows the box, so it shows in the new place when it is expanded.
    const double oldX = BaseProcess->X();
    const double oldY = BaseProcess->Y();
    BaseProcess->SetX(X - MyParent->OffsetLeft);
    BaseProcess->SetY(Y - MyParent->OffsetTop);
    // Read back from the process after setting it, so the others get the shift the anchor really
    // made. With offset 120, a drop at X 270 moves an anchor from 100 to 150, and a process at 300
    // goes to 350.
    const double dx = BaseProcess->X() - oldX;
    const double dy = BaseProcess->Y() - oldY;
    // The anchor already stands in its new place and would be shifted twice.
    for (const Ref<models::Process>& process : MyProductionProcess->Processes())
        if (process != BaseProcess) {
            process->SetX(process->X() + dx);
            process->SetY(process->Y() + dy);
        }
    Q_EMIT BoxChanged();
}

void SingleProcessElement::Target_PointerEntered()
{
    ProcessBox::Target_PointerEntered();
    // No mapping is requested while the project pane is in its movable state.
    if (ProjectPane* pane = projectPane(); pane && !pane->IsMovable())
        pane->Mapping_ProductionProcess(*MyProductionProcess);
}

void SingleProcessElement::makeActive(ProjectPane& pane)
{
    pane.ActiveSingleProcessElement = this;
}

void SingleProcessElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    BuildMenu()->popup(event->screenPos());
}

// The menu has no parent and deletes itself on closing. popup returns at once, so the box may be
// gone when the action fires; the QPointer is then null and nothing happens.
QMenu* SingleProcessElement::BuildMenu()
{
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SingleProcessElement> self(this);
    menu->addAction(Texts::Get("ProcessPane__DeleteProcess"), menu, [self] {
        if (self)
            self->Delete_Click();
    });
    return menu;
}

void SingleProcessElement::Delete_Click()
{
    if (!MyParent)
        return;
    // Deleting a box that belongs to a larger selection removes the whole selection; a box outside
    // it, or selected alone, goes by itself.
    if (InMultipleSelection())
        MyParent->DeleteAllSelectedProcessElements();
    else
        MyParent->DeleteSingleProcessElement(*this);
}

} // namespace quorvik::app
