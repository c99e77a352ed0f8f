#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"

#include <QContextMenuEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

/// Grid lines closer than this on screen would only grey the floor.
constexpr double MIN_VISIBLE_GRID_PIXELS = 3.0;

const QColor FLOOR_COLOR(0xff, 0xff, 0xff);
const QColor GRID_LINE_COLOR(0xdd, 0xe1, 0xe6);
const QColor FLOOR_EDGE_COLOR(0xa9, 0xb0, 0xba);

} // namespace

LayoutCanvasItem::LayoutCanvasItem(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
}

// The view of the floor

LayoutScroller::LayoutScroller(LayoutPane& pane, QWidget* parent) : QGraphicsView(parent), _pane(pane)
{
    setObjectName(QStringLiteral("Scroller"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(ThemeColor::WINDOW);
    setMouseTracking(true);
}

float LayoutScroller::ZoomFactor() const
{
    return static_cast<float>(transform().m11());
}

double LayoutScroller::HorizontalOffset() const
{
    return horizontalScrollBar()->value();
}

double LayoutScroller::VerticalOffset() const
{
    return verticalScrollBar()->value();
}

void LayoutScroller::ChangeView(std::optional<double> horizontalOffset, std::optional<double> verticalOffset,
                                std::optional<float> zoomFactor)
{
    if (zoomFactor) {
        const double zoom = std::clamp(static_cast<double>(*zoomFactor), MIN_ZOOM_FACTOR, MAX_ZOOM_FACTOR);
        setTransform(QTransform::fromScale(zoom, zoom));
    }
    if (horizontalOffset)
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(*horizontalOffset)));
    if (verticalOffset)
        verticalScrollBar()->setValue(static_cast<int>(std::lround(*verticalOffset)));
    emit ViewChanged();
}

void LayoutScroller::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    if (!_placing)
        giveBackRoom();
    emit ViewChanged();
}

void LayoutScroller::giveBackRoom()
{
    // The room a wheel zoom gave the scene beside the floor is kept only as far as the view still shows it, so that
    // scrolling leads back to the floor and no further into the empty room. A view losing its scene gives nothing.
    if (!_roomGiven || !scene())
        return;
    const QRectF room = sceneRect();
    const QRectF content = _pane.HeldContentRect();
    const QRectF kept = room & (content | mapToScene(viewport()->rect()).boundingRect());
    _roomGiven = kept != content;
    if (kept == room)
        return;
    const QScopedValueRollback placing(_placing, true);
    _pane.SetSceneRoom(kept);
}

void LayoutScroller::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawBackground(painter, rect);
    const QRectF floor(0, 0, _pane.GridSize_W + 1, _pane.GridSize_H + 1);
    painter->fillRect(floor.intersected(rect), FLOOR_COLOR);

    const double zoom = transform().m11();
    const QRectF lines = floor.intersected(rect);
    QPen pen(GRID_LINE_COLOR, 0);
    painter->setPen(pen);
    if (HorizontalStep > 0 && HorizontalStep * zoom >= MIN_VISIBLE_GRID_PIXELS) {
        const double first = std::ceil(lines.left() / HorizontalStep) * HorizontalStep;
        for (double x = first; x <= lines.right(); x += HorizontalStep)
            painter->drawLine(QPointF(x, lines.top()), QPointF(x, lines.bottom()));
    }
    if (VerticalStep > 0 && VerticalStep * zoom >= MIN_VISIBLE_GRID_PIXELS) {
        const double first = std::ceil(lines.top() / VerticalStep) * VerticalStep;
        for (double y = first; y <= lines.bottom(); y += VerticalStep)
            painter->drawLine(QPointF(lines.left(), y), QPointF(lines.right(), y));
    }
    painter->setPen(QPen(FLOOR_EDGE_COLOR, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(floor);
}

void LayoutScroller::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    // The floor hears of a release after the views have ended their drags, which keep the selection.
    _pane.floorReleased(event);
}

void LayoutScroller::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() != Qt::ControlModifier) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The point of the floor under the pointer stays under it, so that one zooms onto what one points at.
    const double notches = static_cast<double>(delta) / static_cast<int>(QWheelEvent::DefaultDeltasPerStep);
    const QPointF pointer = event->position();
    const QPointF pointed = viewportTransform().inverted().map(pointer);
    ChangeView(std::nullopt, std::nullopt, static_cast<float>(ZoomFactor() * std::pow(WHEEL_ZOOM_STEP, notches)));
    const double zoom = transform().m11();
    // Where the view must begin for that. A floor narrower or lower than the view would sit at its corner and could
    // not be scrolled there, so the scene takes in the whole view besides what is drawn, for as long as the view
    // shows that room; fitting the floor again gives it back its own room at once.
    const QPointF origin = pointed - pointer / zoom;
    {
        const QScopedValueRollback placing(_placing, true);
        _pane.SetSceneRoom(_pane.HeldContentRect() | QRectF(origin, QSizeF(maximumViewportSize()) / zoom));
        _roomGiven = true;
        ChangeView(origin.x() * zoom, origin.y() * zoom, std::nullopt);
    }
    giveBackRoom();
}

void LayoutScroller::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key has no point of its own: its menu opens in the middle of the floor that the user sees.
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QRect seenFloor =
        viewport()->rect() & mapFromScene(QRectF(0, 0, _pane.GridSize_W, _pane.GridSize_H)).boundingRect();
    const QPoint middle = seenFloor.isEmpty() ? viewport()->rect().center() : seenFloor.center();
    const QPoint at = byKeyboard ? middle : event->pos();
    const QPoint globalAt = byKeyboard ? viewport()->mapToGlobal(at) : event->globalPos();
    _pane.MenuByKeyboard = byKeyboard;
    bool taken = false;
    if (!byKeyboard) {
        QGraphicsView::contextMenuEvent(event);
        taken = event->isAccepted();
    }
    // The menu is the floor's: beside it there is nothing to make or show, and what its commands made there would
    // stand off the floor.
    const QPointF point = mapToScene(at);
    const bool onFloor = QRectF(0, 0, _pane.GridSize_W + 1, _pane.GridSize_H + 1).contains(point);
    // While a result plays back its layer lies over the floor and takes the taps.
    if (!taken && onFloor && _pane.MyLayout && _pane.IsEnableAnimation())
        _pane.AnimationCanvas_RightTapped(point, globalAt);
    else if (!taken && onFloor && _pane.MyLayout)
        _pane.LayoutCanvas_RightTapped(point, globalAt);
    event->accept();
}

// The form of the pane

LayoutPane::LayoutPane(QWidget* parent) : QWidget(parent), LinkColor(0xff, 0xa5, 0x00)
{
    setObjectName(QStringLiteral("LayoutPane"));
    buildForm();
}

LayoutPane::~LayoutPane()
{
    // The views go with the scene; nothing of theirs may call back into a pane that is half gone.
    if (_scroller)
        _scroller->viewport()->removeEventFilter(this);
    delete Scene;
    Scene = nullptr;
}

void LayoutPane::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(Spacing::MEDIUM, Spacing::SMALL, Spacing::MEDIUM, Spacing::SMALL);
    header->setSpacing(Spacing::MEDIUM);
    LayoutName = new QToolButton(this);
    LayoutName->setObjectName(QStringLiteral("LayoutName"));
    LayoutName->setAutoRaise(true);
    LayoutName->setCursor(Qt::PointingHandCursor);
    LayoutName->setToolTip(Texts::Get("LayoutPane__LayoutName_ToolTip"));
    LayoutName->setStyleSheet(
        QStringLiteral("QToolButton#LayoutName { color: %1; font-weight: 600; }").arg(ThemeColor::ACCENT.name()));
    connect(LayoutName, &QToolButton::clicked, this, [this] { LayoutName_Click(); });
    LayoutInfo = new QLabel(this);
    LayoutInfo->setObjectName(QStringLiteral("LayoutInfo"));
    LayoutInfo->setTextFormat(Qt::PlainText);
    TextScrollScale = new QLabel(this);
    TextScrollScale->setObjectName(QStringLiteral("TextScrollScale"));
    TextScrollScale->setTextFormat(Qt::PlainText);
    ButtonRefresh = Theme::IconButton(Icon::Refresh, Texts::Get("LayoutPane__ButtonRefresh_ToolTip"), this);
    ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    connect(ButtonRefresh, &QToolButton::clicked, this, [this] { ButtonRefresh_Tapped(); });
    header->addWidget(LayoutName);
    header->addWidget(LayoutInfo);
    header->addStretch(1);
    header->addWidget(TextScrollScale);
    header->addWidget(ButtonRefresh);
    layout->addLayout(header);

    Scene = new QGraphicsScene(this);
    Scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // A name made longer or a station drawn near the edge widens the scene, so that the name can be seen whole.
    connect(Scene, &QGraphicsScene::changed, this, [this](const QList<QRectF>& changed) {
        if (MyLayout)
            growSceneRect(changed);
        else
            _heldScene.reset();
    });
    _scroller = new LayoutScroller(*this, this);
    _scroller->setScene(Scene);
    _scroller->viewport()->installEventFilter(this);
    connect(_scroller, &LayoutScroller::ViewChanged, this, [this] { Scroller_ViewChanged(); });
    layout->addWidget(_scroller, 1);

    BackImage = new QGraphicsPixmapItem;
    BackImage->setTransformationMode(Qt::SmoothTransformation);
    BackImage->setAcceptedMouseButtons(Qt::NoButton);
    BackImage->setZValue(-1);
    Scene->addItem(BackImage);
    LayoutCanvas = new LayoutCanvasItem;
    LayoutCanvas->setObjectName(QStringLiteral("LayoutCanvas"));
    Scene->addItem(LayoutCanvas);
    AnimationCanvas = new LayoutCanvasItem;
    AnimationCanvas->setObjectName(QStringLiteral("AnimationCanvas"));
    InventoryCanvas = new LayoutCanvasItem;
    InventoryCanvas->setObjectName(QStringLiteral("InventoryCanvas"));
    AssetCanvas = new LayoutCanvasItem;
    AssetCanvas->setObjectName(QStringLiteral("AssetCanvas"));
    for (LayoutCanvasItem* canvas : {AnimationCanvas, InventoryCanvas, AssetCanvas}) {
        Scene->addItem(canvas);
        canvas->hide();
    }

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(Spacing::MEDIUM, Spacing::TIGHT, Spacing::MEDIUM, Spacing::TIGHT);
    footer->setSpacing(Spacing::LARGE);
    PointerInfo = new QLabel(this);
    PointerInfo->setObjectName(QStringLiteral("PointerInfo"));
    PointerInfo->setTextFormat(Qt::PlainText);
    PointerInfo->setMinimumWidth(120);
    ElementInfo = new QLabel(this);
    ElementInfo->setObjectName(QStringLiteral("ElementInfo"));
    ElementInfo->setTextFormat(Qt::PlainText);
    for (QLabel* label : {PointerInfo, ElementInfo}) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
        // Japanese is drawn in a taller font than Latin: the line keeps the taller height from the start, so that
        // the floor above does not shrink and grow as the pointer passes over the stations.
        label->setText(QStringLiteral("Ag 漢字"));
        label->setMinimumHeight(label->sizeHint().height());
        label->clear();
    }
    footer->addWidget(PointerInfo);
    footer->addWidget(ElementInfo, 1);
    layout->addLayout(footer);
}

void LayoutPane::AddToCanvas(QGraphicsItem* item)
{
    if (item)
        item->setParentItem(LayoutCanvas);
}

void LayoutPane::RemoveFromCanvas(QGraphicsItem* item)
{
    if (!item)
        return;
    item->hide();
    if (QGraphicsScene* scene = item->scene())
        scene->removeItem(item);
    if (QGraphicsObject* object = item->toGraphicsObject())
        object->deleteLater();
    else
        delete item;
    _indexDirty = true;
}

} // namespace quorvik::app
