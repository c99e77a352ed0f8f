/*
 * Checks how a project notices its own changes, writes them as a JSON patch and takes such a patch
 * back. InitHash marks the present state as unchanged, CreatePatchDoc yields the steps to another
 * state, and Patch applies steps to a copy. The last tests take the layer below by itself:
 * ParseJson and WriteJson for the text, DiffJson to find the steps and ApplyPatch to run them on a
 * Json value.
 */
#include "document_fixture.h"

#include "models/document/json/document_json.h"
#include "models/document/json/json_patch.h"

#include <nlohmann/json.hpp>

namespace quorvik::models {
namespace {

using Changes = DocumentTest;

// Shortens each step to "op path", for example "add /layouts/1", so that a test can compare order
// and places without the values.
List<std::string> stepsOf(const Json& operations)
{
    List<std::string> steps;
    for (const Json& operation : operations)
        steps.push_back(operation["op"].get<std::string>() + ' ' + operation["path"].get<std::string>());
    return steps;
}

TEST_F(Changes, AreMeasuredAgainstTheInitialState)
{
    // Without a state to compare with, a project counts as changed.
    EXPECT_TRUE(project->IsChanged());
    project->InitHash();
    // The flag forces the text out even when nothing has changed.
    EXPECT_EQ(project->GetJsonIfChanged(false), std::nullopt);
    EXPECT_EQ(project->GetJsonIfChanged(true), Stored(*project));
    EXPECT_EQ(project->CreatePatchDoc(), std::nullopt);
    // UpdateHashLast compares with its own previous call, not with the state of InitHash. The
    // first call therefore reports a change, and the second, with no edit between, does not.
    EXPECT_TRUE(project->UpdateHashLast());
    EXPECT_FALSE(project->UpdateHashLast());

    project->SetDesc("Shelves");
    EXPECT_TRUE(project->IsChanged());
    EXPECT_TRUE(project->UpdateHashLast());
    // The description had no value before, yet the step is "replace" and not "add".
    EXPECT_EQ(project->CreatePatchDoc(), R"([{"path":"/desc","op":"replace","value":"Shelves"}])");
    // Contents are compared, not edits counted: putting the old value back makes the project
    // unchanged again.
    project->SetDesc(std::nullopt);
    EXPECT_FALSE(project->IsChanged());
}

TEST(ProjectReadForOneRun, IsBroughtUpToDateAsForEditingButKeepsNoUnchangedState)
{
    // Two layouts of one name are told apart when the project is taken as unchanged; a run reads them so too.
    const std::string text = R"({"name":"A","layouts":[{"name":"Hall"},{"name":"Hall"}]})";
    const Ref<Project> edited = Project::Load(text);
    const Ref<Project> run = Project::Load(text, {}, LoadPurpose::SingleRun);

    // The earlier of the two layouts gets the suffix, while the last one keeps its name.
    EXPECT_EQ(run->Layouts()[0]->Name(), "Hall-1");
    EXPECT_EQ(run->Layouts()[1]->Name(), "Hall");
    EXPECT_EQ(Stored(*run), Stored(*edited));
    EXPECT_FALSE(edited->IsChanged());
    EXPECT_TRUE(run->IsChanged());
    EXPECT_EQ(run->JsonInitial(), std::nullopt);
}

TEST_F(Changes, TravelAsAPatchToANewProject)
{
    project->InitHash();
    const Ref<Project> variant = project->Clone();
    EXPECT_FALSE(variant->IsChanged());
    // The station lies inside the first layout. An array element that differs is replaced as a
    // whole, so one new name shows up as a removal and an addition of that layout.
    variant->GetStationById("Saw")->SetName("Band saw");

    const OptionalText patch = project->CreatePatchDoc(variant);
    EXPECT_THAT(stepsOf(ParseJson(patch.value())), ElementsAre("remove /layouts/0", "add /layouts/0"));
    const Ref<Project> patched = project->Patch(patch, false);
    EXPECT_EQ(patched->GetHashString(), variant->GetHashString());
    // The second argument of Patch decides what the result is measured against. With false it
    // still counts as changed; with true the patched state becomes its unchanged state.
    EXPECT_TRUE(patched->IsChanged());
    EXPECT_FALSE(project->Patch(patch, true)->IsChanged());
    // Patch works on a copy, so the project it is called on stays as it was.
    EXPECT_FALSE(project->IsChanged());
}

TEST_F(Changes, AreWrittenAsPlainOperationsWithTheirValues)
{
    // The digest of the two bytes "{}", in lower-case hexadecimal.
    EXPECT_EQ(project->GetHashString("{}"), "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    // Without a text it is the digest of the patch form, which is not built for it.
    EXPECT_EQ(project->GetHashString(), project->GetHashString(project->SerializeToJson(true, true, true)));
    EXPECT_EQ(project->CreatePatchDoc(project), std::nullopt);

    project->InitHash();
    const Ref<Project> variant = project->Clone();
    // New elements come in rising order, so each index already fits the array when its step runs.
    variant->Layouts().AddNew("Yard");
    variant->Layouts().AddNew("Store");
    EXPECT_THAT(stepsOf(ParseJson(project->CreatePatchDoc(variant).value())),
                ElementsAre("add /layouts/1", "add /layouts/2"));

    const std::string longer(60, 'x');
    variant->SetDesc(longer);
    // The layout is removed after the description is set, but its step comes first: the order
    // follows from comparing the two states, not from the order of edits. The two remaining
    // layouts are added after the replacement.
    variant->Layouts().RemoveAt(0);
    EXPECT_THAT(project->CreatePatchDoc(variant).value(),
                testing::StartsWith(R"([{"path":"/layouts/0","op":"remove","value":null},)"
                                    R"({"path":"/desc","op":"replace","value":")" +
                                    longer + R"("},)"));
}

TEST_F(Changes, CopiesKeepTheModulesProjects)
{
    // This project is used inside a module of the other one. Copies must point to this same object
    // and not to a copy of it.
    const Ref<Project> paintShop = test::ShelfFactory().Build();
    paintShop->SetId(9);
    project->AssetViews().AddNew("Entry");
    // The spare module gives the patch below something to remove. The clone has two modules and
    // the patched copy one, but "Paint" is the last in both.
    project->Modules().AddNew("Spare");
    const Ref<Module> placed = project->Modules().AddNew("Paint");
    placed->SetProject(paintShop);
    const Ref<Mapping> mapping = placed->Mappings().AddNew();
    mapping->SetAssetValue("Flow:1");
    mapping->SetViewValue("Entry");

    for (const Ref<Project>& copy :
         {project->Clone(), project->Patch(R"([{"op":"remove","path":"/modules/0"}])", true)}) {
        const Module& copied = *copy->Modules().back();
        EXPECT_EQ(copied.Project(), paintShop);
        // The two ends of a mapping lie in different projects: the asset in the module's project,
        // which is shared, and the view in the copy itself, not in the project it was copied from.
        EXPECT_EQ(copied.Mappings()[0]->Asset().Get(), paintShop->GetProcessById("Flow:1").Get());
        EXPECT_EQ(copied.Mappings()[0]->View(), copy->AssetViews()[0]);
    }
}

TEST_F(Changes, AdaptTakesOnlyWhatTheServerAssigns)
{
    const Ref<Project> saved = project->Clone();
    saved->SetId(12);
    saved->SetDesc("not taken");
    saved->Layouts()[0]->SetId(34);
    project->Adapt(*saved);
    EXPECT_EQ(project->Id(), 12);
    EXPECT_EQ(factory.Hall().Id(), 34);
    EXPECT_EQ(project->Desc(), std::nullopt);
    // The layouts are matched by position, so a saved project with fewer of them cannot be adapted
    // from.
    EXPECT_THROW(project->Adapt(*MakeRef<Project>("Empty")), IndexError);
}

TEST_F(Changes, ABadPatchIsRefused)
{
    EXPECT_EQ(ErrorOf([&] { project->Patch(std::nullopt, true); }), "Invalid PatchDocument specified.");
    // The cases fail at different stages: the text is no JSON, the steps are malformed, a step
    // does not fit the document, or, in the last case, the step succeeds but the result cannot be
    // read as a project.
    const List<std::pair<std::string, std::string>> cases = {
        {R"([{"op":"merge","path":""}])", "Invalid PatchDocument specified."},
        {R"([3])", "Invalid PatchDocument specified."},
        {R"([{"op":"add")", "Invalid JSON"},
        {R"([{"op":"add","path":"/name/x","value":1}])", "the path does not exist"},
        {R"([{"op":"remove","path":"/layouts/5"}])", R"("remove" at "/layouts/5" failed)"},
        {R"([{"op":"remove"}])", "failed"},
        {R"([{"op":"test","path":"/name","value":"Other"}])", "the value differs"},
        {R"([{"op":"move","from":"/layouts/0","path":"/layouts/0/x"}])", "into itself"},
        {R"([{"op":"replace","path":"/layouts","value":1}])", "Expected an array but found 1 at layouts."},
    };
    for (const auto& [patch, message] : cases)
        EXPECT_THAT(ErrorOf([&] { project->Patch(patch, true); }), HasSubstr(message));
}

TEST(JsonText, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValue)
{
    EXPECT_EQ(WriteJson(ParseJson(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");

    // More members than are looked through one by one.
    std::string many = "{";
    // The keys k0 to k9 come twice: k0 is written with 0 and then 30, k9 with 9 and then 39. The
    // keys k10 to k29 come once.
    for (int member = 0; member < 40; ++member)
        many += "\"k" + std::to_string(member % 30) + "\":" + std::to_string(member) + ',';
    // Overwrites the comma left behind the last member.
    many.back() = '}';
    const Json read = ParseJson(many);
    ASSERT_EQ(read.size(), 30U);
    EXPECT_EQ(read.begin().key(), "k0");
    EXPECT_EQ(read["k0"], 30);
    EXPECT_EQ(read["k9"], 39);
    EXPECT_EQ(read["k29"], 29);
}

TEST(JsonPatch, AppliesEveryKindOfOperation)
{
    Json document = ParseJson(R"({"a":{"x":1,"y":2},"list":[1,2,3]})");
    // The test step passes since the order of keys does not matter and 1 equals 1.0. The move
    // turns [1,2,3] into [2,3,1], "-" being the place behind the last element. The copy then
    // inserts the 2 from /a/y in front.
    ApplyPatch(document, ParsePatchDocument(R"([{"op":"test","path":"/a","value":{"y":2,"x":1.0}},
        {"op":"move","from":"/list/0","path":"/list/-"},{"op":"copy","from":"/a/y","path":"/list/0"}])"));
    EXPECT_EQ(WriteJson(document["list"]), "[2,2,3,1]");
}

TEST(JsonPatch, RemovesFirstFromTheBackAndKeepsTheLongestCommonRun)
{
    // The two values of "t" differ by 1, which a double cannot hold at this size, so they must be
    // compared as integers. In the path of "a/~", "/" becomes "~1" and "~" becomes "~0".
    const Json base = ParseJson(R"({"t":638500000000000001,"a/~":1,"l":[0,1,2,3,4,5,6,7,8,9,10,11]})");
    const Json target = ParseJson(R"({"t":638500000000000002,"l":[0,10,1,3,4,5,6,7,8,9,11],"n":null})");
    // Index 10 goes before index 2, so the first removal does not shift the second. What stays,
    // [0,1,3,...,9,11], is the common run, and 10 is then added at index 1. "n" is added although
    // its value is null, since a null member differs from a missing one.
    EXPECT_THAT(stepsOf(DiffJson(base, target)),
                ElementsAre("remove /a~1~0", "remove /l/10", "remove /l/2", "replace /t", "add /l/1", "add /n"));
}

TEST(JsonPatch, ADiffTurnsAnyShortArrayIntoAnyOther)
{
    // Numbers every array of the digits 0 to 2 exactly once: 0 gives [], 1 to 3 give [0], [1] and
    // [2], 4 gives [0,0] and 5 gives [1,0]. Up to 120 this covers all lengths from 0 to 4, as
    // 1+3+9+27+81 = 121.
    const auto digitsOf = [](int number) {
        Json digits = Json::array();
        for (; number > 0; number = (number - 1) / 3)
            digits.push_back((number - 1) % 3);
        return digits;
    };
    // The steps of 2 and 5 take a sample of 61 times 25 pairs.
    for (int from = 0; from < 121; from += 2) {
        for (int to = 0; to < 121; to += 5) {
            Json document = digitsOf(from);
            ApplyPatch(document, DiffJson(document, digitsOf(to)));
            ASSERT_EQ(document, digitsOf(to));
        }
    }
}

} // namespace
} // namespace quorvik::models
