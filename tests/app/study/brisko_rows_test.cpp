/*
 * Checks the path from a project to editable table rows and back again. Process rows come from the
 * line's top processes and transport rows from the hall's static transports; whatever can't be
 * read cleanly is reported through a list of warnings. Edited rows then go to BriskoWriteBack,
 * which changes the same project that they were read from. Most tests build that project with
 * FactoryBuilder, and the transport tests share a fixture with known distances. A row must be read
 * before the project is altered, and one test checks that a row gone stale is refused.
 */
#include "app/study/brisko_process_rows.h"
#include "app/study/brisko_transports.h"
#include "app/study/brisko_write_back.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvik::testing {
namespace {

using app::BriskoLine;
using app::BriskoProcessRows;
using app::BriskoTransports;
using app::BriskoWriteBack;
using test::FactoryBuilder;

std::vector<app::ProductProcessInfo> TopsOf(const models::Project& project)
{
    // TopProcesses needs somewhere to put multi-product processes; these tests don't look at them,
    // so the list is dropped.
    std::vector<app::MultiProductProcess> multiProducts;
    return BriskoLine::TopProcesses(project, multiProducts);
}

std::vector<app::BriskoProcessRow> RowsOf(const models::Project& project, std::vector<std::string>& warnings)
{
    return BriskoProcessRows(project).CalcProcessParameters(TopsOf(project), warnings);
}

models::Inventory& Stock(models::Project& project, models::Station& station, models::Part& part)
{
    auto& states = project.RenderingCondition().StationStatus();
    // Stations are compared by address, not by name, so the station passed in must be the
    // project's own object.
    Ptr<models::StationStatus> state =
        states.FindIf([&](const Ref<models::StationStatus>& status) { return status->Station() == &station; });
    if (!state)
        state = states.AddNew(Ptr<models::Station>(station));
    // A new inventory is added on each call, even for a part that the station already stocks. The
    // test with two stocks of one part relies on this.
    return *state->Inventories().AddNew(Ptr<models::Part>(part));
}

models::Part& InputPart(models::Process& process)
{
    // The process must have an input whose first line holds a material; nothing here checks for an
    // empty list.
    return *process.Inputs().front()->Materials().front()->Part();
}

TEST(BriskoProcessRows, TakesTimesStocksAndCapacitiesFromTheProject)
{
    FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10).Step("Drill", "Drill", 20);
    const Ref<models::Project> project = factory.Build();
    // The drill's activity has no own work time: the process's holds.
    factory.ProcessNamed("Drill").SetWorktime(25);
    factory.ActivityOf("Drill").SetWorktime(std::nullopt);
    factory.ActivityOf("Cut").SetDispersion(0.5);
    factory.StationNamed("Saw").SetDesc("Big saw");
    factory.StationNamed("Saw").SetTotalBufferSize(30);

    // Two stocks of the same input part: sizes 10 and none, stocks 3 and 4.
    models::Part& raw = InputPart(factory.ProcessNamed("Cut"));
    models::Inventory& first = Stock(*project, factory.StationNamed("Saw"), raw);
    first.SetInputBufferSize(10);
    first.SetInputStock(3);
    Stock(*project, factory.StationNamed("Saw"), raw).SetInputStock(4);

    std::vector<std::string> warnings;
    const auto rows = RowsOf(*project, warnings);
    ASSERT_EQ(rows.size(), 2u);
    const auto& cut = *rows[0];
    EXPECT_EQ(cut.ProductName, "Bolt");
    EXPECT_EQ(cut.ProcessName, "Cut");
    // The description comes first and the station's name follows in parentheses.
    EXPECT_EQ(cut.StationName, "Big saw(Saw)");
    EXPECT_EQ(cut.WorkTime(), 10);
    EXPECT_EQ(cut.Dispersion(), 0.5);
    // The stock without a size doesn't pull the capacity down to 5, whereas both initial stocks
    // enter their average: (3 + 4) / 2.
    EXPECT_EQ(cut.InputCapacity(), "10");
    EXPECT_EQ(cut.InputIniInventory(), 3); // 3.5 truncated
    EXPECT_EQ(cut.OutputCapacity(), "");
    EXPECT_EQ(cut.TotalCapacity(), "30");

    // A station without an initial state: no capacities and no stocks.
    const auto& drill = *rows[1];
    EXPECT_EQ(drill.WorkTime(), 25);
    EXPECT_EQ(drill.InputCapacity(), "");
    EXPECT_EQ(drill.InputIniInventory(), 0);
    EXPECT_EQ(drill.TotalCapacity(), "");
    EXPECT_TRUE(warnings.empty());
}

TEST(BriskoProcessRows, WarnsOfSharedStationsAndPartsTakenTwice)
{
    FactoryBuilder factory;
    // The saw serves both the cut and the drilling, which causes the shared-station warning.
    // AlsoAt gives the drilling a second station, so the rows are cut at Saw, drill at Saw and
    // drill at Drill2.
    factory.Product("Bolt").Step("Cut", "Saw", 10).Step("Drill", "Saw", 20).AlsoAt("Drill2", 20);
    const Ref<models::Project> project = factory.Build();
    // The cut takes its raw part through a second line as well.
    models::Process& cut = factory.ProcessNamed("Cut");
    // The same part object is added again, not a copy, so the process takes one part through two
    // inputs.
    cut.Inputs().AddNew()->Materials().AddNew(Ptr<models::Part>(InputPart(cut)));

    std::vector<std::string> warnings;
    const auto rows = RowsOf(*project, warnings);
    // The drill runs at two stations and gives two rows.
    EXPECT_EQ(rows.size(), 3u);
    // The part taken twice is reported first and the shared station second. The checks look for
    // the names alone, so the wording of the messages may change.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Cut-raw"), std::string::npos);
    EXPECT_NE(warnings[0].find("Saw"), std::string::npos);
    EXPECT_NE(warnings[1].find("Saw"), std::string::npos);
}

TEST(BriskoProcessRows, NamesStationsByDescriptionWhenTheyHaveOne)
{
    models::Station station("S1");
    EXPECT_EQ(BriskoProcessRows::GetStationViewName(station), "S1");
    station.SetDesc("");
    EXPECT_EQ(BriskoProcessRows::GetStationViewName(station), "(S1)");
}

/// A static transport of the hall, carried by the team, with stops at the named points.
struct TransportFixture
{
    FactoryBuilder factory;
    // Holding a reference here keeps the transport alive even after a test removes it from the
    // hall.
    Ref<models::StaticTransportActivity> transport;

    TransportFixture()
    {
        // A, B and C form a 3-4-5 triangle: A to B is 500, A to C is 300 and C to B is 400.
        // Expected ways can thus be worked out by hand.
        factory.Node("A", 0, 0).Node("B", 300, 400).Node("C", 300, 0).Node("D", 0, 0);
        factory.Member("Tug", 2).Parameter("Tug", "Speed", "2");
        // Coordinates are read in this unit while distances come out in metres, so 500 becomes 5.
        factory.Hall().SetUnit(models::UnitOfLength::cm);
        transport = factory.Hall().StaticTransportActivities().AddNew();
        // The transport is given to the member's working hour group, not to the member. Assigning
        // a member directly yields a warning and no row, as the "member" case below shows.
        transport->Assignments().Add(models::Share(factory.MemberNamed("Tug").WorkingHourGroup()));
    }

    models::TransportWork& Stop(const std::string& point, int load = 0, int unload = 0)
    {
        const auto work = transport->TransportWorks().AddNew();
        work->SetLocation(Ptr<models::DocumentObject>(&factory.PointNamed(point)));
        // A stop without quantities gets no operation at all, so it is merely passed through and
        // is neither a loading nor an unloading stop.
        if (load || unload) {
            const auto operation = work->Operations().AddNew();
            operation->Load = load;
            operation->Unload = unload;
        }
        // Returning the stop lets a test add route items or further operations to it.
        return *work;
    }

    std::vector<app::BriskoTransportRow> Rows(std::vector<std::string>& warnings, double cellSize = 1)
    {
        // Rows are read from the project as it stands at this moment, so stops and other edits
        // must come first.
        return BriskoTransports(*factory.Build(), cellSize).CalcTransportParameters(warnings);
    }
};

TEST(BriskoTransports, MeasuresTheWayFromLoadingToUnloading)
{
    TransportFixture fixture;
    fixture.Stop("A", 4);
    fixture.Stop("B", 0, 4);
    std::vector<std::string> warnings;
    auto rows = fixture.Rows(warnings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(warnings.empty());
    EXPECT_DOUBLE_EQ(rows[0]->Distance, 5); // 500 cm
    // 5 m at the tug's speed of 2 takes 2.5.
    EXPECT_DOUBLE_EQ(rows[0]->TransportTime(), 2.5);
    EXPECT_EQ(rows[0]->LotSize(), 4);
    EXPECT_EQ(rows[0]->MemberNumber(), 2);
    EXPECT_EQ(rows[0]->LoadLocName, "A");
    EXPECT_EQ(rows[0]->UnloadLocName, "B");
    // The index counts stops from zero, so the second stop is 1.
    EXPECT_EQ(rows[0]->UnoadTwIndex, 1);

    // The grid cell's size scales the way.
    rows = fixture.Rows(warnings, 2);
    EXPECT_DOUBLE_EQ(rows[0]->Distance, 10);
}

TEST(BriskoTransports, CountsNoLegBeforeTheLoadingStopNorAfterTheUnloadingStop)
{
    TransportFixture fixture;
    fixture.Stop("C");       // start
    fixture.Stop("A", 1);    // load, 3 m from the start
    fixture.Stop("C");       // 3 m
    fixture.Stop("B", 0, 1); // 4 m
    fixture.Stop("A");       // return, 5 m
    std::vector<std::string> warnings;
    const auto rows = fixture.Rows(warnings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0]->Distance, 3 + 3 + 4);
}

TEST(BriskoTransports, FollowsTheRouteItemsInsteadOfTheStraightLine)
{
    TransportFixture fixture;
    // Route items belong to the stop that the leg departs from. Through C the leg measures 3 + 4 =
    // 7, against 5 in a straight line.
    models::TransportWork& load = fixture.Stop("A", 1);
    for (const char* point : {"A", "C", "B"})
        load.RouteItems().Add(models::Share(Ptr<models::PathPoint>(&fixture.factory.PointNamed(point))));
    fixture.Stop("B", 0, 1);
    std::vector<std::string> warnings;
    EXPECT_DOUBLE_EQ(fixture.Rows(warnings).at(0)->Distance, 3 + 4);
}

TEST(BriskoTransports, PlacesPortsOnTheirStationAndRoutesThemWhereTheyJoinThePaths)
{
    FactoryBuilder factory;
    // The port's 1 and 2 are offsets from its station at 10 and 20, hence the location 11 and 22.
    factory.Place("S", 10, 20).Port("S", "P", 1, 2);
    models::Port& port = *factory.StationNamed("S").Ports().front();
    EXPECT_EQ(BriskoTransports::getLocX(&port), 11);
    EXPECT_EQ(BriskoTransports::getLocY(&port), 22);
    // These coordinates change where routes meet the port, not where the port lies: getLocX still
    // returns 11 afterwards.
    port.SetNx(5);
    port.SetNy(6);
    EXPECT_EQ(BriskoTransports::getNodeOrPortRoutePosition(&port), std::make_pair(5.0, 6.0));
    EXPECT_EQ(BriskoTransports::getLocX(&port), 11);
    EXPECT_EQ(BriskoTransports::GetLocationName(&port), "S.P");
}

TEST(BriskoTransports, AveragesTheSpeedsThatAreNumbersAndFallsBackOnTheModel)
{
    TransportFixture fixture;
    fixture.factory.Member("Slow").Parameter("Slow", "Speed", "fast");
    // The fixture's speed of 2 is dropped here, which leaves 1.5 as the one numeric speed. "fast"
    // is skipped rather than counted as zero, so the 5 m take 5 / 1.5.
    fixture.factory.MemberNamed("Tug").Agent()->SetProperties(std::nullopt);
    fixture.factory.Parameter("Tug", "Speed", "1.5");
    fixture.Stop("A", 3);
    fixture.Stop("B", 0, 3);
    std::vector<std::string> warnings;
    EXPECT_DOUBLE_EQ(fixture.Rows(warnings).at(0)->TransportTime(), 5 / 1.5);

    models::Agent& agent = *fixture.factory.MemberNamed("Slow").Agent();
    // With no properties of its own, the agent has to take the value from its model's default. A
    // name that the model doesn't list either gives no value.
    agent.SetProperties(std::nullopt);
    const auto model = MakeRef<models::AgentModel>();
    model->SetParameters(MakeRef<models::Parameters>());
    const auto speed = MakeRef<models::Property>();
    speed->Name = "Speed";
    speed->Defvalue = "7";
    model->Parameters()->Properties = List<Ref<models::Property>>{speed};
    agent.SetAgentModel(model);
    EXPECT_EQ(BriskoTransports::getAgentPropertyValue(agent, "Speed"), "7");
    EXPECT_EQ(BriskoTransports::getAgentPropertyValue(agent, "Width"), std::nullopt);
}

TEST(BriskoTransports, WarnsOfEveryTransportItCannotTakeOver)
{
    struct Case
    {
        const char* name;
        std::function<void(TransportFixture&)> build;
        // Completes the text key "BriskoMainDialog__..." of the warning that the case must raise.
        const char* key;
    };
    const std::vector<Case> cases = {
        {"no speed",
         [](TransportFixture& f) {
             f.factory.Parameter("Tug", "Speed", "x");
             f.Stop("A", 1);
             f.Stop("B", 0, 1);
         },
         "FailtoGetSpeed"},
        {"no loading", [](TransportFixture& f) { f.Stop("A", 0, 1); }, "NoLoadTransport"},
        {"no unloading", [](TransportFixture& f) { f.Stop("A", 1); }, "NoUnloadTransport"},
        {"mismatch",
         [](TransportFixture& f) {
             f.Stop("A", 4);
             models::TransportWork& unload = f.Stop("B", 0, 2);
             // A second unloading at the same stop brings the total to 2 + 1 = 3, which still
             // differs from the 4 loaded. Quantities are summed over a stop's operations before
             // they are compared.
             unload.Operations().AddNew()->Unload = 1;
         },
         "LoadUnloadCountUnmatchTransport"},
        {"member",
         [](TransportFixture& f) {
             f.transport->Assignments().Clear();
             f.transport->Assignments().Add(models::Share(Ptr<models::Member>(f.factory.MemberNamed("Tug"))));
         },
         "MemberAssignTransport"},
        {"nobody", [](TransportFixture& f) { f.transport->Assignments().Clear(); }, "NoAssignTransport"},
    };
    for (const Case& test : cases) {
        // Each case needs a fixture of its own, since build adds stops and may replace the
        // assignments.
        TransportFixture fixture;
        test.build(fixture);
        std::vector<std::string> warnings;
        EXPECT_TRUE(fixture.Rows(warnings).empty()) << test.name;
        ASSERT_EQ(warnings.size(), 1u) << test.name;
        // The expected text is made by the same function as the warning, so the test checks which
        // key was chosen and which transport is named, whatever the wording.
        const std::string expected =
            BriskoTransports(*fixture.factory.Build(), 1)
                .MakeTransportErrorMessage((std::string("BriskoMainDialog__") + test.key).c_str(), *fixture.transport);
        EXPECT_EQ(warnings[0], expected) << test.name;
    }
}

TEST(BriskoTransports, AProjectWithoutLayoutIsAnError)
{
    const auto project = MakeRef<models::Project>();
    std::vector<std::string> warnings;
    // A missing layout stops the whole calculation with an exception; it isn't reported as a
    // warning like a single faulty transport.
    EXPECT_THROW(BriskoTransports(*project, 1).CalcTransportParameters(warnings), Error);
}

TEST(BriskoWriteBack, WritesTimesAndCreatesInitialStatesOnlyForSomethingToStore)
{
    FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10).Step("Drill", "Drill", 20);
    const Ref<models::Project> project = factory.Build();
    factory.ActivityOf("Drill").SetWorktime(std::nullopt);
    // The drill's row shows 20 taken from the process. Writing that back unchanged must not give
    // the activity a time of its own, or later changes to the process would no longer reach it.
    factory.ProcessNamed("Drill").SetWorktime(20);

    std::vector<std::string> warnings;
    const auto rows = RowsOf(*project, warnings);
    ASSERT_EQ(rows.size(), 2u);
    // The vector is const but its elements refer to shared rows, so these edits are seen by the
    // write-back.
    rows[0]->SetWorkTime(12);
    rows[0]->SetInputIniInventory(1);
    rows[0]->SetTotalCapacity("9");
    BriskoWriteBack(*project).UpdateProjectFromProcessParameters(rows);

    EXPECT_EQ(factory.ActivityOf("Cut").Worktime(), 12);
    // The drill's unchanged time stays its process's.
    EXPECT_EQ(factory.ActivityOf("Drill").Worktime(), std::nullopt);
    EXPECT_EQ(factory.StationNamed("Saw").TotalBufferSize(), 9);
    const auto& states = project->RenderingCondition().StationStatus();
    // Only the saw's row had a stock to store, so the drill's station gets no initial state, and
    // the saw's state holds a single inventory.
    ASSERT_EQ(states.Count(), 1);
    EXPECT_EQ(states.front()->Station().Get(), &factory.StationNamed("Saw"));
    ASSERT_EQ(states.front()->Inventories().Count(), 1);
    EXPECT_EQ(states.front()->Inventories().front()->InputStock(), 1);
}

TEST(BriskoWriteBack, ResizesTheCrewWritesItsSpeedAndSharesTheQuantities)
{
    TransportFixture fixture;
    fixture.factory.Member("Tug2", 1).Member("Tug3", 1);
    // Loads of 3 and 2 make a lot of 5 and must equal the 5 unloaded at B, or no row would be
    // made.
    fixture.Stop("A", 3).Operations().AddNew()->Load = 2;
    fixture.Stop("B", 0, 5);
    std::vector<std::string> warnings;
    auto rows = fixture.Rows(warnings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->MemberNumber(), 4);
    models::Project& project = *fixture.factory.Build();

    // The crew is 2 + 1 + 1 = 4. The two extra people go to the first member, raising Tug from 2
    // to 4, and no member is added.
    rows[0]->SetMemberNumber(6);
    BriskoWriteBack(project).UpdateProjectFromTransportParameters(rows);
    EXPECT_EQ(fixture.factory.MemberNamed("Tug").Count(), 4);
    EXPECT_EQ(project.Assets().Members().Count(), 3);
    // Loads of 3 and 2 share the lot of 5 evenly.
    for (const auto& operation : fixture.transport->TransportWorks().front()->Operations())
        EXPECT_EQ(operation->Load, 2);

    // Going from 6 down to 3 removes Tug2 and Tug3 with one each and takes one from Tug's 4, so
    // that a single member of 3 remains.
    rows[0]->SetMemberNumber(3);
    // The time isn't stored as such but turned into a speed: 5 m in 10 gives "0.5" on the agent.
    rows[0]->SetTransportTime(10);
    BriskoWriteBack(project).UpdateProjectFromTransportParameters(rows);
    ASSERT_EQ(project.Assets().Members().Count(), 1);
    EXPECT_EQ(fixture.factory.MemberNamed("Tug").Count(), 3);
    EXPECT_EQ(BriskoTransports::getAgentPropertyValue(*fixture.factory.MemberNamed("Tug").Agent(), "Speed"), "0.5");
}

TEST(BriskoWriteBack, RefusesARowWhoseTransportHasChangedSinceTheLineWasRead)
{
    const auto read = [](TransportFixture& fixture) {
        fixture.Stop("A", 2);
        fixture.Stop("B", 0, 2);
        std::vector<std::string> warnings;
        auto rows = fixture.Rows(warnings);
        // An EXPECT is needed here because the ASSERT macros return without a value, which a
        // lambda that returns rows can't do.
        EXPECT_EQ(rows.size(), 1u);
        return rows;
    };
    // Each edit takes away something that the row refers to: the transport itself, its unloading
    // stop or the assigned team.
    const std::vector<std::pair<const char*, std::function<void(TransportFixture&)>>> edits{
        {"transport removed", [](TransportFixture& f) { f.factory.Hall().StaticTransportActivities().RemoveAt(0); }},
        {"stop removed", [](TransportFixture& f) { f.transport->TransportWorks().RemoveAt(1); }},
        {"team unassigned", [](TransportFixture& f) { f.transport->Assignments().RemoveAt(0); }},
    };
    for (const auto& [name, edit] : edits) {
        TransportFixture fixture;
        // Reading has to come before the edit, as the stale row is what the write-back must
        // refuse.
        const auto rows = read(fixture);
        edit(fixture);
        EXPECT_THROW(BriskoWriteBack(*fixture.factory.Build()).UpdateProjectFromTransportParameters(rows), Error)
            << name;
    }
}

TEST(BriskoWriteBack, AddsAPropertyOnlyWhenTheModelOffersIt)
{
    models::Agent agent("Tug");
    // Without a model nothing says that the agent has a speed, so the call leaves the properties
    // unset.
    BriskoWriteBack::setAgentPropertyValue(agent, "Speed", "3");
    EXPECT_FALSE(agent.Properties());

    const auto model = MakeRef<models::AgentModel>();
    model->SetParameters(MakeRef<models::Parameters>());
    const auto speed = MakeRef<models::Property>();
    speed->Type = "double";
    speed->Name = "Speed";
    model->Parameters()->Properties = List<Ref<models::Property>>{speed};
    agent.SetAgentModel(model);
    // The new property takes its type from the model's entry of the same name, here "double", and
    // its value from the call.
    BriskoWriteBack::setAgentPropertyValue(agent, "Speed", "3");
    ASSERT_TRUE(agent.Properties());
    ASSERT_EQ(agent.Properties()->Count(), 1);
    EXPECT_EQ((*agent.Properties())[0]->Type, "double");
    // A second write finds the existing property and replaces its value, so the count stays at 1.
    BriskoWriteBack::setAgentPropertyValue(agent, "Speed", "4");
    EXPECT_EQ((*agent.Properties())[0]->Value, "4");
    EXPECT_EQ(agent.Properties()->Count(), 1);
}

} // namespace
} // namespace quorvik::testing
