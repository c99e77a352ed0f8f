/*
 * Edits a project in memory and checks what follows elsewhere in it: ids, activities, orders,
 * states and references. Most tests start from the line that DocumentTest builds, change one list
 * or reference, and then read the affected objects directly or through the stored text. Elements
 * are addressed by their position in their owner, as in Hall:1, so removing or moving one changes
 * the addresses of others while the references between objects must hold. The lookup tests cover
 * the way back from such an address to its object.
 */
#include "document_fixture.h"

namespace quorvik::models {
namespace {

using Editing = DocumentTest;

TEST_F(Editing, RemovingAStationRenumbersTheRestAndTakesItsActivitiesAndState)
{
    Station& drill = factory.StationNamed("Drill");
    AddState("Drill");
    Order& order = *factory.Plan().Orders().front();
    // The order names both the process and the station, and loses both below, although the process
    // Bore itself stays.
    order.SetProcess(factory.ProcessNamed("Bore"));
    order.SetStation(drill);
    // This gives the hall an arc that ends at a port of the station about to go.
    factory.Node("N", 0, 0).Port("Drill", "In").Path({"N", "In"});

    factory.Hall().Stations().Remove(drill);

    // Ids count from 0 in list order: without the Drill at 1, the Bench moves up from Hall:2, and
    // its activity for Pack must be stored with the new id.
    EXPECT_EQ(factory.StationNamed("Bench").Id(), "Hall:1");
    EXPECT_THAT(Stored(*project), HasSubstr(R"({"station":"Hall:1","process":"Flow:2")"));
    // Of three activities the one at the Drill is gone, and so is the transport from Cut to Bore,
    // which ended there.
    EXPECT_EQ(project->StationActivities().Count(), 2);
    EXPECT_THAT(project->TransportActivities(), IsEmpty());
    EXPECT_THAT(project->RenderingCondition().StationStatus(), IsEmpty());
    EXPECT_FALSE(order.Process() || order.Station());

    // The arc outlives the station and still holds the port object, but a port outside the project
    // has no address to store.
    const Arc& arc = *factory.PointNamed("N").Arcs().front();
    EXPECT_EQ(arc.Destination()->Name(), "In");
    EXPECT_EQ(arc.DestValue(), std::nullopt);
}

TEST_F(Editing, RemovingAStationTakesItOutOfTheOrdersItWasInChargeOf)
{
    Station& drill = factory.StationNamed("Drill");
    Station& bench = factory.StationNamed("Bench");
    // The three orders cover the station as one of two, as the only one and as none at all.
    Order& both = *factory.Plan().Orders().front();
    both.Stations().Add(Share<Station>(drill));
    both.Stations().Add(Share<Station>(bench));
    Order& drillOnly = *factory.Plan().Orders().AddNew(factory.ProductNamed("Shelf"));
    drillOnly.Stations().Add(Share<Station>(drill));
    const Order& untouched = *factory.Plan().Orders().AddNew(factory.ProductNamed("Shelf"));

    factory.Hall().Stations().Remove(drill);

    ASSERT_EQ(both.Stations().Count(), 1);
    // The pointer shows that the remaining entry is the Bench itself, not a copy with its name.
    EXPECT_EQ(both.Stations().front().Get(), &bench);
    EXPECT_EQ(both.StationsValue(), List<std::string>{"Hall:1"});
    EXPECT_THAT(drillOnly.Stations(), IsEmpty());
    // An emptied list is stored as no value, just as if no station had ever been named.
    EXPECT_EQ(drillOnly.StationsValue(), std::nullopt);
    EXPECT_THAT(untouched.Stations(), IsEmpty());

    const Ref<Project> reopened = Reopened(*project);
    const auto& orders = reopened->RenderingCondition().ProductionSchedules().front()->Orders();
    ASSERT_EQ(orders.Count(), 3);
    // as_const picks the const Stations(), so the reopened orders are only read.
    ASSERT_EQ(std::as_const(*orders[0]).Stations().Count(), 1);
    EXPECT_EQ(std::as_const(*orders[0]).Stations().front()->Name(), "Bench");
    EXPECT_THAT(std::as_const(*orders[1]).Stations(), IsEmpty());
}

TEST_F(Editing, AnOrderNamesNoStationsUntilOneIsAddedAndAWatcherHearsTheFirst)
{
    Order& order = *factory.Plan().Orders().front();
    // The same order through a const reference, so reading it cannot go through the Stations()
    // that allows changes.
    const Order& reader = order;
    EXPECT_THAT(reader.Stations(), IsEmpty());
    EXPECT_EQ(reader.StationsValue(), std::nullopt);

    int heard = 0;
    // The handler is connected while the order still has no stations, and must hear the very first
    // one being added.
    const Connection watching = order.Stations().Changed.Connect([&](const ListChange<Ref<Station>>&) { ++heard; });
    Station& drill = factory.StationNamed("Drill");
    order.Stations().Add(Share<Station>(drill));

    EXPECT_EQ(heard, 1);
    ASSERT_EQ(reader.Stations().Count(), 1);
    EXPECT_EQ(reader.Stations().front()->Name(), "Drill");
    EXPECT_EQ(reader.StationsValue(), List<std::string>{drill.Gid().value()});
}

TEST_F(Editing, FindsElementsByIdAndName)
{
    factory.Port("Drill", "In").Node("2", 0, 0).Node("Gate", 1, 1).Path({"Gate", "In"});
    const Ref<Layout> yard = project->Layouts().AddNew("Yard");
    const Ref<Node> ramp = yard->Nodes().AddNew("Ramp");
    // Works for each kind of element the lookups return and turns an empty result into a text, so
    // hits and misses fit one table.
    const auto nameOf = [](auto element) { return element ? element->Name().value() : "none"; };

    // A station is found by layout and index or by its bare name, and a further part such as the 7
    // is ignored. An index that is no number, negative or past the last station finds nothing.
    for (const auto& [id, name] : {std::pair("Hall:1", "Drill"),
                                   {"Hall:1:7", "Drill"},
                                   {"Bench", "Bench"},
                                   {"Hall:x", "none"},
                                   {"Hall:-1", "none"},
                                   {"Hall:3", "none"},
                                   {"", "none"}})
        EXPECT_EQ(nameOf(project->GetStationById(id)), name) << id;
    // A placement is a station, a port or a node: Hall:1:0 is port 0 of station 1, and the empty
    // part in Hall::1 leads to node 1. Hall:2 is the third station although a node is named 2, so
    // an index goes before a name. Ramp lies in the second layout and is found only with Yard in
    // front.
    for (const auto& [id, name] : {std::pair("Hall:1:0", "In"),
                                   {"Hall::1", "Gate"},
                                   {"Hall:2", "Bench"},
                                   {"In", "In"},
                                   {"Ramp", "none"},
                                   {"Yard:Ramp", "Ramp"},
                                   {"Hall:1:x", "none"},
                                   {":", "none"}})
        EXPECT_EQ(nameOf(project->GetPlacementsById(id)), name) << id;
    EXPECT_EQ(nameOf(project->GetProcessById("Flow:2")), "Pack");
    // The production process alone does not say which of its steps is meant.
    EXPECT_EQ(nameOf(project->GetProcessById("Flow")), "none");
    EXPECT_EQ(nameOf(project->GetArcById("Hall:Gate-In")), "Gate-In");
    EXPECT_EQ(nameOf(project->GetArcById("Yard:Gate-In")), "none");

    EXPECT_EQ(ramp->Id(), "Yard::0");
    // Outside a layout the id loses the name in front, and Gid gives the node's own name.
    yard->Nodes().Remove(ramp);
    EXPECT_EQ(ramp->Id(), "::0");
    EXPECT_EQ(ramp->Gid(), "Ramp");
}

TEST(Lookups, IndexedOnesFindWhatThePlainOnesFind)
{
    // A name may hold a colon: the longest name that an id begins with is tried first.
    const Ref<Project> project = Project::Load(R"({"name": "Plant",
      "layouts": [
        {"name": "Hall", "stations": [{"name": "Saw"}, {"name": "Drill", "ports": [{"name": "In"}]}],
         "nodes": [{"name": "Gate", "arcs": [{"name": "Gate-In", "dest": "Hall:1:0"}]}]},
        {"name": "Hall:East", "stations": [{"name": "Press", "ports": [{"name": "Feed"}]}],
         "nodes": [{"name": "Dock"}]},
        {"name": "Yard", "nodes": [{"name": "Ramp"}]}],
      "productionProcesses": [{"name": "Flow", "processes": [{"name": "Cut"}, {"name": "Bore"}]}]})");
    // An element found without a name must not look like a miss.
    const auto nameOf = [](auto element) { return element ? element->Name().value_or("unnamed") : "none"; };
    // Asks for a station, a placement, a process and an arc under the same id and joins the four
    // answers in that order.
    const auto found = [&](const std::string& id) {
        return nameOf(project->GetStationById(id)) + " " + nameOf(project->GetPlacementsById(id)) + " " +
               nameOf(project->GetProcessById(id)) + " " + nameOf(project->GetArcById(id));
    };

    // In Hall:East:0 the layout is Hall:East and the station its first, Press; with Hall as the
    // layout, East:0 would have to be looked up there. Hall:1:0 gives the Drill as a station but
    // its port In as a placement.
    const std::pair<std::string, std::string> cases[] = {
        {"Hall:East:0", "Press Press none none"},
        {"Hall:East:0:0", "Press Feed none none"},
        {"Hall:East::0", "none Dock none none"},
        {"Hall:East:Dock", "none Dock none none"},
        {"Hall:1:0", "Drill In none none"},
        {"Hall:Gate-In", "none none none Gate-In"},
        {"Yard:Ramp", "none Ramp none none"},
        {"Yard:Dock", "none none none none"},
        {"Flow:1", "none none Bore none"},
        {"Hall:East", "none none none none"},
        {":", "none none none none"},
        {"Hall::East:0", "none none none none"},
    };
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(found(id), expected) << id;
        // Lives to the end of the loop body, so the second lookup runs while it exists and the
        // next id starts with a plain one again.
        const Project::IndexedLookups indexed(*project);
        EXPECT_EQ(found(id), expected) << id << ", indexed";
    }
}

TEST_F(Editing, RefusesWhatWouldBreakTheProject)
{
    const auto shift = MakeRef<WorkingHourGroup>("Shift");
    // Shift now lies under the team, so putting the team under Shift below would close a circle.
    shift->SetParent(Team());
    AddState("Saw");
    const auto withTemp = MakeRef<StationActivity>();
    withTemp->SetProcess(factory.ProcessNamed("Cut"));
    withTemp->SetStation(factory.StationNamed("Drill"));
    // Temp has neither a working-hour group nor an agent, which is what the project refuses when
    // the activity is added.
    withTemp->Assignments().Assign({shift, MakeRef<Member>("Temp")});
    auto& states = project->RenderingCondition().StationStatus();

    // Each edit comes with the whole message expected from it. They run in this order on one
    // project, and the state of the Saw added above is what makes a second one a duplicate.
    const List<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { project->SetName(" "); }, "Project.Name"},
        {[&] { project->Layouts().AddNew("Hall"); }, "Duplicated in Project.Layouts: Hall"},
        {[&] { project->StationActivities().AddNew(); }, ""},
        {[&] { project->TransportActivities().AddNew(); }, ""},
        {[&] { project->StationActivities().Add(withTemp); },
         "WorkingHourGroup and Agent value should not be null, member name: Temp"},
        {[&] { Team()->SetParent(shift); }, "A working-hour group cannot be part of itself: Team"},
        {[&] { AddState("Saw"); }, "Duplicated station specified: Saw"},
        {[&] { states.AddNew(); }, "Invalid station specified: "},
        {[&] { states.front()->Toolings().AddNew("Bit"); }, "Must be available in the Assets.Toolings: Bit"},
        {[&] { factory.Plan().Goals().AddNew(); }, "Invalid product specified: "},
        {[&] { factory.Plan().Orders().front()->SetStation(MakeRef<Station>("Loose")); },
         "Invalid station specified: Loose"},
    };
    // Taken once before the edits and compared after each, so a refused edit that left half of its
    // work behind would show at once.
    const std::string hash = project->GetHashString();
    for (const auto& [edit, message] : cases) {
        EXPECT_EQ(ErrorOf(edit), message);
        EXPECT_EQ(project->GetHashString(), hash) << message;
    }
}

TEST_F(Editing, AnActivityBringsItsResourcesIntoTheProject)
{
    // Night, its calendar, Fitter, his agent and the tooling are all unknown to the project;
    // adding the activity has to bring them in, including those reached only through another
    // object.
    const auto night = MakeRef<WorkingHourGroup>("Night");
    night->SetCalendar(MakeRef<Calendar>("Holidays"));
    const auto fitter = MakeRef<Member>("Fitter");
    fitter->SetWorkingHourGroup(night);
    fitter->SetAgent(MakeRef<Agent>(" "));
    const Ref<StationActivity> activity = project->StationActivities().back();
    // Taken out first, so that the new assignments are made outside the project and come in
    // together.
    project->StationActivities().Remove(activity);
    activity->Assignments().Assign({Team(), nullptr, fitter, night});
    activity->ToolingActivities().AddNew()->SetTooling(MakeRef<Tooling>("Bit"));

    project->StationActivities().Add(activity);

    EXPECT_EQ(project->Masters().Calendars().Count(), 1);
    // The agent's name was blank, and the project gives it one on the way in.
    EXPECT_EQ(project->Assets().Agents().back()->Name(), "unnamed");
    EXPECT_TRUE(project->Assets().Toolings().front()->IsValid());
    // A colon marks a group and a bare number a member: the team is group 0, Fitter is member 1
    // after the Carpenter, and Night is group 1. The null entry leaves no trace.
    EXPECT_THAT(Stored(*project), HasSubstr(R"("assignments":":0,1,:1")"));
    // Unreadable, empty, negative and too large entries are passed over. Spaces and a plus sign
    // are accepted, so 1 gives Fitter and :+0 the team, in the order of the text.
    EXPECT_THAT(project->GetAssignments(":5,x,:,-1,, 1 ,:+0"), ElementsAre(fitter.Get(), Team().Get()));
}

TEST_F(Editing, RemovedResourcesLeaveTheActivitiesButReorderedOnesStay)
{
    auto& groups = project->Masters().WorkingHourGroups();
    const Ref<WorkingHourGroup> team = Team();
    const Ref<Tooling> bit = project->Assets().Toolings().AddNew("Bit");
    StationActivity& cutting = factory.ActivityOf("Cut");
    const Ref<ToolingActivity> setup = cutting.ToolingActivities().AddNew();
    setup->SetTooling(bit);
    setup->SetOperation(ToolingOperation::Set);
    factory.Hall().StaticTransportActivities().AddNew();
    const Ref<StationStatus> state = AddState("Saw");
    state->Toolings().Add(bit);
    for (const Ptr<Activity> activity : project->AllActivities())
        activity->Assignments().Add(team);

    // The argument is complete before Reorder runs: Night joins behind the team and is then put in
    // front. The team moves from group 0 to 1, and the assignment follows it instead of being
    // dropped as in a removal.
    groups.Reorder({groups.AddNew("Night"), team});
    EXPECT_THAT(Stored(*project), HasSubstr(R"("assignments":"0,:1")"));

    // From here the team, the Carpenter and the tooling really leave, which must empty the
    // assignments of each activity, whoever was in them.
    groups.Remove(team);
    project->Assets().Members().RemoveAt(0);
    project->Assets().Toolings().Remove(bit);
    for (const Ptr<Activity> activity : project->AllActivities())
        EXPECT_THAT(activity->Assignments(), IsEmpty());
    // Without its tooling, the setup cannot keep the operation Set.
    EXPECT_EQ(setup->Operation(), ToolingOperation::NA);
    EXPECT_THAT(state->Toolings(), IsEmpty());
}

TEST_F(Editing, ThePlanIndexFollowsThePlans)
{
    RenderingCondition& conditions = project->RenderingCondition();
    conditions.ProductionSchedules().AddNew();
    conditions.ProductionSchedules().AddNew();
    // Three plans allow the indexes 0 to 2, so 2 is taken while 3 and -1 are ignored without an
    // error.
    for (const int index : {2, 3, -1})
        conditions.SetProductionScheduleIndex(index);
    EXPECT_EQ(conditions.ProductionScheduleIndex(), 2);
    conditions.ProductionSchedules().RemoveAt(1);
    // Two plans are left and index 2 no longer exists, so the choice returns to the first plan;
    // with no plan left it becomes -1.
    EXPECT_EQ(conditions.ProductionScheduleIndex(), 0);
    conditions.ProductionSchedules().Clear();
    EXPECT_EQ(conditions.ProductionScheduleIndex(), -1);
}

TEST_F(Editing, ReferencesIgnoreObjectsOfTheWrongKind)
{
    factory.Node("A", 0, 0).Node("B", 1, 0).Path({"A", "B"});
    Arc& arc = *factory.PointNamed("A").Arcs().front();
    const Ref<AssetView> view = project->AssetViews().AddNew("Entry");
    view->SetAsset(factory.PointNamed("A"));

    // A station can be neither the end of an arc nor, here, the asset of a view of a node. Both
    // calls pass without an error and leave the old reference: node B, stored as Hall::1, and the
    // node view.
    arc.SetDestination(factory.StationNamed("Saw"));
    view->SetAsset(factory.StationNamed("Saw"));

    EXPECT_EQ(arc.DestValue(), "Hall::1");
    EXPECT_EQ(view->Type(), AssetView::AssetType::Node);
}

TEST_F(Editing, ObjectsThatOutliveTheirProjectLoseTheirOwner)
{
    const Ref<Project> copy = project->Clone();
    Ref<StationActivity> activity;
    Ref<Masters> masters;
    {
        // The block ends the life of the reopened project while the activity and the masters are
        // still held outside.
        const Ref<Project> closed = Reopened(*copy);
        activity = closed->StationActivities().front();
        masters = Share<Masters>(closed->Masters());
    }
    // The activity no longer finds its station, and a list whose project is gone refuses to be
    // changed.
    EXPECT_FALSE(activity->Station());
    EXPECT_THROW(masters->Products().RemoveAt(0), InvalidOperationError);
}

TEST(WorkingTime, LiesOnTheFirstTwoDaysInWholeSeconds)
{
    const auto band = MakeRef<Time>();
    // Only the time of day counts: the begin falls on the first day, at 22 hours in ticks. The
    // end, 16 dates later, is put on the second day at 8:30:15, and its quarter second is dropped.
    band->SetBegin(DateTime(2024, 5, 1, 22, 0, 0));
    band->SetEnd(DateTime(2024, 5, 17, 8, 30, 15).AddSeconds(0.25));
    EXPECT_EQ(band->BeginValue(), 22 * 3600 * DateTime::TICKS_PER_SECOND);
    EXPECT_EQ(band->End(), DateTime(1, 1, 2, 8, 30, 15));
}

} // namespace
} // namespace quorvik::models
