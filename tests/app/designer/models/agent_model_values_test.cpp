/*
 * Checks how the model editors judge and store parameter values, cycle member icons and are
 * created from a catalogue name. The static rules each test one type of value; Validate picks a
 * rule by type, takes patterns from the editor's column list and leaves choices without a column
 * to the model's own ValidateCustom. Some models find a pattern there through the selected passage
 * row, which is why two helpers put an editor into either state. GetAgentPropertyValue builds on
 * the same types and gives the text to store, empty when the value does not hold.
 */
#include "app/designer/models/agent_model_editors.h"
#include "models/document/project.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

using Model = AbstractAgentModel;

// Without a value the property carries none at all, so a test that passes its own text cannot
// succeed by way of the stored one.
Ref<models::AgentProperty> cell(const char* name, const char* type, models::OptionalText value = std::nullopt)
{
    auto property = MakeRef<models::AgentProperty>();
    property->Name = name;
    property->Type = type;
    property->Value = std::move(value);
    return property;
}

/// An editor whose columns give the named cell a pattern, as the function-unit grid leaves them.
void giveColumn(AbstractAgentModel& model, const char* name, const char* type, const char* pattern)
{
    auto column = MakeRef<AgentColumns>();
    column->Name = name;
    column->Type = type;
    column->Pattern = pattern;
    // The list is made on the first call and extended afterwards, so one editor can hold patterns
    // for several names at a time.
    if (!model.AgentColumnsList)
        model.AgentColumnsList = MakeRef<ObservableList<Ref<AgentColumns>>>();
    model.AgentColumnsList->Add(column);
}

/// An editor showing a passage row whose parameter has one column with a pattern.
void selectPassageRow(AbstractAgentModel& model, const char* name, const char* type, const char* pattern)
{
    auto parameter = MakeRef<AgentPropertys>();
    // Columns is optional and has to be created before the push_back below may dereference it.
    parameter->Columns.emplace();
    auto column = MakeRef<AgentColumns>();
    column->Name = name;
    column->Type = type;
    column->Pattern = pattern;
    parameter->Columns->push_back(column);
    // The passage table is set as the target and no unit is. That matters for the pattern lookup:
    // as soon as TargetAgentUnit is set, the passage patterns are no longer found.
    model.TargetAgentTable_TwoWayArcTable = MakeRef<models::AgentTable>();
    model.SetSelectedInteractivePassageTableItemInfo(
        MakeRef<Model::InteractivePassageTableItemInfo>(nullptr, parameter));
}

// An absent or empty value fails in the types where it is tried. Integers may have blanks and a
// plus sign around them but must fit 32 bits: 2147483648 is one above the largest. Doubles may use
// an exponent or thousands separators, while negative numbers and NaN are refused.
TEST(AgentModelValues, TheSingleRulesAcceptOnlyTheirExactForms)
{
    struct Case
    {
        // The rules are static and share one signature, so plain function pointers are enough and
        // no editor is needed.
        bool (*rule)(const models::OptionalText&);
        models::OptionalText value;
        bool valid;
    };
    const Case cases[] = {
        {Model::ValidateBool, "true", true},      {Model::ValidateBool, "false", true},
        {Model::ValidateBool, "True", false},     {Model::ValidateBool, "1", false},
        {Model::ValidateBool, "", false},         {Model::ValidateBool, std::nullopt, false},
        {Model::ValidateInteger, "0", true},      {Model::ValidateInteger, " +7 ", true},
        {Model::ValidateInteger, "-1", false},    {Model::ValidateInteger, "2147483648", false},
        {Model::ValidateInteger, "1.5", false},   {Model::ValidateInteger, "", false},
        {Model::ValidateDouble, "0", true},       {Model::ValidateDouble, "1e3", true},
        {Model::ValidateDouble, "1,000.5", true}, {Model::ValidateDouble, "-0.5", false},
        {Model::ValidateDouble, "NaN", false},    {Model::ValidateDouble, "abc", false},
        {Model::ValidateDouble, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(c.value), c.valid) << c.value.value_or("(none)");
}

TEST(AgentModelValues, AChoiceIsOneWholePieceOfThePatternAndARegexSearchesAnywhere)
{
    // The pattern is split at the bars and the text must equal one piece, with case respected.
    // "A|B" is part of the pattern but not a single piece, so it fails.
    EXPECT_TRUE(Model::ValidateSelect("B", "A|B|C"));
    EXPECT_FALSE(Model::ValidateSelect("b", "A|B|C"));
    EXPECT_FALSE(Model::ValidateSelect("A|B", "A|B|C"));
    EXPECT_FALSE(Model::ValidateSelect("", "A||B")) << "an empty piece does not admit the empty text";
    EXPECT_FALSE(Model::ValidateSelect(std::nullopt, "A|B"));

    // "\d+" finds the 12 inside "x12y"; only a pattern with its own anchors, as in the next line,
    // makes the whole text count.
    EXPECT_TRUE(Model::ValidateRegex("x12y", "\\d+"));
    EXPECT_FALSE(Model::ValidateRegex("x12y", "^\\d+$"));
    // The optional first group takes "1:", then "05" and ":00" follow, and the last optional group
    // stays unused.
    EXPECT_TRUE(Model::ValidateRegex("1:05:00", "^(\\d+:)?\\d{1,2}:\\d{2}(:\\d{2})?$"));
    // The pattern would match an empty text, so the refusal is made for the emptiness itself.
    EXPECT_FALSE(Model::ValidateRegex("", ".*"));
    EXPECT_FALSE(Model::ValidateRegex("abc", "(")) << "a pattern that does not compile matches nothing";
}

TEST(AgentModelValues, ValidateTakesTheColumnPatternAndLeavesTheRestToTheModel)
{
    WorkerStandard worker;
    // The second argument is the text to check and the third a type that overrides the property's
    // own; nullopt in either falls back to what the property holds.
    EXPECT_TRUE(worker.Validate(*cell("Speed", "double"), "1.5", std::nullopt));
    EXPECT_FALSE(worker.Validate(*cell("Speed", "double", "-1"), std::nullopt, std::nullopt))
        << "without a text the stored value is checked";
    EXPECT_FALSE(worker.Validate(*cell("Speed", "string"), "x", "integer")) << "the given type wins";
    // Stored tables may spell the type in capitals, as the run reads it; the check holds all the same.
    EXPECT_FALSE(worker.Validate(*cell("Count", "INTEGER"), "x", std::nullopt));
    EXPECT_TRUE(worker.Validate(*cell("Count", "INTEGER"), "3", std::nullopt));
    EXPECT_EQ(worker.GetAgentPropertyValue(*cell("Count", "INTEGER"), "007", std::nullopt), "7");
    EXPECT_TRUE(worker.Validate(*cell("Kind", "select"), "anything", std::nullopt))
        << "a choice without a column is the model's to decide, and this one accepts";

    // From here the column named Kind supplies the choices, and "C" is refused where any text was
    // accepted before.
    giveColumn(worker, "Kind", "select", "A|B");
    EXPECT_TRUE(worker.Validate(*cell("Kind", "select"), "A", std::nullopt));
    EXPECT_FALSE(worker.Validate(*cell("Kind", "select"), "C", std::nullopt));
    // A second column on the same editor: the pattern is found by the name of the property, so
    // Time gets the regex and not the choices of Kind.
    giveColumn(worker, "Time", "regex", "^\\d+:\\d{2}$");
    EXPECT_TRUE(worker.Validate(*cell("Time", "regex"), "8:30", std::nullopt));
    EXPECT_FALSE(worker.Validate(*cell("Time", "regex"), "8.30", std::nullopt));
}

// No column is given, so the choice falls to the model, and this one has a fixed list of two
// words, compared with case. Types other than the choice are not narrowed by it: an empty GROUP
// string passes.
TEST(AgentModelValues, TheConsumerModelKnowsOnlyNewAndOldStock)
{
    ConsumerModel consumer;
    EXPECT_TRUE(consumer.Validate(*cell("TYPE", "select"), "new", std::nullopt));
    EXPECT_TRUE(consumer.Validate(*cell("TYPE", "select"), "old", std::nullopt));
    EXPECT_FALSE(consumer.Validate(*cell("TYPE", "select"), "Old", std::nullopt));
    EXPECT_FALSE(consumer.Validate(*cell("TYPE", "select"), "", std::nullopt));
    EXPECT_TRUE(consumer.Validate(*cell("GROUP", "string"), "", std::nullopt));
}

TEST(AgentModelValues, ConveyorsAndKanbanCheckChoicesByTheSelectedPassageRow)
{
    ConveyorAsyncFifo conveyor;
    EXPECT_TRUE(conveyor.ValidateCustom(*cell("Mode", "select"), "x")) << "no row selected: no pattern";
    // Numbers need no pattern, so they are checked even while no row is selected.
    EXPECT_FALSE(conveyor.ValidateCustom(*cell("Count", "integer"), "-3"));
    EXPECT_TRUE(conveyor.ValidateCustom(*cell("Rate", "double"), "2.5"));

    selectPassageRow(conveyor, "Mode", "select", "FAST|SLOW");
    EXPECT_TRUE(conveyor.ValidateCustom(*cell("Mode", "select"), "SLOW"));
    EXPECT_FALSE(conveyor.ValidateCustom(*cell("Mode", "select"), "slow"));
    // Validate has no column for Mode in this editor and so ends in ValidateCustom, which applies
    // the pattern of the passage row.
    EXPECT_FALSE(conveyor.Validate(*cell("Mode", "select"), "slow", std::nullopt));

    conveyor.TargetAgentUnit = MakeRef<models::AgentUnit>();
    EXPECT_FALSE(conveyor.GetSelectPattern("Mode")) << "a targeted unit hides the passage patterns";
    // The same text was refused a few lines earlier. With the pattern hidden, the conveyor has
    // nothing to check it against and accepts it.
    EXPECT_TRUE(conveyor.ValidateCustom(*cell("Mode", "select"), "slow"));

    KanbanSystem kanban;
    selectPassageRow(kanban, "Time", "regex", "^\\d{1,2}:\\d{2}$");
    EXPECT_TRUE(kanban.ValidateCustom(*cell("Time", "regex"), "8:30"));
    EXPECT_FALSE(kanban.ValidateCustom(*cell("Time", "regex"), "8h30"));
    ConveyorAsyncFifo regexBlind;
    // This pattern contains no bar, so as a list it has a single piece, the pattern text itself,
    // and "8:30" does not equal it.
    selectPassageRow(regexBlind, "Time", "regex", "^\\d{1,2}:\\d{2}$");
    EXPECT_FALSE(regexBlind.ValidateCustom(*cell("Time", "regex"), "8:30"))
        << "the conveyor reads any pattern as a list of choices";
}

// Numbers lose leading zeros, plus signs and needless decimals, strings keep their blanks, and a
// value that fails its rule is stored as an empty text.
TEST(AgentModelValues, StoredValuesAreWrittenInTheirPlainForm)
{
    WorkerStandard worker;
    struct Case
    {
        const char* type;
        models::OptionalText value;
        std::string stored;
    };
    // A choice or regex without a column gives an empty text here, although Validate accepts such
    // a choice. Accepting a value is therefore no proof that it will be stored.
    const Case cases[] = {
        {"integer", "007", "7"},   {"integer", "+7", "7"}, {"integer", "abc", ""},       {"integer", "-2", ""},
        {"double", "1.50", "1.5"}, {"double", "2.0", "2"}, {"double", "1e3", "1000"},    {"double", "-1", ""},
        {"bool", "true", "true"},  {"bool", "True", ""},   {"string", " a b ", " a b "}, {"select", "A", ""},
        {"regex", "A", ""},        {"table", "A", ""},     {"integer", "", ""},          {"string", std::nullopt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(worker.GetAgentPropertyValue(*cell("Value", c.type), c.value, std::nullopt), c.stored)
            << c.type << " " << c.value.value_or("(none)");

    // With a column to check against, the same "A" is now kept.
    giveColumn(worker, "Value", "select", "A|B");
    EXPECT_EQ(worker.GetAgentPropertyValue(*cell("Value", "select"), "A", std::nullopt), "A");
    // The given type double overrides the property's string, and the final false switches off the
    // shortening to "1.5".
    EXPECT_EQ(worker.GetAgentPropertyValue(*cell("Value", "string"), "1.50", "double", false), "1.50")
        << "a double may be kept as typed";
}

// The next icon is found in two steps: the model's own list of names gives the successor, wrapping
// at the end, and the project's catalogue then has to contain an icon of that name. Either step
// can fail, and the result is null.
TEST(AgentModelValues, MemberIconsCycleThroughTheModelsNames)
{
    models::Project project;
    EXPECT_FALSE(Model::GetIconData(project, "w0")) << "a project without icons";
    EXPECT_FALSE(Model::GetFirstIconData(project));

    auto icons = MakeRef<models::IconCatalogue>();
    for (const char* name : {"d0", "d1", "w0"}) {
        auto icon = MakeRef<models::IconData>();
        icon->Name = name;
        icons->push_back(icon);
    }
    project.SetIconList(icons);
    // The first icon follows the order of the catalogue and has nothing to do with a model's
    // cycle, which for the tractor starts at d1.
    EXPECT_EQ(Model::GetFirstIconData(project)->Name, "d0");

    TowTractor tractor;
    EXPECT_EQ(tractor.GetNextIconData(project, std::nullopt)->Name, "d1") << "no icon yet: the first name";
    EXPECT_EQ(tractor.GetNextIconData(project, "d1")->Name, "d0");
    EXPECT_EQ(tractor.GetNextIconData(project, "d0")->Name, "d1") << "the last name wraps round";
    EXPECT_FALSE(tractor.GetNextIconData(project, "w0")) << "an icon outside the cycle";

    WorkerStandard worker;
    // The project has w0 as its single worker icon, so a successor with another name cannot be
    // found even though the model lists it.
    EXPECT_FALSE(worker.GetNextIconData(project, "w3")) << "w3 wraps to a name that the project lacks";
    EXPECT_EQ(worker.GetNextIconData(project, "w2"), nullptr);
    EXPECT_EQ(worker.GetMemberIconNames().size(), 7u);
    EXPECT_EQ(BeltConveyor().GetMemberIconNames().back(), "d0");

    SelectAgentModel none;
    // The general editor's cycle is one blank name. Both a missing icon and a blank one lead back
    // to it, and the project has no icon called that.
    EXPECT_FALSE(none.GetNextIconData(project, std::nullopt));
    EXPECT_FALSE(none.GetNextIconData(project, ""));
}

TEST(AgentModelValues, EveryCatalogueModelGetsItsEditor)
{
    EXPECT_NE(dynamic_cast<AGVUnscheduled*>(CreateAgentModelEditor("AGV_Unscheduled").get()), nullptr);
    EXPECT_NE(dynamic_cast<KanbanSystem*>(CreateAgentModelEditor("Kanban_System").get()), nullptr);
    EXPECT_NE(dynamic_cast<WorkerStandard*>(CreateAgentModelEditor("Worker_Standard").get()), nullptr);
    // A name without an editor of its own, and no name at all, give the general editor and not
    // null, so callers can use the result without a check in these cases.
    EXPECT_NE(dynamic_cast<SelectAgentModel*>(CreateAgentModelEditor("LCS_VC_AGENT").get()), nullptr);
    EXPECT_NE(dynamic_cast<SelectAgentModel*>(CreateAgentModelEditor(std::nullopt).get()), nullptr);
    EXPECT_FALSE(SelectAgentModel().FunctionUnitBaseList) << "the general editor offers no unit kinds at all";
    const List<std::string> icons = SelectAgentModel().GetMemberIconNames();
    // Stops the test when the list does not hold exactly one name, because front() on an empty
    // list must not be reached.
    ASSERT_EQ(icons.Count(), 1);
    EXPECT_EQ(icons.front(), "") << "and one blank icon name";
    EXPECT_EQ(KanbanSystem().FunctionUnitBaseList->Count(), 5);
}

} // namespace
} // namespace quorvik::app
