#include "app/designer/designer_rules.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

namespace Rules = app::DesignerRules;

Ref<models::AgentProperty> value(const std::string& name, const std::optional<std::string>& text,
                                 const std::string& type = "integer")
{
    auto made = MakeRef<models::AgentProperty>();
    made->Name = name;
    made->Type = type;
    made->Value = text;
    return made;
}

std::vector<std::string> names(const List<Ref<models::AgentProperty>>& row)
{
    std::vector<std::string> texts;
    for (const auto& cell : row)
        texts.push_back(cell->Value.value_or("-"));
    return texts;
}

TEST(DesignerAgentRules, GeneratedNamesCountOnAndSkipTheOnesHandedOut)
{
    QStringList generated{QStringLiteral("Default1")};
    EXPECT_EQ(Rules::GenerateAgentName(generated, 0), QStringLiteral("Default0"));
    EXPECT_EQ(Rules::GenerateAgentName(generated, 0), QStringLiteral("Default2"));
    EXPECT_EQ(Rules::GenerateAgentName(generated, 0), QStringLiteral("Default3"));
    // A fresh dialog starts again, whatever the project's agents are called.
    QStringList fresh;
    EXPECT_EQ(Rules::GenerateAgentName(fresh, 0), QStringLiteral("Default0"));
}

TEST(DesignerAgentRules, OnlyAreaTablesAndUnitsMakeAModelChangeCostly)
{
    models::Agent agent(std::string("Forklift"));
    agent.SetProperties(List<Ref<models::AgentProperty>>{value("Speed", "2")});
    EXPECT_FALSE(Rules::IsChangeAgent(agent));
    agent.SetTables(List<Ref<models::AgentTable>>{});
    EXPECT_FALSE(Rules::IsChangeAgent(agent)) << "an empty list holds nothing";
    agent.SetUnits(List<Ref<models::AgentUnit>>{MakeRef<models::AgentUnit>()});
    EXPECT_TRUE(Rules::IsChangeAgent(agent));
}

TEST(DesignerAgentRules, SelectingAnAgentKeepsItsModelWhenHeadersMislead)
{
    const auto entry = [](const std::string& name, const std::string& header) {
        auto model = MakeRef<models::AgentModel>();
        model->SetName(name);
        model->SetHeader(header);
        return model;
    };
    const Ref<models::AgentModel> walker = entry("Walker", "Worker");
    const Ref<models::AgentModel> runner = entry("Runner", "Worker");
    const Ref<models::AgentModel> renamed = entry("Renamed", "Mover (new)");
    models::AgentModel::SetItems({walker, runner, renamed});
    models::Agent agent(std::string("Ann"));
    agent.SetOperationArea(List<Ref<models::Arc>>{MakeRef<models::Arc>(std::string("A1"))});

    // Two entries share the header; the agent's own entry is the one shown.
    agent.SetAgentModel(runner);
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Runner");
    // A model that the catalogue no longer has keeps its own name.
    agent.SetAgentModel(entry("Mover", "Mover"));
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Mover");
    Rules::BindAgentModel(agent, Rules::CatalogueNameOf(agent));
    EXPECT_EQ(agent.AgentModel()->Name(), "Mover");
    EXPECT_TRUE(agent.OperationArea()) << "selecting the agent loses nothing";
    // A model known by its header only is shown as the catalogue's entry with that header.
    agent.SetAgentModel(entry("Old", "Mover (new)"));
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Renamed");
    models::AgentModel::SetItems({});
}

TEST(DesignerAgentRules, AgentMenuOffersOnlyMovesInsideTheList)
{
    const auto one = Rules::AgentMenuState(0, 1, 1);
    EXPECT_FALSE(one.canUp || one.canDown || one.canDelete);
    const auto first = Rules::AgentMenuState(0, 3, 3);
    EXPECT_FALSE(first.canUp);
    EXPECT_TRUE(first.canDown && first.canDelete);
    const auto last = Rules::AgentMenuState(2, 3, 3);
    EXPECT_TRUE(last.canUp);
    EXPECT_FALSE(last.canDown);
}

TEST(DesignerPropertyRules, ValidationByType)
{
    struct Case
    {
        const char* type;
        const char* text;
        bool valid;
    };
    for (const Case& c : {Case{"bool", "true", true}, Case{"bool", "false", true}, Case{"bool", "True", false},
                          Case{"integer", "0", true}, Case{"integer", "1.5", false}, Case{"integer", "-1", false},
                          Case{"integer", "", false}, Case{"double", "2.5", true}, Case{"double", "-0.5", false},
                          Case{"double", "NaN", false}, Case{"string", "", true}, Case{"string", "anything", true}})
        EXPECT_EQ(Rules::AgentPropertyValidate(QString::fromLatin1(c.type), QString::fromUtf8(c.text)), c.valid)
            << c.type << " " << c.text;
}

TEST(DesignerPropertyRules, TypingIsTidiedByType)
{
    struct Case
    {
        const char* type;
        const char* typed;
        const char* shown;
        bool cleared;
        bool refused;
    };
    for (const Case& c : {Case{"integer", "007", "7", false, false}, Case{"integer", "-5", "-5", false, true},
                          Case{"integer", "  ", "", true, false}, Case{"double", "5.", "5.", false, false},
                          Case{"double", "5.00", "5.00", false, false}, Case{"double", "5.50", "5.5", false, false},
                          Case{"double", "x", "x", false, true}, Case{"string", "00", "", true, false},
                          Case{"string", "abc", "abc", false, false}, Case{"regex", "0", "0", false, false}}) {
        const Rules::TypedText typed =
            Rules::NormalisePropertyText(QString::fromLatin1(c.type), QString::fromLatin1(c.typed));
        EXPECT_EQ(typed.text, QString::fromLatin1(c.shown)) << c.type << " " << c.typed;
        EXPECT_EQ(typed.cleared, c.cleared) << c.type << " " << c.typed;
        EXPECT_EQ(typed.refused, c.refused) << c.type << " " << c.typed;
    }
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("5.")), QStringLiteral("5"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("3.000")), QStringLiteral("3"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("0.0")), QStringLiteral("0"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("2.50")), QStringLiteral("2.50"));
}

TEST(DesignerPropertyRules, StoredValuesGrowAtTheEndKeepTheirPlaceAndCloseUp)
{
    models::Agent agent(std::string("Worker"));
    models::Property speed;
    speed.Name = "Speed";
    speed.Type = "double";
    models::Property skill;
    skill.Name = "Skill";
    skill.Type = "integer";
    Rules::StoreAgentProperty(agent, speed, QStringLiteral("1.5"), false);
    Rules::StoreAgentProperty(agent, skill, QStringLiteral("3"), false);
    Rules::StoreAgentProperty(agent, speed, QStringLiteral("2"), false);
    ASSERT_TRUE(agent.Properties());
    EXPECT_EQ(names(*agent.Properties()), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(agent.Properties()->front()->Name, "Speed");
    Rules::StoreAgentProperty(agent, speed, QString(), true);
    EXPECT_EQ(names(*agent.Properties()), (std::vector<std::string>{"3"}));
    Rules::StoreAgentProperty(agent, skill, QString(), true);
    EXPECT_FALSE(agent.Properties()) << "no entry left means no list";
    Rules::StoreAgentProperty(agent, skill, QString(), true);
    EXPECT_FALSE(agent.Properties()) << "a cleared value that was never stored stores nothing";
}

TEST(DesignerPropertyRules, EnteredValuesAreThoseNeitherBlankNorZero)
{
    EXPECT_FALSE(Rules::IsInputProperty(std::nullopt));
    EXPECT_FALSE(Rules::IsInputProperty(List<Ref<models::AgentProperty>>{}));
    EXPECT_FALSE(Rules::IsInputProperty(
        List<Ref<models::AgentProperty>>{value("A", " "), value("B", "0"), value("C", std::nullopt)}));
    EXPECT_TRUE(Rules::IsInputProperty(List<Ref<models::AgentProperty>>{value("A", "0"), value("B", "1")}));
    EXPECT_TRUE(Rules::IsInputProperty(List<Ref<models::AgentProperty>>{value("A", " 0 ")}));
}

/// A table of two columns, Time (default 10) and ArcID (no default).
Rules::TableShape passages()
{
    return {std::string("TransportTable"),
            std::string("table"),
            std::string("x"),
            {{std::string("integer"), std::string("Time"), std::string("10")},
             {std::string("string"), std::string("ArcID"), std::nullopt}}};
}

std::vector<std::string> column(const models::AgentTable& table, int cell)
{
    std::vector<std::string> texts;
    for (const auto& row : *table.Rows)
        texts.push_back(row[cell]->Value.value_or("-"));
    return texts;
}

TEST(DesignerTableRows, InsertDeleteAndSwapRowsOfAnAgentTable)
{
    const Ref<models::Agent> agent = MakeRef<models::Agent>(std::string("Tractor"));
    const Rules::TableShape shape = passages();
    Rules::AddAgentProperty(shape, 0, std::string("TransportTable"), agent, nullptr);
    ASSERT_TRUE(agent->Tables());
    const Ptr<models::AgentTable> table = agent->Tables()->front();
    EXPECT_EQ(table->Name, "TransportTable");
    (*table->Rows)[0][1]->Value = "A1";
    Rules::AddAgentProperty(shape, 1, std::string("TransportTable"), agent, nullptr);
    (*agent->Tables()->front()->Rows)[1][1]->Value = "A2";
    Rules::AddAgentProperty(shape, 0, std::string("TransportTable"), agent, nullptr);
    EXPECT_EQ(column(*agent->Tables()->front(), 1), (std::vector<std::string>{"-", "A1", "A2"}));
    EXPECT_EQ(column(*agent->Tables()->front(), 0), (std::vector<std::string>{"10", "10", "10"}));

    Rules::MoveAgentProperty(shape, +1, 0, agent, nullptr, std::string("TransportTable"));
    EXPECT_EQ(column(*agent->Tables()->front(), 1), (std::vector<std::string>{"A1", "-", "A2"}));
    int position = 1;
    Rules::DeleteAgentProperty(shape, position, agent, nullptr, std::string("TransportTable"));
    EXPECT_EQ(column(*agent->Tables()->front(), 1), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(position, -1);

    // Another table name adds a second table at the end.
    Rules::AddAgentProperty(shape, 0, std::string("TwoWayArcTable"), agent, nullptr);
    ASSERT_EQ(agent->Tables()->Count(), 2);
    EXPECT_EQ(agent->Tables()->back()->Name, "TwoWayArcTable");
}

TEST(DesignerTableRows, NumericTableWithoutDefaultStartsItsRowsAtZero)
{
    Rules::TableShape shape = passages();
    shape.type = "integer";
    shape.defvalue = std::string();
    const Ref<models::Agent> agent = MakeRef<models::Agent>(std::string("Tractor"));
    Rules::AddAgentProperty(shape, 0, std::nullopt, agent, nullptr);
    EXPECT_EQ(names((*agent->Tables()->front()->Rows)[0]), (std::vector<std::string>{"0", "0"}));
}

TEST(DesignerTableRows, AUnitsOnlyUnnamedTableTakesTheNameOfTheTableAskedFor)
{
    const auto unit = MakeRef<models::AgentUnit>();
    const auto table = MakeRef<models::AgentTable>();
    table->Rows = List<List<Ref<models::AgentProperty>>>{{value("Time", "5"), value("ArcID", "A9", "string")}};
    unit->SetTables(List<Ref<models::AgentTable>>{table});
    Rules::AddAgentProperty(passages(), 1, std::nullopt, nullptr, unit);
    ASSERT_EQ(unit->Tables()->Count(), 1);
    EXPECT_EQ(table->Name, "TransportTable");
    EXPECT_EQ(column(*table, 1), (std::vector<std::string>{"A9", "-"}));
}

class DesignerMembers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Transport("Cut", "Weld", 5);
        Project = factory.Build();
        auto& groups = Project->Masters().WorkingHourGroups();
        groups.Clear();
        Night = groups.AddNew(std::string("Night"));
        Day = groups.AddNew(std::string("Day"));
        Agent = MakeRef<models::Agent>(std::string("Worker"));
        Other = MakeRef<models::Agent>(std::string("Vehicle"));
    }

    Ref<models::Member> Add(const std::string& name, const Ref<models::WorkingHourGroup>& group,
                            const Ref<models::Agent>& agent)
    {
        auto member = MakeRef<models::Member>(name);
        member->SetAgent(agent);
        member->SetWorkingHourGroup(group);
        Project->Assets().Members().Add(member);
        return member;
    }

    static Ref<models::IconData> Icon(int id, const std::string& name, int type = 0x100)
    {
        auto icon = MakeRef<models::IconData>();
        icon->Id = id;
        icon->Name = name;
        icon->Type = type;
        return icon;
    }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (const auto& member : Project->Assets().Members())
            order.push_back(*member->Name());
        return order;
    }

    Ref<models::Project> Project;
    Ref<models::WorkingHourGroup> Night;
    Ref<models::WorkingHourGroup> Day;
    Ref<models::Agent> Agent;
    Ref<models::Agent> Other;
};

TEST_F(DesignerMembers, DrawingGroupsByNameNamesBlanksAndMatchesIcons)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto blank = Add(" ", Day, Agent);
    Add("Bob", Night, Other);
    const auto again = Add("", Night, Agent);
    const auto twin = Project->Masters().WorkingHourGroups().AddNew(std::string("Day"));
    const auto cy = Add("Cy", twin, Agent);
    const List<Ref<models::IconData>> icons{Icon(1, "w0"), Icon(2, "w1")};
    ann->SetIcon(Icon(7, "w1"));
    cy->SetIcon(Icon(8, "gone"));

    const auto groups = Rules::DrawMembers(*Project, *Agent, icons);
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].key, QStringLiteral("Day"));
    EXPECT_EQ(groups[0].members, (List<Ptr<models::Member>>{blank, cy})) << "groups of equal names share a header";
    EXPECT_EQ(groups[1].key, QStringLiteral("Night"));
    EXPECT_EQ(groups[1].members, (List<Ptr<models::Member>>{ann, again}));
    EXPECT_EQ(blank->Name(), "EMPTY1");
    EXPECT_EQ(again->Name(), "EMPTY2");
    EXPECT_EQ(ann->Icon().Get(), icons[1].Get()) << "an icon is matched by name";
    EXPECT_EQ(blank->Icon().Get(), icons[1].Get()) << "a member without an icon shows the last one";
    EXPECT_FALSE(cy->Icon()) << "an icon whose name is gone is lost";

    blank->SetName(std::string(""));
    Rules::DrawMembers(*Project, *Agent, icons);
    EXPECT_EQ(blank->Name(), "EMPTY1") << "each drawing counts from 1 again";
}

TEST_F(DesignerMembers, IconsCycleInOrderAndWrapAround)
{
    const List<Ref<models::IconData>> icons{Icon(1, "a"), Icon(5, "b"), Icon(9, "c")};
    EXPECT_EQ(Rules::GetNextIconData(icons, std::nullopt).Get(), icons[0].Get());
    EXPECT_EQ(Rules::GetNextIconData(icons, 5).Get(), icons[2].Get());
    EXPECT_EQ(Rules::GetNextIconData(icons, 9).Get(), icons[0].Get());
    EXPECT_EQ(Rules::GetNextIconData(icons, 4).Get(), icons[0].Get());
    EXPECT_FALSE(Rules::GetNextIconData(std::nullopt, 1));
    Project->SetIconList(MakeRef<models::IconCatalogue>(models::IconCatalogue{Icon(3, "x", -1), Icon(4, "y")}));
    ASSERT_EQ(Rules::MemberIcons(*Project).Count(), 1);
    EXPECT_EQ(Rules::MemberIcons(*Project).front()->Id, 4);
}

TEST_F(DesignerMembers, MenuOffersMovesWithinTheGroupAndToNeighbouringGroups)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto bob = Add("Bob", Night, Agent);
    const auto cy = Add("Cy", Day, Agent);
    const auto groups = Rules::DrawMembers(*Project, *Agent, std::nullopt);
    const auto first = Rules::MemberMenu(*Project, *Agent, *ann, groups);
    EXPECT_FALSE(first.canUp);
    EXPECT_TRUE(first.canDown);
    EXPECT_TRUE(first.canPreviousGroup) << "Night sorts after Day";
    EXPECT_FALSE(first.canNextGroup);
    const auto alone = Rules::MemberMenu(*Project, *Agent, *cy, groups);
    EXPECT_FALSE(alone.canUp || alone.canDown);
    EXPECT_FALSE(alone.canPreviousGroup);
    EXPECT_TRUE(alone.canNextGroup);
    EXPECT_FALSE(Rules::MemberMenu(*Project, *Agent, *bob, groups).canDown);
}

TEST_F(DesignerMembers, MovesPassTheNeighbourAndJoinTheOtherGroupAtItsEnd)
{
    const auto ann = Add("Ann", Night, Agent);
    Add("Vic", Day, Other);
    const auto bob = Add("Bob", Night, Agent);
    const auto cy = Add("Cy", Day, Agent);
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Vic", "Cy"}));
    // Day sorts first, so the next group of a Day member is Night.
    const auto groups = Rules::DrawMembers(*Project, *Agent, std::nullopt);
    Rules::AssetMoveGroupForwardOrBackward(Project->Assets(), *cy, groups, +1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Cy", "Vic"}));
    EXPECT_EQ(cy->WorkingHourGroup().Get(), Night.Get());
    Rules::AssetMoveGroupForwardOrBackward(Project->Assets(), *ann, groups, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cy", "Vic", "Ann"})) << "after the last Day member";
    EXPECT_EQ(ann->WorkingHourGroup().Get(), Day.Get());
}

TEST_F(DesignerMembers, AMoveUpOrDownPassesTheNeighbourThatTheGridShows)
{
    Add("Ann", Night, Agent);
    Add("Vic", Night, Other);
    const auto bob = Add("Bob", Night, Agent);
    Add("Wes", Night, Other);
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Vic", "Wes"})) << "past Ann, not only past Vic";
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, +1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Ann", "Bob", "Vic", "Wes"}));
}

TEST_F(DesignerMembers, DeletingMembersTakesThemOutOfTheActivities)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto bob = Add("Bob", Night, Agent);
    Add("Vic", Day, Other);
    models::StationActivity& cut = *Project->StationActivities()[0];
    auto tooling = MakeRef<models::ToolingActivity>();
    cut.ToolingActivities().Add(tooling);
    const Ref<models::TransportActivity> transport = Project->TransportActivities()[0];
    for (const auto& member : {ann, bob}) {
        cut.Assignments().Add(member);
        tooling->Assignments().Add(member);
        transport->Assignments().Add(member);
    }
    Rules::DeleteMember(*Project, *ann);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Vic"}));
    EXPECT_FALSE(cut.Assignments().Contains(ann.Get()));
    EXPECT_FALSE(tooling->Assignments().Contains(ann.Get()));
    EXPECT_FALSE(transport->Assignments().Contains(ann.Get()));

    Rules::DeleteAgentMembers(*Project, *Agent);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Vic"}));
    EXPECT_FALSE(transport->Assignments().Contains(bob.Get()));
    EXPECT_FALSE(cut.Assignments().Contains(bob.Get()));
}

TEST(DesignerMemberRules, PersonnelNumbersMustBePositive)
{
    EXPECT_FALSE(Rules::PersonnelNumberError(QStringLiteral("3")));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("0")),
              QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage"));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("-3")),
              QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage"));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("abc")),
              QStringLiteral("AgentDesignerDialog__Validate_ErrorMessage"));
}

TEST(DesignerScopeRules, TilesBreakAfterTenOrOnceTheLineIsWide)
{
    QStringList shortTiles;
    for (int i = 0; i < 11; ++i)
        shortTiles << QStringLiteral("A(P->N)");
    const std::vector<int> lines = Rules::ScopeTileLines(shortTiles, 10, 10000);
    EXPECT_EQ(lines[9], 0);
    EXPECT_EQ(lines[10], 1);
    // 10 x 20 + 6 = 206 per tile: the second tile crosses 300 and stays, the third starts a line.
    const QStringList longTiles{QString(20, QLatin1Char('x')), QString(20, QLatin1Char('y')),
                                QString(20, QLatin1Char('z'))};
    EXPECT_EQ(Rules::ScopeTileLines(longTiles, 10, 300), (std::vector<int>{0, 0, 1}));
}

/// Ports P1 (station F1) and P2 (station F2) and nodes N1, N2 on one layout; arcs P1->N1, N1->N2, P2->N2 shown.
class DesignerReach : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Port("F1", "P1", 0, -1).Port("F2", "P2", 0, -1);
        factory.Node("N1", 3, 10).Node("N2", 13, 10);
        Project = factory.Build();
        models::Layout& hall = *Project->Layouts()[0];
        P1 = hall.Stations()[0]->Ports()[0];
        P2 = hall.Stations()[1]->Ports()[0];
        N1 = hall.Nodes()[0];
        N2 = hall.Nodes()[1];
        A1 = arc("A1", P1, N1);
        A2 = arc("A2", N1, N2);
        A3 = arc("A3", P2, N2);
        Floor.ports = {P2, P1};
        Floor.nodes = {N2, N1};
        for (const auto& [a, from, to] : {std::tuple{A1, Ptr<models::PathPoint>(P1), Ptr<models::PathPoint>(N1)},
                                          std::tuple{A2, Ptr<models::PathPoint>(N1), Ptr<models::PathPoint>(N2)},
                                          std::tuple{A3, Ptr<models::PathPoint>(P2), Ptr<models::PathPoint>(N2)}})
            Floor.arcs.push_back({a, from, to});
    }

    static Ref<models::Arc> arc(const std::string& name, const Ref<models::Port>& from, const Ref<models::Node>& to)
    {
        auto made = MakeRef<models::Arc>(name);
        made->SetDestination(to);
        from->Arcs().Add(made);
        return made;
    }
    static Ref<models::Arc> arc(const std::string& name, const Ref<models::Node>& from, const Ref<models::Node>& to)
    {
        auto made = MakeRef<models::Arc>(name);
        made->SetDestination(to);
        from->Arcs().Add(made);
        return made;
    }

    static std::vector<std::string> Names(const auto& places)
    {
        std::vector<std::string> texts;
        for (const auto& place : places)
            texts.push_back(*place->Name());
        return texts;
    }

    Ref<models::Project> Project;
    Ref<models::Port> P1, P2;
    Ref<models::Node> N1, N2;
    Ref<models::Arc> A1, A2, A3;
    Rules::FloorPlaces Floor;
};

TEST_F(DesignerReach, ScopeReachesItsEndsAndThePortsWhoseArcsItNames)
{
    // N2 and the node A2 starts from; P2 because an arc of its station runs to N2.
    const Rules::ReachedPlaces reached = Rules::ReachPlaces(List<Ref<models::Arc>>{A2}, Floor);
    EXPECT_EQ(Names(reached.nodes), (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(Names(reached.ports), (std::vector<std::string>{"P2"}));

    const Rules::ReachedPlaces wide = Rules::ReachPlaces(List<Ref<models::Arc>>{A3, A1, A2}, Floor);
    EXPECT_EQ(Names(wide.ports), (std::vector<std::string>{"P1", "P2"})) << "ports sorted by name";
    EXPECT_EQ(Names(wide.nodes), (std::vector<std::string>{"N1", "N2"})) << "each place once";
    EXPECT_TRUE(Rules::ReachPlaces(std::nullopt, Floor).nodes.IsEmpty());
}

TEST_F(DesignerReach, ArcsThatTheFloorDoesNotShowReachNothing)
{
    Floor.arcs.RemoveAt(1);
    EXPECT_TRUE(Rules::ReachPlaces(List<Ref<models::Arc>>{A2}, Floor).nodes.IsEmpty());
}

TEST_F(DesignerReach, UnitsOutsideTheReachedPlacesArePruned)
{
    models::Agent agent(std::string("Tractor"));
    List<Ref<models::AgentUnit>> units;
    for (const Ref<models::PathPoint>& place :
         {Ref<models::PathPoint>(N1), Ref<models::PathPoint>(N2), Ref<models::PathPoint>(P1)}) {
        auto unit = MakeRef<models::AgentUnit>();
        unit->SetTarget(place);
        units.push_back(unit);
    }
    agent.SetUnits(units);
    Rules::PruneUnits(agent, List<Ptr<models::PathPoint>>{N2}, Floor);
    ASSERT_EQ(agent.Units()->Count(), 1);
    EXPECT_EQ(agent.Units()->front()->Target().Get(), N2.Get());
    EXPECT_EQ(Rules::UnitAt(agent, *N2).Get(), agent.Units()->front().Get());
    EXPECT_FALSE(Rules::UnitAt(agent, *N1));
}

TEST_F(DesignerReach, UnitsOnAFloorThatIsNotShownAreKept)
{
    models::Agent agent(std::string("Tractor"));
    List<Ref<models::AgentUnit>> units;
    for (const Ref<models::PathPoint>& place : {Ref<models::PathPoint>(N1), Ref<models::PathPoint>(P1)}) {
        auto unit = MakeRef<models::AgentUnit>();
        unit->SetTarget(place);
        units.push_back(unit);
    }
    units.push_back(MakeRef<models::AgentUnit>());
    agent.SetUnits(units);
    // P1 stands on a floor that the layout pane does not show; the unit without a place goes.
    Floor.ports = {P2};
    Rules::PruneUnits(agent, {}, Floor);
    ASSERT_EQ(agent.Units()->Count(), 1);
    EXPECT_EQ(agent.Units()->front()->Target().Get(), P1.Get());
}

TEST_F(DesignerReach, AddingArcsKeepsTheScopeAndReportsWhenNothingIsNew)
{
    models::Agent agent(std::string("Tractor"));
    agent.SetOperationArea(List<Ref<models::Arc>>{A1});
    EXPECT_FALSE(Rules::AddScopeArcs(agent, {A1}));
    const auto scope = Rules::AddScopeArcs(agent, {A1, A3, A2});
    ASSERT_TRUE(scope);
    EXPECT_EQ(Names(*scope), (std::vector<std::string>{"A1", "A3", "A2"}));
    agent.SetOperationArea(*scope);
    EXPECT_EQ(Names(Rules::RemoveScopeArcs(agent, {A1.Get(), A2.Get()})), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(Rules::ScopeTileText(*A1, P1, N1), QStringLiteral("A1(P1->N1)"));
    EXPECT_EQ(Rules::ScopeTileText(*A1, nullptr, N1), QStringLiteral("A1(->N1)"));
}

} // namespace
} // namespace quorvik::testing
