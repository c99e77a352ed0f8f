#include "app/controls/tasks.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

/// A floor more than ten times as wide (or as tall) as the view steps out until it fits within that.
constexpr double LEAST_FIT_RATIO = 0.1;
/// The empty border, in floor pixels, around the floor and what sticks out of it.
constexpr double CONTENT_MARGIN = 16.0;

/// One number of the layout's size text ("W,H"); a part that is missing or no number counts as 0.
double sizePart(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const double value = QLocale().toDouble(parts[index].trimmed(), &ok);
    return ok ? value : 0;
}

/// The room an item and all of its own that show take on the scene: what is hidden is not drawn, even under an item
/// that shows.
QRectF drawnRect(const QGraphicsItem* item)
{
    QRectF drawn = item->mapRectToScene(item->boundingRect());
    for (const QGraphicsItem* child : item->childItems())
        if (child->isVisible())
            drawn |= drawnRect(child);
    return drawn;
}

} // namespace

double LayoutPane::GridStep() const
{
    return MyLayout ? LayoutGridStep(*MyLayout) : 1.0;
}

void LayoutPane::SetGridSize()
{
    CellSize = MyLayout->CellSize().value_or(1.0);
    // A layout that names no size at all is drawn on the floor a new layout gets, so that what stands on it
    // can be seen and worked on; nothing is written into the layout for it.
    const std::string size = MyLayout->Size().value_or(DEFAULT_LAYOUT_SIZE);
    const QStringList parts = QString::fromStdString(size).split(QLatin1Char(','));
    const double width = sizePart(parts, 0);
    const double height = sizePart(parts, 1);

    const auto sizeFloor = [&] {
        GridSize_H = PixelScale * height;
        GridSize_W = PixelScale * width;
        Scene->setSceneRect(0, 0, GridSize_W + 1, GridSize_H + 1);
    };
    sizeFloor();
    // A view without a size yet would never fit: leave the zoom step until it has one.
    const QSize viewport = _scroller->viewport()->size();
    if (viewport.width() > 0 && viewport.height() > 0) {
        while (std::min(viewport.width() / (GridSize_W + 1), viewport.height() / (GridSize_H + 1)) < LEAST_FIT_RATIO) {
            ++PixelScaleCount;
            PixelScale = DEFAULT_PIXEL_SCALE * std::pow(PIXEL_SCALE_INTERVAL, PixelScaleCount);
            sizeFloor();
        }
    }
    applyGridSteps();

    LayoutName->setText(QString::fromStdString(models::OrEmpty(MyLayout->Name())));
    const QString unit = unitName();
    const QLocale locale;
    LayoutInfo->setText(QStringLiteral("%1%2/grid - %3%4 x %5%6")
                            .arg(locale.toString(GridStep(), 'g', QLocale::FloatingPointShortest), unit,
                                 locale.toString(CellSize * width, 'g', QLocale::FloatingPointShortest), unit,
                                 locale.toString(CellSize * height, 'g', QLocale::FloatingPointShortest), unit));
    _scroller->viewport()->update();
}

QRectF LayoutPane::ContentRect() const
{
    QRectF content(0, 0, GridSize_W + 1, GridSize_H + 1);
    const auto take = [&](const LayoutCanvasItem* canvas) {
        for (const QGraphicsItem* item : canvas->childItems()) {
            // The band and the rubber arrow follow the pointer and are gone when it lets go.
            if (item == CurrentRect || item == ActiveArcLinkElement.data() || !item->isVisible())
                continue;
            content |= drawnRect(item);
        }
    };
    take(LayoutCanvas);
    for (const LayoutCanvasItem* canvas : {AnimationCanvas, InventoryCanvas, AssetCanvas})
        if (canvas->isVisible())
            take(canvas);
    return content.adjusted(-CONTENT_MARGIN, -CONTENT_MARGIN, CONTENT_MARGIN, CONTENT_MARGIN);
}

void LayoutPane::FitSceneRect()
{
    Scene->setSceneRect(ContentRect());
}

QRectF LayoutPane::HeldContentRect() const
{
    return _heldScene && *_heldScene == heldScene() ? _heldContent : ContentRect();
}

void LayoutPane::SetSceneRoom(const QRectF& room)
{
    const bool held = _heldScene && *_heldScene == heldScene();
    Scene->setSceneRect(room);
    if (held)
        _heldScene->Rect = room;
}

void LayoutPane::growSceneRect()
{
    const QRectF shown = Scene->sceneRect();
    const QRectF content = ContentRect();
    if (!shown.contains(content))
        Scene->setSceneRect(shown | content);
    _heldContent = content;
}

LayoutPane::HeldScene LayoutPane::heldScene() const
{
    return {Scene->sceneRect(),
            GridSize_W,
            GridSize_H,
            AnimationCanvas->isVisible(),
            InventoryCanvas->isVisible(),
            AssetCanvas->isVisible(),
            CurrentRect,
            ActiveArcLinkElement.data()};
}

void LayoutPane::growSceneRect(const QList<QRectF>& changed)
{
    // Each item that moves or grows has the scene redraw where it now stands, so while the scene is as it was when it
    // last took in all that is drawn, only what lies near a changed place can reach past it. The scene asks for a
    // redraw of all of itself by naming its whole rect, and that may hide anything.
    const HeldScene now = heldScene();
    const bool within =
        _heldScene && *_heldScene == now && !changed.isEmpty() &&
        std::ranges::all_of(changed, [&](const QRectF& place) {
            return place != now.Rect &&
                   now.Rect.contains(place.adjusted(-CONTENT_MARGIN, -CONTENT_MARGIN, CONTENT_MARGIN, CONTENT_MARGIN));
        });
    if (within) {
        // What moved may have come from or gone to any of these places.
        for (const QRectF& place : changed)
            _heldContent |= place.adjusted(-CONTENT_MARGIN, -CONTENT_MARGIN, CONTENT_MARGIN, CONTENT_MARGIN);
        return;
    }
    growSceneRect();
    _heldScene = heldScene();
}

void LayoutPane::applyGridSteps()
{
    const double step = DrawGridFlg ? GridStep() / CellSize * PixelScale : 0;
    _scroller->HorizontalStep = step;
    _scroller->VerticalStep = step;
    _scroller->resetCachedContent();
    _scroller->viewport()->update();
}

void LayoutPane::ResetScroller(bool)
{
    Tasks::Spawn(this, [](QPointer<LayoutPane> self) -> QCoro::Task<> {
        auto drawing = self->SetBackGroundImageAsync(self->MyLayout ? self->MyLayout->Background() : nullptr);
        co_await Tasks::Guard(self.data(), std::move(drawing));
        // The whole view, as it is once the floor fits: the scroll bars that a view zoomed in has then go.
        const QSize viewport = self->_scroller->maximumViewportSize();
        // The floor with every name that sticks out of it, so that fitting shows each whole.
        self->FitSceneRect();
        const QRectF content = self->Scene->sceneRect();
        if (viewport.isEmpty() || content.width() <= 0 || content.height() <= 0)
            co_return;
        const double zoom = std::min(viewport.width() / content.width(), viewport.height() / content.height());
        self->_scroller->ChangeView(std::nullopt, std::nullopt, static_cast<float>(zoom));
        const double shownZoom = self->_scroller->ZoomFactor();
        self->_scroller->ChangeView(content.left() * shownZoom, content.top() * shownZoom, std::nullopt);
    }(this));
}

QCoro::Task<> LayoutPane::SetBackGroundImageAsync(Ptr<models::ImageInfo> image)
{
    if (!image || !image->Data() || image->Data()->empty()) {
        BackImage->setPixmap(QPixmap());
        _shownPicture = 0;
        co_return;
    }
    const auto& bytes = *image->Data();
    // A move, a scale or an opacity step keeps the bytes: the picture on show stays, as decoding a large one again at
    // each step of a held button would keep the window from answering.
    const std::size_t picture = qHashBits(bytes.data(), bytes.size(), bytes.size());
    if (picture != _shownPicture || BackImage->pixmap().isNull()) {
        const QImage decoded =
            QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        // Bytes that are no picture show nothing rather than an old picture.
        if (decoded.isNull()) {
            BackImage->setPixmap(QPixmap());
            _shownPicture = 0;
            co_return;
        }
        BackImage->setPixmap(QPixmap::fromImage(decoded));
        _shownPicture = picture;
    }
    BackImage->setOpacity(image->Opacity());
    if (image->PixelMeter() == 0) {
        BackImage->setTransform(QTransform());
        BackImage->setPos(image->Left(), image->Top());
        co_return;
    }
    const double scale = 1.0 / image->PixelMeter() * PixelScale / CellSize;
    BackImage->setTransform(QTransform::fromScale(scale, scale));
    BackImage->setPos(image->Left() * scale, image->Top() * scale);
}

void LayoutPane::RefreshBackground()
{
    if (MyLayout)
        Tasks::Spawn(this, SetBackGroundImageAsync(MyLayout->Background()));
}

void LayoutPane::LayoutCanvas_Grid_Click()
{
    DrawGridFlg = !DrawGridFlg;
    applyGridSteps();
}

void LayoutPane::LayoutCanvas_AlignGrid_Click()
{
    DoAlignGrid = !DoAlignGrid;
}

void LayoutPane::stepZoom(int steps)
{
    PixelScaleCount += steps;
    PixelScale = DEFAULT_PIXEL_SCALE * std::pow(PIXEL_SCALE_INTERVAL, PixelScaleCount);
    Reload(true);
    for (QGraphicsItem* asset : AssetCanvas->childItems())
        RemoveFromCanvas(asset);
    InitializeAnimationElements();
    // A result that plays back is drawn again at its time, at the new scale; without one nothing is drawn.
    SetAnimationTime(AnimationTime());
}

void LayoutPane::MenuUpScaleItem_Click()
{
    stepZoom(1);
}

void LayoutPane::MenuDownScaleItem_Click()
{
    stepZoom(-1);
}

void LayoutPane::MenuBackgroundItem_Click()
{
    if (MyProjectPane)
        MyProjectPane->ToggleLayoutBackground(MyLayout);
}

void LayoutPane::ButtonRefresh_Tapped()
{
    ResetScroller(false);
}

void LayoutPane::LayoutName_Click()
{
    if (!MyProjectPane || IsEnableAnimation() || MyProjectPane->MaterialFlowVisible())
        return;
    MyProjectPane->ToggleLayoutAttribute(MyLayout);
}

void LayoutPane::Scroller_ViewChanged()
{
    const double zoom = _scroller->ZoomFactor();
    const QString percent = QLocale().toString(zoom * 100, 'f', 2) + QLocale().percent();
    TextScrollScale->setText(percent == QLocale().toString(100.0, 'f', 2) + QLocale().percent() ? QString() : percent);
}

float LayoutPane::ZoomFactor() const
{
    return _scroller->ZoomFactor();
}

} // namespace quorvik::app
