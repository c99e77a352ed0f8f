/*
 * Runs createBRBOM on a small shelf project and checks the order book it fills: the product's
 * target and process ids, the linked nodes, the placements at stations and the orders. Changes to
 * the factory come before prepare(), because the conversion works on what prepare() has set up.
 * Results are then read through book(), node() and stationOf(). Two tests change goals, three bind
 * orders to processes and stations, and one takes the plain project as it is.
 */
#include "converted_flow.h"
#include "engine/convert/orders/order_book.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/records/historical_data.h"
#include "support/errors.h"

namespace quorvik::engine::convert {

namespace {

class GoalsAndOrdersTest : public ConvertedFlow
{
protected:
    // Gives each test the same start: Cut runs at the Saw, Bore follows at the Drill, and the
    // first goal asks for 7 shelves.
    GoalsAndOrdersTest() { factory = test::ShelfFactory(); }
};

TEST_F(GoalsAndOrdersTest, TwoStationFlowBecomesTwoLinkedNodes)
{
    prepare();
    createBRBOM(cv(), *project);

    const Product& shelf = *book().GetProduct("Shelf"_sym);
    EXPECT_EQ(shelf.TargetProduction(), 7);
    // An id is the product, a dot and a number counted from 0 along the flow, so Cut becomes
    // Shelf.0 and Bore Shelf.1. The other tests rely on these two ids.
    EXPECT_EQ(shelf.ProcessIds(), (List<Symbol>{"Shelf.0"_sym, "Shelf.1"_sym}));

    PbomNode& cut = node("Shelf.0");
    EXPECT_EQ(idsOf(cut.CreateParts()), List<std::string>{"Cut-raw"});
    // ASSERT stops the test on a wrong count; with EXPECT the reads of entry [0] below would run
    // on an empty list.
    ASSERT_EQ(cut.OutputParts().Count(), 1);
    EXPECT_EQ(cut.OutputParts()[0]->Id, "Cut-out"_sym);
    // The ProcessId of an output part names the process that receives it, not the one that makes
    // it, so it has to agree with NextProcIds.
    EXPECT_EQ(cut.OutputParts()[0]->ProcessId, "Shelf.1"_sym);
    EXPECT_EQ(cut.NextProcIds(), List<Symbol>{"Shelf.1"_sym});

    PbomNode& bore = node("Shelf.1");
    EXPECT_TRUE(bore.CreateParts().IsEmpty());
    ASSERT_EQ(bore.InputParts().Count(), 1);
    // OutProcTable is keyed by the sender. Together with the ProcessId check on the cut's output
    // this tests the link from both ends.
    EXPECT_EQ(bore.InputParts()[0]->OutProcTable.Keys(), List<Symbol>{"Shelf.0"_sym});
    EXPECT_TRUE(bore.HasFinalProductOutput());

    // Each process runs where its activity is, for as long as the activity takes.
    const PlacementList& atSaw = *cut.GetPlacements(stationOf("Saw"));
    ASSERT_EQ(atSaw.Count(), 1);
    EXPECT_EQ(atSaw[0]->Cycletime->Mean, 13);
    EXPECT_EQ((*bore.GetPlacements(stationOf("Drill")))[0]->Cycletime->Mean, 37);

    // Only the station that finishes the product counts production.
    EXPECT_EQ(stationOf("Drill").History().Production(), 0);
    // A value below 0 marks a station that does not count; 0 would look the same as a counting
    // station that has made nothing yet.
    EXPECT_LT(stationOf("Saw").History().Production(), 0);
    EXPECT_FALSE(book().Plan().PrdInstructions().empty());
}

TEST_F(GoalsAndOrdersTest, ProjectsWithoutWorkToDoAreRefused)
{
    struct Case
    {
        std::string name;
        // Applied to a fresh factory before prepare(), so each case breaks one thing in an
        // otherwise valid project.
        std::function<void(test::FactoryBuilder&)> spoil;
        std::string_view message;
    };
    const List<Case> cases{
        {"no flow", [](test::FactoryBuilder& f) { f.Build()->ProductionProcesses().Clear(); },
         "Invalid Project. The number of Project.ProductionProcesses is 0."},
        {"no goal", [](test::FactoryBuilder& f) { f.Plan().Goals().Clear(); },
         "Invalid Project. The number of Project.RenderingCondition.ProductionSchedule.Goals is 0."},
        {"only goals of 0", [](test::FactoryBuilder& f) { f.Plan().Goals().front()->SetProduction(0); },
         "Invalid Project. There is no Production Goal with Goal greater than 0 in "
         "Project.RenderingCondition.ProductionSchedule.Goals."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Without a new factory the faults would pile up: the third case calls front() on the very
        // list of goals that the second one cleared.
        factory = test::ShelfFactory();
        entry.spoil(factory);
        prepare();
        EXPECT_EQ(test::ErrorOf([&] { createBRBOM(cv(), *project); }), entry.message);
    }
}

TEST_F(GoalsAndOrdersTest, FirstGoalOfAProductSetsItsTarget)
{
    // The second goal for Shelf comes after the one for 7. The target stays 7: it is neither the
    // sum, 10, nor the last goal, 3.
    factory.Plan().Goals().AddNew(factory.ProductNamed("Shelf"))->SetProduction(3);
    prepare();
    createBRBOM(cv(), *project);
    EXPECT_EQ(book().GetProduct("Shelf"_sym)->TargetProduction(), 7);
}

TEST_F(GoalsAndOrdersTest, OrdersKeepTheirReleaseAndOnlyPlacedBindings)
{
    models::Order& order = *factory.Plan().Orders().front();
    // Daytime is in ticks of 100 ns: 36,000,000,000 / 10,000,000 = 3600 s, the InputTime expected
    // below.
    order.SetDaytime(36'000'000'000);
    // A process without its station binds nothing.
    order.SetProcess(factory.ProcessNamed("Bore"));
    prepare();
    createBRBOM(cv(), *project);

    const PrdInstruction& entered = *book().Plan().PrdInstructions().front();
    EXPECT_EQ(entered.InputTime(), 3600.0);
    EXPECT_TRUE(entered.DefinedProcId().IsAbsent());
    EXPECT_FALSE(entered.DefinedStation());
}

TEST_F(GoalsAndOrdersTest, OrderBoundToAStationThatRunsItsProcess)
{
    models::Order& order = *factory.Plan().Orders().front();
    order.SetProcess(factory.ProcessNamed("Bore"));
    order.SetStation(factory.StationNamed("Drill"));
    // The single station and the list act separately. Drill with Bore gives the defined process
    // and station, while Saw from the list becomes a station constraint and takes charge of
    // Shelf.0, the process it can run.
    order.Stations().Add(models::Share<models::Station>(factory.StationNamed("Saw")));
    prepare();
    createBRBOM(cv(), *project);

    const PrdInstruction& entered = *book().Plan().PrdInstructions().front();
    EXPECT_EQ(entered.DefinedProcId(), "Shelf.1"_sym);
    EXPECT_EQ(entered.DefinedStation(), Ptr<Station>(stationOf("Drill")));
    EXPECT_TRUE(entered.IsDecidedChargeStation("Shelf.0"_sym, stationOf("Saw")));
    EXPECT_EQ(entered.DefinedStationConstraints(), List<Symbol>{stationOf("Saw").Id()});
}

TEST_F(GoalsAndOrdersTest, OrderBoundToABlockOfProcessesBindsNothing)
{
    // Bore stands for two steps at the drill. A block has no work of its own to bind the order to, and which of its
    // steps the order would be bound to is not said: the order stays free, as for a station that cannot run the
    // process.
    factory.Step("Inner first", "Drill", 20).Step("Inner second", "Drill", 10);
    // Steps are numbered from 0 as they are added: Cut 0, Bore 1, Inner first 2, Inner second 3.
    // The block is therefore entered at Flow:2 and left at Flow:3.
    factory.ProcessNamed("Bore").SetInputProcess("Flow:2");
    factory.ProcessNamed("Bore").SetOutputProcess("Flow:3");
    models::Order& order = *factory.Plan().Orders().front();
    order.SetProcess(factory.ProcessNamed("Bore"));
    order.SetStation(factory.StationNamed("Drill"));
    prepare();
    createBRBOM(cv(), *project);

    // The flow runs from the saw into the block's two steps; the block itself is no step of the run.
    EXPECT_EQ(book().GetProduct("Shelf"_sym)->ProcessIds().Count(), 3);
    const PrdInstruction& entered = *book().Plan().PrdInstructions().front();
    EXPECT_TRUE(entered.DefinedProcId().IsAbsent());
    EXPECT_FALSE(entered.DefinedStation());
    // Both inner steps run at the drill, so a wrong binding could sit on either of them; checking
    // a single id could miss it.
    for (const Symbol processId : book().GetProduct("Shelf"_sym)->ProcessIds())
        EXPECT_FALSE(entered.IsDecidedChargeStation(processId, stationOf("Drill"))) << processId.Text();
}

} // namespace

} // namespace quorvik::engine::convert
