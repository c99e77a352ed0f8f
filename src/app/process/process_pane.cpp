/*
 * Builds the process diagram's widgets and fills its canvas from the project's model. Showing the
 * pane for the first time leads to ProcessPane_Init, which clears the canvas, makes the boxes,
 * files them in the maps by model object, fits the view and then draws the arrows. Lookups by
 * model object go through those maps, while lookups by point or by kind read the scene. A null
 * `_myProductionProcesses` means that nothing has been built yet, and several methods test for it.
 */
#include "app/process/process_pane.h"

#include "app/controls/color_picker.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/process/link_element.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/rounding.h"

#include <QContextMenuEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

/// The rubber link's line, drawn over the zoomed canvas in pane points.
class LinkLayer : public QWidget
{
public:
    LinkLayer(QWidget* parent, ProcessPane& pane) : QWidget(parent), _pane(pane)
    {
        // The layer covers the viewport, so the mouse has to pass through it to reach the boxes
        // and gestures below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Read afresh on each paint, so the layer stores nothing that could outlive the gesture.
        const auto& link = _pane.ActiveLinkProcessElement;
        if (!link || !link->HasLine())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::red, 1.0);
        // Dash lengths count in pen widths; at width 1 this gives dashes of 7 and gaps of 5 at any
        // zoom.
        pen.setDashPattern({7, 5});
        painter.setPen(pen);
        painter.drawLine(link->Line());
    }

private:
    ProcessPane& _pane;
};

// Asks the scene, not the box maps, so a box taken off the canvas is missing from the result at
// once, even while its deletion is still pending.
template <class Box>
List<Box*> boxesOn(const QGraphicsScene* canvas)
{
    List<Box*> boxes;
    // The scene lists its items topmost first; the canvas order is the order the items were put there.
    const QList<QGraphicsItem*> items = canvas->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : items)
        if (auto* box = dynamic_cast<Box*>(item))
            boxes.push_back(box);
    return boxes;
}

} // namespace

ProcessPane::ProcessPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyProcessPane"));
    _canvas = new QGraphicsScene(this);
    _canvas->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Room for one box of default size with the empty border on both sides: 1000 + box + 1000
    // across, and the same down.
    _canvasWidth = 2 * DEFAULT_OFFSET + ProcessElement::DefaultHorizontal;
    _canvasHeight = 2 * DEFAULT_OFFSET + ProcessElement::DefaultVertical;
    _canvas->setSceneRect(0, 0, _canvasWidth, _canvasHeight);

    _scroller = new ProcessView(_canvas, *this);
    _scroller->setObjectName(QStringLiteral("Scroller"));
    _linkLayer = new LinkLayer(_scroller->viewport(), *this);

    _titleList = new QWidget(this);
    _titleList->setObjectName(QStringLiteral("ProductionProcessTitleList"));
    // Presses on the titles go through to the diagram they lie over.
    _titleList->setAttribute(Qt::WA_TransparentForMouseEvents);
    _titleLayout = new QVBoxLayout(_titleList);
    _titleLayout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    _titleLayout->setSpacing(Spacing::TIGHT);

    _emptyHint = new QLabel(Texts::Get("ProcessPane__EmptyHint"), this);
    _emptyHint->setObjectName(QStringLiteral("EmptyHint"));
    _emptyHint->setAlignment(Qt::AlignCenter);
    _emptyHint->setWordWrap(true);
    _emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    _emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));

    _buttonRefresh = Theme::IconButton(Icon::Refresh, Texts::Get("ProcessPane__FitToContent"));
    _buttonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    connect(_buttonRefresh, &QToolButton::clicked, this, &ProcessPane::ButtonRefresh_Tapped);
    _textScrollScale = new QLabel;
    _textUpperLeft = new QLabel;
    _textBottomRight = new QLabel;
    for (QLabel* text : {_textScrollScale, _textUpperLeft, _textBottomRight}) {
        text->setTextFormat(Qt::PlainText);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    }
    _textUpperLeft->setToolTip(Texts::Get("ProcessPane__UpperLeftPoint"));
    _textBottomRight->setToolTip(Texts::Get("ProcessPane__BottomRightPoint"));
    _textScrollScale->setToolTip(Texts::Get("ProcessPane__Zoom"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(Spacing::SMALL, Spacing::TIGHT, Spacing::MEDIUM, Spacing::TIGHT);
    bar->setSpacing(Spacing::MEDIUM);
    bar->addWidget(_buttonRefresh);
    bar->addWidget(_textScrollScale);
    bar->addStretch();
    bar->addWidget(_textUpperLeft);
    bar->addWidget(new QLabel(QStringLiteral("–")));
    bar->addWidget(_textBottomRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_scroller, 1);
    layout->addLayout(bar);
    // The titles overlap the view without being in the layout, so they are brought to the front
    // once the view has its place.
    _titleList->raise();
}

ProcessPane::~ProcessPane()
{
    // The rubber link holds a reference to the pane, so it goes first, while the members it can
    // reach still stand.
    ActiveLinkProcessElement.reset();
    // The scene lets its view go as it goes, and the view then tells the pane of its scrolling: that has to happen
    // while the pane is still whole.
    delete _canvas;
    _canvas = nullptr;
}

ProjectPane* ProcessPane::MyProjectPane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

double ProcessPane::ZoomFactor() const
{
    // m11 is the horizontal scale of the view's transform: 0.5 while the canvas is shown at half
    // size.
    return _scroller->transform().m11();
}

List<ProcessElement*> ProcessPane::ProcessBoxes() const
{
    return boxesOn<ProcessElement>(_canvas);
}

List<SingleProcessElement*> ProcessPane::SingleBoxes() const
{
    return boxesOn<SingleProcessElement>(_canvas);
}

List<ModuleProcessElement*> ProcessPane::ModuleBoxes() const
{
    return boxesOn<ModuleProcessElement>(_canvas);
}

List<LinkElement*> ProcessPane::Arrows() const
{
    return boxesOn<LinkElement>(_canvas);
}

QStringList ProcessPane::TitleTexts() const
{
    QStringList texts;
    for (int i = 0; i < _titleLayout->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(_titleLayout->itemAt(i)->widget()))
            texts << label->text();
    return texts;
}

void ProcessPane::removeFromCanvas(QGraphicsItem* item)
{
    // removeItem hands the item over to the caller, which is why it has to be deleted below.
    if (item->scene() == _canvas)
        _canvas->removeItem(item);
    // A box may be removed from within its own event handler, so QGraphicsObjects are deleted only
    // when control is back in the event loop. Plain items have no deleteLater and go at once.
    if (auto* object = dynamic_cast<QGraphicsObject*>(item))
        object->deleteLater();
    else
        delete item;
}

void ProcessPane::clearCanvas()
{
    // The link and the band refer to things on this canvas, so both are dropped before the items
    // go.
    ActiveLinkProcessElement.reset();
    _currentRect = nullptr;
    const QList<QGraphicsItem*> items = _canvas->items();
    // Child items are passed over because they are deleted along with their parent.
    for (QGraphicsItem* item : items)
        if (item->parentItem() == nullptr)
            removeFromCanvas(item);
    while (QLayoutItem* line = _titleLayout->takeAt(0)) {
        // A layout item does not own its widget, so label and item are deleted separately.
        delete line->widget();
        delete line;
    }
}

void ProcessPane::appendTitle(const QString& name, const ProductionStyle::ColorStyle& style)
{
    auto* line = new QLabel(name);
    // Names are shown as typed; one such as "<b>A</b>" would otherwise be read as rich text.
    line->setTextFormat(Qt::PlainText);
    QFont font = line->font();
    font.setBold(true);
    line->setFont(font);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(style.Border).name(QColor::HexArgb)));
    _titleLayout->addWidget(line);
    // A layout gives no room to a hidden widget, so the label is shown before the list is resized
    // to its contents.
    line->setVisible(true);
    _titleList->adjustSize();
}

void ProcessPane::ProcessPane_Init()
{
    // Stays null if no project pane is found below, so that showEvent tries again at the next
    // showing.
    _myProductionProcesses = nullptr;
    clearCanvas();
    MyProcessElements = {};
    MySingleProcessElements = {};
    MyModuleProcessElements = {};
    MyLinkElements.clear();

    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    // The list belongs to the project, so the two are always replaced together.
    _myProject = projectPane->MyProject();
    _myProductionProcesses = &_myProject->ProductionProcesses();
    SelectedProcessElementList = {};
    SelectedSingleProcessElementList = {};
    placeEmptyHint();
    if (_myProductionProcesses->IsEmpty()) {
        ResetScroller(true);
        return;
    }

    // Flows without an id take the next number from 0 as their colour index: ids 4, none, none
    // give the indexes 4, 0 and 1.
    int withoutId = 0;
    for (const Ref<models::ProductionProcess>& flow : *_myProductionProcesses) {
        const ProductionStyle::ColorStyle style =
            MyProductionStyle.LoadColorStyle(flow->Id() ? flow->Id().value() : withoutId++);
        appendTitle(QString::fromStdString(models::OrEmpty(flow->Name())), style);
        // Tested once per flow, before its boxes are added, so a flow is never drawn half
        // expanded. With 1000 boxes on the canvas the next flow is still expanded in full; with
        // 1001 it becomes a single box.
        const bool beyondLimit = MyProcessElements.Count() > MAX_PROCESS_ELEMENTS;
        const auto single = [&] {
            auto* box = new SingleProcessElement(*flow, style, *this);
            _canvas->addItem(box);
            MySingleProcessElements.Insert(flow, box);
        };
        switch (flow->Visibility()) {
        case models::VisibilityEx::Hidden:
            break;
        case models::VisibilityEx::Single:
            single();
            break;
        case models::VisibilityEx::Expanded:
            if (beyondLimit) {
                single();
                break;
            }
            // A process that has a Product gets no box, so GetProcessElement returns null for it.
            for (const Ref<models::Process>& process : flow->Processes()) {
                if (process->Product())
                    continue;
                auto* box = new ProcessElement(*flow, *process, style, *this, true);
                _canvas->addItem(box);
                MyProcessElements.Insert(process, box);
            }
            break;
        }
    }

    for (const Ref<models::Module>& module : _myProject->Modules()) {
        // A module is drawn only if it is enabled and some flow in its own project has at least
        // one process. The project may be null, hence the first test.
        const bool carriesProcesses =
            module->Project() && std::ranges::any_of(module->Project()->ProductionProcesses(),
                                                     [](const Ref<models::ProductionProcess>& flow) {
                                                         return !flow->Processes().IsEmpty();
                                                     });
        if (!module->Enabled() || !carriesProcesses)
            continue;
        auto* box = new ModuleProcessElement(*module, ProductionStyle::GetModuleColorStyle(), *this);
        _canvas->addItem(box);
        MyModuleProcessElements.Insert(module, box);
    }

    ResetScroller(true);
    // An arrow needs the boxes at both its ends, so the arrows wait until all boxes stand.
    CreateLinkElements();
}

// Writes the title lines anew without rebuilding the canvas; the boxes stay and are only
// refreshed.
void ProcessPane::ReloadProductTitle()
{
    while (QLayoutItem* line = _titleLayout->takeAt(0)) {
        delete line->widget();
        delete line;
    }
    if (!_myProductionProcesses)
        return;
    const List<ProcessElement*> boxes = ProcessBoxes();
    const List<SingleProcessElement*> singles = SingleBoxes();
    int withoutId = 0;
    for (const Ref<models::ProductionProcess>& flow : *_myProductionProcesses) {
        ProductionStyle::ColorStyle style;
        // A flow with an id gets its colour by that id. One without takes the colour of its first
        // process box, so title and box agree, and the running number serves only when it has no
        // such box.
        if (flow->Id())
            style = MyProductionStyle.LoadColorStyle(flow->Id().value());
        else if (const auto box =
                     std::ranges::find_if(boxes, [&](ProcessElement* box) { return box->MyProductionProcess == flow; });
                 box != boxes.end())
            style = (*box)->MyColorStyle;
        else
            style = MyProductionStyle.LoadColorStyle(withoutId++);
        appendTitle(QString::fromStdString(models::OrEmpty(flow->Name())), style);
        if (flow->Visibility() == models::VisibilityEx::Single)
            if (const auto box = std::ranges::find_if(
                    singles, [&](SingleProcessElement* box) { return box->MyProductionProcess == flow; });
                box != singles.end())
                (*box)->ReloadProductname();
    }
    for (ProcessElement* box : boxes)
        box->Redraw();
}

// Null for a null process and for one without a box of its own, as in a hidden or collapsed flow.
ProcessElement* ProcessPane::GetProcessElement(Ptr<models::Process> process) const
{
    return process ? MyProcessElements.Find(process.Get()) : nullptr;
}

// Makes a process centred on the canvas point, adds it to the flow and draws its box. A
// predecessor is connected in the model only; the arrow is left to the caller.
ProcessElement* ProcessPane::AddProcessElement(models::ProductionProcess& flow,
                                               const ProductionStyle::ColorStyle& style, double x, double y,
                                               ProcessElement* predecessor)
{
    // The number is the count before adding: in a flow of three processes the new one is
    // "Process3".
    const auto process = MakeRef<models::Process>("Process" + std::to_string(flow.Processes().Count()));
    // The model keeps positions without the pane's offset. For x = 1500 and an offset of 1000, X
    // is 500 less half the default box width, rounded to two decimals.
    process->SetX(RoundHalfEven(x - ProcessElement::DefaultHorizontal * 0.5 - OffsetLeft, 2));
    process->SetY(RoundHalfEven(y - ProcessElement::DefaultVertical * 0.5 - OffsetTop, 2));
    flow.Processes().Add(process);
    if (predecessor)
        predecessor->MyProcess->Connect(process);
    auto* box = new ProcessElement(flow, *process, style, *this, true);
    _canvas->addItem(box);
    // Mapped at once, so that the charts find the new box and the highlights can put it out.
    MyProcessElements.Insert(process, box);
    box->Process_ManipulationCompleted();
    return box;
}

namespace {

// CheckElemnt returns true for a point outside the box, so the first box for which it is false is
// the one hit. Null if the point is on none.
template <class Box>
Box* boxAt(const List<Box*>& boxes, QPointF point)
{
    for (Box* box : boxes)
        if (!ProcessPane::CheckElemnt(box->X, box->Y, box->H, box->V, point))
            return box;
    return nullptr;
}

} // namespace

ProcessElement* ProcessPane::ProcessBoxAt(QPointF point) const
{
    return boxAt(ProcessBoxes(), point);
}

SingleProcessElement* ProcessPane::SingleBoxAt(QPointF point) const
{
    return boxAt(SingleBoxes(), point);
}

ModuleProcessElement* ProcessPane::ModuleBoxAt(QPointF point) const
{
    return boxAt(ModuleBoxes(), point);
}

void ProcessPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Title list and hint are outside the layout, so they have to follow the view by hand on each
    // resize.
    _titleList->move(_scroller->geometry().topLeft());
    _titleList->adjustSize();
    _titleList->raise();
    placeEmptyHint();
}

void ProcessPane::placeEmptyHint()
{
    _emptyHint->setGeometry(_scroller->geometry().adjusted(Spacing::SECTION, 0, -Spacing::SECTION, 0));
    // Before a project is read the list is null and the hint stays hidden; it shows only for a
    // project known to have no flows.
    _emptyHint->setVisible(_myProductionProcesses && _myProductionProcesses->IsEmpty());
    _emptyHint->raise();
}

void ProcessPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_myProductionProcesses)
        ProcessPane_Init();
}

} // namespace quorvik::app
