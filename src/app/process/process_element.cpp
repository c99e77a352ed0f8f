/*
 * Draws the box of a single process and links its place on the canvas with the position in the
 * model. The constructor adds the pane's offsets to the model's coordinates, and a completed drag
 * subtracts them before writing back. The size follows the text, which measure reads afresh from
 * the model, so Redraw has to be called after a name changes. The gesture handlers add conditions
 * to those of ProcessBox: a box is not dragged while the pane scrolls or in move mode.
 */
#include "app/process/process_element.h"

#include "app/controls/color_picker.h"
#include "app/controls/texts.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"
#include "base/rounding.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace quorvik::app {
namespace {

/// The width of the coloured frame around the body.
constexpr double FRAME = 2.5;

} // namespace

ProcessElement::ProcessElement(models::ProductionProcess& flow, models::Process& process,
                               const ProductionStyle::ColorStyle& style, ProcessPane& parent, bool isNew)
    : ProcessBox(parent, style), MyProductionProcess(Share<models::ProductionProcess>(flow)),
      MyProcess(Share<models::Process>(process))
{
    IsNew = isNew;
    // Positions are kept to two decimals. A process at 12.5 with an offset of 30 stands at 42.5.
    X = RoundHalfEven(process.X() + parent.OffsetLeft, 2);
    Y = RoundHalfEven(process.Y() + parent.OffsetTop, 2);
    H = DefaultHorizontal;
    V = DefaultVertical;
    PanelWidth = parent.CanvasWidth();
    PanelHeight = parent.CanvasHeight();
    measure();
    setPos(X, Y);
    // Nothing else on screen tells how a station comes to perform a process.
    setToolTip(Texts::Get("ProcessElement__ToolTip"));
}

void ProcessElement::measure()
{
    const models::OptionalText& name = MyProcess->Name();
    _textId = Text(MyProductionProcess->Name()) + QStringLiteral(".") + Text(name);
    // A process without a name shows its id in the large line, while the small line keeps the
    // flow's name and the dot.
    _textName = name ? Text(name) : Text(MyProcess->Id());
    const QFontMetricsF idMetrics(SmallFont());
    const QFontMetricsF nameMetrics(NameFont());
    // The longer line sets the width: texts 70 and 95 wide need 95 + 16 = 111, used unless the
    // default is larger.
    const double width =
        std::max(idMetrics.horizontalAdvance(_textId), nameMetrics.horizontalAdvance(_textName)) + 2 * PADDING;
    const double height = idMetrics.height() + nameMetrics.height() + PADDING;
    // The body fits its text, as it does whenever the text changes.
    prepareGeometryChange();
    H = RoundHalfEven(std::max(DefaultHorizontal, width), 2);
    V = RoundHalfEven(std::max(DefaultVertical, height), 2);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

void ProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    // Selection leaves only the top left and bottom right corners rounded, the opposite pair to a
    // module's box.
    const Corners select = IsSelect() ? Corners{CORNER, 0, CORNER, 0} : Corners{CORNER, CORNER, CORNER, CORNER};
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(MyColorStyle.Border));
    // The frame is a filled shape in the border colour, and the body drawn over it leaves a rim of
    // FRAME on each side.
    painter->drawPath(RoundedPath(box, select));

    // A highlight wins over selection, and selection over the box's own colour.
    const QColor body = IsHighlight() ? RED : IsSelect() ? WHITE : ToQColor(MyColorStyle.Background);
    const QRectF inner = box.adjusted(FRAME, FRAME, -FRAME, -FRAME);
    // Taking the frame's width off the radius, 10 - 2.5 = 7.5, gives both curves the same centre,
    // so the rim is equally wide around the corners.
    const double r = CORNER - FRAME;
    painter->setBrush(body);
    painter->setPen(QPen(pointerOver() ? RED : ToQColor(MyColorStyle.Border), pointerOver() ? 1.5 : 1));
    painter->drawPath(RoundedPath(inner, IsSelect() ? Corners{r, 0, r, 0} : Corners{r, r, r, r}));

    const QFontMetricsF idMetrics(SmallFont());
    const QRectF lines = inner.adjusted(PADDING / 2, PADDING / 4, -PADDING / 2, -PADDING / 4);
    painter->setPen(IsHighlight() ? WHITE : DIM_TEXT);
    painter->setFont(SmallFont());
    painter->drawText(QRectF(lines.left(), lines.top(), lines.width(), idMetrics.height()), Qt::AlignCenter, _textId);
    painter->setPen(IsHighlight() ? WHITE : TEXT);
    painter->setFont(NameFont());
    painter->drawText(
        QRectF(lines.left(), lines.top() + idMetrics.height(), lines.width(), lines.height() - idMetrics.height()),
        Qt::AlignCenter, _textName);
}

void ProcessElement::Redraw()
{
    measure();
}

void ProcessElement::MoveElement(double dx, double dy)
{
    // Unlike the base method, this rounds after each step: 10.25 moved by 0.333 becomes 10.58.
    X = RoundHalfEven(X + dx, 2);
    Y = RoundHalfEven(Y + dy, 2);
    FloatingContent_MoveElement(dx, dy);
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

bool ProcessElement::InMultipleSelection() const
{
    // The list holds pointers to non-const boxes, hence the cast; the box is only looked up, not
    // changed.
    if (!MyParent ||
        !MyParent->SelectedProcessElementList.Contains(QPointer<ProcessElement>(const_cast<ProcessElement*>(this))))
        return false;
    // A box selected alone drags by itself. It takes a second process box or any selected box of a
    // collapsed flow to make this a group.
    return MyParent->SelectedProcessElementList.Count() > 1 || !MyParent->SelectedSingleProcessElementList.IsEmpty();
}

void ProcessElement::Target_ManipulationDelta(QPointF delta)
{
    // The order matters: a project pane is found only through MyParent, so the first test also
    // guards the use of MyParent after it.
    if (projectPane() && !MyParent->IsScroll && !moveMode())
        ProcessBox::Target_ManipulationDelta(delta);
}

void ProcessElement::Process_ManipulationDelta(QPointF delta)
{
    // Applies the step as given, without the cut at the panel's edge that Target_ManipulationDelta
    // makes.
    FloatingContent_ManipulationDelta(delta, zoom());
}

void ProcessElement::Target_ManipulationCompleted()
{
    if (projectPane() && !MyParent->IsScroll)
        ProcessBox::Target_ManipulationCompleted();
}

void ProcessElement::Process_ManipulationCompleted()
{
    FloatingContent_ManipulationCompleted();
    // Without the pane there are no offsets to subtract, so the model keeps its old position.
    if (!MyParent)
        return;
    // Undoes the constructor's shift: X at 42.5 with an offset of 30 is stored as 12.5.
    MyProcess->SetX(RoundHalfEven(X - MyParent->OffsetLeft, 2));
    MyProcess->SetY(RoundHalfEven(Y - MyParent->OffsetTop, 2));
    // The release that ends the drag must not clear the selection.
    MyParent->ClearSelectedProcessCancelFlg = true;
    Q_EMIT BoxChanged();
}

void ProcessElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    ProcessBorder_DoubleTapped();
}

void ProcessElement::ProcessBorder_DoubleTapped()
{
    if (ProjectPane* pane = projectPane())
        pane->ShowProcessAttribute(MyProductionProcess, MyProcess, this);
}

void ProcessElement::Target_PointerEntered()
{
    ProcessBox::Target_PointerEntered();
    ProjectPane* pane = projectPane();
    // The red frame appears in every mode, but the floor plan is marked only outside move mode,
    // for the process together with its destinations.
    if (!pane || pane->IsMovable())
        return;
    pane->Mapping_Process(*MyProcess, GetDestination(*MyProcess));
}

void ProcessElement::makeActive(ProjectPane& pane)
{
    pane.ActiveProcessElement = this;
}

List<Ptr<models::Process>> ProcessElement::GetDestination(const models::Process& process)
{
    return ProcessFlowEdits::GetDestination(process);
}

List<Ptr<models::Process>>& ProcessElement::GetAllDestination(const models::Process& process,
                                                              List<Ptr<models::Process>>& found)
{
    return ProcessFlowEdits::GetAllDestination(process, found);
}

} // namespace quorvik::app
