/*
 * Checks the agent model catalogue that is shipped as data, and how a catalogue is read, localized
 * and refused. The helpers walk from models to their properties, units and table columns, and
 * carry a dotted label along so that a failure names the exact entry. Tests of the shipped data
 * share one list that is loaded once; the language and error tests load or parse their own. A
 * model added to the data is held to the general rules without a change here, but the lists and
 * name patterns below may need one.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "models/document/assets/agent_model_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace quorvik::models {
namespace {

using ::testing::HasSubstr;

// The list is loaded at the first call and kept for the whole run. If loading throws, the static
// stays unset and the next test that asks tries again, so a broken catalogue fails each of them.
const List<Ref<AgentModel>>& shippedCatalogue()
{
    static const List<Ref<AgentModel>> models = LoadAgentModelCatalogue(DefaultAgentModelCataloguePath());
    return models;
}

/// What the designer and the converter ask of one typed value that a user may leave as it is.
void expectSoundDefault(const std::string& where, const OptionalText& type, const OptionalText& defvalue,
                        const OptionalText& pattern)
{
    static const std::set<std::string, std::less<>> TYPES{"string", "bool",  "integer", "double",
                                                          "select", "regex", "table"};
    // A failed ASSERT leaves only this helper, before the type is read, and the caller goes on
    // with its next check.
    ASSERT_TRUE(type) << where;
    EXPECT_TRUE(TYPES.contains(*type)) << where << " has the type " << *type;
    // A missing default is checked as an empty text: fine for a string, wrong for a bool.
    const std::string value = OrEmpty(defvalue);
    if (*type == "integer") {
        const std::optional<int> number = TryParseInt(value);
        EXPECT_TRUE(number && *number >= 0) << where << " defaults to " << value;
    } else if (*type == "double") {
        const std::optional<double> number = TryParseDouble(value);
        EXPECT_TRUE(number && *number >= 0) << where << " defaults to " << value;
    } else if (*type == "bool") {
        EXPECT_TRUE(value == "true" || value == "false") << where << " defaults to " << value;
    } else if (*type == "select" || *type == "regex") {
        // Both kinds read the pattern below, and front and back need at least one character.
        ASSERT_FALSE(IsAbsentOrBlank(pattern)) << where << " has no pattern";
        if (*type == "select") {
            // The pattern lists the choices, as in a|b|c, and the default must be exactly one of
            // them; a|b as a default would fail.
            EXPECT_TRUE(Split(*pattern, '|').Contains(value)) << where << " defaults to " << value;
        } else {
            // The search below is content with a match anywhere, so ^ and $ are what makes the
            // pattern cover the whole value: without them, [0-9]+ would accept a12b.
            EXPECT_EQ(pattern->front(), '^') << where;
            EXPECT_EQ(pattern->back(), '$') << where;
            EXPECT_TRUE(std::regex_search(value, std::regex(*pattern))) << where << " defaults to " << value;
        }
    }
}

// The caller's set decides how far a name must be unique: among the properties of one owner, the
// columns of one table or the units of one model. A refused insert means that the name was there
// before.
void expectUniqueName(std::set<std::string>& names, const std::string& where, const OptionalText& name)
{
    ASSERT_FALSE(IsAbsentOrBlank(name)) << where << " has an unnamed entry";
    EXPECT_TRUE(names.insert(*name).second) << where << " repeats " << *name;
}

void expectSoundProperties(const std::string& where, const OptionalArray<Ref<Property>>& properties)
{
    std::set<std::string> names;
    // Absent properties count as an empty list and pass.
    for (const Ref<Property>& property : properties.value_or(List<Ref<Property>>())) {
        const std::string label = where + "." + OrEmpty(property->Name);
        expectUniqueName(names, where, property->Name);
        expectSoundDefault(label, property->Type, property->Defvalue, property->Pattern);
        EXPECT_FALSE(IsAbsentOrBlank(property->Header)) << label;
        // A property without a type takes this branch too; expectSoundDefault has already reported
        // it.
        if (property->Type != "table") {
            EXPECT_FALSE(property->Columns) << label << " is plain but has columns";
            continue;
        }
        // The columns are read below, so a table without any ends the check of this owner, and its
        // later properties are not looked at.
        ASSERT_TRUE(property->Columns && !property->Columns->empty()) << label << " is a table without columns";
        // A fresh set for each table lets two tables use the same column name.
        std::set<std::string> columns;
        for (const Ref<Column>& column : *property->Columns) {
            const std::string columnLabel = label + "." + OrEmpty(column->Name);
            expectUniqueName(columns, label, column->Name);
            // The type list above accepts a table, so a table within a table has to be refused
            // here.
            EXPECT_NE(column->Type, "table") << columnLabel;
            expectSoundDefault(columnLabel, column->Type, column->Defvalue, column->Pattern);
            EXPECT_FALSE(IsAbsentOrBlank(column->Header)) << columnLabel;
        }
    }
}

TEST(AgentModelCatalogue, EveryEntryIsSoundForTheDesignerAndTheConverter)
{
    const List<Ref<AgentModel>>& models = shippedCatalogue();
    // With no models the loop would check nothing and the test would pass.
    ASSERT_FALSE(models.empty());
    for (const Ref<AgentModel>& model : models) {
        const std::string name = OrEmpty(model->Name());
        EXPECT_FALSE(IsAbsentOrBlank(model->Header())) << name;
        ASSERT_TRUE(model->Parameters()) << name;
        expectSoundProperties(name, model->Parameters()->Properties);
        std::set<std::string> units;
        for (const Ref<Unit>& unit : model->Units()) {
            expectUniqueName(units, name, unit->Name);
            EXPECT_TRUE(unit->Target == "port" || unit->Target == "node" || unit->Target == "all")
                << name << "." << OrEmpty(unit->Name);
            expectSoundProperties(name + "." + OrEmpty(unit->Name), unit->Properties);
            // The designer shows a unit whose first parameter is plain as one row of plain values, and keeps only
            // the tables of a unit that has any: a unit mixing both could never be given its plain values.
            const List<Ref<Property>> parameters = unit->Properties.value_or(List<Ref<Property>>());
            const auto isTable = [](const Ref<Property>& parameter) { return parameter->Type == "table"; };
            // A unit without parameters meets both conditions and passes.
            EXPECT_TRUE(std::ranges::all_of(parameters, isTable) || std::ranges::none_of(parameters, isTable))
                << name << "." << OrEmpty(unit->Name) << " mixes plain parameters with tables";
        }
    }
}

TEST(AgentModelCatalogue, HoldsTheModelsThatConversionKnowsAndNoneThatItCannotReach)
{
    std::set<std::string> names;
    for (const Ref<AgentModel>& model : shippedCatalogue())
        names.insert(OrEmpty(model->Name()));
    // Only the presence of these names is asked, so further models may join the catalogue without
    // a change here.
    for (const char* known : {"Worker_Standard", "WorkerWithPassage", "TowTractor", "TowTractorWithPassage",
                              "BeltConveyor", "ConveyorAsyncFifo", "AGV_Scheduled", "AGV_Unscheduled", "Kanban_System",
                              "Kanban_System2", "DefectInspector", "ConsumerModel", "LCS_VC_AGENT", "LCS_VC2_AGENT",
                              "Select_Condition_Set_Agent", "ConnectPipeMachine", "AdvancedAgv"})
        EXPECT_TRUE(names.contains(known)) << known;
    for (const char* unreachable : {"AutoPalletChanger", "ConsumerModel_Share", "Worker_OffLineSetup"})
        EXPECT_FALSE(names.contains(unreachable)) << unreachable;
    // A new agent gets the first model.
    EXPECT_EQ(shippedCatalogue().front()->Name(), "Worker_Standard");
}

TEST(AgentModelCatalogue, AnAreaIsOfferedExactlyWhereAnAgentWorksAlongArcs)
{
    for (const Ref<AgentModel>& model : shippedCatalogue()) {
        const std::string name = OrEmpty(model->Name());
        // The name alone decides: TowTractorWithPassage needs an area and TowTractor must not have
        // one. The comparison works both ways, so a model working along arcs under another kind of
        // name has to be added to this condition.
        const bool alongArcs = name.ends_with("WithPassage") || name.find("Conveyor") != std::string::npos ||
                               name.starts_with("AGV") || name.starts_with("Kanban") || name == "AdvancedAgv";
        EXPECT_EQ(model->Parameters()->Area, alongArcs) << name;
    }
}

TEST(AgentModelCatalogue, GivesTheHeadersOfTheAskedLanguage)
{
    // Both lists are loaded here with a language given, apart from the shared list, which leaves
    // the language to the default.
    const List<Ref<AgentModel>> english = LoadAgentModelCatalogue(DefaultAgentModelCataloguePath(), "en-US");
    const List<Ref<AgentModel>> japanese = LoadAgentModelCatalogue(DefaultAgentModelCataloguePath(), "ja-JP");
    ASSERT_EQ(english.size(), japanese.size());
    EXPECT_EQ(english.front()->Header(), "Worker");
    EXPECT_EQ(japanese.front()->Header(), "作業者");
    // The third property is taken by position, so its name is checked before its header; putting
    // another property in front of it in the data breaks this test.
    const Ref<Property>& speed = japanese.front()->Parameters()->Properties.value()[2];
    EXPECT_EQ(speed->Name, "Speed");
    EXPECT_EQ(speed->Header, "移動速度[m/s]");

    // The small text has a Japanese header on a model and on a unit inside it, to show that both
    // levels are replaced and that the model's HeaderJa does not stay behind.
    const std::string text = R"([{"Name": "M", "Header": "Cart", "HeaderJa": "台車",
        "Units": [{"Name": "U", "Header": "Stop", "HeaderJa": "停止"}]}])";
    const Json served = LocalizeAgentModelCatalogue(text, "ja", "test");
    EXPECT_EQ(served[0]["Header"], "台車");
    EXPECT_EQ(served[0]["Units"][0]["Header"], "停止");
    EXPECT_FALSE(served[0].contains("HeaderJa"));
    // A language that merely begins with ja is not Japanese and keeps the plain header, while
    // upper or lower case makes no difference.
    EXPECT_EQ(LocalizeAgentModelCatalogue(text, "jam", "test")[0]["Header"], "Cart");
    EXPECT_TRUE(IsJapaneseCulture("JA-jp"));
}

TEST(AgentModelCatalogue, ABadCatalogueSaysWhatIsWrongAndWhere)
{
    // A faulty catalogue and a part of the message it must cause.
    struct Case
    {
        const char* text;
        const char* says;
    };
    // Entries are counted from 1, and the message quotes the name once one is known. An empty name
    // is refused like a missing one, and a value of the wrong type is blamed on its entry, not on
    // the JSON.
    for (const Case& bad : {
             Case{R"({"Name": "A"})", "must be a JSON array"},
             Case{R"([{"Name": "A"}, 3])", "entry 2 is not an object"},
             Case{R"([{"Name": "A"}, {"Header": "B"}])", "entry 2 has no name"},
             Case{R"([{"Name": "A"}, {"Name": ""}])", "entry 2 has no name"},
             Case{R"([{"Name": "A"}, {"Name": "A"}])", "entry 2 (\"A\") repeats a name"},
             Case{R"([{"Name": "A", "Parameters": {"Area": "yes"}}])", "entry 1 (\"A\") cannot be read"},
             Case{R"([{"Name": "A"})", "Invalid JSON"},
         }) {
        try {
            ReadAgentModelCatalogue(bad.text, "en", "cat.json");
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << bad.text << " was read";
        } catch (const FormatError& error) {
            EXPECT_THAT(error.what(), HasSubstr("cat.json")) << bad.text;
            EXPECT_THAT(error.what(), HasSubstr(bad.says)) << bad.text;
        }
    }
}

TEST(AgentModelCatalogue, AMissingFileIsNamed)
{
    // The folder is missing as well as the file, and the message must still give the whole path.
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "no-such-folder" / "models.json";
    try {
        LoadAgentModelCatalogue(missing);
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing.string()));
    }
}

TEST(AgentModelCatalogue, TheDataFolderOfTheBuildHoldsTheCatalogue)
{
    // Looks for the file without reading it, so a failure here points to the folder and not to the
    // content.
    EXPECT_TRUE(std::filesystem::is_regular_file(FindDataFolder() / AGENT_MODEL_CATALOGUE_FILE));
}

} // namespace
} // namespace quorvik::models
