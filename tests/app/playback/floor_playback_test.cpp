#include "../layout/floor_fixture.h"
#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/playback/inventory_element.h"
#include "app/playback/material_item_element.h"
#include "app/playback/member_asset_element.h"
#include "app/playback/parts_number_element.h"
#include "app/playback/station_element_animation.h"
#include "app/run/knead_rendering_result.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <QBuffer>
#include <QGraphicsEllipseItem>
#include <QImage>

namespace quorvik::testing {
namespace {

models::DynamicItemLog item(const std::string& id, double x, double y, std::optional<int> status = std::nullopt,
                            const std::string& owner = {})
{
    models::DynamicItemLog log;
    log.Id = Symbol(id);
    log.Name = Symbol("Carrier " + id);
    log.X = x;
    log.Y = y;
    log.Status = status;
    if (!owner.empty())
        log.Owner = Symbol(owner);
    return log;
}

/// The saw at work, with `inFront` parts waiting in front of it.
models::StaticItemLog sawWaiting(int inFront)
{
    models::StaticItemLog saw;
    saw.Id = Symbol("Saw");
    saw.Status = 0;
    saw.FrontBufInventory = inFront;
    return saw;
}

/// A floor whose pane holds a completed result; each test puts the pictures of one time in place by hand, as the
/// cockpit's detail fetch would.
class FloorPlayback : public FloorTest
{
protected:
    FloorPlayback()
    {
        test::FactoryBuilder factory = test::ShelfFactory();
        factory.Member("Forklift", 2);
        factory.Parameter("Forklift", "Width", "1.5");
        // The length comes from the model's default.
        auto model = MakeRef<models::AgentModel>();
        auto parameters = MakeRef<models::Parameters>();
        auto length = MakeRef<models::Property>();
        length->Name = "Length";
        length->Defvalue = "0.8";
        parameters->Properties = List<Ref<models::Property>>{length};
        model->SetParameters(parameters);
        factory.MemberNamed("Forklift").Agent()->SetAgentModel(model);
        Open(factory.Build());

        auto result = MakeRef<models::RenderingResult>(models::ExecMode{});
        result->RunningStatus = models::RunningStatus::Completed;
        Pane->InitializeAnimationElements();
        Host->SetMyResult(result);
        Knead = Host->MyKneadResult().get();
        Pane->SetIsEnableAnimation(true);
    }

    /// Shows one time: the stations as given, these assets and these parts.
    void ShowTime(std::vector<const models::DynamicItemLog*> assets, const models::PartLog* parts,
                  std::vector<const models::StaticItemLog*> stations = {})
    {
        app::StatusRow row;
        row.Stations = std::move(stations);
        row.Assets = std::move(assets);
        Knead->ExtractedStatusLogs = std::make_shared<app::StatusRows>(app::StatusRows{row});
        Knead->StatusLog_Detail = row;
        Knead->PartLog_Detail = parts ? std::make_shared<const models::PartLog>(*parts) : nullptr;
        Pane->SetAnimationTime(Pane->AnimationTime() + 1);
    }

    QList<app::MemberAssetElement*> Assets() const
    {
        QList<app::MemberAssetElement*> found;
        for (QGraphicsItem* child : Pane->AssetCanvas->childItems())
            if (auto* element = dynamic_cast<app::MemberAssetElement*>(child))
                found << element;
        return found;
    }

    app::MemberAssetElement* AssetOf(const std::string& id) const
    {
        for (app::MemberAssetElement* element : Assets())
            if (element->IsMemberAsset() && element->MyLog() && element->MyLog()->Id == Symbol(id))
                return element;
        return nullptr;
    }

    app::KneadRenderingResult* Knead = nullptr;
};

TEST_F(FloorPlayback, EveryStationGetsOneCoverAndOnePileDrawing)
{
    const int stations = static_cast<int>(Pane->GetStationElements().size());
    ASSERT_EQ(stations, 2);
    EXPECT_EQ(Pane->AnimationCanvas->childItems().size(), stations);
    EXPECT_EQ(Pane->InventoryCanvas->childItems().size(), stations);
    // The piles show only while the buffers are drawn as piles.
    EXPECT_TRUE(Pane->AnimationCanvas->isVisible());
    EXPECT_FALSE(Pane->InventoryCanvas->isVisible());

    const models::StaticItemLog saw = sawWaiting(2);
    models::PartLog parts;
    parts.Parts.push_back(item("Cut", 0, 0, std::nullopt, "Saw"));
    parts.Parts.push_back(item("Cut", 0, 0, std::nullopt, "Saw"));
    ShowTime({}, &parts, {&saw});
    auto* cover = dynamic_cast<app::StationElement_Animation*>(Pane->AnimationCanvas->childItems().front());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->MyLog(), &saw);
    EXPECT_EQ(cover->StationValue(), QStringLiteral("2"));
    EXPECT_EQ(cover->BufInventoryLabels().size(), 1);

    Pane->AnimationCanvas_ShowInventory_Click();
    EXPECT_TRUE(Pane->IsEnableInventory);
    EXPECT_TRUE(Pane->InventoryCanvas->isVisible());
    EXPECT_FALSE(cover->BufInventoryVisible());
    auto* drawing = dynamic_cast<app::InventoryElement*>(Pane->InventoryCanvas->childItems().front());
    ASSERT_EQ(drawing->Piles().size(), 1);
    EXPECT_EQ(drawing->Piles().front()->DiscCount(), 2);
    // One pile of two: centred on the station, standing so that its first disc sits at the centre line.
    const QRectF box = cover->StationBox();
    const double width = app::MaterialItemElement::GetMaterialWidth(Pane);
    EXPECT_DOUBLE_EQ(drawing->x(), box.center().x() - 0.5 * width);
    EXPECT_DOUBLE_EQ(drawing->y(), box.center().y() + 0.5 * app::MaterialItemElement::GetMaterialHeight(1, Pane) -
                                       app::MaterialItemElement::GetMaterialHeight(1, Pane));

    Pane->AnimationCanvas_ShowInventory_Click();
    EXPECT_FALSE(Pane->IsEnableInventory);
    EXPECT_FALSE(Pane->InventoryCanvas->isVisible());
    EXPECT_TRUE(cover->BufInventoryVisible());
}

TEST_F(FloorPlayback, AZoomStepDrawsThePlaybackAgainAtItsTimeOnTheNewScale)
{
    const models::StaticItemLog saw = sawWaiting(2);
    const models::DynamicItemLog lift = item("0.1", 2, 3);
    ShowTime({&lift}, nullptr, {&saw});
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        const double scale = Pane->PixelScale;
        up ? Pane->MenuUpScaleItem_Click() : Pane->MenuDownScaleItem_Click();
        ASSERT_NE(Pane->PixelScale, scale);
        // The stations' new views have new covers, the saw's showing it as it is at that time.
        const QList<QGraphicsItem*> covers = Pane->AnimationCanvas->childItems();
        ASSERT_EQ(covers.size(), static_cast<int>(Pane->GetStationElements().size()));
        const app::StationElement_Animation* shown = nullptr;
        for (QGraphicsItem* item : covers)
            if (auto* cover = dynamic_cast<app::StationElement_Animation*>(item); cover && cover->MyLog() == &saw)
                shown = cover;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->StationValue(), QStringLiteral("2"));
        const app::StationElement* view = shown->MyElement;
        ASSERT_TRUE(view);
        EXPECT_EQ(shown->StationBox(), QRectF(view->X, view->Y, view->H, view->V));
        // The asset stands there again.
        EXPECT_TRUE(AssetOf("0.1"));
    }
}

TEST_F(FloorPlayback, ThePlaybackMenuSwitchesTheGridAndThePiles)
{
    // Before the first roll-out the playback layer has no menu.
    RightClick(QPointF(700, 700));
    EXPECT_FALSE(Pane->LastMenu());
    ShowTime({}, nullptr);
    RightClick(QPointF(700, 700));
    EXPECT_EQ(MenuTexts(), (QStringList{app::Texts::Get("LayoutCanvas__Grid"), QStringLiteral("-"),
                                        app::Texts::Get("LayoutPane__Menu_ShowInventoryAsShape")}));
    CloseMenu();
    // Over a station too: the playback layer lies above the floor.
    const auto* cover = dynamic_cast<app::StationElement_Animation*>(Pane->AnimationCanvas->childItems().front());
    ASSERT_TRUE(cover);
    RightClick(cover->StationBox().center());
    EXPECT_EQ(MenuTexts(), (QStringList{app::Texts::Get("LayoutCanvas__Grid"), QStringLiteral("-"),
                                        app::Texts::Get("LayoutPane__Menu_ShowInventoryAsShape")}));
    ASSERT_TRUE(Choose("LayoutPane__Menu_ShowInventoryAsShape"));
    EXPECT_TRUE(Pane->IsEnableInventory);
    EXPECT_TRUE(Pane->InventoryCanvas->isVisible());
    RightClick(QPointF(700, 700));
    const bool grid = Pane->DrawGridFlg;
    ASSERT_TRUE(Choose("LayoutCanvas__Grid"));
    EXPECT_NE(Pane->DrawGridFlg, grid);
}

TEST_F(FloorPlayback, AssetsAreReusedByIdAndRedrawnOnlyWhenTheirEntryOrScaleChanges)
{
    const models::DynamicItemLog a1 = item("0.1", 2, 3), c1 = item("0.2", 5, 5);
    ShowTime({&a1, &c1}, nullptr);
    app::MemberAssetElement* a = AssetOf("0.1");
    ASSERT_TRUE(a);
    ASSERT_TRUE(AssetOf("0.2"));

    const models::DynamicItemLog b1 = item("0.3", 7, 7);
    ShowTime({&a1, &b1}, nullptr);
    EXPECT_EQ(AssetOf("0.1"), a);
    EXPECT_FALSE(AssetOf("0.2"));
    EXPECT_TRUE(AssetOf("0.3"));
    EXPECT_EQ(Assets().size(), 2);

    // The same entry at the same scale is left alone; a new scale redraws it.
    const QPointF before = a->pos();
    Pane->AssetScale = 2;
    ShowTime({&a1, &b1}, nullptr);
    EXPECT_EQ(a->Animation_Scale, 2.0);
    EXPECT_DOUBLE_EQ(a->scale(), 2.0);
    EXPECT_EQ(a->pos(), before);
}

TEST_F(FloorPlayback, AnAssetIsItsMembersSizeCentredOnItsPointAndHiddenOutOfHours)
{
    const models::DynamicItemLog working = item("0.1", 4, 6, 0);
    ShowTime({&working}, nullptr);
    app::MemberAssetElement* asset = AssetOf("0.1");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->IconSize(), QSizeF(30, 16));
    EXPECT_EQ(asset->pos() + QPointF(asset->GetActualWidth() / 2, asset->GetActualHeight() / 2), QPointF(80, 120));
    EXPECT_EQ(asset->IconToolTip(), QStringLiteral("Carrier 0.1\nWorking"));

    const models::DynamicItemLog moved = item("0.1", 5, 6, 0);
    ShowTime({&moved}, nullptr);
    EXPECT_DOUBLE_EQ(asset->pos().x() + asset->GetActualWidth() / 2, 100);
    // The same status again shows the name alone.
    EXPECT_EQ(asset->IconToolTip(), QStringLiteral("Carrier 0.1"));

    const models::DynamicItemLog resting = item("0.1", 5, 6, 5), away = item("0.1", 5, 6, 106),
                                 back = item("0.1", 5, 6, 0);
    ShowTime({&resting}, nullptr);
    EXPECT_DOUBLE_EQ(asset->IconOpacity(), 0.5);
    ShowTime({&away}, nullptr);
    EXPECT_FALSE(asset->isVisible());
    ShowTime({&back}, nullptr);
    EXPECT_TRUE(asset->isVisible());
    EXPECT_DOUBLE_EQ(asset->IconOpacity(), 1.0);
    // Carrying nothing, the asset's count stands under it, clear of its icon; carrying, above the pile.
    const auto countOnFloor = [&] { return asset->Material()->mapRectToScene(asset->Material()->CountTextRect()); };
    const models::PartLog none;
    ShowTime({&back}, &none);
    EXPECT_EQ(asset->Material()->CountText(), QStringLiteral("0"));
    EXPECT_GE(countOnFloor().top(),
              asset->mapRectToScene(QRectF(0, 0, asset->GetActualWidth(), asset->GetActualHeight())).bottom());

    models::PartLog parts;
    for (int i = 0; i < 12; ++i)
        parts.Parts.push_back(item("Cut", 5, 6, std::nullopt, "0.1"));
    ShowTime({&back}, &parts);
    EXPECT_EQ(asset->Material()->DiscCount(), 8);
    EXPECT_EQ(asset->Material()->CountText(), QStringLiteral("12"));
    EXPECT_LE(countOnFloor().bottom(), asset->Material()->sceneBoundingRect().top());
    EXPECT_EQ(Assets().size(), 1);
}

TEST_F(FloorPlayback, LoosePartsGetAnElementEachAndHeldPartsNone)
{
    const models::DynamicItemLog carrier = item("0.1", 1, 1);
    models::PartLog parts;
    parts.Parts.push_back(item("Cut", 9, 9, std::nullopt, "Saw"));
    parts.Parts.push_back(item("Cut", 9, 9, std::nullopt, "0.1"));
    for (int i = 0; i < 3; ++i)
        parts.Parts.push_back(item("Bore", 3, 4, std::nullopt, "Aisle"));
    parts.Parts.push_back(item("Bore", 6, 6));
    ShowTime({&carrier}, &parts);
    QList<app::MemberAssetElement*> loose;
    for (app::MemberAssetElement* element : Assets())
        if (!element->IsMemberAsset())
            loose << element;
    ASSERT_EQ(loose.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loose[i]->Parts().size(), 3u);
    EXPECT_EQ(loose[3]->Parts().size(), 1u);
    // A part of a colour not yet handed out is red.
    app::MaterialItemElement* carried = AssetOf("0.1")->Material();
    EXPECT_EQ(carried->DiscCount(), 1);
    int red = 0;
    for (QGraphicsItem* shape : carried->childItems())
        if (auto* disc = dynamic_cast<QGraphicsEllipseItem*>(shape))
            red += disc->brush().color() == QColor(255, 0, 0);
    EXPECT_EQ(red, 1);

    // Loose parts are made anew at every time.
    ShowTime({&carrier}, nullptr);
    EXPECT_EQ(Assets().size(), 1);
}

TEST_F(FloorPlayback, PartsShownOutliveThePictureTheyCameFromWhenTheFloorIsNotDrawnAnew)
{
    // The reader rebuilds the part picture of each time and drops the one before. The floor is not always drawn
    // anew when it does: not without a status picture, and without a part picture the assets keep what they carry.
    struct Case
    {
        const char* name;
        bool statusShown;
        bool partsShown;
        bool looseKept;
    };
    const Case cases[] = {
        {"no status picture", false, true, true},
        {"no part picture", true, false, false},
    };
    const models::DynamicItemLog carrier = item("0.1", 1, 1);
    for (const Case& move : cases) {
        SCOPED_TRACE(move.name);
        models::PartLog parts(5);
        parts.Parts.push_back(item("Cut", 9, 8, std::nullopt, "0.1"));
        parts.Parts.push_back(item("Bore", 3, 4));
        ShowTime({&carrier}, &parts);
        std::weak_ptr<const models::PartLog> shown = Knead->PartLog_Detail;

        if (!move.statusShown)
            Knead->StatusLog_Detail.reset();
        Knead->PartLog_Detail = move.partsShown ? std::make_shared<const models::PartLog>(7) : nullptr;
        Pane->SetAnimationTime(Pane->AnimationTime() + 1);
        EXPECT_FALSE(shown.expired());

        const app::MemberAssetElement* asset = AssetOf("0.1");
        ASSERT_TRUE(asset);
        ASSERT_EQ(asset->Parts().size(), 1u);
        EXPECT_EQ(asset->Parts()[0]->Id, Symbol("Cut"));
        EXPECT_EQ(asset->Parts()[0]->X, 9);
        EXPECT_EQ(asset->Parts()[0]->Y, 8);
        const QList<app::MemberAssetElement*> elements = Assets();
        const auto loose = std::find_if(elements.begin(), elements.end(), [](const app::MemberAssetElement* element) {
            return !element->IsMemberAsset();
        });
        ASSERT_EQ(loose != elements.end(), move.looseKept);
        if (move.looseKept) {
            ASSERT_TRUE((*loose)->MyLog());
            EXPECT_EQ((*loose)->MyLog()->X, 3);
            EXPECT_EQ((*loose)->MyLog()->Y, 4);
            ASSERT_EQ((*loose)->Parts().size(), 1u);
            EXPECT_EQ((*loose)->Parts()[0]->Id, Symbol("Bore"));
        }
        Pane->ClearAssetCanvas();
        EXPECT_TRUE(shown.expired());
    }
}

TEST_F(FloorPlayback, ANewMemberIconReachesEveryAssetOfThePass)
{
    const models::DynamicItemLog first = item("0.1", 2, 3), second = item("0.2", 5, 5);
    ShowTime({&first, &second}, nullptr);
    ASSERT_FALSE(AssetOf("0.1")->HasIconPicture());

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    auto icon = MakeRef<models::IconData>();
    icon->Data = Bytes(png.begin(), png.end());
    Project->Assets().Members()[0]->SetIcon(icon);
    Host->MemberAssetIconChanged = true;
    // The same entries at the same scale: only the raised flag makes the assets take the new picture.
    ShowTime({&first, &second}, nullptr);
    EXPECT_TRUE(AssetOf("0.1")->HasIconPicture());
    EXPECT_TRUE(AssetOf("0.2")->HasIconPicture());
    EXPECT_FALSE(Host->MemberAssetIconChanged);
}

TEST_F(FloorPlayback, AnAssetHeadingLeftIsMirroredSoThatItStaysUpright)
{
    const auto rotated = [](double degrees, bool mirrored) {
        QTransform rotation;
        rotation.rotate(degrees);
        return mirrored ? QTransform::fromScale(-1, 1) * rotation : rotation;
    };
    const std::pair<std::optional<double>, QTransform> cases[] = {
        {90.0, rotated(-90, true)}, {269.9, rotated(89.9, true)}, {270.0, rotated(270, false)},
        {0.0, rotated(0, false)},   {std::nullopt, QTransform()}, {45.0, rotated(45, false)},
    };
    std::vector<models::DynamicItemLog> entries;
    entries.reserve(std::size(cases));
    for (const auto& [angle, expected] : cases) {
        entries.push_back(item("0.1", 4, 4));
        entries.back().Angle = angle;
        ShowTime({&entries.back()}, nullptr);
        const app::MemberAssetElement* asset = AssetOf("0.1");
        ASSERT_TRUE(asset);
        EXPECT_TRUE(qFuzzyCompare(asset->IconTransform(), expected)) << angle.value_or(-1);
    }
}

TEST_F(FloorPlayback, AnAssetsTurnedIconStaysInsideTheRectItRepaints)
{
    // The forklift's icon is longer than it is wide: turned across, it reaches beyond its footprint, and whatever
    // it paints there must be inside its bounds, or the floor keeps pieces of it when it moves or is hidden.
    std::vector<models::DynamicItemLog> entries;
    const double headings[] = {0, 30, 90, 135, 180, 270};
    entries.reserve(std::size(headings));
    for (const double heading : headings) {
        entries.push_back(item("0.1", 4, 4));
        entries.back().Angle = heading;
        ShowTime({&entries.back()}, nullptr);
        const app::MemberAssetElement* asset = AssetOf("0.1");
        ASSERT_TRUE(asset);
        const QRectF icon(-asset->IconSize().width() / 2, -asset->IconSize().height() / 2, asset->IconSize().width(),
                          asset->IconSize().height());
        const QRectF painted =
            asset->IconTransform().mapRect(icon).translated(asset->GetActualWidth() / 2, asset->GetActualHeight() / 2);
        EXPECT_TRUE(asset->boundingRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(painted)) << heading;
        // The footprint, by which the asset is placed on its point, does not turn.
        EXPECT_DOUBLE_EQ(asset->pos().x() + asset->GetActualWidth() / 2, 80);
    }
}

TEST_F(FloorPlayback, AnAssetStandingOnAStationLeavesItsNameReadable)
{
    app::StationElement* saw = Pane->GetStationElement("Saw");
    ASSERT_TRUE(saw);
    const double unit = Pane->PixelScale / Pane->CellSize;
    const QPointF centre = QRectF(saw->X, saw->Y, saw->H, saw->V).center();
    const app::OutlineTextBlock* label = saw->DisplayName();
    const QRectF name = label->mapRectToParent(label->InkRect()).translated(saw->X, saw->Y);
    // The forklift at work on the saw stands on the middle of the box, where the name is.
    const models::DynamicItemLog atWork = item("0.1", centre.x() / unit, centre.y() / unit, 0);
    ShowTime({&atWork}, nullptr);
    app::MemberAssetElement* asset = AssetOf("0.1");
    ASSERT_TRUE(asset);
    const auto footprint = [&] {
        return asset->mapRectToParent(QRectF(0, 0, asset->GetActualWidth(), asset->GetActualHeight()));
    };
    EXPECT_FALSE(footprint().intersects(name));
    EXPECT_DOUBLE_EQ(footprint().center().x(), centre.x());

    // Away from the station it stands on its point.
    const models::DynamicItemLog away = item("0.1", 30, 30, 0);
    ShowTime({&away}, nullptr);
    EXPECT_EQ(footprint().center(), QPointF(30 * unit, 30 * unit));
}

TEST_F(FloorPlayback, TheLabelsBelowAStationMakeWayForAnIconStandingThereAndComeBackWhenItLeaves)
{
    // The saw at the floor's corner with parts of two processes, whose labels stand one under the other below it;
    // the forklift stands on the saw by its lower edge, and its icon reaches down over the labels.
    app::StationElement* view = Pane->GetStationElement("Saw");
    ASSERT_TRUE(view);
    const models::StaticItemLog saw = sawWaiting(2);
    models::PartLog parts;
    parts.Parts.push_back(item("Cut", 0, 0, std::nullopt, "Saw"));
    parts.Parts.push_back(item("Bore", 0, 0, std::nullopt, "Saw"));
    const double unit = Pane->PixelScale / Pane->CellSize;
    const double gap = 2;

    enum class Way
    {
        Right,
        Left,
        Under,
        Home
    };
    struct Case
    {
        double width;  // of the saw's box, in pixels
        double iconAt; // the forklift's centre, in pixels from the box's left edge
        int status;
        Way way;
    };
    const Case cases[] = {
        // Room right of the icon under the box: the labels stand there, level with where they were.
        {120, 50, 0, Way::Right},
        // None right of it, but left: there.
        {120, 80, 0, Way::Left},
        // A narrow box has room on neither side: under the icon, straight down.
        {40, 20, 0, Way::Under},
        // Off duty, the forklift is not drawn and nothing makes way for it.
        {40, 20, 6, Way::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " " << c.iconAt);
        view->SetBox(0, 0, c.width, 40);
        Pane->InitializeAnimationElements();
        const QRectF box(view->X, view->Y, view->H, view->V);
        ShowTime({}, &parts, {&saw});
        auto* cover = dynamic_cast<app::StationElement_Animation*>(Pane->AnimationCanvas->childItems().front());
        ASSERT_TRUE(cover);
        const auto labelRooms = [&] {
            QList<QRectF> rooms;
            for (const app::PartsNumberElement* label : cover->BufInventoryLabels())
                rooms << label->mapRectToScene(label->boundingRect());
            return rooms;
        };
        const QList<QRectF> home = labelRooms();
        ASSERT_EQ(home.size(), 2);
        const QRectF stack = home[0] | home[1];
        ASSERT_GT(stack.top(), box.bottom());

        const models::DynamicItemLog atWork = item("0.1", c.iconAt / unit, (box.bottom() - 1) / unit, c.status);
        ShowTime({&atWork}, &parts, {&saw});
        app::MemberAssetElement* asset = AssetOf("0.1");
        ASSERT_TRUE(asset);
        const QRectF drawn = asset->mapRectToScene(asset->boundingRect() | asset->childrenBoundingRect());
        ASSERT_TRUE(drawn.intersects(stack));
        const QList<QRectF> shown = labelRooms();
        ASSERT_EQ(shown.size(), 2);
        // The two move together, each kept where it stands in the stack.
        const QPointF moved = shown[0].topLeft() - home[0].topLeft();
        EXPECT_EQ(shown[1].topLeft() - home[1].topLeft(), moved);
        for (const QRectF& room : shown) {
            if (c.way != Way::Home) {
                EXPECT_FALSE(room.intersects(drawn));
            }
            EXPECT_GT(room.top(), box.bottom());
        }
        switch (c.way) {
        case Way::Right:
            EXPECT_NEAR(stack.left() + moved.x(), drawn.right() + gap, 0.01);
            EXPECT_LE(stack.right() + moved.x(), box.right());
            EXPECT_EQ(moved.y(), 0);
            break;
        case Way::Left:
            EXPECT_NEAR(stack.right() + moved.x(), drawn.left() - gap, 0.01);
            EXPECT_GE(stack.left() + moved.x(), box.left());
            EXPECT_EQ(moved.y(), 0);
            break;
        case Way::Under:
            EXPECT_NEAR(stack.top() + moved.y(), drawn.bottom() + gap, 0.01);
            EXPECT_EQ(moved.x(), 0);
            break;
        case Way::Home:
            EXPECT_EQ(moved, QPointF());
            break;
        }

        // The forklift drives off, and the labels stand below the saw again.
        const models::DynamicItemLog away = item("0.1", 30, 30, 0);
        ShowTime({&away}, &parts, {&saw});
        EXPECT_EQ(labelRooms(), home);
    }
}

TEST_F(FloorPlayback, PilesStandSideBySideCentredOnTheStation)
{
    const models::StaticItemLog saw = sawWaiting(4);
    models::PartLog parts;
    for (const char* process : {"B", "A", "B", "B"})
        parts.Parts.push_back(item(process, 0, 0, std::nullopt, "Saw"));
    Pane->Animation_ProcessColorDic["A"] = QColor(0, 0, 255, 60);
    ShowTime({}, &parts, {&saw});
    Pane->AnimationCanvas_ShowInventory_Click();

    auto* drawing = dynamic_cast<app::InventoryElement*>(Pane->InventoryCanvas->childItems().front());
    ASSERT_TRUE(drawing);
    const QList<app::MaterialItemElement*> piles = drawing->Piles();
    ASSERT_EQ(piles.size(), 2);
    EXPECT_EQ(piles[0]->DiscCount(), 1);
    EXPECT_EQ(piles[1]->DiscCount(), 3);
    EXPECT_LT(piles[0]->x(), piles[1]->x());
    // Two piles, the highest of three: the drawing is two piles wide and rises by two discs above the first.
    const QRectF box = drawing->MyElement->StationBox();
    const double width = app::MaterialItemElement::GetMaterialWidth(Pane);
    EXPECT_DOUBLE_EQ(drawing->x(), box.x() + 0.5 * box.width() - width);
    EXPECT_DOUBLE_EQ(drawing->y(), box.y() + 0.5 * box.height() +
                                       0.5 * app::MaterialItemElement::GetMaterialHeight(1, Pane) -
                                       app::MaterialItemElement::GetMaterialHeight(2, Pane));
    // The process that had a colour keeps it, drawn opaque.
    int blue = 0;
    for (QGraphicsItem* shape : piles[0]->childItems())
        if (auto* disc = dynamic_cast<QGraphicsEllipseItem*>(shape))
            blue += disc->brush().color() == QColor(0, 0, 255);
    EXPECT_EQ(blue, 1);
}

TEST_F(FloorPlayback, AnIconsSizeFollowsTheLayoutsFactorsAndAWrongWidthIsNone)
{
    // A larger font on a finer grid leaves the icon as it was.
    Pane->MyLayout->Extended()["fontHeight"] = 2;
    Pane->MyLayout->Extended()["gridSize"] = 0.5;
    const models::DynamicItemLog first = item("0.1", 4, 6, 0);
    ShowTime({&first}, nullptr);
    ASSERT_TRUE(AssetOf("0.1"));
    EXPECT_EQ(AssetOf("0.1")->IconSize(), QSizeF(30, 16));

    for (const Ref<models::AgentProperty>& property : *Project->Assets().Members()[0]->Agent()->Properties())
        if (property->Name == "Width")
            property->Value = "abc";
    const models::DynamicItemLog second = item("0.2", 4, 6, 0);
    ShowTime({&second}, nullptr);
    ASSERT_TRUE(AssetOf("0.2"));
    EXPECT_EQ(AssetOf("0.2")->IconSize(), QSizeF(0, 16));
}

TEST(MemberAssetIds, TheMemberIsTheFirstOfExactlyTwoPieces)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"3.1", 3}, {"3", std::nullopt}, {"3.1.2", std::nullopt}, {"x.1", std::nullopt}, {"12.0", 12}};
    for (const auto& [id, member] : cases)
        EXPECT_EQ(app::MemberAssetElement::SeparateMemberId(item(id, 0, 0)), member) << id;
    EXPECT_EQ(app::Constants::GetAssetLogStatus(106), QStringLiteral("OutOfHours"));
    EXPECT_EQ(app::Constants::GetAssetLogStatus(11), QStringLiteral("Undefined"));
}

} // namespace
} // namespace quorvik::testing
