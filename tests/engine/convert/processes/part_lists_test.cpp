/*
 * Checks how the materials of processes become part lists and how whole flows become process ids
 * and links. The first group calls the list functions directly; they add to the list they are
 * given, so several calls on one list show what merges. The second group works on a converted
 * project, where InpPartTable, ModuleProcesses and the process ids are shared state of the
 * conversion that one call leaves for the next.
 */
#include "converted_flow.h"
#include "engine/convert/processes/part_lists.h"
#include "engine/convert/processes/process_boms.h"

namespace quorvik::engine::convert {

namespace {

// The id serves as the part's name too. An empty optional leaves the count unset, which the
// functions under test treat differently from 0.
Ref<models::Material> material(const std::string& partId, std::optional<int> production, std::optional<int> quantity)
{
    const auto made = MakeRef<models::Material>(MakeRef<models::Part>(partId, partId));
    made->SetProduction(production);
    made->SetQuantity(quantity);
    return made;
}

TEST(PartListsTest, DeliveredPartsMergeByPartAndReceiver)
{
    PartList parts;
    // Same part and same receiver make one entry: 2 + 3 = 5. The third call differs only in its
    // receiver, P.2, and gets an entry of its own.
    appendOutputParts("P"_sym, "P.0"_sym, "P.1"_sym, *material("a", 2, {}), parts);
    appendOutputParts("P"_sym, "P.0"_sym, "P.1"_sym, *material("a", 3, {}), parts);
    appendOutputParts("P"_sym, "P.0"_sym, "P.2"_sym, *material("a", 1, {}), parts);
    // An absent, zero or negative production delivers nothing, so "b" must not appear in the list
    // at all.
    for (const std::optional<int> nothing : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-1)})
        appendOutputParts("P"_sym, "P.0"_sym, "P.1"_sym, *material("b", nothing, {}), parts);

    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts[0]->Quantity, 5);
    EXPECT_EQ(parts[0]->OutProcTable.At("P.0"_sym), 5);
    EXPECT_EQ(parts[1]->ProcessId, "P.2"_sym);
}

TEST(PartListsTest, MaterialWithoutPartIsTheFinishedProduct)
{
    PartList parts;
    // No part is set here, so the entry takes the product's symbol as both its id and its name.
    models::Material product;
    product.SetProduction(1);
    appendOutputParts("Shelf"_sym, "Shelf.1"_sym, ""_sym, product, parts);
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts[0]->Id, "Shelf"_sym);
    EXPECT_EQ(parts[0]->Name, "Shelf"_sym);
    EXPECT_TRUE(parts[0]->IsFinal);
}

TEST(PartListsTest, ReceivedQuantityFallsBackToTheGivenOneAndThenOne)
{
    PartList parts;
    // The quantity is chosen in this order: the material's own, then the one passed in, then 1.
    // The first call has none and takes 4, the second keeps its own 2 although 4 is passed, and
    // "b" has neither and gets 1. An explicit 0 is not replaced: "c" is left out.
    appendInputParts("P"_sym, "P.1"_sym, "P.0"_sym, *material("a", {}, {}), 4, parts);
    appendInputParts("P"_sym, "P.1"_sym, "Q.0"_sym, *material("a", {}, 2), 4, parts);
    appendInputParts("P"_sym, "P.1"_sym, ""_sym, *material("b", {}, {}), {}, parts);
    appendInputParts("P"_sym, "P.1"_sym, ""_sym, *material("c", {}, 0), {}, parts);

    ASSERT_EQ(parts.Count(), 2);
    // 4 from P.0 and 2 from Q.0 share one entry, because the receiver is P.1 in both calls; the
    // senders stay apart in OutProcTable.
    EXPECT_EQ(parts[0]->Quantity, 6);
    EXPECT_EQ(parts[0]->OutProcTable.Keys(), (List<Symbol>{"P.0"_sym, "Q.0"_sym}));
    EXPECT_EQ(parts[1]->Quantity, 1);
    EXPECT_EQ(parts[1]->ProcessId, "P.1"_sym);
}

TEST(PartListsTest, SendersWithoutNodesBecomeWhatTheReceiverMakes)
{
    // Builds a part that P.9 receives. The total is passed separately from the senders' amounts,
    // which may be fractions, so each caller has to keep the two in step.
    const auto inputPart = [](std::initializer_list<std::pair<Symbol, double>> senders, int quantity) {
        const auto part = MakeRef<Part>("a"_sym, "a"_sym, quantity, "P.9"_sym, false);
        for (const auto& [sender, amount] : senders)
            part->AddOutProcess(sender, amount);
        return part;
    };

    PartList kept;
    PartList created;
    // A and B are the senders without nodes. Their 2 + 3 = 5 pieces move to the created list, and
    // the 4 from C stay, which together make the 9 received.
    reCreateInputParts(inputPart({{"A"_sym, 2}, {"B"_sym, 3}, {"C"_sym, 4}}, 9), {"A"_sym, "B"_sym}, kept, created);
    ASSERT_EQ(kept.Count(), 1);
    EXPECT_EQ(kept[0]->Quantity, 4);
    EXPECT_EQ(kept[0]->OutProcTable.Keys(), List<Symbol>{"C"_sym});
    ASSERT_EQ(created.Count(), 1);
    EXPECT_EQ(created[0]->Quantity, 5);
    // The shares of A and B are joined under a single key, so neither sender's id is left in the
    // created part.
    EXPECT_EQ(created[0]->OutProcTable.At(""_sym), 5);

    // Both lists are used again, so they are emptied to make entry [0] come from the next call.
    kept.Clear();
    created.Clear();
    // A's 2.7 counts as 2 whole pieces. The kept part gets the rest of the total, 4 - 2 = 2, and
    // not C's own amount of 1, so no piece is lost to rounding.
    reCreateInputParts(inputPart({{"A"_sym, 2.7}, {"C"_sym, 1}}, 4), {"A"_sym}, kept, created);
    EXPECT_EQ(kept[0]->Quantity, 2);
    EXPECT_EQ(created[0]->Quantity, 2);

    kept.Clear();
    created.Clear();
    reCreateInputParts(inputPart({{"A"_sym, 3}}, 3), {"A"_sym}, kept, created);
    // When all senders lack nodes, no kept part with quantity 0 is left behind; the list stays
    // empty.
    EXPECT_TRUE(kept.empty());
    ASSERT_EQ(created.Count(), 1);
    EXPECT_EQ(created[0]->OutProcTable.Keys(), List<Symbol>{""_sym});
    EXPECT_EQ(created[0]->Quantity, 3);
}

class ProcessBomTest : public ConvertedFlow
{
};

TEST_F(ProcessBomTest, FlowsAreTakenInTheOrderOfTheirNames)
{
    factory.Product("A").Step("a1", "S1", 1);
    factory.Product("B").Step("b1", "S1", 1);
    factory.Product("C").Step("c1", "S1", 1);
    prepare();
    auto& flows = project->ProductionProcesses();
    // The stored order becomes B, a, C, so a pass needs real sorting. Upper and lower case must
    // not matter: comparing character codes would put "B" before "a".
    flows[0]->SetName("B");
    flows[1]->SetName("a");
    flows[2]->SetName("C");

    ASSERT_TRUE(tryCreateProductionProcesses(cv(), *project));
    List<std::string> names;
    for (const auto& [flow, key] : cv().ProductionProcessList) {
        names.push_back(*flow->Name());
        EXPECT_EQ(key, ""_sym);
    }
    EXPECT_EQ(names, (List<std::string>{"a", "B", "C"}));
}

TEST_F(ProcessBomTest, FlowsThatMakeNothingDoNotCount)
{
    factory.Product("A").Step("a1", "S1", 1);
    prepare();
    project->ProductionProcesses().front()->Products().Clear();
    // The flow is still entered in the list, as the next line shows, so a caller has to go by the
    // returned value and not by the count.
    EXPECT_FALSE(tryCreateProductionProcesses(cv(), *project));
    EXPECT_EQ(cv().ProductionProcessList.Count(), 1);
}

TEST_F(ProcessBomTest, ArrivingFinishedProductIsMadeHere)
{
    factory.Product("P").Step("a", "S1", 1);
    prepare();
    models::Process& process = factory.ProcessNamed("a");
    // Stands in for an earlier sender that left its parts here. The key holds the address of the
    // process, so a lookup needs this same object and not an equal copy.
    PartList& arriving = cv().InpPartTable.GetOrAdd({"P"_sym, ""_sym, &process});
    arriving.push_back(MakeRef<Part>("Q"_sym, "Q"_sym, 1, "P.0"_sym, true));
    arriving.push_back(MakeRef<Part>("x"_sym, "x"_sym, 1, "P.0"_sym, false));

    PartList created;
    // Q is a finished product and moves to the created list, where it loses its final mark; x is
    // an ordinary part and remains an input.
    const PartList inputs = generateInputPartsInfo(cv(), ""_sym, "P"_sym, process, nullptr, created);
    EXPECT_EQ(idsOf(inputs), List<std::string>{"x"});
    ASSERT_EQ(created.Count(), 1);
    EXPECT_FALSE(created[0]->IsFinal);
    // The stored list is changed too, so a later reader of the table does not meet Q again as an
    // input.
    EXPECT_EQ(idsOf(cv().InpPartTable.At({"P"_sym, ""_sym, &process})), List<std::string>{"x"});
}

TEST_F(ProcessBomTest, ProcessIdsAreNumberedForEachProductInTheOrderOfFirstAsking)
{
    prepare();
    // The number follows the order of asking, not the step: A:1 comes first and gets 0. Each
    // product has its own counter, and asking again returns the id already given.
    EXPECT_EQ(createProcessIdIfNA(cv(), "L"_sym, "P"_sym, "A:1"_sym), "P.0"_sym);
    EXPECT_EQ(createProcessIdIfNA(cv(), "L"_sym, "P"_sym, "A:0"_sym), "P.1"_sym);
    // The same process in another layout, as for a module placed twice, is another process.
    EXPECT_EQ(createProcessIdIfNA(cv(), "M"_sym, "P"_sym, "A:1"_sym), "P.2"_sym);
    EXPECT_EQ(createProcessIdIfNA(cv(), "L"_sym, "Q"_sym, "A:1"_sym), "Q.0"_sym);
    EXPECT_EQ(createProcessIdIfNA(cv(), "L"_sym, "P"_sym, "A:1"_sym), "P.0"_sym);
    EXPECT_EQ(createProcessIdIfNA(cv(), "M"_sym, "P"_sym, "A:1"_sym), "P.2"_sym);
    EXPECT_THROW(createProcessIdIfNA(cv(), "L"_sym, Symbol(), "A:1"_sym), ArgumentError);
}

TEST_F(ProcessBomTest, LinesToAModuleGoOnAtItsEntryAndLinesToAnotherFlowEndHere)
{
    factory.Product("P").Step("a", "S1", 1).Step("m", "S2", 1);
    factory.Product("Q").Step("q", "S3", 1);
    prepare();
    models::Process& sender = factory.ProcessNamed("a");
    models::Process& module = factory.ProcessNamed("m");
    module.SetInputProcess("Flow:7");
    // Marks "m" as a module under the same product, layout and process that the call below uses;
    // together with its input process this makes Flow:7 the entry.
    cv().ModuleProcesses.Add({"P"_sym, ""_sym, &module});
    // The order of the lines decides the order of the parts checked below: the line to the module
    // exists already, this adds the final one, and Connect() then adds the line to the other flow.
    sender.SetIsFinal(true);
    const Ptr<models::Part> made = sender.Outputs().front()->Materials().front()->Part();
    sender.Connect(&factory.ProcessNamed("q"))->Materials().Add(MakeRef<models::Material>(made));

    SlotSet<Symbol> nextIds;
    const PartList parts =
        generateOutputPartInfo(cv(), ""_sym, "P"_sym, "Flow:0"_sym, "P.9"_sym, sender.Outputs(), nextIds);
    // The module's process is asked for first and so is P.0; the flow goes on at the module's entry.
    const Symbol entry = createProcessIdIfNA(cv(), ""_sym, "P"_sym, "Flow:7"_sym);
    EXPECT_EQ(entry, "P.1"_sym);
    // Only the line to the module leads on within this product. The finished product and the line
    // to flow Q add no next id.
    EXPECT_EQ(List<Symbol>(nextIds.begin(), nextIds.end()), List<Symbol>{entry});
    // Making the sender final gave it a line that delivers the product itself.
    ASSERT_EQ(idsOf(parts), (List<std::string>{"a-out", "P", "a-out"}));
    EXPECT_EQ(parts[0]->ProcessId, entry);
    // The amount is entered under the sender id passed in, P.9; the function does not ask for a
    // new id for the sender.
    EXPECT_EQ(parts[0]->OutProcTable.At("P.9"_sym), 1);
    EXPECT_TRUE(parts[1]->IsFinal);
    EXPECT_EQ(parts[2]->ProcessId, ""_sym);
    EXPECT_FALSE(parts[2]->IsFinal);
}

} // namespace

} // namespace quorvik::engine::convert
