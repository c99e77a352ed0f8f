/*
 * Checks how selections of tree nodes are kept as named presets. InitializePresetList takes the
 * packaged presets from XML and appends the user's own from the project's extended value under
 * presetList; adding, deleting and updating write that value back to both the live project and its
 * copy. Load must come first in a test, because identifiers for new presets continue after those
 * listed. Tests therefore check the list in memory, the stored JSON, or a second Load that reads
 * the stored presets back.
 */
#include "bulk_engine_fixture.h"

#include "app/bulk/engine/preset_info.h"
#include "app/controls/texts.h"

#include <nlohmann/json.hpp>

namespace quorvik::testing {
namespace {

using app::NodePath;

// Names and paths are inserted without escaping, so they must not contain markup characters. The
// extra element at the end is one the reader has to pass over.
std::string PresetXml(std::initializer_list<std::pair<std::string, List<std::string>>> presets)
{
    std::string xml = "<?xml version=\"1.0\"?><Presets>";
    for (const auto& [name, paths] : presets) {
        xml += "<PresetItem><DisplayName>" + name + "</DisplayName><NodePathList>";
        for (const auto& path : paths)
            xml += "<SelectedNodePath>" + path + "</SelectedNodePath>";
        xml += "</NodePathList></PresetItem>";
    }
    return xml + "<Other/></Presets>";
}

class PresetTest : public BulkEngineTest
{
protected:
    // Three packaged presets take Preset000 to Preset002, so the first user preset made after
    // loading them is Preset003.
    const std::string THREE = PresetXml({{"Stations", {"Project/Layouts/Stations/Name"}},
                                         {"Members", {"Project/Assets/Members/Name"}},
                                         {"Toolings", {"Project/Assets/Toolings/Name"}}});

    List<Ref<app::PresetItemExtention>> Load(const std::string& xml)
    {
        return Presets.InitializePresetList(*State, xml);
    }
    List<std::string> Ids() const
    {
        List<std::string> ids;
        for (const auto& preset : Presets.PresetSource())
            ids.push_back(preset->Id);
        return ids;
    }
    // A null pointer means nothing was ever stored, while a pointer to a JSON null means a list
    // was stored and is now empty. Tests rely on this difference.
    Ptr<const models::Json> Stored(const models::Project& project) const
    {
        return project.ExtendedValue().Find("presetList");
    }

    app::PresetInfo Presets;
};

TEST_F(PresetTest, PackagedPresetsAreListedFirstWithBracketsAndIdentifiers)
{
    // The blanks around the separators must be trimmed, or the names in the path would not match
    // those of the tree.
    const auto list = Load(PresetXml({{"Stations", {" Project / Layouts / Name ", "Project/Layouts/Stations/X"}},
                                      {"Empty", {"", "Project/Layouts/Name"}}}));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->Id, "Preset000");
    EXPECT_EQ(list[0]->DisplayName, "[ Stations ]");
    EXPECT_TRUE(list[0]->IsDefault);
    EXPECT_EQ(list[0]->InitialSelectedNodesPath,
              (List<NodePath>{{"Project", "Layouts", "Name"}, {"Project", "Layouts", "Stations", "X"}}));
    EXPECT_EQ(list[0]->SelectedNodesPath, list[0]->InitialSelectedNodesPath);
    // A first path that is empty selects nothing.
    EXPECT_EQ(list[1]->Id, "Preset001");
    EXPECT_TRUE(list[1]->InitialSelectedNodesPath.IsEmpty());
}

TEST_F(PresetTest, ThePackagedPresetsNameNodesOfTheTree)
{
    const auto list = Load(app::PresetFactory::SystemPreset());
    ASSERT_FALSE(list.IsEmpty());
    // The result is not used and no expectation follows, so a path outside the tree can only show
    // up through Node itself.
    for (const auto& preset : list)
        for (const auto& path : preset->InitialSelectedNodesPath)
            Node(app::TreeViewNodeExtension::JoinNodePath(path));
}

TEST_F(PresetTest, ThePackagedPresetsAreNamedInTheInterfaceLanguage)
{
    const auto english = Load(app::PresetFactory::SystemPreset());
    ASSERT_FALSE(english.IsEmpty());
    EXPECT_EQ(english[0]->DisplayName, "[ Stations ]");
    app::Texts::Install(QStringLiteral("ja"));
    const auto japanese = Load(app::PresetFactory::SystemPreset());
    const auto mine = Load(PresetXml({{"Mine", {"Project/Layouts/Name"}}}));
    // English is restored before the checks, because a failing ASSERT leaves the test at once. The
    // names still differ afterwards, so they are fixed when the list is loaded.
    app::Texts::Install(QStringLiteral("en"));
    ASSERT_EQ(japanese.size(), english.size());
    EXPECT_EQ(japanese[0]->DisplayName, "[ ステーション ]");
    for (std::size_t at = 0; at < english.size(); ++at)
        EXPECT_NE(japanese[at]->DisplayName, english[at]->DisplayName) << english[at]->DisplayName.value_or("");
    EXPECT_EQ(mine[0]->DisplayName, "[ Mine ]") << "a name the program does not know stays as it is";
}

TEST_F(PresetTest, SavingAsAddsAUserPresetAndStoresItInBothProjects)
{
    Load(THREE);
    const auto preset = Presets.AddPreset({{"Project", "Layouts", "Name"}});
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->Id, "Preset003");
    EXPECT_EQ(preset->DisplayName, "New Preset 001");
    EXPECT_FALSE(preset->IsDefault);
    // Arrays are built by name because nlohmann turns a brace list made only of pairs that start
    // with a string into an object.
    const models::Json expected = models::Json::array(
        {{{"displayName", "New Preset 001"},
          {"originalSelectedNodesPath", models::Json::array()},
          {"initialSelectedNodesPath", models::Json::array({models::Json::array({"Project", "Layouts", "Name"})})}}});
    ASSERT_TRUE(Stored(*Live));
    EXPECT_EQ(*Stored(*Live), expected);
    EXPECT_EQ(*Stored(Copy()), expected);

    // The next load reads it back after the packaged ones.
    const auto again = Load(THREE);
    ASSERT_EQ(again.Count(), 4);
    EXPECT_EQ(again[3]->DisplayName, "New Preset 001");
    EXPECT_EQ(again[3]->InitialSelectedNodesPath, (List<NodePath>{{"Project", "Layouts", "Name"}}));
    EXPECT_FALSE(again[3]->IsDefault);
}

TEST_F(PresetTest, NewNamesCountTheUserPresetsAndMayRepeatAfterADeletion)
{
    Load(THREE);
    const auto first = Presets.AddPreset({});
    Presets.AddPreset({});
    EXPECT_TRUE(Presets.DeletePreset(first));
    // Two were added and one deleted, so one user preset is left and the next number is 1 + 1 = 2.
    // The remaining preset already has that name, and the repetition is accepted.
    EXPECT_EQ(Presets.AddPreset({})->DisplayName, "New Preset 002");
}

TEST_F(PresetTest, DeletingTheLastUserPresetStoresNull)
{
    Load(THREE);
    const auto preset = Presets.AddPreset({{"Project", "Masters"}});
    EXPECT_TRUE(Presets.DeletePreset(preset));
    ASSERT_TRUE(Stored(*Live));
    EXPECT_TRUE(Stored(*Live)->is_null());
    EXPECT_EQ(Load(THREE).Count(), 3);

    // A preset that is not listed is not deleted, and the list is stored all the same.
    Live->ExtendedValue().Own().erase("presetList");
    EXPECT_FALSE(Presets.DeletePreset(preset));
    EXPECT_TRUE(Stored(*Live));
}

TEST_F(PresetTest, StoredEntriesMayLackTheirNameOrSelection)
{
    // One packaged preset takes Preset000. The first stored entry has no name and shows its
    // identifier, Preset001, instead; the second has a name but no selection.
    Live->ExtendedValue().Own()["presetList"] =
        models::Json::array({{{"initialSelectedNodesPath", models::Json::array()}}, {{"displayName", "Mine"}}});
    const auto list = Load(PresetXml({{"Stations", {"Project/Layouts/Name"}}}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1]->DisplayName, "Preset001");
    EXPECT_TRUE(list[1]->SelectedNodesPath.IsEmpty());
    EXPECT_EQ(list[2]->DisplayName, "Mine");
}

TEST_F(PresetTest, IdentifiersHeldByOpenGridsAreSkipped)
{
    auto list = Load(THREE);
    // Keeps the old preset alive after list is replaced. Its open grid holds Preset002, so the
    // reload gives Preset003 to a new object, which is not open itself.
    const auto third = list[2];
    const int grid = OpenGrid({}, third);
    EXPECT_TRUE(third->IsOpened());
    list = Load(THREE);
    EXPECT_EQ(Ids(), (List<std::string>{"Preset000", "Preset001", "Preset003"}));
    EXPECT_FALSE(list[2]->IsOpened());
    CloseGrid(grid);
    EXPECT_FALSE(third->IsOpened());
}

TEST_F(PresetTest, AnImportPresetIsNeitherListedNorStored)
{
    Load(THREE);
    const auto preset = Presets.CreatePresetForImport({{"Project", "Layouts", "Name"}});
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->DisplayName, "Import");
    EXPECT_FALSE(preset->IsDefault);
    EXPECT_EQ(Presets.PresetSource().Count(), 3);
    // Nothing was stored before, so a null pointer here shows that making the import preset wrote
    // nothing.
    EXPECT_FALSE(Stored(*Live));
}

TEST_F(PresetTest, NoPresetIsMadeOnceAHundredIdentifiersAreInUse)
{
    Load(THREE);
    // The 3 packaged presets and 97 more use up the hundred identifiers. The next request gives
    // nothing, and an import preset, though never listed, needs a free identifier as well.
    for (int added = 0; added < 97; ++added)
        ASSERT_TRUE(Presets.AddPreset({}));
    EXPECT_FALSE(Presets.AddPreset({}));
    EXPECT_FALSE(Presets.CreatePresetForImport({}));
    EXPECT_EQ(Presets.PresetSource().Count(), 100);
}

TEST_F(PresetTest, APresetIsChangedWhenItsSelectionDiffersFromTheStoredOne)
{
    Load(THREE);
    const auto preset = Presets.AddPreset({{"Project", "Layouts", "Name"}, {"Project", "Masters"}});
    EXPECT_FALSE(preset->IsCnanged());
    // The same two paths in reverse order do not count as a change.
    preset->ChangeSelectedNodesPath(Nodes({"Project/Masters", "Project/Layouts/Name"}));
    EXPECT_FALSE(preset->IsCnanged());
    preset->ChangeSelectedNodesPath(Nodes({"Project/Masters"}));
    EXPECT_TRUE(preset->IsCnanged());
    // Two paths again, as in the stored selection, but one of them differs, so comparing the
    // counts alone would miss the change.
    preset->ChangeSelectedNodesPath(Nodes({"Project/Masters", "Project/Assets"}));
    EXPECT_TRUE(preset->IsCnanged());

    // Overwriting makes the selection the stored one.
    Presets.UpdatePreset(preset);
    EXPECT_FALSE(preset->IsCnanged());
    EXPECT_EQ(preset->InitialSelectedNodesPath, (List<NodePath>{{"Project", "Masters"}, {"Project", "Assets"}}));
    // The only user preset is entry 0 of the stored list, and its second path must be the new one.
    EXPECT_EQ((*Stored(*Live))[0]["initialSelectedNodesPath"][1], models::Json::array({"Project", "Assets"}));

    app::PresetItemExtention blank("Preset050", State.get(), List<NodePath>{});
    EXPECT_FALSE(blank.IsCnanged());
    // Resetting goes back to the initial selection, which is empty for this preset.
    blank.ResetSelectedNodesPath();
    EXPECT_TRUE(blank.SelectedNodesPath.IsEmpty());
}

} // namespace
} // namespace quorvik::testing
