/*
 * Draws a pile of parts as child ellipses with a number, and supplies the scale and the part names
 * that the playback uses. SetViewParts rebuilds the discs from a list, while SetViewCount only
 * replaces the number, so a caller that wants its own number sets it after the list. Both end in
 * placeCountText, which sizes the number and places it according to the discs drawn. Sizes come
 * from the pane at the time of the call, so shapes already built keep their old scale until the
 * parts are set again.
 */
#include "app/playback/material_item_element.h"

#include "app/controls/texts.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvik::app {

namespace {

/// A card of a kanban loop is named for its kind, then the product and the id of the process it calls for, joined
/// by points.
struct KanbanCard
{
    std::string_view prefix;
    const char* textId;
};
constexpr std::array<KanbanCard, 2> KANBAN_CARDS{{
    {"P_KANBAN.", "PartsNumberElement__ProductionKanban"},
    {"W_KANBAN.", "PartsNumberElement__WithdrawalKanban"},
}};

} // namespace

QString PlaybackPartName(const LayoutPane* pane, const std::string& id)
{
    if (!pane || !pane->MyProject)
        return QString::fromStdString(id);
    for (const KanbanCard& card : KANBAN_CARDS) {
        if (!id.starts_with(card.prefix))
            continue;
        // With "P_KANBAN.A.B.12" the rest is "A.B.12": "B.12" is tried as the process id first,
        // then "12", which leaves "A.B" as the product. The first id that leads to a named process
        // wins.
        const std::string_view rest = std::string_view(id).substr(card.prefix.size());
        // A product's name may hold points of its own: the process id is what follows the point that leads to one.
        for (std::size_t point = rest.find('.'); point != std::string_view::npos; point = rest.find('.', point + 1)) {
            const Ptr<models::Process> process = pane->MyProject->GetProcessById(std::string(rest.substr(point + 1)));
            if (process && process->Name())
                return Texts::Format(Texts::Get(card.textId),
                                     {QString::fromStdString(*process->Name()),
                                      QString::fromStdString(std::string(rest.substr(0, point)))});
        }
    }
    return QString::fromStdString(id);
}

double PlaybackFontFactor(const LayoutPane* pane)
{
    if (!pane || !pane->MyLayout)
        return 1.0;
    return LayoutFontFactor(*pane->MyLayout);
}

double PlaybackPixelsPerUnit(const LayoutPane* pane)
{
    return pane ? pane->PixelScale / pane->CellSize : 1.0;
}

double PlaybackUnitScale(const LayoutPane* pane)
{
    return PlaybackPixelsPerUnit(pane) * PlaybackFontFactor(pane);
}

MaterialItemElement::MaterialItemElement(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    _countText = new QGraphicsSimpleTextItem(this);
    // Discs are added later as siblings at height 0 and would otherwise be painted over the
    // number.
    _countText->setZValue(1);
}

double MaterialItemElement::GetMaterialWidth(const LayoutPane* pane)
{
    return MaterialWidth * PlaybackUnitScale(pane);
}

double MaterialItemElement::GetMaterialHeight(int count, const LayoutPane* pane)
{
    // Three parts give 2 * 0.125 + 0.03125 + 0.25 = 0.53125 units before scaling. Zero and
    // negative counts give 0, and counts above MaxCount give the height of MaxCount.
    const int drawn = std::min(count, MaxCount);
    if (drawn <= 0)
        return 0;
    return ((drawn - 1) * Space + ShadeSpace + MaterialHeight) * PlaybackUnitScale(pane);
}

QRectF MaterialItemElement::boundingRect() const
{
    return {0, 0, GetMaterialWidth(MyLayoutPane), GetMaterialHeight(_discs, MyLayoutPane)};
}

void MaterialItemElement::SetViewParts(std::optional<std::vector<ViewPart>> parts)
{
    prepareGeometryChange();
    _viewParts = std::move(parts);
    // Only the ellipses are deleted, not all child items, because the count text is a child too
    // and is used again.
    for (QGraphicsItem* shape : _shapes)
        delete shape;
    _shapes.clear();
    _discs = 0;
    // No list leaves the number as it was, whereas an empty list goes on and blanks it.
    if (!_viewParts) {
        placeCountText();
        return;
    }
    const double scale = PlaybackUnitScale(MyLayoutPane);
    const double width = MaterialWidth * scale;
    const double height = MaterialHeight * scale;
    const int drawn = std::min(static_cast<int>(_viewParts->size()), MaxCount);
    // The item's bottom edge is the floor of the pile; it is only known once the number of discs is.
    const double bottom = GetMaterialHeight(drawn, MyLayoutPane);
    QColor shade(0x80, 0x80, 0x80);
    shade.setAlphaF(0.5);
    for (int i = 0; i < drawn; ++i) {
        const auto& [text, color] = (*_viewParts)[static_cast<std::size_t>(i)];
        // The lowest shadow touches the bottom edge and the highest disc touches y = 0. For three
        // parts, in units, the top disc starts at 0.53125 - (0.25 + 0.03125) - 0.25 = 0. Each
        // shadow is created before its disc, so the disc is painted over it.
        auto* shadow = new QGraphicsEllipseItem(0, bottom - i * Space * scale - height, width, height, this);
        shadow->setPen(Qt::NoPen);
        shadow->setBrush(shade);
        // The alpha of the given colour is dropped, so that shadows and lower discs do not show
        // through.
        QColor opaque = color;
        opaque.setAlpha(255);
        auto* disc =
            new QGraphicsEllipseItem(0, bottom - (i * Space + ShadeSpace) * scale - height, width, height, this);
        disc->setPen(Qt::NoPen);
        disc->setBrush(opaque);
        shadow->setToolTip(PlainToolTip(text));
        disc->setToolTip(PlainToolTip(text));
        _shapes << shadow << disc;
    }
    _discs = drawn;
    // The number is the full size of the list: 150 parts show 100 discs and "150". A single disc
    // goes without a number.
    if (drawn > 1)
        _countText->setText(QString::number(_viewParts->size()));
    else
        _countText->setText(QString());
    placeCountText();
}

void MaterialItemElement::SetViewCount(int count)
{
    _viewCount = count;
    _countText->setText(QString::number(count));
    placeCountText();
}

QString MaterialItemElement::CountText() const
{
    return _countText->text();
}

QRectF MaterialItemElement::CountTextRect() const
{
    return _countText->mapRectToParent(_countText->boundingRect());
}

void MaterialItemElement::placeCountText()
{
    QFont font = _countText->font();
    // The size follows the font factor alone, not the pane's pixel scale: a factor of 1.5 gives 12
    // pixels. The lower limit of 1 is there because Qt rejects a pixel size of 0 or less. The font
    // must be set before the text box is measured.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(PlaybackFontFactor(MyLayoutPane) * DefaultFontSize))));
    _countText->setFont(font);
    // Above the top disc, centred on the pile; without a disc, under the pile's floor, where it covers nothing of
    // the asset that carries it.
    const QRectF box = _countText->boundingRect();
    _countText->setPos((GetMaterialWidth(MyLayoutPane) - box.width()) / 2, _discs > 0 ? -box.height() : 0.0);
}

} // namespace quorvik::app
