/*
 * Pins the agent side of the designer rules: default names, the cost of a model change, catalogue
 * lookup, menu state, property values and table rows. Each test builds small agents in memory,
 * passes them to the functions of Rules and reads the result back from the return value or from
 * the agent, which several of the rules change in place. The helpers turn rows and table columns
 * into plain strings so that a whole list is compared at once. The model catalogue is static state
 * shared by the process, so the test that fills it has to empty it again.
 */
#include "app/designer/designer_rules.h"
#include "models/document/document.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

namespace Rules = app::DesignerRules;

// Builds one table cell or stored property. A missing text leaves Value empty, which the rules
// treat differently from a text such as "0"; the type is integer unless a caller names another.
Ref<models::AgentProperty> value(const std::string& name, const std::optional<std::string>& text,
                                 const std::string& type = "integer")
{
    auto made = MakeRef<models::AgentProperty>();
    made->Name = name;
    made->Type = type;
    made->Value = text;
    return made;
}

// Collects the values of a row, not its property names. An absent value becomes "-", so it stays
// distinct from an empty text in the comparisons.
std::vector<std::string> names(const List<Ref<models::AgentProperty>>& row)
{
    std::vector<std::string> texts;
    for (const auto& cell : row)
        texts.push_back(cell->Value.value_or("-"));
    return texts;
}

// The list is both input and output: each name handed out is appended to it. Starting from
// Default1, the first call yields Default0, the second finds 0 and 1 taken and yields Default2,
// and the third goes on to Default3.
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

// Properties alone leave the answer false, and so does a table list that is present but empty. One
// unit is enough to turn it true, so the rule looks at what the lists hold and not at whether they
// are set.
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

// Looks the shown entry up in steps: the agent's own model name first, then the header, and last
// the model's own name when neither is in the catalogue. Going by header first would show Walker
// for an agent that has Runner, as both carry the header Worker.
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
    // SetItems is static, so these three entries are visible to any code in the process until they
    // are replaced.
    models::AgentModel::SetItems({walker, runner, renamed});
    models::Agent agent(std::string("Ann"));
    // The area is here to be lost: binding a different model could drop it, and the check after
    // BindAgentModel shows that binding the agent's present model does not.
    agent.SetOperationArea(List<Ref<models::Arc>>{MakeRef<models::Arc>(std::string("A1"))});

    // Two entries share the header; the agent's own entry is the one shown.
    agent.SetAgentModel(runner);
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Runner");
    // A model that the catalogue no longer has keeps its own name.
    agent.SetAgentModel(entry("Mover", "Mover"));
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Mover");
    // Feeds the shown name straight back, as selecting an agent does. Mover is in no catalogue
    // entry by name or header, so the agent must come out with the model it had.
    Rules::BindAgentModel(agent, Rules::CatalogueNameOf(agent));
    EXPECT_EQ(agent.AgentModel()->Name(), "Mover");
    EXPECT_TRUE(agent.OperationArea()) << "selecting the agent loses nothing";
    // A model known by its header only is shown as the catalogue's entry with that header.
    agent.SetAgentModel(entry("Old", "Mover (new)"));
    EXPECT_EQ(Rules::CatalogueNameOf(agent), "Renamed");
    // Empties the shared catalogue for the tests that follow. The checks above are EXPECTs, which
    // do not leave the test early, so this line is reached even when one of them fails.
    models::AgentModel::SetItems({});
}

// The first argument is the zero-based position in the list. At 0 there is nothing above, at 2 of
// 3 nothing below, and a single agent can be neither moved nor deleted.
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

// Bool takes just the lowercase words, integer and double take no negative numbers, and an empty
// text is valid for a string but not for an integer.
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

// Covers text that is still being typed, so unfinished input has to survive: if "5." were cut to
// "5" at once, a fraction could not be entered. A refused text comes back unchanged with the flag
// set; a cleared one comes back empty.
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
    // Zeros at the end go only once the fraction has another digit: "5.50" becomes "5.5", while
    // "5.00" stays because "5.001" may follow. For a string, "00" counts as cleared, yet "0" under
    // the type regex is kept.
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
    // The final tidying removes a bare point or a fraction made of zeros alone. It leaves "2.50"
    // as it is, unlike the typing rule above, which shortens "5.50".
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("5.")), QStringLiteral("5"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("3.000")), QStringLiteral("3"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("0.0")), QStringLiteral("0"));
    EXPECT_EQ(Rules::TidyDoubleText(QStringLiteral("2.50")), QStringLiteral("2.50"));
}

// The last argument of StoreAgentProperty asks for removal. The agent's list is created by the
// first store, keeps its order when a value is replaced, and is dropped altogether with its last
// entry.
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
    // Speed is stored already, so its entry at index 0 is overwritten. Appending instead would
    // give three values, or put 2 behind 3.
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

// An absent list, an empty list and a list of blanks, zeros and missing values all count as
// nothing entered. One other value is enough to change the answer.
TEST(DesignerPropertyRules, EnteredValuesAreThoseNeitherBlankNorZero)
{
    EXPECT_FALSE(Rules::IsInputProperty(std::nullopt));
    EXPECT_FALSE(Rules::IsInputProperty(List<Ref<models::AgentProperty>>{}));
    EXPECT_FALSE(Rules::IsInputProperty(
        List<Ref<models::AgentProperty>>{value("A", " "), value("B", "0"), value("C", std::nullopt)}));
    EXPECT_TRUE(Rules::IsInputProperty(List<Ref<models::AgentProperty>>{value("A", "0"), value("B", "1")}));
    // Zero is matched as the exact text "0", so the same digit between spaces counts as entered
    // although a lone space does not.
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

// Reads one column from top to bottom. The table must have Rows, and each row must reach the index
// cell, as neither is checked here.
std::vector<std::string> column(const models::AgentTable& table, int cell)
{
    std::vector<std::string> texts;
    for (const auto& row : *table.Rows)
        texts.push_back(row[cell]->Value.value_or("-"));
    return texts;
}

// Rows are addressed by position. An add at 0 pushes the others down, an add at the row count
// appends, and the table itself is created by the first add. The ArcID column has no default, so
// the texts A1 and A2 written by hand identify the rows while they move.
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
    // A new row takes the default of each column, here 10 for Time, and a column without one gets
    // a cell with no value.
    EXPECT_EQ(column(*agent->Tables()->front(), 0), (std::vector<std::string>{"10", "10", "10"}));

    // Moves row 0 down by one, which swaps it with its neighbour; row 2 stays where it is.
    Rules::MoveAgentProperty(shape, +1, 0, agent, nullptr, std::string("TransportTable"));
    EXPECT_EQ(column(*agent->Tables()->front(), 1), (std::vector<std::string>{"A1", "-", "A2"}));
    // The position is passed as a variable because the delete writes to it: afterwards it is -1,
    // so the caller no longer points at a row that has gone.
    int position = 1;
    Rules::DeleteAgentProperty(shape, position, agent, nullptr, std::string("TransportTable"));
    EXPECT_EQ(column(*agent->Tables()->front(), 1), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(position, -1);

    // Another table name adds a second table at the end.
    Rules::AddAgentProperty(shape, 0, std::string("TwoWayArcTable"), agent, nullptr);
    ASSERT_EQ(agent->Tables()->Count(), 2);
    EXPECT_EQ(agent->Tables()->back()->Name, "TwoWayArcTable");
}

// With a numeric table type and no table default, both cells start at "0". That goes before the
// column defaults, since Time would otherwise have begun with its own 10.
TEST(DesignerTableRows, NumericTableWithoutDefaultStartsItsRowsAtZero)
{
    Rules::TableShape shape = passages();
    shape.type = "integer";
    shape.defvalue = std::string();
    const Ref<models::Agent> agent = MakeRef<models::Agent>(std::string("Tractor"));
    Rules::AddAgentProperty(shape, 0, std::nullopt, agent, nullptr);
    EXPECT_EQ(names((*agent->Tables()->front()->Rows)[0]), (std::vector<std::string>{"0", "0"}));
}

// No name is passed and the unit's only table has none, so the shape's name is given to that table
// and the row joins it. A second table beside it would split the rows, which the count of 1 rules
// out.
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

} // namespace
} // namespace quorvik::testing
