/*
 * Checks what else must change when the processes, links, parts or products of a production flow
 * are edited, and that a refused edit leaves no trace. The tests start from a flow that makes
 * Shelf through Cut, Bore and Pack, linked in that order, and edit it through the lists and
 * methods of the document. Process::Add makes an individual process for one product beside its
 * base, so several tests look at the base and its individual together.
 */
#include "document_fixture.h"

namespace quorvik::models {
namespace {

class ProcessFlow : public DocumentTest
{
protected:
    // The fixture is built before these references are bound, so the factory can already look up
    // the names.
    Product& shelf = factory.ProductNamed("Shelf");
    Process& cut = factory.ProcessNamed("Cut");
    Process& bore = factory.ProcessNamed("Bore");
    Process& pack = factory.ProcessNamed("Pack");
};

TEST_F(ProcessFlow, RefusesWithoutChangingAnything)
{
    const Ref<Process> individual = bore.Add(shelf);
    factory.Product("Table").Step("Glue", "Press", 9);
    // Has the id of a part of the project but is another object, so it must not pass for that
    // part.
    const auto stranger = MakeRef<Part>("Cut-raw", "impostor");
    const auto lineOf = [](const List<Ref<Part>>& parts) {
        const auto line = MakeRef<InOut>();
        for (const Ref<Part>& part : parts)
            line->Materials().AddNew(part);
        return line;
    };
    // The two parts share the id "x" but not the name. Neither is in the project, so the clash
    // lies within the process being added.
    const auto twins = MakeRef<Process>("Twins");
    twins->Inputs().Assign({lineOf({MakeRef<Part>("x", "one")}), lineOf({MakeRef<Part>("x", "two")})});
    InOut& boards = *cut.Outputs().front();

    // The message must match as a whole. The cases run one after another on the same project, so
    // each relies on the earlier ones having changed nothing.
    const List<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { boards.Materials().AddNew(boards.Materials().front()->Part()); },
         "Duplicated in Inout.Materials: Cut-out"},
        {[&] { boards.Materials().AddNew(stranger); }, "Invalid part id specified: Cut-raw"},
        {[&] {
             // The first part of the line is acceptable and the second is not. Checking must come
             // before adding, or "new" would stay in the parts list.
             bore.Inputs().Add(lineOf({MakeRef<Part>("new", "new"), stranger}));
         },
         "Invalid part id specified: Cut-raw"},
        {[&] { Flow().Processes().Add(twins); }, "Duplicated in Project.PartsList: two"},
        {[&] { pack.Outputs().front()->Materials().AddNew(); }, "Cannot add null part data in Inout.Materials"},
        {[&] { project->Masters().Products().AddNew("Shelf"); }, "Duplicated in Masters.Products: Shelf"},
        {[&] { Flow().Products().AddNew("Table"); }, "Duplicated in Masters.Products: Table"},
        {[&] { Flow().Products().Add(Share<Product>(shelf)); }, "Duplicated in ProductionProcess.Products: Shelf"},
        {[&] { MakeRef<ProductionProcess>("X")->Products().AddNew("Stool"); },
         "Must be available in the Masters.Products: Stool"},
        {[&] { project->ProductionProcesses().AddNew(" Flow "); }, "Duplicated in Project.ProductionProcesses: Flow"},
        {[&] { project->PartsList().RemoveAt(0); }, "Cannot remove the part for product: Shelf"},
        {[&] { project->PartsList().Add(stranger); }, "Duplicated in Project.PartsList: impostor"},
        {[&] { cut.SetName("\u3000"); }, "Process.Name"},
        {[&] { cut.Connect(twins); }, "Both process should be added to production process"},
        {[&] { cut.Connect(individual); }, "Cannot connect the process for product own"},
        {[&] { cut.Connect(factory.ProcessNamed("Glue")); }, "Cut should be marked as final process"},
        {[&] { bore.Add(shelf); }, "Already exists: Bore, Shelf"},
        {[&] { bore.Add(factory.ProductNamed("Table")); }, "Invalid product specified: Table"},
        {[&] { bore.Change(shelf); }, "Invalid process specified: Bore"},
    };
    // Taken after the setup above, so that only the refused edits are measured.
    const std::string hash = project->GetHashString();
    const List<std::string> parts = PartNames(*project);
    for (const auto& [edit, message] : cases) {
        EXPECT_EQ(ErrorOf(edit), message);
        EXPECT_EQ(project->GetHashString(), hash) << message;
        EXPECT_EQ(PartNames(*project), parts) << message;
    }
    EXPECT_THROW(project->PartsList().Clear(), NotSupportedError);
    // Only Bore was given an individual process for Shelf, so Cut has none to remove.
    EXPECT_THROW(cut.Remove(shelf), InvalidOperationError);
}

TEST_F(ProcessFlow, IndividualProcessesFollowTheLinksOfTheirBase)
{
    const Ref<Process> ownCut = cut.Add(shelf);
    const Ref<Process> ownPack = pack.Add(shelf);
    // An individual has the same id as its base, here the third process of the flow.
    EXPECT_EQ(ownPack->Id(), "Flow:2");
    EXPECT_EQ(ownPack->Inputs().front()->Destination(), Ptr(bore));
    EXPECT_EQ(ownPack->GetFinalProduction(), 1);

    // Connecting the same two processes again returns the existing link and adds no second one.
    const Ref<InOut> shortcut = cut.Connect(pack);
    EXPECT_EQ(cut.Connect(pack), shortcut);
    // The link of an individual names the base at its other end, here Pack and not the individual
    // of Pack.
    EXPECT_EQ(ownCut->Outputs().back()->Destination(), Ptr(pack));
    EXPECT_EQ(ownPack->Inputs().back()->Destination(), Ptr(cut));

    EXPECT_TRUE(cut.Disconnect(pack));
    EXPECT_FALSE(cut.Disconnect(pack));
    EXPECT_EQ(ownCut->Outputs().Count(), 1);
    EXPECT_EQ(ownPack->Inputs().Count(), 1);

    // The individual follows its base here too. A process that is not final refuses a production
    // number and reports -1.
    pack.SetIsFinal(false);
    EXPECT_FALSE(ownPack->IsFinal());
    EXPECT_FALSE(pack.SetFinalProduction(2));
    EXPECT_EQ(pack.GetFinalProduction(), -1);
}

TEST_F(ProcessFlow, AFinalProcessFeedsOtherFlowsThroughItsFinalOutputs)
{
    factory.Product("Table").Step("Glue", "Press", 9).Step("Oil", "Booth", 3);
    Process& glue = factory.ProcessNamed("Glue");
    Process& oil = factory.ProcessNamed("Oil");
    const Ref<Process> ownPack = pack.Add(shelf);
    // The output of the final process exists before it leads anywhere. The first connection uses
    // it, and only the second one needs a new output.
    const Ref<InOut> shipped = pack.Outputs().front();

    EXPECT_EQ(pack.Connect(glue), shipped);
    EXPECT_EQ(ownPack->Outputs().front()->DestValue(), "Flow2:0");
    // The quantity is set on the output to Oil, yet the output to Glue shows the 4 once the other
    // is gone.
    pack.Connect(oil)->Materials().front()->SetQuantity(4);
    EXPECT_EQ(ownPack->Outputs().Count(), 2);

    pack.Disconnect(oil);
    EXPECT_EQ(shipped->Materials().front()->Quantity(), 4);
    EXPECT_EQ(ownPack->Outputs().Count(), 1);

    pack.Disconnect(glue);
    // The last output of a final process is not removed with its link. It stays as the same object
    // and loses its destination and quantity.
    EXPECT_THAT(pack.Outputs(), ElementsAre(shipped));
    EXPECT_EQ(shipped->DestValue(), std::nullopt);
    EXPECT_EQ(shipped->Materials().front()->Quantity(), std::nullopt);
}

TEST_F(ProcessFlow, RemovingAProcessTakesItsIndividualsLinksPartsAndActivities)
{
    const Ref<Process> ownCut = cut.Add(shelf);
    bore.Add(shelf);
    const Ref<Process> ownPack = pack.Add(shelf);

    // The order before is Cut, Bore, Pack and then their individuals in the same order. Removing
    // Bore also takes its individual and moves up those behind.
    Flow().Processes().Remove(bore);

    EXPECT_THAT(Flow().Processes(), ElementsAre(&cut, &pack, ownCut, ownPack));
    EXPECT_EQ(ownPack->Original(), Ptr(pack));
    // The id stays as it was given, while the Gid follows the position: Pack moves from 2 to 1. A
    // process outside the flow has no Gid.
    EXPECT_EQ(pack.Id(), "Flow:2");
    EXPECT_EQ(pack.Gid(), "Flow:1");
    EXPECT_EQ(bore.Gid(), std::nullopt);
    EXPECT_THAT(cut.Outputs(), IsEmpty());
    EXPECT_THAT(ownCut->Outputs(), IsEmpty());
    EXPECT_THAT(ownPack->Inputs(), IsEmpty());
    // Cut-out and Bore-out were held by the links to and from Bore and leave with them. Cut-raw is
    // still an input of Cut, and the part of the product stays in any case.
    EXPECT_THAT(PartNames(*project), ElementsAre("[Shelf]", "Cut-raw"));
    EXPECT_EQ(project->StationActivities().Count(), 2);
    EXPECT_THAT(project->TransportActivities(), IsEmpty());
}

TEST_F(ProcessFlow, IndividualsKeepTheirBaseWhenProcessesAreInsertedOrMoved)
{
    const Ref<Process> ownBore = bore.Add(shelf);
    // Inserting in front shifts the positions of both Bore and its individual, which must still
    // find each other.
    Flow().Processes().Insert(0, MakeRef<Process>("Dry"));
    EXPECT_EQ(ownBore->Original(), Ptr(bore));
    // There are five processes now, so index 4 is the last place. The first move takes Bore itself
    // to the front.
    for (const auto& [from, to] : {std::pair(2, 0), {3, 0}, {0, 4}}) {
        Flow().Processes().Move(from, to);
        EXPECT_EQ(ownBore->Original(), Ptr(bore));
    }
}

TEST_F(ProcessFlow, APartLeavesWithItsLastLineUnlessItIsAProduct)
{
    // The first part in the list belongs to Shelf. It is used in a line and the line is cleared
    // again, which would make an ordinary part leave.
    bore.Inputs().AddNew()->Materials().AddNew(project->PartsList().front());
    bore.Inputs().Clear();
    cut.Inputs().Clear();
    EXPECT_THAT(PartNames(*project), ElementsAre("[Shelf]", "Cut-out", "Bore-out"));

    const Ref<ProductionProcess> flow = project->ProductionProcesses().front();
    project->ProductionProcesses().Remove(flow);
    EXPECT_THAT(PartNames(*project), ElementsAre("[Shelf]"));
    // Adding the flow back brings its parts into the list again.
    project->ProductionProcesses().Add(flow);
    EXPECT_EQ(project->PartsList().back()->Parents().Count(), 1);
}

TEST_F(ProcessFlow, RemovingAPartOrProductKeepsTheOtherLoadsOfARouteInPlace)
{
    const Ref<Part> board = project->PartsList()[2];
    const Ref<StaticTransportActivity> route = factory.Hall().StaticTransportActivities().AddNew();
    // The loads below count from 1 in this order: 1 is the part of Shelf, 2 is Cut-out and 3 is
    // Cut-raw.
    route->TransportMaterials().Assign({MakeRef<Part>(shelf), board, project->PartsList()[1]});
    const Ref<TransportWork> stop = route->TransportWorks().AddNew();
    for (const int load : {1, 2, 3})
        stop->Operations().AddNew()->Load = load;
    const Ref<StationStatus> state = AddState("Drill");
    state->Inventories().AddNew(board);

    // Takes the operation with load 2 along; removing the product then takes the one with load 1.
    project->PartsList().Remove(board);
    EXPECT_THAT(cut.Outputs().front()->Materials(), IsEmpty());
    EXPECT_THAT(state->Inventories(), IsEmpty());
    project->Masters().Products().Remove(shelf);

    ASSERT_EQ(stop->Operations().Count(), 1);
    // The load is not renumbered, although Cut-raw is now the first material of the route.
    EXPECT_EQ(stop->Operations().front()->Load, 3);
    EXPECT_EQ(route->TransportMaterials().front()->Id(), "Cut-raw");
}

TEST_F(ProcessFlow, RemovingAProductRemovesWhatWasMadeForIt)
{
    const Ref<Product> stool = Flow().Products().AddNew("Stool");
    factory.Order("Stool", 2);
    bore.Add(shelf);
    const Ref<Process> stoolBore = bore.Add(stool);
    // Ties an activity, a transport and an inventory to Shelf, so that removing the product has
    // something to take in each place.
    factory.ActivityOf("Cut").SetProduct(shelf);
    project->TransportActivities().front()->SetProduct(shelf);
    const Ref<StationStatus> state = AddState("Bench");
    state->Inventories().AddNew()->SetProduct(shelf);

    project->Masters().Products().Remove(shelf);

    EXPECT_FALSE(shelf.IsValid());
    EXPECT_THAT(PartNames(*project), Not(testing::Contains("[Shelf]")));
    EXPECT_THAT(bore.Individuals(), ElementsAre(stoolBore));
    // Stool was the second product of the flow and is now the first, so the index its process
    // holds must drop from 1 to 0.
    EXPECT_EQ(stoolBore->ProductIndex(), 0);
    EXPECT_EQ(project->StationActivities().Count(), 2);
    EXPECT_THAT(project->TransportActivities(), IsEmpty());
    EXPECT_EQ(factory.Plan().Goals().Count(), 1);
    EXPECT_EQ(factory.Plan().Orders().front()->Product(), stool);
    EXPECT_THAT(state->Inventories(), IsEmpty());
    // A product that has been removed can no longer be used for a new goal.
    EXPECT_EQ(ErrorOf([&] { MakeRef<Goal>(shelf); }), "Invalid product specified: Shelf");

    project->Masters().Products().Clear();
    EXPECT_FALSE(stool->IsValid());
    // Clearing the products takes the last individual process along but leaves the three base
    // processes.
    EXPECT_EQ(Flow().Processes().Count(), 3);
    EXPECT_THAT(factory.Plan().Orders(), IsEmpty());
}

TEST_F(ProcessFlow, PacksVisibilityAndTab)
{
    // 35 is 32 + 3 and 21 is 16 + 5, and both read back whole. 48 is 32 + 16 and loses the 16. 5
    // has neither 16 nor 32 and reads back as 0.
    for (const auto& [written, read] : {std::pair(35, 35), {48, 32}, {21, 21}, {5, 0}}) {
        Flow().SetVisibilityValue(written);
        EXPECT_EQ(Flow().VisibilityValue(), read);
    }
    // The last value written was 5; the tab is still kept although the value above reads as 0.
    EXPECT_EQ(Flow().TabIndex(), 5);
}

} // namespace
} // namespace quorvik::models
