#include "../layout/floor_fixture.h"
#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/material_item_element.h"
#include "app/playback/parts_number_element.h"
#include "app/playback/station_element_animation.h"
#include "support/factory_builder.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>

#include <cmath>

namespace quorvik::testing {
namespace {

models::StaticItemLog stationLog(const std::string& name, int status, int front, int work, int back)
{
    models::StaticItemLog log;
    log.Id = Symbol(name);
    log.Name = Symbol(name);
    log.Status = status;
    log.FrontBufInventory = front;
    log.WorkInBufInventory = work;
    log.BackBufInventory = back;
    return log;
}

models::DynamicItemLog part(const std::string& process, const std::string& owner, std::optional<std::string> name)
{
    models::DynamicItemLog log;
    log.Id = Symbol(process);
    log.Owner = Symbol(owner);
    if (name)
        log.Name = Symbol(*name);
    return log;
}

class StationCover : public FloorTest
{
protected:
    StationCover()
    {
        test::FactoryBuilder factory = test::ShelfFactory();
        Open(factory.Build());
        Saw = Pane->GetStationElement("Saw");
    }

    app::StationElement* Saw = nullptr;
};

TEST_F(StationCover, ShowsTheStateAsAColourOnlyWhenTheStateChanges)
{
    ASSERT_TRUE(Saw);
    app::StationElement_Animation cover(Saw);
    EXPECT_EQ(cover.StationBox(), QRectF(Saw->X, Saw->Y, Saw->H, Saw->V));
    // Until its first entry the cover stands for its station by name, so the host can find it.
    ASSERT_TRUE(cover.MyLog());
    EXPECT_EQ(cover.MyLog()->Id, Symbol("Saw"));

    struct Step
    {
        int status;
        double opacity;
        QRgb background;
        QRgb text;
    };
    const Step steps[] = {
        {0, 0.4, 0xFF0000FF, 0xFF7FFFD4}, {1, 0.0, 0x00FFFFFF, 0xFF000000}, {5, 0.5, 0x00FFFFFF, 0xFF000000},
        {4, 0.4, 0xFFFFFF00, 0xFF8B4513}, {6, 0.0, 0x00FFFFFF, 0xFF000000},
    };
    std::vector<models::StaticItemLog> logs;
    logs.reserve(std::size(steps));
    for (const Step& step : steps) {
        logs.push_back(stationLog("Saw", step.status, 3, 2, 0));
        cover.SetMyLog(&logs.back());
        EXPECT_DOUBLE_EQ(cover.StationBaseOpacity(), step.opacity) << step.status;
        EXPECT_EQ(cover.StationBaseBackground().rgba(), step.background) << step.status;
        EXPECT_EQ(cover.StationValueForeground().rgba(), step.text) << step.status;
        // The figures keep their colours and stand out by their rim, the light ones of a station at work too.
        EXPECT_GT(std::abs(cover.ValueOutline().lightnessF() - cover.StationValueForeground().lightnessF()), 0.4)
            << step.status;
        EXPECT_EQ(Saw->StationLogStatus, step.status);
    }
    EXPECT_EQ(cover.StationValue(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(cover.StationValueFontSize(), 20.0);
}

TEST_F(StationCover, CountsThePartsAtItsStationByProcessInTheTooltip)
{
    app::StationElement_Animation cover(Saw);
    models::PartLog parts;
    parts.Time = 10;
    parts.Parts.push_back(part("B", "Saw", "Board"));
    parts.Parts.push_back(part("A", "Saw", std::nullopt));
    parts.Parts.push_back(part("B", "Saw", "Other"));
    parts.Parts.push_back(part("C", "Drill", "Board"));
    parts.Parts.push_back(part("E", "Saw", ""));
    const models::StaticItemLog working = stationLog("Saw", 0, 3, 2, 0);
    cover.TargetPartLog = std::make_shared<const models::PartLog>(parts);
    cover.DrawPart = true;
    cover.SetMyLog(&working);

    const QString total = app::Texts::Get("StationElement__ToolTip_Total");
    const QStringList expected{
        app::Texts::Get("StationElement__ToolTip_Status") + QStringLiteral("Working"),
        QString(),
        app::Texts::Get("StationElement__ToolTip_Initial"),
        app::Texts::Get("StationElement__ToolTip_PartsViewSample"),
        total + QStringLiteral("\uFF1A5(3, 2, 0)"),
        QString(),
        QStringLiteral("A() \uFF1A 1"),
        QStringLiteral("B(Board) \uFF1A 2"),
        QStringLiteral("E\uFF1A 1"),
    };
    EXPECT_EQ(cover.StationToolTip(), expected.join(QLatin1Char('\n')));
    const QList<app::PartsNumberElement*> labels = cover.BufInventoryLabels();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->ProcessName(), QStringLiteral("A"));
    EXPECT_EQ(labels[1]->PartsNumber(), QStringLiteral("2"));
    // A process keeps its colour on the floor; the next station that meets it takes the same.
    EXPECT_EQ(Pane->Animation_ProcessColorDic.at("B"), labels[1]->ViewColor);

    // Without a new picture the labels stay, and the tooltip still counts them.
    const models::StaticItemLog idle = stationLog("Saw", 1, 0, 0, 0);
    cover.TargetPartLog = nullptr;
    cover.DrawPart = false;
    cover.SetMyLog(&idle);
    EXPECT_EQ(cover.BufInventoryLabels().size(), 3);
    EXPECT_TRUE(cover.StationToolTip().endsWith(QStringLiteral("E\uFF1A 1")));
    EXPECT_TRUE(cover.StationToolTip().contains(total + QStringLiteral("\uFF1A0(0, 0, 0)")));

    // Names are shown as they stand, never read as markup.
    models::PartLog marked;
    marked.Parts.push_back(part("A", "Saw", "<b>Board</b>"));
    cover.TargetPartLog = std::make_shared<const models::PartLog>(marked);
    cover.DrawPart = true;
    cover.SetMyLog(&working);
    EXPECT_TRUE(cover.toolTip().contains(QStringLiteral("A(&lt;b&gt;Board&lt;/b&gt;) \uFF1A 1")))
        << cover.toolTip().toStdString();

    cover.VisibleBufInventory(false);
    EXPECT_FALSE(cover.BufInventoryVisible());
}

TEST_F(StationCover, APileIsCappedAtAHundredDiscsButCountsEveryPart)
{
    // The floor shows 20 pixels per layout unit.
    ASSERT_DOUBLE_EQ(Pane->PixelScale / Pane->CellSize, 20.0);
    EXPECT_DOUBLE_EQ(app::MaterialItemElement::GetMaterialWidth(Pane), 20.0);
    const std::pair<int, double> heights[] = {{0, 0.0}, {1, 0.28125}, {3, 0.53125}, {250, 12.65625}};
    for (const auto& [count, units] : heights)
        EXPECT_DOUBLE_EQ(app::MaterialItemElement::GetMaterialHeight(count, Pane), units * 20) << count;
    EXPECT_DOUBLE_EQ(app::MaterialItemElement::GetMaterialHeight(3, nullptr), 0.53125);

    app::MaterialItemElement pile;
    pile.MyLayoutPane = Pane;
    using Parts = std::vector<app::MaterialItemElement::ViewPart>;
    pile.SetViewParts(Parts(1, {QStringLiteral("Cut"), QColor(255, 0, 0, 0)}));
    EXPECT_EQ(pile.DiscCount(), 1);
    EXPECT_EQ(pile.CountText(), QString());
    // A disc is drawn opaque over its grey shadow, whatever the colour's own alpha.
    const QList<QGraphicsItem*> shapes = pile.childItems();
    int opaque = 0;
    for (QGraphicsItem* shape : shapes)
        if (auto* ellipse = dynamic_cast<QGraphicsEllipseItem*>(shape))
            opaque += ellipse->brush().color() == QColor(255, 0, 0, 255);
    EXPECT_EQ(opaque, 1);

    pile.SetViewParts(Parts(150, {QStringLiteral("Cut"), Qt::blue}));
    EXPECT_EQ(pile.DiscCount(), 100);
    EXPECT_EQ(pile.CountText(), QStringLiteral("150"));
    pile.SetViewParts(Parts(2, {QStringLiteral("Cut"), Qt::blue}));
    pile.SetViewCount(5);
    EXPECT_EQ(pile.CountText(), QStringLiteral("5"));
    pile.SetViewParts(std::nullopt);
    EXPECT_EQ(pile.DiscCount(), 0);
    EXPECT_EQ(pile.CountText(), QStringLiteral("5"));
}

TEST_F(StationCover, TheLayoutsFontFactorScalesCountsLabelsAndPiles)
{
    Pane->MyLayout->Extended()["fontHeight"] = 2;
    app::PartsNumberElement label(part("Cut", "Saw", "Board"), QColor(255, 0, 0), Pane);
    EXPECT_EQ(label.PartsNumber(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(label.PartsNumberFontSize(), 36);
    label.AddBufInventory();
    label.AddBufInventory();
    EXPECT_EQ(label.PartsNumber(), QStringLiteral("3"));

    // The process colour comes with the label's first arrival on the floor and stays.
    EXPECT_NE(label.PartsNumberColor(), QColor(255, 0, 0));
    QGraphicsScene* floor = Pane->AnimationCanvas->scene();
    floor->addItem(&label);
    EXPECT_EQ(label.PartsNumberColor(), QColor(255, 0, 0));
    floor->removeItem(&label);
    label.ViewColor = Qt::blue;
    floor->addItem(&label);
    EXPECT_EQ(label.PartsNumberColor(), QColor(255, 0, 0));
    floor->removeItem(&label);

    app::StationElement_Animation cover(Saw);
    const models::StaticItemLog working = stationLog("Saw", 0, 1, 0, 0);
    cover.SetMyLog(&working);
    EXPECT_DOUBLE_EQ(cover.StationValueFontSize(), 40);
    EXPECT_DOUBLE_EQ(app::MaterialItemElement::GetMaterialWidth(Pane), 40);
    EXPECT_DOUBLE_EQ(app::MaterialItemElement::GetMaterialHeight(1, Pane), 0.28125 * 40);
}

TEST_F(StationCover, KanbanCardsAreNamedForTheirKindProcessAndProduct)
{
    ASSERT_TRUE(Project->GetProcessById(std::string("Flow:0")));
    app::StationElement_Animation cover(Saw);
    models::PartLog parts;
    for (const char* card :
         {"P_KANBAN.Shelf.Flow:0", "P_KANBAN.Shelf.Flow:0", "W_KANBAN.Shelf.v2.Flow:1", "P_KANBAN.Shelf.Flow:9"})
        parts.Parts.push_back(part(card, "Saw", card));
    const models::StaticItemLog working = stationLog("Saw", 0, 4, 0, 0);
    cover.TargetPartLog = std::make_shared<const models::PartLog>(parts);
    cover.DrawPart = true;
    cover.SetMyLog(&working);

    const QString production = app::Texts::Format(app::Texts::Get("PartsNumberElement__ProductionKanban"),
                                                  {QStringLiteral("Cut"), QStringLiteral("Shelf")});
    const QString withdrawal = app::Texts::Format(app::Texts::Get("PartsNumberElement__WithdrawalKanban"),
                                                  {QStringLiteral("Bore"), QStringLiteral("Shelf.v2")});
    QStringList shown;
    for (const app::PartsNumberElement* label : cover.BufInventoryLabels())
        shown << label->ProcessName();
    // In the order of their ids; a card whose process the project lacks keeps its id and name as they stand.
    EXPECT_EQ(shown, (QStringList{production, QStringLiteral("P_KANBAN.Shelf.Flow:9"), withdrawal}));
    EXPECT_TRUE(
        cover.StationToolTip().endsWith(production + QStringLiteral("\uFF1A 2\n") +
                                        QStringLiteral("P_KANBAN.Shelf.Flow:9(P_KANBAN.Shelf.Flow:9) \uFF1A 1\n") +
                                        withdrawal + QStringLiteral("\uFF1A 1")))
        << cover.StationToolTip().toStdString();
}

TEST_F(StationCover, TheLabelsStandOneUnderTheOtherBelowTheStationAndLeaveItsNameFree)
{
    app::StationElement_Animation cover(Saw);
    models::PartLog parts;
    parts.Parts.push_back(part("A long process name", "Saw", "Board"));
    parts.Parts.push_back(part("B", "Saw", "Board"));
    const models::StaticItemLog working = stationLog("Saw", 0, 2, 0, 0);
    cover.TargetPartLog = std::make_shared<const models::PartLog>(parts);
    cover.DrawPart = true;
    cover.SetMyLog(&working);

    const QRectF station(0, 0, Saw->H, Saw->V);
    // The name inside the station is not covered, at any size of the station.
    const QRectF name = Saw->childrenBoundingRect();
    double below = station.bottom();
    for (const app::PartsNumberElement* label : cover.BufInventoryLabels()) {
        const QRectF room = label->mapRectToItem(&cover, label->boundingRect());
        EXPECT_GT(room.top(), below) << label->ProcessName().toStdString();
        // Centred, unless that would put it past the floor's left edge, where the station stands.
        EXPECT_NEAR(room.left(), std::max(-cover.pos().x(), station.center().x() - room.width() / 2), 1);
        EXPECT_FALSE(room.intersects(name));
        below = room.bottom();
    }
}

TEST_F(StationCover, TheLabelsOfAStationAtTheFloorsTopEdgeStandBelowTheNameItHasThere)
{
    // Glyphs on both sides and the top send the name out of the box, and the top edge sends it below.
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Port("Saw", "In", -1, 0).Port("Saw", "Out", 2, 1).Port("Saw", "Top", 0.5, -1);
    const Ref<models::Project> project = factory.Build();
    for (const Ref<models::Station>& station : project->Layouts()[0]->Stations())
        if (station->Name() == "Saw")
            station->SetY(0);
    Open(project);
    app::StationElement* saw = Pane->GetStationElement("Saw");
    const app::OutlineTextBlock* nameBlock = saw->DisplayName();
    const QRectF name = nameBlock->mapRectToParent(nameBlock->InkRect());
    ASSERT_GE(name.top(), saw->V);

    app::StationElement_Animation cover(saw);
    models::PartLog parts;
    parts.Parts.push_back(part("Cut", "Saw", "Board"));
    const models::StaticItemLog working = stationLog("Saw", 0, 1, 0, 0);
    cover.TargetPartLog = std::make_shared<const models::PartLog>(parts);
    cover.DrawPart = true;
    cover.SetMyLog(&working);
    const QList<app::PartsNumberElement*> labels = cover.BufInventoryLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_GT(labels[0]->mapRectToItem(&cover, labels[0]->boundingRect()).top(), name.bottom());
}

TEST_F(StationCover, LabelsWiderThanAStationAtTheFloorsEdgeStayOnTheFloor)
{
    // A narrow station at the left edge, then at the right edge: labels far wider than it would hang off the floor.
    models::PartLog parts;
    parts.Parts.push_back(part("A process with a long name to be read in full", "Saw", "Board"));
    parts.Parts.push_back(part("B", "Saw", "Board"));
    const models::StaticItemLog working = stationLog("Saw", 0, 2, 0, 0);
    const QRectF floor(0, 0, Pane->GridSize_W, Pane->GridSize_H);
    for (const double left : {0.0, floor.width() - 20}) {
        SCOPED_TRACE(left);
        Saw->SetBox(left, Saw->Y, 20, 20);
        app::StationElement_Animation cover(Saw);
        cover.TargetPartLog = std::make_shared<const models::PartLog>(parts);
        cover.DrawPart = true;
        cover.SetMyLog(&working);
        const QList<app::PartsNumberElement*> labels = cover.BufInventoryLabels();
        ASSERT_EQ(labels.size(), 2);
        for (const app::PartsNumberElement* label : labels) {
            const QRectF room = label->mapRectToItem(&cover, label->boundingRect()).translated(cover.pos());
            EXPECT_GE(room.left(), floor.left()) << label->ProcessName().toStdString();
            EXPECT_LE(room.right(), floor.right()) << label->ProcessName().toStdString();
        }
        // The long one is pressed against the edge; the short one stays centred under the station.
        const QRectF wide = labels[0]->mapRectToItem(&cover, labels[0]->boundingRect()).translated(cover.pos());
        EXPECT_GT(wide.width(), 100);
        EXPECT_NEAR(left == 0 ? wide.left() : wide.right(), left == 0 ? floor.left() : floor.right(), 0.01);
        EXPECT_NEAR(labels[1]->mapRectToItem(&cover, labels[1]->boundingRect()).center().x(), 10, 0.01);
    }
}

TEST_F(StationCover, TheCountMakesWayForTheNameOfASmallStation)
{
    const models::StaticItemLog working = stationLog("Saw", 0, 12, 0, 0);
    const auto nameOf = [this] {
        const app::OutlineTextBlock* name = Saw->DisplayName();
        return name->mapRectToParent(name->InkRect());
    };
    {
        // Drawn large, the station keeps its count in the corner.
        Saw->SetBox(Saw->X, Saw->Y, 160, 120);
        app::StationElement_Animation cover(Saw);
        cover.SetMyLog(&working);
        EXPECT_EQ(cover.StationValueRect().topRight(), QPointF(160, 0));
        EXPECT_FALSE(cover.StationValueRect().intersects(nameOf()));
    }
    // Drawn as small as its name, the count stands beside it, and the cover repaints it there.
    Saw->SetBox(Saw->X, Saw->Y, nameOf().width() + 4, nameOf().height() + 4);
    app::StationElement_Animation cover(Saw);
    cover.SetMyLog(&working);
    EXPECT_EQ(cover.StationNameRect(), nameOf());
    EXPECT_FALSE(cover.StationValueRect().intersects(nameOf()));
    EXPECT_GE(cover.StationValueRect().left(), Saw->H);
    EXPECT_TRUE(cover.boundingRect().contains(cover.StationValueRect()));
}

TEST_F(StationCover, TheCountOfASmallStationAtTheFloorsRightEdgeStandsLeftOfItOnTheFloor)
{
    // Drawn as small as its name against the floor's right edge, the station has no room for the count inside it nor
    // right of it on the floor: the count stands left of it, where the floor has room.
    const models::StaticItemLog working = stationLog("Saw", 0, 12, 0, 0);
    const app::OutlineTextBlock* name = Saw->DisplayName();
    const QSizeF size = name->mapRectToParent(name->InkRect()).size() + QSizeF(4, 4);
    Saw->SetBox(Pane->GridSize_W - size.width(), Saw->Y, size.width(), size.height());
    app::StationElement_Animation cover(Saw);
    cover.SetMyLog(&working);
    const QRectF count = cover.StationValueRect();
    EXPECT_FALSE(count.intersects(cover.StationNameRect()));
    EXPECT_LE(count.right(), 0);
    EXPECT_GE(count.left() + Saw->X, 0);
    EXPECT_TRUE(cover.boundingRect().contains(count));
}

class StationCoverWithPorts : public FloorTest
{
protected:
    StationCoverWithPorts()
    {
        // A large station with one glyph at the left of its top, whose long name reaches over the corner where
        // the count would stand.
        test::FactoryBuilder factory = test::ShelfFactory();
        factory.Port("Saw", "Saw outfeed conveyor to the drill", 0, 0);
        const Ref<models::Project> project = factory.Build();
        for (const Ref<models::Station>& station : project->Layouts()[0]->Stations())
            if (station->Name() == "Saw") {
                station->SetH(4);
                station->SetV(4);
            }
        Open(project);
        Saw = Pane->GetStationElement("Saw");
    }

    app::StationElement* Saw = nullptr;
};

TEST_F(StationCoverWithPorts, TheCountKeepsClearOfThePortsNamesToo)
{
    const std::vector<app::PortElement*> ports = Pane->GetPortElements(Saw);
    ASSERT_EQ(ports.size(), 1u);
    std::vector<QRectF> names;
    for (const app::PortElement* port : ports) {
        // A long name is written over its glyph and reaches beyond it; at the floor's edge it moves in, off the
        // glyph's centre but not off the floor.
        const QRectF glyph(0, 0, port->H, port->V);
        const QRectF name = port->NameRect();
        EXPECT_TRUE(name.intersects(glyph));
        EXPECT_GE(port->mapRectToScene(name).left(), 0);
        EXPECT_GE(port->mapRectToScene(name).top(), 0);
        EXPECT_GT(std::max(name.width() - glyph.width(), name.height() - glyph.height()), 0);
        names.push_back(Saw->mapRectFromItem(port, name));
    }
    app::StationElement_Animation cover(Saw);
    const models::StaticItemLog working = stationLog("Saw", 0, 3, 0, 0);
    cover.SetMyLog(&working);
    // The figures' ink lies within the count's line, less its padding and the blank above and below the figures.
    const QRectF figures = cover.StationValueRect().adjusted(3, 6, -3, -5);
    for (const QRectF& name : names)
        EXPECT_FALSE(figures.intersects(name));
}

} // namespace
} // namespace quorvik::testing
