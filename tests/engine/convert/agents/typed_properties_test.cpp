/*
 * Checks how an agent's properties and tables, stored as a type word, a name and a text, become
 * typed values. Direct reading through getProperty and getPropertiesOnTable is strict, so a wrong
 * type or a text that does not parse throws. The other path fills the parameter stores of an
 * AgentInfo through addAgentParams and setAgentTable, with one store for each type, and there a
 * bad table cell becomes zero or false. The two paths differ on purpose-built edge cases such as
 * duplicates, empty texts and unknown type words, so a change to one should not be carried over to
 * the other unchecked.
 */
#include "agent_fixture.h"

#include "base/errors.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine::convert {
namespace {

using fixture::Cell;
using fixture::makeDefinition;
using fixture::makeProperties;
using fixture::makeTable;

TEST(TypedProperties, AnOwnValueWinsOverTheModelsDefaultByItsOwnTypeWord)
{
    // Type words are matched without regard to case: "INT" and "int" both serve an int, "double"
    // and "DOUBLE" a double.
    const PropertyDefinitions model = List{makeDefinition("INT", "Count", "3"), makeDefinition("double", "Speed", "")};
    EXPECT_EQ(getProperty<int>(std::nullopt, model, "Count"), 3);
    EXPECT_EQ(getProperty<int>(makeProperties({{"int", "Count", "5"}}), model, "Count"), 5);
    // The first of two namesakes counts, and an own value counts even when it is empty.
    EXPECT_DOUBLE_EQ(
        getProperty<double>(makeProperties({{"double", "Speed", "1.5"}, {"DOUBLE", "Speed", "9"}}), model, "Speed"),
        1.5);
    // The agent's entry is a STRING although the model declares Count as INT. The own type word
    // decides, so reading it as a string works and gives the empty text, not the default "3".
    EXPECT_EQ(getProperty<std::optional<std::string>>(makeProperties({{"STRING", "Count", ""}}), model, "Count"), "");
    EXPECT_TRUE(getProperty<bool>(makeProperties({{"Bool", "On", "TRUE"}}), std::nullopt, "On"));
}

TEST(TypedProperties, WhatIsFoundNowhereIsZero)
{
    EXPECT_EQ(getProperty<int>(std::nullopt, std::nullopt, "Count"), 0);
    // A property of the right type but another name does not count, so the result is the type's
    // zero value.
    EXPECT_FALSE(getProperty<bool>(makeProperties({{"BOOL", "Other", "true"}}), std::nullopt, "On"));
    // For an optional string, nothing found is nullopt, which stays distinct from the empty text
    // of an entry that exists.
    EXPECT_EQ(getProperty<std::optional<std::string>>(std::nullopt, std::nullopt, "Name"), std::nullopt);
}

TEST(TypedProperties, ATypeIsNeverConvertedAndAValueMustParse)
{
    // Two failures are kept apart. CastError means that the type word does not fit the type asked
    // for, even where the text would parse, as with "12" in a STRING. FormatError means that the
    // type fits but the text does not: "Whole" gives the first when read as a string and the
    // second when read as an int.
    const AgentProperties properties = makeProperties({{"STRING", "Text", "12"},
                                                       {"SELECT", "Choice", "7"},
                                                       {"DOUBLE", "Real", "2"},
                                                       {"INT", "Whole", "1.5"},
                                                       {"INT", "Trailing", "3x"},
                                                       {"DOUBLE", "Absent", std::nullopt}});
    EXPECT_THROW(getProperty<int>(properties, std::nullopt, "Text"), CastError);
    EXPECT_THROW(getProperty<int>(properties, std::nullopt, "Choice"), CastError);
    EXPECT_THROW(getProperty<int>(properties, std::nullopt, "Real"), CastError);
    EXPECT_THROW(getProperty<std::optional<std::string>>(properties, std::nullopt, "Whole"), CastError);
    EXPECT_THROW(getProperty<int>(properties, std::nullopt, "Whole"), FormatError);
    EXPECT_THROW(getProperty<int>(properties, std::nullopt, "Trailing"), FormatError);
    // An entry without a value is not treated as missing: it throws instead of giving zero.
    EXPECT_THROW(getProperty<double>(properties, std::nullopt, "Absent"), FormatError);
}

TEST(TypedProperties, AColumnHasAValueForEveryRowAndNoneForATableWithoutRows)
{
    const AgentTables tables = List{
        makeTable("Empty", {}),
        makeTable("LU", {{{"INT", "Number", "2"}}, {{"STRING", "Other", "x"}}, {{"INT", "Number", "4"}}}),
        makeTable("LU", {{{"INT", "Number", "9"}}}),
    };
    // The second row has no Number, so it gives 0 and the result stays in step with the rows: 2,
    // 0, 4. The later table of the same name is ignored, so 9 does not appear.
    EXPECT_EQ(getPropertiesOnTable<int>(tables, "LU", "Number"), List<int>({2, 0, 4}));
    // A column that no row has still gives one empty entry for each of the three rows; nullopt is
    // kept for a table that is absent or has no rows.
    EXPECT_EQ(getPropertiesOnTable<std::optional<std::string>>(tables, "LU", "Missing")->size(), 3u);
    EXPECT_EQ(getPropertiesOnTable<int>(tables, "Empty", "Number"), std::nullopt);
    EXPECT_EQ(getPropertiesOnTable<int>(tables, "Nowhere", "Number"), std::nullopt);
    EXPECT_FALSE(getPropertyTable(std::nullopt, "LU"));
}

TEST(TypedProperties, TransportKeysGoByProcessThenStationThenNextProcess)
{
    CpnModel model{ModelSettings{}};
    const Symbol a("A:1"), b("B:1");
    const std::tuple<Symbol, Ptr<Station>, Symbol> first(a, nullptr, Symbol("x"));
    // The process decides first: "A:1" comes before "B:1" although "x" comes after "a". With equal
    // processes and two null stations, the next process decides, as the line below shows.
    EXPECT_LT(compareTuple(first, {b, nullptr, Symbol("a")}), 0);
    EXPECT_GT(compareTuple(first, {a, nullptr, Symbol("a")}), 0);
    EXPECT_EQ(compareTuple(first, {a, nullptr, Symbol("x")}), 0);
    // Linguistic, not by code: "a" before "B".
    EXPECT_LT(compareTuple({Symbol("a"), nullptr, {}}, {Symbol("B"), nullptr, {}}), 0);
}

/// The stores of a record, as `addAgentParams` fills them.
class ParameterStores : public ::testing::Test
{
protected:
    CpnModel model{ModelSettings{}};
    AgentInfo& info =
        *model.Make<AgentInfo>("\t0"_sym, "Agent"_sym, "0"_sym, "M"_sym, ""_sym, model, ElementType::Agent);
    AgentParameters& stores = info.Parameters();
};

TEST_F(ParameterStores, DeclaredParametersTakeTheAgentsValueAndType)
{
    // The declarations decide which names are stored, and the agent's entry decides value and
    // type. Count is declared as INTEGER but lands in the string store as "abc", and Undeclared is
    // dropped. "NUMBER" is not a known type word, so Odd is kept as a string.
    const PropertyDefinitions declared =
        List{makeDefinition("INTEGER", "Count", "5"), makeDefinition("double", "Speed", "1.5"),
             makeDefinition("NUMBER", "Odd", "x")};
    addAgentParams(declared, makeProperties({{"STRING", "Count", "abc"}, {"INT", "Undeclared", "1"}}), std::nullopt,
                   info);
    EXPECT_EQ(stores.GetStringProperty("Count"_sym), "abc");
    EXPECT_EQ(stores.GetIntProperty("Count"_sym), std::nullopt);
    EXPECT_EQ(stores.GetDoubleProperty("Speed"_sym), 1.5);
    EXPECT_EQ(stores.GetStringProperty("Odd"_sym), "x");
    EXPECT_FALSE(stores.GetIntProperty("Undeclared"_sym));

    // An empty default of a numeric type throws here, unlike a bad table cell, and nothing may be
    // stored under the name.
    EXPECT_THROW(addAgentParams(List{makeDefinition("DOUBLE", "Length", "")}, std::nullopt, std::nullopt, info),
                 FormatError);
    EXPECT_FALSE(stores.GetDoubleProperty("Length"_sym));
}

TEST_F(ParameterStores, ARowKeepsItsCellsTogetherAndACellNeverFails)
{
    // The first row names A twice and the last cell wins, so A is 2; getProperty takes the first
    // of two namesakes instead. In the second row "abc", "yes" and the empty INT must become 0,
    // false and 0.
    const Ref<models::AgentTable> table = makeTable(
        "T", {{{"DOUBLE", "A", "1.5"}, {"STRING", "B", "x"}, {"DOUBLE", "A", "2"}},
              {{"DOUBLE", "A", "abc"}, {"BOOL", "C", "yes"}, {"INT", "D", ""}, {"NUMBER", "E", "1"}, {"", "F", "1"}}});
    setAgentTable(info, *table);
    const ParameterTable<double>& doubles = *stores.GetDoubleParametersOnTable("T"_sym);
    ASSERT_EQ(doubles.size(), 2u);
    EXPECT_EQ(doubles[0].Count(), 1);
    EXPECT_EQ(doubles[0].At("A"_sym), 2);
    EXPECT_EQ(doubles[1].At("A"_sym), 0);
    EXPECT_EQ((*stores.GetStringParametersOnTable("T"_sym))[0].At("B"_sym), "x");
    // Each type's table has an entry for every row, even an empty one, so the same index means the
    // same row in all four.
    EXPECT_TRUE((*stores.GetIntParametersOnTable("T"_sym))[0].IsEmpty());
    EXPECT_EQ((*stores.GetIntParametersOnTable("T"_sym))[1].At("D"_sym), 0);
    EXPECT_FALSE((*stores.GetBoolParametersOnTable("T"_sym))[1].At("C"_sym));
    // Cells with an unknown or empty type word are stored nowhere, whereas a declared parameter of
    // type "NUMBER" goes to the string store.
    EXPECT_EQ((*stores.GetStringParametersOnTable("T"_sym))[1].Count(), 0);
}

TEST_F(ParameterStores, TheRecordsTablesAreCellByCellAndOnlyTheTypesThatOccur)
{
    const Ref<models::Agent> agent = fixture::makeAgent("M", {makeDefinition("bool", "AllTwoWay", "false")});
    agent->SetTables(List{
        makeTable("T", {{{"DOUBLE", "A", "1"}, {"BOOL", "B", "true"}}, {{"DOUBLE", "A", "2"}, {"BOOL", "B", "false"}}}),
        makeTable("Empty", {})});
    addAgentParams(*agent, info);
    EXPECT_EQ(stores.GetBoolProperty("AllTwoWay"_sym), false);
    EXPECT_EQ(stores.GetDoubleParametersOnTable("T"_sym)->size(), 2u);
    EXPECT_EQ(stores.GetBoolParametersOnTable("T"_sym)->size(), 2u);
    // Types that no cell uses get no table at all here, while setAgentTable makes empty rows for
    // them. Callers must therefore check for null.
    EXPECT_FALSE(stores.GetIntParametersOnTable("T"_sym));
    EXPECT_FALSE(stores.GetStringParametersOnTable("T"_sym));
    EXPECT_FALSE(stores.GetDoubleParametersOnTable("Empty"_sym));

    // A second call appends to the tables of the same name.
    addAgentParams(*agent, info);
    EXPECT_EQ(stores.GetDoubleParametersOnTable("T"_sym)->size(), 4u);
}

TEST_F(ParameterStores, TheCloneOfARecordSharesNoRow)
{
    stores.AddProperty("Speed"_sym, 2.0);
    stores.SetPropertiesOnTable("T"_sym, {}, {{{"A"_sym, 1.0}}}, {}, {});
    CpnModel other{ModelSettings{}};
    const Ptr<AgentInfo> copy = info.Clone(other);
    // The change is made through the copy, and the original row must still hold 1.0; a shared row
    // would show 5.0 there.
    copy->Parameters().DblPropertyTables.At("T"_sym)[0].Set("A"_sym, 5.0);
    EXPECT_EQ((*stores.GetDoubleParametersOnTable("T"_sym))[0].At("A"_sym), 1.0);
    EXPECT_EQ(copy->Parameters().GetDoubleProperty("Speed"_sym), 2.0);
    EXPECT_EQ(copy->AgentModel(), "M"_sym);
    EXPECT_FALSE(copy->PathManager());
}

TEST(StringColumns, OnlyStringCellsOfTheColumnAreTaken)
{
    const Ref<models::Agent> agent = fixture::makeAgent("WorkerWithPassage");
    agent->SetTables(List{makeTable("TwoWayArcTable", {{{"STRING", "ArcID", "a"}},
                                                       {{"SELECT", "ArcID", "b"}},
                                                       {{"string", "ArcID", "a"}, {"STRING", "Other", "c"}}})});
    // "a" stands in two rows, once under "STRING" and once under "string", and counts once because
    // the result is a set. "b" is a SELECT cell and "c" belongs to another column, so neither is
    // taken.
    const SlotSet<std::string> ids = getTableStringParams(*agent, "TwoWayArcTable", "ArcID");
    EXPECT_EQ(ids.Count(), 1);
    EXPECT_TRUE(ids.Contains("a"));
    // An unknown table gives an empty set, not an error, so callers can use the result without a
    // check.
    EXPECT_TRUE(getTableStringParams(*agent, "Nowhere", "ArcID").IsEmpty());
}

} // namespace
} // namespace quorvik::engine::convert
