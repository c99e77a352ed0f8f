/*
 * Pins down the small view models behind the designer: translated headers and titles, member rows,
 * arc chips with the lines that hold them, and the sizing of the working hour group choice. The
 * header, member and height tests need no open pane. The tests on ScopeArcChips share a fixture
 * that places a station, a port, a node and an arc, opens the views and gives the chips a grid
 * layout to sit in. Chips take their text from the arc's view element, and lines count chips and
 * estimate widths from that text.
 */
#include "app/controls/dialog_bases.h"
#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/member_info.h"
#include "app/designer/models/scope_arcs_info.h"
#include "app/designer/models/working_hour_group_select_layout.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"

#include "../../layout/elements/views_fixture.h"

#include <QBuffer>
#include <QFrame>
#include <QGridLayout>

namespace quorvik::app {
namespace {

using Model = AbstractAgentModel;

TEST(DesignerHeaders, UnitNamesHaveTheirFixedJapaneseHeaders)
{
    EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName("TYPE"), "new/old");
    for (const char* name : {"PartID", "PartId", "PARTID", "PART", "Unfix_unit_PartId", "Fix_unit_PartId"})
        EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName(name), "部品ID") << name;
    EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName("INITIAL_INVENTORY_ON_WKU"),
              Model::GetFunctionUnitPropertyHeaderName("INITIAL_INVENTORY_ON_PKU"));
    EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName("THRESHOLD"), "閾値(以下)");
    EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName("AVERAGE_COUNT"), "平均発生回数（回/時間）");
    EXPECT_EQ(Model::GetFunctionUnitPropertyHeaderName("CONDITION"), "CONDITION") << "unlisted names stand as they are";

    // name() is worked out on each call from the wrapped property, so renaming the property
    // afterwards changes the answer. A name without a translation comes back unchanged.
    Model::AgentPropertyInfo speed(MakeRef<models::AgentProperty>());
    speed.agentProperty->Name = "Speed";
    EXPECT_EQ(speed.name(), "移動速度[m/s]");
    speed.agentProperty->Name = "DELAYTIME";
    EXPECT_EQ(speed.name(), "DELAYTIME");
    // Pins the size of the dictionary; adding or removing an entry means changing this number too.
    EXPECT_EQ(Model::AgentPropertyNameDic().size(), 19u);
}

TEST(DesignerHeaders, TheFirstTableParameterGivesTheUnitsTitle)
{
    const auto parameter = [](const char* type, const char* title) {
        auto property = MakeRef<AgentPropertys>();
        property->Type = type;
        property->Title = title;
        return property;
    };
    // The unit starts without a parameter list, which has to give an empty title just like a list
    // without tables.
    AgentUnits unit;
    EXPECT_EQ(Model::GetFunctionUnitPropertyTitle(unit), "");
    unit.Properties = List<Ref<AgentPropertys>>{parameter("integer", "Branch settings")};
    EXPECT_EQ(Model::GetFunctionUnitPropertyTitle(unit), "") << "plain parameters have no title";
    unit.Properties->push_back(parameter("table", "Branch settings"));
    // A second table with another title shows that the search stops at the first one. The integer
    // parameter ahead of both carries a title too and is passed over because of its type.
    unit.Properties->push_back(parameter("table", "Load/Unload settings"));
    EXPECT_EQ(Model::GetFunctionUnitPropertyTitle(unit), "分岐設定");
}

TEST(MemberRows, TheCountIsKeptAsWrittenAndOnlyAPositiveNumberReachesTheMember)
{
    auto member = MakeRef<models::Member>("Forklift");
    member->SetCount(3);
    agent_designer::MemberInfo row(0, member);
    EXPECT_EQ(row.count(), QStringLiteral("3"));
    member->SetCount(4);
    EXPECT_EQ(row.count(), QStringLiteral("3")) << "read once";
    // Zero, a negative number, a non-number and an empty text all stay visible in the row while
    // the member keeps its 4. Row and member may therefore differ until a positive number is
    // entered.
    for (const char* text : {"0", "-2", "x", ""}) {
        row.SetCount(QString::fromLatin1(text));
        EXPECT_EQ(member->Count(), 4) << text;
        EXPECT_EQ(row.count(), QString::fromLatin1(text));
    }
    row.SetCount(QStringLiteral("5"));
    EXPECT_EQ(member->Count(), 5);
}

TEST(MemberRows, TheIconIsDecodedFromTheMembersIconData)
{
    auto member = MakeRef<models::Member>("Walker");
    agent_designer::MemberInfo row(0, member);
    EXPECT_TRUE(row.icon().isNull());

    // The sides differ so that swapped width and height would show. The data is encoded as PNG
    // because the row has to decode it to learn the size.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    picture.save(&buffer, "PNG");
    auto icon = MakeRef<models::IconData>();
    icon->Data = Bytes(png.begin(), png.end());
    row.SetMemberIcon(icon);
    EXPECT_EQ(member->Icon().Get(), icon.Get());
    EXPECT_EQ(row.icon().size(), QSize(4, 3));
}

TEST(WorkingHourGroupSelect, TheListGrowsByRowsUpToItsLimit)
{
    using Layout = WorkingHourGroupSelectLayout;
    // Each row adds 40 to the list, and the border adds 140 around it up to a limit of 440. Seven
    // rows give 280 + 140 = 420; eight would give 320 + 140 = 460 and are cut to 440. The list
    // height itself has no such limit: 20 rows still give 800.
    const std::pair<int, std::pair<int, int>> cases[] = {
        {0, {0, 140}}, {7, {280, 420}}, {8, {320, 440}}, {20, {800, 440}}};
    for (const auto& [rows, heights] : cases) {
        EXPECT_EQ(Layout::GroupGridHeight(rows), heights.first) << rows;
        EXPECT_EQ(Layout::BorderHeight(rows), heights.second) << rows;
    }
    // Half of the space left over on each axis: (1000 - 300) / 2 = 350 and (800 - 440) / 2 = 180.
    EXPECT_EQ(Layout::CentredPosition({1000, 800}, {300, 440}), QPoint(350, 180));
}

class ScopeArcChips : public ElementViews
{
protected:
    ScopeArcChips()
    {
        models::Station& station = AddStation("F1", 2, 2, 3, 2);
        models::Port& port = AddPort(station, "P3", 1, -1);
        node = &AddNode("N1", 10, 0);
        arc = &AddArc(*node, port, "R1");
        Open();
        // Passing the host makes this its layout, and the host then owns and deletes it.
        scopeGrid = new QGridLayout(&host);
    }

    // The lookup result is dereferenced unchecked, so the pane must already hold an element for
    // the arc.
    ArcLinkElement& arrow() const { return *pane->GetArcLinkElement(arc); }

    models::Node* node = nullptr;
    models::Arc* arc = nullptr;
    QWidget host;
    QGridLayout* scopeGrid = nullptr;
};

TEST_F(ScopeArcChips, AChipNamesTheArcAndItsEnds)
{
    ScopeArcsInfo chip(arrow(), 0);
    EXPECT_EQ(chip.GetText(), QStringLiteral("R1(N1->P3)"));
    EXPECT_EQ(chip.GetArc().Get(), arc);

    // The arc is the same one, but its link element gets a bare QObject as its far end. The name
    // after the arrow comes from that view and not from the arc's port, so it stays empty.
    QObject elsewhere;
    ArcLinkElement loose(pane->GetNodeElement(node), &elsewhere, Share(Ptr<models::Arc>(arc)));
    EXPECT_EQ(ScopeArcsInfo(loose, 0).GetText(), QStringLiteral("R1(N1->)"));
}

TEST_F(ScopeArcChips, PressingMarksTheArcAndPressingAgainOrClearingUnmarksIt)
{
    ScopeArcsInfo chip(arrow(), 0);

    chip.Border_PointerEntered();
    EXPECT_EQ(chip.Background(), ScopeArcsInfo::HoverBackground);
    chip.Border_PointerPressed();
    EXPECT_TRUE(chip.isSelected);
    EXPECT_EQ(chip.Background(), ScopeArcsInfo::SelectedBackground);
    chip.Border_PointerExited();
    chip.Border_PointerEntered();
    EXPECT_EQ(chip.Background(), ScopeArcsInfo::SelectedBackground) << "hovering leaves a selected chip alone";

    chip.Border_PointerPressed();
    EXPECT_FALSE(chip.isSelected);
    EXPECT_EQ(chip.Background(), ScopeArcsInfo::DefaultBackground);

    chip.Border_PointerPressed();
    // Clearing resets the colours but not isSelected, so the next press counts as the second one
    // and unselects the chip.
    chip.ClearSelected();
    EXPECT_TRUE(chip.isSelected) << "clearing keeps the flag";
    EXPECT_EQ(chip.BorderBrush(), ScopeArcsInfo::DefaultBorderBrush);
    chip.Border_PointerPressed();
    EXPECT_FALSE(chip.isSelected);
    EXPECT_EQ(chip.Background(), ScopeArcsInfo::DefaultBackground);
}

TEST_F(ScopeArcChips, ARowCountsItsChipsAndEstimatesTheirWidth)
{
    ScopeArcsRowDefinitionInfo first(*scopeGrid);
    EXPECT_EQ(ScopeArcsRowDefinitionInfo::RowDefinitions(*scopeGrid), 1);
    // "R1(N1->P3)" has ten characters.
    ScopeArcsInfo a(arrow(), first.GetScopeArcsNumber());
    first.AddScopeArcsInfo(a);
    // The chip's column is the line's count at the moment it is built. It must therefore be read
    // after the previous chip was added: a gets 0 and b gets 1.
    ScopeArcsInfo b(arrow(), first.GetScopeArcsNumber());
    first.AddScopeArcsInfo(b);
    EXPECT_EQ(first.GetScopeArcsNumber(), 2);
    EXPECT_DOUBLE_EQ(first.GetTotalWidth(), 2 * (10 * 10 + 6));
    EXPECT_EQ(b.Column(), 1);

    ScopeArcsRowDefinitionInfo second(*scopeGrid);
    EXPECT_EQ(ScopeArcsRowDefinitionInfo::RowDefinitions(*scopeGrid), 2);
    EXPECT_EQ(second.GetScopeArcsNumber(), 0);
    EXPECT_DOUBLE_EQ(second.GetTotalWidth(), 0);
    // A third line makes the restart below visible: if numbering went on after the old lines,
    // again would land in row 3 and next in row 4.
    ScopeArcsRowDefinitionInfo third(*scopeGrid);

    // The designer empties the grid before it draws the lines anew; they start again at the top.
    while (QLayoutItem* item = scopeGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // QGridLayout does not shrink its own row count when items are taken out, so this 0 has to
    // reflect the items still present.
    EXPECT_EQ(ScopeArcsRowDefinitionInfo::RowDefinitions(*scopeGrid), 0);
    ScopeArcsRowDefinitionInfo again(*scopeGrid);
    ScopeArcsRowDefinitionInfo next(*scopeGrid);
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    scopeGrid->getItemPosition(scopeGrid->indexOf(next.grid), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 1) << "the second line sits right below the first";
}

TEST_F(ScopeArcChips, TheGroupChoiceIsSizedForThePanesTeams)
{
    AbstractAttributeSubDialog dialog(projectPane);
    QWidget groups;
    QWidget border;
    WorkingHourGroupSelectLayout::Initialization(dialog, groups, border);
    const int teams = project->Masters().WorkingHourGroups().Count();
    EXPECT_EQ(groups.minimumHeight(), 40 * teams);
    EXPECT_EQ(border.minimumHeight(), WorkingHourGroupSelectLayout::BorderHeight(teams));

    // Centre works from the border's current size, so the size has to be set first.
    border.setFixedSize(300, 440);
    WorkingHourGroupSelectLayout::Centre(dialog, border);
    EXPECT_EQ(dialog.Frame().pos(), WorkingHourGroupSelectLayout::CentredPosition(projectPane->size(), {300, 440}));

    AbstractAttributeSubDialog loose(nullptr);
    QWidget untouched;
    WorkingHourGroupSelectLayout::Initialization(loose, untouched, border);
    EXPECT_EQ(untouched.minimumHeight(), 0) << "without a pane nothing is filled";
}

} // namespace
} // namespace quorvik::app
