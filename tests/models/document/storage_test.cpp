/*
 * Checks that a project keeps its content when it is written as JSON and loaded again, and that
 * unsound text is refused with a message. Most tests load a text, change or copy the project, and
 * compare what Stored writes with the text they expect. EVERY_REFERENCE feeds the round trip, the
 * walk over references, the clearing of references and the damage sweep, so a change to it has to
 * be carried into the positions and names they use. Where text alone proves too little, the tests
 * look at the resolved objects.
 */
#include "document_fixture.h"

#include "base/camel_case.h"
#include "models/document/json/document_json.h"

#include <nlohmann/json.hpp>

#include <ranges>

namespace quorvik::models {
namespace {

using Storage = DocumentTest;

/// Two layouts and every kind of reference, exactly as the writer stores them.
constexpr std::string_view EVERY_REFERENCE = R"({
"id":7,"name":"工場","access":3,"updated":638500000000000001,"extended":{"asm1.4":{"zoom":1.0,"big":1E+20,"a":[null]}},
"tags":["wood"],"assetViews":[{"name":"Entry","asset":"Flow:0"},{"name":"Gate","asset":"L2::0"}],
"modules":[{"name":"Paint","project":9,"layout":1,"mappings":[{"type":1,"asset":"Flow:1","view":"Entry"}],"enabled":true}],
"productionProcesses":[{"name":"Flow","processes":[
  {"name":"Cut","worktime":2.5,"setup":0.0,"inputs":[{"materials":[{"id":"plank","name":"Plank","quantity":1}]}],
   "outputs":[{"dest":"Flow:1","materials":[{"id":"board","quantity":2,"production":4}]}]},
  {"name":"Bore","worktime":0.0,"setup":0.0,"outputs":[{"materials":[{"production":1}]}]},
  {"index":1,"product":0,"worktime":9.0,"setup":0.0,"inputs":[{"dest":"Flow:0","materials":[{"id":"board","quantity":3}]}]}],
  "productIndexes":[1],"visibility":35}],
"layouts":[
 {"name":"L1","unit":2,"snap":false,
  "background":{"left":0.0,"top":"-Infinity","pixelMeter":"NaN","opacity":0.5,"data":"AAEC/w=="},
  "stations":[{"name":"Saw","color":"red","x":1.5,"workingHourGroup":1,"mtbf":"600","ports":[
    {"name":"Out","pn":"L1::0","nx":0.0,"src":"L1::0","dest":"L2:0:0","arcs":[{"name":"a","dest":"L1::0"}]}]}],
  "nodes":[{"name":"N","arcs":[{"name":"","dest":"L1:0:0","twoway":true}]}],
  "staticTransportActivities":[{"assignments":"0","transportMaterials":[{"id":"glue","name":"Glue"},{"name":"Shelf"}],
    "transportWorks":[{"location":"Out","routeItems":["N","Out"],"operations":[{"load":1},{"unload":2}]}]}]},
 {"name":"L2","unit":0,"cellSize":2.0,"parentPorts":[{"name":"Up"}],"stations":[{"name":"Drill","ports":[{"name":"In"}]}],
  "nodes":[{"name":"0","arcs":[{"name":"b","dest":"Up"}]}]}],
"stationActivities":[{"station":"L2:0","product":"Shelf","process":"Flow:1","assignments":":1,0","showToolingActivities":false,
  "toolingActivities":[{"condition":0,"tooling":1,"operation":0,"assignments":":0"}]}],
"transportActivities":[{"enabled":true,"product":"Shelf","station":"L1:0","process":"Flow:0","nextStation":"L2:0",
  "nextProcess":"Flow:1","assignments":"0"}],
"masters":{"products":[{"name":"Stool"},{"name":"Shelf"}],
  "worktimes":[{"name":"Day","times":[{"begin":288000000000,"end":936000000000,"behaviorOnTerminate":3}]}],
  "calendars":[{"name":"None"},{"name":"Summer"}],
  "workingHourGroups":[{"name":"All","worktime":-1},{"name":"Early","calendar":1,"parent":0}]},
"assets":{"agents":[{"name":"Cart","model":"StorageTestCart","operationArea":"L1:a,L2:b",
    "tables":[{"name":"T","rows":[[{"name":"c","value":""}],[]]}],
    "units":[{"name":"Home","target":"L2:0","properties":[],"tables":[{"name":"U"}]},{"target":"L1:Out"}]}],
  "toolings":[{"name":"Blade","stock":0,"setTime":0.0,"releaseTime":0.0,"life":0.0,"unit":0,"policy":0},
              {"name":"Bit","stock":2,"setTime":0.0,"releaseTime":0.0,"life":9.0,"unit":1,"policy":1}],
  "members":[{"name":"Driver","icon":3,"workingHourGroup":1,"agent":0,"count":2}]},
"renderingCondition":{"renderingParameters":{"period":600},"productionSchedules":[{},
  {"goals":[{"product":"Shelf","production":7}],
   "orders":[{"product":"Shelf","lotsize":7,"process":"Flow:1","station":"Drill","stations":["L1:0"],"aslot":true}]}],
  "productionScheduleIndex":1,
  "stationStatus":[{"station":"L2:0","inventories":[{"part":"board","inputStock":2},{"product":"Shelf"}],"toolings":[1],
    "workProhibitedTimes":[[0.0,60.0,1.0]]}]}
})";

// Blanks inside strings go too, so a name such as "Day shift" would turn into "Dayshift" and no
// longer match what the writer gives. Names in the fixture must therefore hold no blanks.
std::string compact(std::string_view json)
{
    std::string text(json);
    std::erase_if(text, [](char character) { return character == ' ' || character == '\n'; });
    return text;
}

// Takes the members of each object from last to first and gives their keys a capital, so "name"
// becomes "Name". Arrays keep their order, since references count positions in them. What stands
// under "extended" is copied untouched, so its inner keys can still match the expected text. Other
// keys must not be empty, because substr(1) would throw.
Json withKeysReversedAndCapitalised(const Json& value)
{
    if (!value.is_structured())
        return value;
    // Starting from the same kind keeps an empty array or object what it was, such as the
    // "properties" of a unit. A default value would come back as null.
    Json changed(value.type());
    if (value.is_array())
        for (const Json& element : value)
            changed.push_back(withKeysReversedAndCapitalised(element));
    else
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>() | std::views::reverse)
            changed[char(std::toupper(key[0])) + key.substr(1)] =
                key == "extended" ? member : withKeysReversedAndCapitalised(member);
    return changed;
}

/// A text of a hundred megabytes takes seconds to read, and a cancellation must not wait for it.
TEST(StoredProject, ALoadThatIsCancelledEndsAsCancelled)
{
    const std::string text = R"({"name": "Plant", "layouts": [{"name": "Hall", "stations": [{"name": "Saw"}]}]})";
    std::stop_source cancellation;
    // With no stop requested yet, this load proves that the text is good, so the exceptions below
    // can be put down to the cancellation.
    ASSERT_TRUE(Project::Load(text, {}, LoadPurpose::SingleRun, cancellation.get_token()));
    cancellation.request_stop();
    EXPECT_THROW(Project::Load(text, {}, LoadPurpose::SingleRun, cancellation.get_token()), CancelledError);
    EXPECT_THROW(ParseJson(text, cancellation.get_token()), CancelledError);
}

TEST(StoredProject, ANewOneHoldsAlmostNothing)
{
    const auto project = MakeRef<Project>("A");
    EXPECT_FALSE(project->ExtendedValue().FindNumber("gridSize"));
    EXPECT_EQ(Stored(*project), R"({"name":"A","access":0,"tags":[]})");
    EXPECT_THAT(project->SerializeToJson(true, true, true),
                testing::StartsWith(R"({"id":null,"name":"A","desc":null,"owner":null,"access":0,"updated":null,)"));

    project->Extended()["ViewMode"] = 2;
    EXPECT_THAT(Stored(*project), HasSubstr(R"("extended":{"asm1.4":{"viewMode":2}})"));
    // After the first letter, a capital is lowered only if another capital, a blank or the end
    // follows it. In "URLText" the T is followed by a small letter and stays, which gives
    // "urlText"; in "AB1" the B is followed by a digit and stays, which gives "aB1". A name that
    // begins with a small letter is left alone.
    for (const auto& [name, key] : {std::pair("MTBF", "mtbf"),
                                    {"URLText", "urlText"},
                                    {"AB C", "ab C"},
                                    {"AB1", "aB1"},
                                    {"ÄÖ", "äö"},
                                    {"aB", "aB"}})
        EXPECT_EQ(ToCamelCase(name), key);
}

// The fixture is its own expected result, so an addition to it has to follow the writer's order of
// members and leave out what the writer omits.
TEST(StoredProject, ComesBackWordForWordInEveryFormAndKeyOrder)
{
    const Ref<Project> project = Project::Load(EVERY_REFERENCE);
    const std::string expected = compact(EVERY_REFERENCE);
    EXPECT_EQ(Stored(*project), expected);
    EXPECT_EQ(Stored(*project->Clone()), expected);
    EXPECT_EQ(Stored(*project->Patch("{}", true)), expected);
    EXPECT_EQ(Stored(*Project::Load(WriteJson(withKeysReversedAndCapitalised(ParseJson(EVERY_REFERENCE))))), expected);

    EXPECT_THAT(project->SerializeToJson(false, false, false), Not(HasSubstr("\"data\"")));
    EXPECT_THAT(project->SerializeToJson(true, false, true), HasSubstr(R"("agentModel":{"name":"StorageTestCart"})"));
    EXPECT_EQ(project->Layouts()[0]->Background()->Data(), Bytes({0, 1, 2, 255}));
}

/// Sorts the objects that can be reached from `object` into those it holds and those it only refers to.
void collect(const MemberValue& value, bool isReference, List<Ref<DocumentObject>>& held,
             List<Ref<DocumentObject>>& referred)
{
    if (value.Is<MemberValue::Array>())
        for (const MemberValue& item : value.As<MemberValue::Array>())
            collect(item, isReference, held, referred);
    if (!value.Is<Ref<DocumentObject>>())
        return;
    (isReference ? referred : held).push_back(value.Object());
    // Only held objects are opened. Following references as well would never end where two objects
    // refer to each other. A member counts as a reference if the model says so, or if it is
    // internal and has no JSON key.
    if (!isReference)
        for (const MemberInfo& member : value.Object()->Class().Members())
            if (member.name != "AgentModel" && member.name != "Background")
                collect(member.get(*value.Object()),
                        member.IsReference() || (member.isInternal && member.jsonKey.empty()), held, referred);
}

TEST(StoredProject, EveryReferenceIsAnObjectOfTheLoadedProject)
{
    const auto icons = MakeRef<IconCatalogue>(IconCatalogue{MakeRef<IconData>(), MakeRef<IconData>()});
    // The driver in the fixture has "icon":3, so the load must pick this second icon for it and
    // not the first, which keeps its default type.
    icons->back()->Type = ImageType::Member + 3;
    const Ref<Project> project = Project::Load(EVERY_REFERENCE, icons);

    List<Ref<DocumentObject>> held;
    List<Ref<DocumentObject>> referred;
    collect(project, false, held, referred);
    // Icons come from the catalogue passed to Load and not from the walk, so they are added by
    // hand.
    held.Append(*icons);
    for (const Ref<DocumentObject>& object : referred)
        EXPECT_TRUE(held.Contains(object)) << object->Class().Name();

    // These keep their text when they resolve to nothing, so the text alone would not show it.
    const StationStatus& state = *project->RenderingCondition().StationStatus().front();
    const TransportWork& stop = *project->Layouts()[0]->StaticTransportActivities()[0]->TransportWorks()[0];
    const Member& driver = *project->Assets().Members().front();
    // The third entry has an "index" and a "product" in place of a name: it stands for the process
    // at position 1, Bore, as it is done for one product.
    const Process& individual = *project->ProductionProcesses()[0]->Processes()[2];
    EXPECT_TRUE(state.Station() && state.Inventories()[0]->Part() && state.Inventories()[1]->Product());
    EXPECT_TRUE(stop.Location() && stop.RouteItems().Count() == 2);
    EXPECT_TRUE(driver.Agent() && driver.WorkingHourGroup()->Parent() && driver.Icon() == icons->back());
    EXPECT_TRUE(individual.Product() && individual.Inputs()[0]->Destination());
    EXPECT_TRUE(project->AssetViews()[0]->Asset() && project->AssetViews()[1]->Asset());
    EXPECT_TRUE(project->StationActivities()[0]->ToolingActivities()[0]->Tooling());
    EXPECT_EQ(project->Modules()[0]->Layout(), project->Layouts()[1]);
    EXPECT_EQ(driver.Agent()->AgentModel(), AgentModel::FindOrAdd("StorageTestCart"));
    // Products come first, in brackets, then the other parts in the order in which the document
    // first mentions them. Plank and Glue show their names; board was never given one and shows
    // its id.
    EXPECT_THAT(PartNames(*project), ElementsAre("[Stool]", "[Shelf]", "Plank", "board", "Glue"));
    EXPECT_EQ(project->PartsList()[3]->Parents().Count(), 2);
}

TEST(StoredProject, ClearedReferencesStayCleared)
{
    const Ref<Project> project = Project::Load(EVERY_REFERENCE);
    StaticTransportActivity& route = *project->Layouts()[0]->StaticTransportActivities()[0];
    project->Layouts()[0]->Stations()[0]->SetWorkingHourGroup(nullptr);
    project->Masters().WorkingHourGroups()[1]->SetParent(nullptr);
    project->Assets().Agents()[0]->SetOperationArea(std::nullopt);
    route.TransportMaterials().Clear();
    route.TransportWorks()[0]->RouteItems().Assign({nullptr});
    // The tooling editor deletes by clearing and refilling.
    project->Assets().Toolings().Assign({project->Assets().Toolings()[0], MakeRef<Tooling>("Other")});

    const std::string text = Stored(*project);
    // The station's group is looked for together with its "x", because the member Driver keeps a
    // "workingHourGroup" of its own in the same text.
    for (const char* gone : {R"("x":1.5,"workingHourGroup")", "\"parent\"", "operationArea", "transportMaterials",
                             "routeItems", "\"toolings\":[1]", "\"tooling\":1"})
        EXPECT_THAT(text, Not(HasSubstr(gone)));
}

TEST(StoredProject, WhatNamesNothingIsDroppedOrWrittenBackButNeverRebound)
{
    const Ref<Project> project = Project::Load(R"({"name":"A","unknown":{"x":1},
        "layouts":[{"name":"L","stations":[{"workingHourGroup":4}],"nodes":[{"name":"N","arcs":[{"dest":"L::9"}]}],
          "staticTransportActivities":[{"transportMaterials":[{"name":"Gone"},{"id":"p"}],
            "transportWorks":[{"routeItems":["N","Gone"],"operations":[{"load":1},{"load":2}]}]}]}],
        "renderingCondition":{"productionSchedules":[{"goals":[{"product":"Gone"}],"orders":[{"product":"Gone"}]}]}})");

    // The resolved list is empty although node N exists, yet the text checked below still names
    // both items.
    EXPECT_THAT(project->Layouts()[0]->StaticTransportActivities()[0]->TransportWorks()[0]->RouteItems(), IsEmpty());
    const std::string text = Stored(*Reopened(*project));
    EXPECT_THAT(text, HasSubstr(R"({"workingHourGroup":4})"));
    EXPECT_THAT(text, HasSubstr(R"("arcs":[{}])"));
    // Load 1 meant the product that does not exist and disappears. Load 2 keeps its number, since
    // moving it up to 1 would make it name another material.
    EXPECT_THAT(text, HasSubstr(R"("routeItems":["N","Gone"],"operations":[{"load":2}])"));
}

TEST_F(Storage, ReferencesSurviveColonsInNamesAndInsertedStations)
{
    factory.Port("Drill", "In").Node("N", 0, 0).Path({"N", "In"});
    AddState("Drill");
    // This moves the other stations on by one after references to them were made, so their ids
    // have to follow the positions at the time of writing.
    factory.Hall().Stations().Insert(0, MakeRef<Station>("Store: east"));
    factory.Plan().Orders().front()->SetStation(factory.Hall().Stations().front());
    factory.Hall().SetName("Hall: 1");
    Flow().SetName("Flow: A");
    // A colon also separates the parts of an id. If "Hall: 1" were cut at its first colon, the
    // rest would be looked up in this layout, whose two stations offer something to find at
    // positions 0 and 1.
    const Ref<Layout> decoy = project->Layouts().AddNew("Hall");
    decoy->Stations().Assign({MakeRef<Station>("X"), MakeRef<Station>("Y")});

    const Ref<Project> loaded = Reopened(*project);

    EXPECT_EQ(Stored(*loaded), Stored(*project));
    EXPECT_EQ(loaded->RenderingCondition().StationStatus().front()->Station()->Name(), "Drill");
    EXPECT_EQ(loaded->Layouts()[0]->Nodes()[0]->Arcs()[0]->Destination()->Name(), "In");
    EXPECT_EQ(loaded->StationActivities()[0]->Process()->Outputs()[0]->Destination()->Name(), "Bore");
}

TEST_F(Storage, WritingMakesNamesUniqueBeforeItBuildsIdsFromThem)
{
    auto& flows = project->ProductionProcesses();
    for (const char* name : {"B", "C", "P-1"})
        flows.AddNew(name);
    for (const int position : {0, 1, 2})
        flows[position]->SetName("P");
    factory.Node("Home", 0, 0);
    const auto unit = MakeRef<AgentUnit>();
    unit->SetTarget(factory.PointNamed("Home"));
    project->Assets().Agents().front()->SetUnits(List{unit});
    project->Layouts().AddNew("Yard")->SetName("Hall");

    // Both layouts are called Hall before the write. An id built ahead of the renaming would read
    // "Hall:Home" and name the other layout, which keeps the plain name.
    EXPECT_THAT(Stored(*project), HasSubstr(R"("target":"Hall-1:Home")"));
    List<std::string> names;
    for (const auto& flow : flows)
        names.push_back(flow->Name().value());
    // The last of several equal names keeps it, and the earlier ones take the first free number.
    // From P, P, P, P-1 the first finds P-1 taken and becomes P-2, and the second becomes P-3. The
    // names are read from the project, so writing has changed the project itself.
    EXPECT_THAT(names, ElementsAre("P-2", "P-3", "P", "P-1"));
}

TEST_F(Storage, AnIndividualProcessKeepsOnlyTheNumbersOfItsOwnSide)
{
    const Ref<Process> individual = factory.ProcessNamed("Bore").Add(factory.ProductNamed("Shelf"));
    const Ref<Material> taken = individual->Inputs()[0]->Materials().AddNew(project->PartsList()[2]);
    const Ref<Material> made = individual->Outputs()[0]->Materials().AddNew(project->PartsList()[3]);
    // The text is thrown away; the checks look at the two materials after a write. The input must
    // then have a quantity and no production, the output the reverse.
    Stored(*project);
    EXPECT_TRUE(taken->Quantity() && !taken->Production());
    EXPECT_TRUE(made->Production() && !made->Quantity());
}

TEST(StoredProject, BadInputIsRefusedWithWhatAndWhere)
{
    const std::string inFlow = R"({"productionProcesses":[{"name":"F",)";
    // Each pair is a text and a part of the message it must raise. The text with 100,000 brackets
    // has to stop at the limit of 64 levels, 2147483648 is one more than the largest signed 32-bit
    // number, and "A " counts as a second "A" in spite of its blank.
    const List<std::pair<std::string, std::string>> cases = {
        {"", "Invalid JSON at byte 1"},
        {R"({"name":"A","layouts":[{)", "unexpected end of input"},
        {"{\"name\":\"\xFF\"}", "ill-formed UTF-8"},
        {R"({"extended":)" + std::string(100'000, '['), "nested more than 64 levels deep in extended"},
        {"[]", "Expected an object but found array at the top level."},
        {R"({"layouts":[{"stations":[{},{"x":"far"}]}]})",
         "Expected a number but found string at layouts[0].stations[1].x."},
        {R"({"layouts":[null]})", "Expected an object but found null at layouts[0]."},
        {R"({"layouts":[{"name":" "}]})", "Layout.Name must not be blank at layouts[0].name."},
        {R"({"layouts":[{"background":{"data":"A=AA"}}]})", "Expected Base64"},
        {R"({"id":2147483648})", "Expected a whole number of 32 bits but found 2147483648 at id."},
        {R"({"access":null})", "found null at access."},
        {R"({"updated":-5})", "(at updated)"},
        {R"({"extended":{"asm1.4":3}})", "at extended.asm1.4."},
        {R"({"masters":{"calendars":[{"holidays":[{"end":-1}]}]}})", "(at masters.calendars[0].holidays[0].end)"},
        {R"({"masters":{"products":[{"name":"A"},{"name":"A "}]}})", "Duplicated in Masters.Products: A"},
        {R"({"masters":{"workingHourGroups":[{"name":"A","parent":1},{"name":"B","parent":0}]}})", "part of itself: B"},
        {inFlow + R"("productIndexes":[5]}]})", R"(no product at position 5, which "productIndexes" of F)"},
        {inFlow + R"("processes":[{"index":1}]}]})", "no process at position 1"},
        {inFlow + R"("processes":[{"outputs":[{"dest":"F"}]}]}]})", R"("F" in F is not the id of a process)"},
        {inFlow + R"("processes":[{"inputs":[{"materials":[{"id":" "}]}]}]}]})", "Part.Id"},
        {R"({"renderingCondition":{"stationStatus":[{"station":"L:0","toolings":[0]}]}})", "no tooling at position 0"},
        {R"({"layouts":[{"name":"L","stations":[{"name":"S"}]}],
             "renderingCondition":{"stationStatus":[{"station":"L:0"},{"station":"L:0"}]}})",
         "Duplicated station specified: S"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT(ErrorOf([&] { Project::Load(text); }), HasSubstr(message));
}

/// Every value of a stored project in turn, replaced by something of the wrong kind or out of range.
List<std::string> damagedCopies(std::string_view stored)
{
    const Json original = ParseJson(stored);
    List<std::string> copies;
    const auto damage = [&](const Json::json_pointer& at, const auto& self) -> void {
        // The number is larger than any position the fixture offers. Whatever kind a value has, at
        // least one of the three is of another kind.
        for (const Json& wrong : {Json(nullptr), Json("x"), Json(99999)}) {
            // Each copy starts from the undamaged document, so it holds a single fault. For
            // {"a":[1]} that makes six copies, three for the array and three for its element.
            Json copy = original;
            copy[at] = wrong;
            copies.push_back(WriteJson(copy));
        }
        const Json& value = original[at];
        if (value.is_object())
            for (const auto& [key, member] : value.items())
                self(at / key, self);
        else if (value.is_array())
            for (std::size_t index = 0; index < value.size(); ++index)
                self(at / index, self);
    };
    // The pointer is built from text here, where "/" and "~" in a key would need escaping; the
    // top-level keys have neither. The document as a whole is not replaced, only what is in it.
    for (const auto& [key, member] : original.items())
        damage(Json::json_pointer("/" + key), damage);
    return copies;
}

TEST(StoredProject, DamageIsRefusedOrLoadsAWholeProject)
{
    for (const std::string& text : damagedCopies(EVERY_REFERENCE)) {
        try {
            const Ref<Project> project = Project::Load(text);
            // Some damage still leaves a valid project, such as "x" in place of a name. What that
            // project writes is then the measure, not the damaged text, because loading may drop
            // things. Another load and a clone must both reproduce it exactly.
            const std::string stored = Stored(*project);
            ASSERT_EQ(Stored(*Project::Load(stored)), stored) << text;
            ASSERT_EQ(Stored(*project->Clone()), stored) << text;
        } catch (const Error&) {
            // Refused, with a message; anything else escaping would fail the test.
        }
    }
}

} // namespace
} // namespace quorvik::models
