// The playback side of the floor-plan pane: the station covers, the pile drawings and the moving assets that show
// a run result at the time the cockpit has chosen.

#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/inventory_element.h"
#include "app/playback/material_item_element.h"
#include "app/playback/member_asset_element.h"
#include "app/playback/name_clearance.h"
#include "app/playback/station_element_animation.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace quorvik::app {

namespace {

template <class T>
QList<T*> childrenOf(const QGraphicsItem* canvas)
{
    QList<T*> found;
    for (QGraphicsItem* child : canvas->childItems())
        if (auto* typed = dynamic_cast<T*>(child))
            found << typed;
    return found;
}

bool hasRolledOut(const ProjectPane* pane)
{
    if (!pane || !pane->MyResult())
        return false;
    const std::shared_ptr<KneadRenderingResult>& knead = pane->MyKneadResult();
    return knead && knead->ExtractedStatusLogs && !knead->ExtractedStatusLogs->empty();
}

using PartGroups = std::unordered_map<Symbol, std::vector<const models::DynamicItemLog*>>;

/// The parts of a picture by their holder, in the picture's order; an absent holder differs from an empty one.
PartGroups partsByOwner(const models::PartLog* parts)
{
    PartGroups groups;
    if (parts)
        for (const models::DynamicItemLog& part : parts->Parts)
            groups[part.Owner].push_back(&part);
    return groups;
}

/// A station's box and its name on the floor, in the coordinates that the playback's canvases share.
struct StationRoom
{
    QRectF box;
    QRectF name;
};

std::vector<StationRoom> stationRooms(const QList<QPointer<StationElement>>& views)
{
    std::vector<StationRoom> rooms;
    for (const QPointer<StationElement>& view : views) {
        if (!view || !view->DisplayName())
            continue;
        const QRectF box(view->X, view->Y, view->H, view->V);
        const OutlineTextBlock* name = view->DisplayName();
        rooms.push_back({box, name->mapRectToParent(name->InkRect()).translated(box.topLeft())});
    }
    return rooms;
}

/// An asset that stands on a station, a worker at work or a vehicle at its dock, makes way for the station's name,
/// without leaving the floor for it.
void keepNameClear(MemberAssetElement& asset, const std::vector<StationRoom>& rooms, const QRectF& floor)
{
    const QRectF icon = asset.mapRectToParent(QRectF(0, 0, asset.GetActualWidth(), asset.GetActualHeight()));
    for (const StationRoom& room : rooms) {
        if (!room.box.contains(icon.center()))
            continue;
        asset.setPos(asset.pos() + NameClearance::MoveIcon(icon, room.box, room.name, floor));
        return;
    }
}

using IconsOnStations = std::unordered_map<const StationElement_Animation*, std::vector<QRectF>>;

/// The icons of the assets that stand on each station, as they are drawn: an asset stands on the station whose box
/// holds the point it was logged at, wherever it has made way for the station's name.
IconsOnStations iconsOnStations(const QList<StationElement_Animation*>& covers, const QGraphicsItem& assets,
                                double unit)
{
    IconsOnStations standing;
    for (QGraphicsItem* child : assets.childItems()) {
        const auto* asset = dynamic_cast<const MemberAssetElement*>(child);
        if (!asset || !asset->IsMemberAsset() || !asset->isVisible() || !asset->MyLog())
            continue;
        const QPointF point(asset->MyLog()->X * unit, asset->MyLog()->Y * unit);
        const auto cover = std::ranges::find_if(
            covers, [&](const StationElement_Animation* cover) { return cover->StationBox().contains(point); });
        if (cover != covers.end())
            standing[*cover].push_back(asset->mapRectToParent(asset->boundingRect() | asset->childrenBoundingRect()));
    }
    return standing;
}

/// Repaints the whole visible floor. A picture taken of the view for an animation is painted apart from the
/// screen, and the scene then takes the places it painted there for those it has to clear on the screen, so a
/// moving vehicle would leave its earlier places drawn; nor may the playback layer leave anything behind when it
/// goes.
void repaintFloor(LayoutScroller* scroller)
{
    if (scroller)
        scroller->viewport()->update();
}

} // namespace

void LayoutPane::SetIsEnableAnimation(bool enable)
{
    _IsEnableAnimation = enable;
    AnimationCanvas->setVisible(enable);
    AssetCanvas->setVisible(enable);
    InventoryCanvas->setVisible(enable && IsEnableInventory);
    repaintFloor(_scroller);
}

void LayoutPane::SetAnimationTime(double time)
{
    _AnimationTime = time;
    if (!hasRolledOut(MyProjectPane) || !MyProjectPane->MyKneadResult()->StatusLog_Detail)
        return;
    PutMemberAssets();
    PutStaionElement_Animation();
    repaintFloor(_scroller);
}

void LayoutPane::InitializeAnimationElements()
{
    ClearAnimationElements();
    for (const QPointer<StationElement>& view : StationElements) {
        if (!view)
            continue;
        auto* cover = new StationElement_Animation(view);
        cover->setParentItem(AnimationCanvas);
        auto* inventory = new InventoryElement(cover);
        inventory->setParentItem(InventoryCanvas);
    }
}

void LayoutPane::ClearAnimationElements()
{
    // The pile drawings read their covers, so they go first.
    for (LayoutCanvasItem* canvas : {InventoryCanvas, AnimationCanvas})
        for (QGraphicsItem* child : canvas->childItems())
            delete child;
}

void LayoutPane::ClearAssetCanvas()
{
    for (QGraphicsItem* child : AssetCanvas->childItems())
        delete child;
}

void LayoutPane::ResetAnimation_ProcessColorDic()
{
    Animation_ProcessColorDic = {};
}

void LayoutPane::PutStaionElement_Animation()
{
    const KneadRenderingResult* knead = MyProjectPane ? MyProjectPane->MyKneadResult().get() : nullptr;
    const QList<StationElement_Animation*> covers = childrenOf<StationElement_Animation>(AnimationCanvas);
    if (knead && knead->StatusLog_Detail) {
        const std::shared_ptr<const models::PartLog>& parts = knead->PartLog_Detail;
        // Grouped once for all stations, and only when some cover counts its parts anew.
        const bool recount = parts && std::ranges::any_of(covers, [&](const StationElement_Animation* cover) {
                                 return cover->TargetPartLog != parts;
                             });
        const PartGroups groups = recount ? partsByOwner(parts.get()) : PartGroups();
        const IconsOnStations standing = iconsOnStations(covers, *AssetCanvas, PlaybackPixelsPerUnit(this));
        static const std::vector<const models::DynamicItemLog*> NONE_HERE;
        for (const models::StaticItemLog* station : knead->StatusLog_Detail->Stations) {
            if (!station)
                continue;
            const auto found = std::find_if(covers.begin(), covers.end(), [&](const StationElement_Animation* cover) {
                return cover->MyLog() && cover->MyLog()->Id == station->Id;
            });
            if (found == covers.end())
                continue;
            StationElement_Animation* cover = *found;
            if (parts) {
                cover->DrawPart = cover->TargetPartLog != parts;
                cover->TargetPartLog = parts;
            } else {
                cover->TargetPartLog = nullptr;
                cover->DrawPart = false;
            }
            const auto here = groups.find(station->Id);
            cover->SetMyLog(station, cover->DrawPart ? (here == groups.end() ? &NONE_HERE : &here->second) : nullptr);
            const auto icons = standing.find(cover);
            cover->MakeWayForIcons(icons == standing.end() ? std::vector<QRectF>() : icons->second);
        }
    }
    if (InventoryCanvas->isVisible())
        PutInventoryElement();
}

void LayoutPane::PutInventoryElement()
{
    for (InventoryElement* inventory : childrenOf<InventoryElement>(InventoryCanvas))
        inventory->Redraw();
}

void LayoutPane::PutMemberAssets()
{
    const KneadRenderingResult* knead = MyProjectPane ? MyProjectPane->MyKneadResult().get() : nullptr;
    static const std::vector<const models::DynamicItemLog*> NO_ASSETS;
    const std::vector<const models::DynamicItemLog*>& assets =
        knead && knead->StatusLog_Detail ? knead->StatusLog_Detail->Assets : NO_ASSETS;
    // The elements keep the picture whose entries they hold: the reader may move on to another time and drop it
    // before they are handed new ones, or without ever handing them new ones.
    const std::shared_ptr<const models::PartLog> picture = knead ? knead->PartLog_Detail : nullptr;
    const models::PartLog* parts = picture.get();

    // Every part is looked up by its holder once per pass.
    const PartGroups groups = partsByOwner(parts);
    const auto carriedBy = [&](Symbol owner) {
        const auto found = groups.find(owner);
        return found == groups.end() ? std::vector<const models::DynamicItemLog*>() : found->second;
    };
    std::unordered_set<Symbol> assetIds;
    for (const models::DynamicItemLog* asset : assets)
        if (asset)
            assetIds.insert(asset->Id);

    QList<MemberAssetElement*> elements = childrenOf<MemberAssetElement>(AssetCanvas);
    for (MemberAssetElement*& element : elements) {
        if (!element->IsMemberAsset() || !element->MyLog() || !assetIds.contains(element->MyLog()->Id)) {
            delete element;
            element = nullptr;
        }
    }
    elements.removeAll(nullptr);

    const bool iconChanged = MyProjectPane && MyProjectPane->MemberAssetIconChanged;
    const std::vector<StationRoom> rooms = stationRooms(StationElements);
    const QRectF floor(0, 0, GridSize_W + 1, GridSize_H + 1);
    for (const models::DynamicItemLog* asset : assets) {
        if (!asset)
            continue;
        const auto found = std::find_if(elements.begin(), elements.end(), [&](const MemberAssetElement* element) {
            return element->MyLog() && element->MyLog()->Id == asset->Id;
        });
        MemberAssetElement* element = found == elements.end() ? nullptr : *found;
        if (!element) {
            element = new MemberAssetElement(MyProjectPane, this);
            if (parts)
                element->SetParts(picture, carriedBy(asset->Id));
            element->setParentItem(AssetCanvas);
        }
        if (!(element->Animation_Scale && *element->Animation_Scale == AssetScale && element->MyLog() == asset &&
              !iconChanged)) {
            element->Animation_Scale = AssetScale;
            element->SetMyLog(asset);
            if (element->IsMemberAsset())
                keepNameClear(*element, rooms, floor);
        }
        if (parts)
            element->SetParts(picture, carriedBy(asset->Id));
    }
    // Every asset has taken a new icon by now, so the change has been shown.
    if (iconChanged)
        MyProjectPane->MemberAssetIconChanged = false;

    if (!parts)
        return;
    std::unordered_set<Symbol> stationNames;
    if (MyLayout)
        for (const Ref<models::Station>& station : MyLayout->Stations())
            if (station && station->Name())
                stationNames.insert(Symbol(*station->Name()));
    // Parts that lie on one spot share an element each, every one holding the whole group.
    std::unordered_map<Symbol, std::map<std::pair<double, double>, std::vector<const models::DynamicItemLog*>>> bySpot;
    for (const models::DynamicItemLog& part : parts->Parts)
        bySpot[part.Owner][{part.X, part.Y}].push_back(&part);
    for (const models::DynamicItemLog& part : parts->Parts) {
        if (!part.Owner.IsEmpty() && (stationNames.contains(part.Owner) || assetIds.contains(part.Owner)))
            continue;
        auto* element = new MemberAssetElement(MyProjectPane, this, true);
        element->Animation_Scale = AssetScale;
        element->SetParts(picture, bySpot[part.Owner][{part.X, part.Y}]);
        element->SetMyLog(&part, picture);
        element->setParentItem(AssetCanvas);
    }
}

void LayoutPane::StationElement_Animation_VisibleBufInventory(bool visible)
{
    for (StationElement_Animation* cover : childrenOf<StationElement_Animation>(AnimationCanvas))
        cover->VisibleBufInventory(visible);
}

void LayoutPane::AnimationCanvas_ShowInventory_Click()
{
    if (!hasRolledOut(MyProjectPane))
        return;
    if (IsEnableInventory) {
        StationElement_Animation_VisibleBufInventory(true);
        InventoryCanvas->hide();
        IsEnableInventory = false;
    } else {
        PutInventoryElement();
        StationElement_Animation_VisibleBufInventory(false);
        InventoryCanvas->show();
        IsEnableInventory = true;
    }
}

void LayoutPane::AnimationCanvas_RightTapped(QPointF position, QPoint globalPosition)
{
    if (!hasRolledOut(MyProjectPane))
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Texts::Get("LayoutCanvas__Grid"), this, [this] { LayoutCanvas_Grid_Click(); });
    menu->addSeparator();
    menu->addAction(Texts::Get("LayoutPane__Menu_ShowInventoryAsShape"), this,
                    [this] { AnimationCanvas_ShowInventory_Click(); });
    menu->popup(globalPosition);
    _lastMenu = menu;
    SetRightTappedPosition(position);
}

void LayoutPane::AnimationCanvas_PointerMoved(QPointF position)
{
    FloatingContent* found = GetStationNodePort(position);
    if (auto* station = qobject_cast<StationElement*>(found))
        SetStationInfo(*station->MyStation());
    else if (auto* port = qobject_cast<PortElement*>(found))
        SetPortInfo(*port);
    else if (auto* node = qobject_cast<NodeElement*>(found))
        SetNodeInfo(*node->MyNode());
    else
        ElementInfo->setText(QString());
}

} // namespace quorvik::app
