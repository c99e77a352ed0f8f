#include "converted_flow.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/processes/process_boms.h"
#include "engine/elements/production/orders/plan.h"

namespace quorvik::engine::convert {

namespace {

/// Q is made at S1 and goes whole into P, which is made at S2 in a flow of its own.
class FlowsTest : public ConvertedFlow
{
protected:
    FlowsTest()
    {
        factory.Product("Q").Step("q1", "S1", 5).Order("Q", 3);
        factory.Product("P").Step("p1", "S2", 10).Order("P", 3);
    }

    /// The finished Q goes to p1, which takes `quantity` of it.
    void feedQ(std::optional<int> quantity)
    {
        const auto made = MakeRef<models::Material>();
        made->SetProduction(1);
        made->SetQuantity(quantity);
        factory.ProcessNamed("q1").Outputs().front()->SetDestination(factory.ProcessNamed("p1"));
        factory.ProcessNamed("q1").Outputs().front()->Materials().Clear();
        factory.ProcessNamed("q1").Outputs().front()->Materials().Add(made);
    }
};

TEST_F(FlowsTest, FinishedProductOfAnotherFlowIsShippedToItsConsumer)
{
    feedQ(1);
    prepare();
    createBRBOM(cv(), *project);

    EXPECT_TRUE(book().IsIntermediateProduct("Q"_sym));
    PbomNode& q1 = node("Q.0");
    ASSERT_EQ(q1.OutputParts().Count(), 1);
    // The flows are joined later, so the part leaves q1 for no process of its own flow.
    EXPECT_EQ(q1.OutputParts()[0]->ProcessId, ""_sym);
    EXPECT_TRUE(q1.NextProcIds().empty());
    EXPECT_FALSE(q1.IsFinalProcess());
    // For P, the arriving Q is something that p1 makes use of from outside its flow.
    EXPECT_TRUE(idsOf(node("P.0").CreateParts()).Contains("Q"));
}

TEST_F(FlowsTest, LineThatTakesNothingFeedsNoProduct)
{
    feedQ(0);
    prepare();
    createBRBOM(cv(), *project);

    EXPECT_FALSE(book().IsIntermediateProduct("Q"_sym));
    EXPECT_FALSE(idsOf(node("P.0").CreateParts()).Contains("Q"));
    EXPECT_TRUE(node("Q.0").IsFinalProcess());
}

TEST_F(FlowsTest, ProcessIsNoModuleOfAProductThatDoesNotMakeWhereTheModuleBegins)
{
    // p1 names q1 of Q's flow as the module's entry, and P is not made there.
    factory.ProcessNamed("p1").SetInputProcess("Flow:0");
    factory.ProcessNamed("p1").SetOutputProcess("Flow:0");
    prepare();
    createBRBOM(cv(), *project);
    EXPECT_TRUE(cv().ModuleProcesses.IsEmpty());
    EXPECT_TRUE(book().Pbom().Item("P.0"_sym));
}

TEST_F(FlowsTest, ProductsOfAFlowAreConvertedInTheOrderOfTheirNames)
{
    auto& flow = *factory.Build()->ProductionProcesses().front();
    factory.Build()->Masters().Products().AddNew("A");
    flow.Products().Add(models::Share<models::Product>(*factory.Build()->GetProductByName("A")));
    factory.Plan().Goals().AddNew(factory.ProductNamed("A"))->SetProduction(1);
    prepare();
    createBRBOM(cv(), *project);
    EXPECT_EQ(book().Pbom().Nodes().Keys(), (List<Symbol>{"A.0"_sym, "Q.0"_sym, "P.0"_sym}));
}

/// P is made in eleven steps, each at its own station.
class ElevenStepFlowTest : public ConvertedFlow
{
protected:
    ElevenStepFlowTest()
    {
        factory.Product("P");
        for (int i = 0; i < 11; ++i)
            factory.Step("s" + std::to_string(i), "S" + std::to_string(i), 1);
        factory.Order("P", 1);
    }
};

/// P's flow runs a at S1 and b at S2, and each process may have a version of its own for P.
class IndividualProcessesTest : public ConvertedFlow
{
protected:
    IndividualProcessesTest() { factory.Product("P").Step("a", "S1", 1).Step("b", "S2", 1).Order("P", 2); }

    /// Lets the line of P's version of a to b carry the part `id`, without a quantity of its own.
    void sendFromVersionOfA(const std::string& id)
    {
        models::Process& a = factory.ProcessNamed("a");
        const Ref<models::InOut>& line = a.Add(&factory.ProductNamed("P"))->Outputs().front();
        if (!id.empty())
            line->Materials().Add(partMaterial(id, std::nullopt));
    }
    /// Lets P's version of b take `quantity` of the part `id` from a.
    void takeAtVersionOfB(const std::string& id, int quantity)
    {
        models::Process& b = factory.ProcessNamed("b");
        b.Add(&factory.ProductNamed("P"))->Inputs().front()->Materials().Add(partMaterial(id, quantity));
    }
    /// A material of the part `id`, which is one part of the project however often it is named.
    Ref<models::Material> partMaterial(const std::string& id, std::optional<int> quantity)
    {
        Ref<models::Part>& part = parts.GetOrAdd(id);
        if (!part)
            part = MakeRef<models::Part>(id, id);
        const auto material = MakeRef<models::Material>(part);
        material->SetQuantity(quantity);
        return material;
    }

    /// The parts that b receives from a, each with its quantity.
    List<std::pair<std::string, int>> receivedAtB()
    {
        prepare();
        createBRBOM(cv(), *project);
        List<std::pair<std::string, int>> received;
        for (const Ref<Part>& part : node("P.1").InputParts())
            received.emplace_back(part->Id.Text(), part->Quantity);
        return received;
    }

    SlotMap<std::string, Ref<models::Part>> parts;
};

TEST_F(IndividualProcessesTest, AVersionWithoutMaterialsSendsWhatItsBaseSends)
{
    sendFromVersionOfA("");
    EXPECT_EQ(receivedAtB(), (List<std::pair<std::string, int>>{{"a-out", 1}}));
}

TEST_F(IndividualProcessesTest, AVersionsLineIsTakenInTheQuantityThatTheReceiversVersionNames)
{
    sendFromVersionOfA("a-special");
    takeAtVersionOfB("a-special", 4);
    EXPECT_EQ(receivedAtB(), (List<std::pair<std::string, int>>{{"a-special", 4}}));
}

TEST_F(IndividualProcessesTest, APartThatTheReceiversVersionDoesNotNameTakesTheBasesQuantity)
{
    sendFromVersionOfA("a-special");
    takeAtVersionOfB("a-other", 4);
    EXPECT_EQ(receivedAtB(), (List<std::pair<std::string, int>>{{"a-special", 1}}));
}

TEST_F(ElevenStepFlowTest, NodesAreMadeInTheTextualOrderOfTheProcessIds)
{
    prepare();
    createBRBOM(cv(), *project);
    // The ids are numbered along the flow, and "Flow:10" comes before "Flow:2".
    List<Symbol> expected{"P.0"_sym, "P.1"_sym, "P.10"_sym};
    for (int i = 2; i < 10; ++i)
        expected.push_back(Symbol("P." + std::to_string(i)));
    EXPECT_EQ(book().Pbom().Nodes().Keys(), expected);
}

/// P's flow runs a, M and c, where M stands for the module s0 to s1 of the same flow.
class ModuleFlowTest : public ConvertedFlow
{
protected:
    ModuleFlowTest()
    {
        factory.Product("P").Step("a", "S1", 1).Step("M", "S2", 1).Step("c", "S3", 1).Order("P", 2);
        models::ProductionProcess& flow = *factory.ProcessNamed("a").Parent();
        models::Process& s0 = *flow.Processes().AddNew("s0");
        models::Process& s1 = *flow.Processes().AddNew("s1");
        const auto raw = MakeRef<models::Material>(MakeRef<models::Part>("s0-raw", "s0-raw"));
        raw->SetProduction(std::nullopt);
        s0.Inputs().AddNew()->Materials().Add(raw);
        s0.Connect(s1)->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>("s0-out", "s0-out")));
        s1.SetIsFinal(true);
        factory.ProcessNamed("M").SetInputProcess("Flow:3");
        factory.ProcessNamed("M").SetOutputProcess("Flow:4");
    }
};

TEST_F(ModuleFlowTest, FlowGoesThroughTheModuleInsteadOfItsProcess)
{
    prepare();
    createBRBOM(cv(), *project);

    ASSERT_EQ(cv().ModuleProcesses.Count(), 1);
    // Nodes are made in the order of the project's process ids; M gets none.
    EXPECT_EQ(book().Pbom().Nodes().Keys(), (List<Symbol>{"P.0"_sym, "P.4"_sym, "P.2"_sym, "P.3"_sym}));
    // a hands its part to where the module begins.
    EXPECT_EQ(node("P.0").NextProcIds(), List<Symbol>{"P.2"_sym});
    // The module's first process takes only what a sends, not its own raw part.
    PbomNode& entry = node("P.2");
    EXPECT_TRUE(entry.CreateParts().IsEmpty());
    ASSERT_EQ(entry.InputParts().Count(), 1);
    EXPECT_EQ(entry.InputParts()[0]->OutProcTable.Keys(), List<Symbol>{"P.0"_sym});
    // Its last process passes on what M would have passed on, and finishes nothing itself.
    PbomNode& exit = node("P.3");
    EXPECT_FALSE(exit.HasFinalProductOutput());
    EXPECT_EQ(exit.NextProcIds(), List<Symbol>{"P.4"_sym});
    EXPECT_EQ(node("P.4").InputParts()[0]->OutProcTable.Keys(), List<Symbol>{"P.3"_sym});
    EXPECT_TRUE(node("P.4").HasFinalProductOutput());
}

TEST_F(ModuleFlowTest, ModuleThatBeginsOutsideTheFlowIsRefused)
{
    factory.ProcessNamed("M").SetInputProcess("Flow:9");
    prepare();
    EXPECT_THROW(createBRBOM(cv(), *project), Error);
}

/// Flow A finishes P at a1, and a mapping hands what a1 finishes to b1 of flow B.
class MappedFlowsTest : public ConvertedFlow
{
protected:
    MappedFlowsTest()
    {
        factory.Product("P").Step("a1", "S1", 1).Order("P", 2);
        models::Project& project = *factory.Build();
        project.ProductionProcesses().front()->SetName("A");
        models::ProductionProcess& flowB = *project.ProductionProcesses().AddNew("B");
        flowB.Products().Add(models::Share<models::Product>(factory.ProductNamed("P")));
        models::Process& b1 = *flowB.Processes().AddNew("b1");
        const auto raw = MakeRef<models::Material>(MakeRef<models::Part>("b1-raw", "b1-raw"));
        raw->SetProduction(std::nullopt);
        b1.Inputs().AddNew()->Materials().Add(raw);
        b1.SetIsFinal(true);
    }

    void map(models::Mapping::MappingType type)
    {
        view->SetAsset(factory.ProcessNamed("a1"));
        mapping->SetView(view);
        mapping->SetAsset(factory.ProcessNamed("b1"));
        mapping->SetType(type);
        const KeyedFlow a(factory.ProcessNamed("a1").Parent(), ""_sym);
        const KeyedFlow b(factory.ProcessNamed("b1").Parent(), ""_sym);
        cv().MappingTable.GetOrAdd(a).GetOrAdd(b).push_back(mapping.Get());
        cv().MappingTable.GetOrAdd(b).GetOrAdd(a).push_back(mapping.Get());
    }

    Ref<models::AssetView> view = MakeRef<models::AssetView>("a1 view");
    Ref<models::Mapping> mapping = MakeRef<models::Mapping>();
};

TEST_F(MappedFlowsTest, OutboundMappingSendsTheFinishedProductOn)
{
    prepare();
    map(models::Mapping::MappingType::Outbound);
    createBRBOM(cv(), *project);

    PbomNode& a1 = node("P.0");
    ASSERT_EQ(a1.OutputParts().Count(), 1);
    EXPECT_EQ(a1.OutputParts()[0]->ProcessId, "P.1"_sym);
    EXPECT_FALSE(a1.OutputParts()[0]->IsFinal);
    EXPECT_TRUE(idsOf(node("P.1").InputParts()).Contains("P"));
    EXPECT_FALSE(book().GetProductBottomProcessIds("P"_sym)->Contains("P.0"_sym));
}

TEST_F(MappedFlowsTest, InboundMappingLetsTheOtherFlowSupplyWhatTheProcessMade)
{
    prepare();
    map(models::Mapping::MappingType::Inbound);
    createBRBOM(cv(), *project);

    PbomNode& a1 = node("P.0");
    EXPECT_TRUE(a1.CreateParts().IsEmpty());
    EXPECT_EQ(idsOf(a1.InputParts()), List<std::string>{"a1-raw"});
    PbomNode& b1 = node("P.1");
    ASSERT_EQ(b1.OutputParts().Count(), 1);
    EXPECT_EQ(b1.OutputParts()[0]->Id, "a1-raw"_sym);
    EXPECT_EQ(b1.OutputParts()[0]->ProcessId, "P.0"_sym);
    EXPECT_FALSE(book().GetProductBottomProcessIds("P"_sym)->Contains("P.1"_sym));
}

TEST_F(MappedFlowsTest, EqualMappingJoinsNothing)
{
    prepare();
    map(models::Mapping::MappingType::Equal);
    createBRBOM(cv(), *project);
    EXPECT_EQ(node("P.0").OutputParts()[0]->ProcessId, ""_sym);
    EXPECT_TRUE(node("P.1").InputParts().IsEmpty());
}

} // namespace

} // namespace quorvik::engine::convert
