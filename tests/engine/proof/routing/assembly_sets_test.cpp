#include "engine/proof/factory_runs.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

/// A frame is welded in 20 s and then joined with three bolts, pressed one every 5 s, at a joining bench (30 s), or
/// at either of two. Nothing limits the parts unless a case says so, and the plan asks for four frames.
class AssemblyRoutingTest : public testing::Test
{
protected:
    AssemblyRoutingTest()
        : folder(std::filesystem::temp_directory_path() / ("quorvik-assembly-routing-" + std::to_string(::getpid())))
    {
    }
    ~AssemblyRoutingTest() override { std::filesystem::remove_all(folder); }

    void frames(bool twoBenches)
    {
        factory.Product("Frame").Step("Weld", "Welder", 20).Step("Join", "BenchA", 30);
        if (twoBenches)
            factory.AlsoAt("BenchB", 30);
        factory.FedBy("Bolt", "Press", 5, 3).Order("Frame", 4);
    }

    const models::RenderingResult& run()
    {
        result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
        const auto error = protocol.Execute(*result, *factory.Build(), std::nullopt);
        RequireEnded(*result, error);
        return *result;
    }

    test::FactoryBuilder factory;
    std::filesystem::path folder;
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "assembly-routing", .SlotFolder = folder},
                         ProjectConverter()};
    std::unique_ptr<models::RenderingResult> result;
};

/// The sizes of the first bench, whose input side counts the parts on it: a frame and three bolts make a set of four.
struct BenchCase
{
    const char* Name;
    std::optional<int> Input;
    std::optional<int> Total;
    bool FirstBenchJoins;
    int Room = 0; ///< Of a bench too small for a set.

    friend void PrintTo(const BenchCase& bench, std::ostream* out) { *out << bench.Name; }
};

class FirstBench : public AssemblyRoutingTest, public testing::WithParamInterface<BenchCase>
{
};

TEST_P(FirstBench, TheFramesAndTheirBoltsMeetWhereASetFitsAndABenchTooSmallIsNamed)
{
    const BenchCase& bench = GetParam();
    frames(true);
    factory.Buffers("BenchA", bench.Input, std::nullopt);
    factory.StationNamed("BenchA").SetTotalBufferSize(bench.Total);

    // A bench that cannot hold a whole set keeps whatever is sent to it for ever: the routing sends it its parts as to
    // any bench, and the run stands still and says so.
    if (bench.Room > 0) {
        result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
        RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
        EXPECT_LT(result->BaseResult->Production, 4);
        const std::string said =
            fmt::format("Too small for one work: Join takes 4 parts at once, but BenchA has room for {}.", bench.Room);
        EXPECT_NE(result->Message.value_or("").find(said), std::string::npos) << result->Message.value_or("");
        return;
    }
    run();
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "BenchA") + MadeBy(*result, "BenchB"), 4);
    if (bench.FirstBenchJoins)
        EXPECT_GT(MadeBy(*result, "BenchA"), 0);
    else
        EXPECT_EQ(MadeBy(*result, "BenchA"), 0);
}

INSTANTIATE_TEST_SUITE_P(AssemblyRoutingTest, FirstBench,
                         testing::Values(BenchCase{"InputOfThree", 3, std::nullopt, false, 3},
                                         BenchCase{"TotalOfThree", std::nullopt, 3, false, 3},
                                         BenchCase{"InputOfOne", 1, std::nullopt, false, 1},
                                         BenchCase{"Unlimited", std::nullopt, std::nullopt, true},
                                         BenchCase{"InputOfFour", 4, std::nullopt, true},
                                         BenchCase{"InputOfEight", 8, std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AssemblyRoutingTest, BoltsBeyondASetWaitWhileTheBenchHasRoomForOneSetOnly)
{
    // The press is quicker than the welder: a fourth bolt on the bench would leave the frame no room.
    frames(false);
    factory.Buffers("BenchA", 4, std::nullopt);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "BenchA"), 4);
}

TEST_F(AssemblyRoutingTest, ANutTheBenchMakesItselfCountsInTheSet)
{
    // The bench puts a nut of its own to each frame as the work starts, and the nut needs its place in front as much
    // as the frame and its bolts: four places hold the frame and three bolts but leave the nut no room, and the account
    // of the standstill says so; five hold the whole set.
    for (const int input : {4, 5}) {
        SCOPED_TRACE(input);
        factory = test::FactoryBuilder();
        frames(true);
        const auto nut = MakeRef<models::Material>(MakeRef<models::Part>("Nut", "Nut"));
        nut->SetProduction(std::nullopt);
        factory.ProcessNamed("Join").Inputs().AddNew()->Materials().Add(nut);
        factory.Buffers("BenchA", input, std::nullopt);
        if (input == 4) {
            result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
            RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
            EXPECT_NE(result->Message.value_or("").find(
                          "Too small for one work: Join takes 5 parts at once, but BenchA has room for 4."),
                      std::string::npos)
                << result->Message.value_or("");
            continue;
        }
        run();
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_GT(MadeBy(*result, "BenchA"), 0);
    }
}

TEST_F(AssemblyRoutingTest, TheLastFrameGoesToTheBenchThatHasBegunItsSet)
{
    // One frame, welded by 20 s, with two bolts pressed at 12 s and 24 s; either bench joins in 5 s. The first bolt
    // goes to BenchA. The frame would go to BenchB, which holds less, but the one bolt still to come is owed to the
    // set BenchA has begun: split between the benches, neither set would ever be complete. At BenchA the frame is
    // joined from 24 s to 29 s.
    factory.Product("Frame").Step("Weld", "Welder", 20).Step("Join", "BenchA", 5);
    factory.AlsoAt("BenchB", 5);
    factory.FedBy("Bolt", "Press", 12, 2).Order("Frame", 1);
    run();

    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(MadeBy(*result, "BenchA"), 1);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 29);
}

TEST_F(AssemblyRoutingTest, BoltsOfASetBegunAtABenchThatIsDownWaitForItsRepair)
{
    // Each frame is joined with three bolts, pressed at 3, 6, 9, 12, 15 and 18 s, at either bench in 2 s; both benches
    // break down at 13 s and are repaired at 43 s. The first three bolts go to BenchA, which joins the first frame
    // from 9 s to 11 s, and the fourth to BenchB. The last two wait at the press for a bench. BenchA is up again a
    // moment before BenchB: sent to it then, they would leave one bolt at BenchB and two at BenchA, neither ever a
    // set, and nothing would move again to the end of the period. They go to BenchB, which joins the second frame
    // from 43 s to 45 s.
    factory.Product("Frame").Step("Join", "BenchA", 2).AlsoAt("BenchB", 2);
    factory.FedBy("Bolt", "Press", 3, 3).Order("Frame", 2).Period(3600);
    for (const char* bench : {"BenchA", "BenchB"}) {
        factory.StationNamed(bench).SetMTBF("13");
        factory.StationNamed(bench).SetMTTR("30");
    }
    run();

    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(MadeBy(*result, "BenchA"), 1);
    EXPECT_EQ(MadeBy(*result, "BenchB"), 1);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 45);
}

TEST_F(AssemblyRoutingTest, RoundRobinPassesOverABenchThatCannotTakeTheBolt)
{
    // Round robin deals the bolts and the frames out by turns. BenchA, whose four places are taken while it joins the
    // first frame from 20 s to 50 s, was dealt the bolt of 25 s all the same, and more after it, until four bolts left
    // the third frame no room: two frames were made. A bench that cannot take the bolt now passes its turn on, so the
    // bolts from 25 s on go to BenchB, and so do the frames that they are owed to. BenchB joins the last three frames
    // from 40 s, 70 s and 100 s.
    frames(true);
    factory.ActivityOf("Weld").SetBehavior("R:RR");
    factory.ActivityOf("Bolt").SetBehavior("R:RR");
    factory.Buffers("BenchA", 4, std::nullopt);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "BenchA"), 1);
    EXPECT_EQ(MadeBy(*result, "BenchB"), 3);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 130);
}

TEST_F(AssemblyRoutingTest, BoltsForTheJoiningAndTheBracingOfAFrameGoWhereTheFramesWillBe)
{
    // Each frame is joined with two bolts and then braced with one more at the same bench, so a bench uses its bolts
    // three at a time; the press has all twelve made long before the frames come. Four bolts at one bench would join
    // and brace one frame and keep a bolt that no frame can use, while the other bench would brace its last frame
    // one bolt short. Split six and six, the frames welded at 20, 40, 60 and 80 s go to the benches in turn: the last
    // is joined from 80 s to 110 s and braced by 120 s.
    factory.Product("Frame").Step("Weld", "Welder", 20).Step("Join", "BenchA", 30).AlsoAt("BenchB", 30);
    factory.FedBy("Bolt", "Press", 5, 2);
    factory.Step("Brace", "BenchA", 10).AlsoAt("BenchB", 10);
    const auto bolt =
        MakeRef<models::Material>(factory.ProcessNamed("Bolt").Outputs().front()->Materials().front()->Part());
    factory.ProcessNamed("Bolt").Connect(factory.ProcessNamed("Brace"))->Materials().Add(bolt);
    factory.Order("Frame", 4);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    // Two frames joined and braced at each bench.
    EXPECT_EQ(MadeBy(*result, "BenchA"), 4);
    EXPECT_EQ(MadeBy(*result, "BenchB"), 4);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 120);
}

TEST_F(AssemblyRoutingTest, ACarrierTiedToOneBenchHasTheFramesAndTheirBoltsMeetThere)
{
    // A carrier that is given the route from the welder, or from the press, to BenchA takes what it carries there
    // alone, and the parts that still go by themselves could go to either bench, by priority or by turns. At BenchB
    // they would wait for ever for what the carrier never brings: bolts sent there without frames, or frames without
    // bolts. So both go to BenchA. Carried in no time, the frames welded at 20, 40, 60 and 80 s are joined there one
    // after another from 20 s, the last by 140 s. The bolts' carrier goes back to the press at its own pace, so that
    // the figures of the second case depend on the floor.
    for (const auto& [carried, routed] : {std::pair{"Weld", "Bolt"}, std::pair{"Bolt", "Weld"}}) {
        for (const char* rule : {"", "R:RR"}) {
            SCOPED_TRACE(std::string(carried) + " " + rule);
            factory = test::FactoryBuilder();
            frames(true);
            factory.Member("Carrier").Transport(carried, "Join", 0, "Carrier");
            factory.ActivityOf(routed).SetBehavior(rule);
            run();

            EXPECT_EQ(result->BaseResult->Production, 4);
            EXPECT_EQ(MadeBy(*result, "BenchA"), 4);
            EXPECT_EQ(MadeBy(*result, "BenchB"), 0);
            if (std::string_view(carried) == "Weld") {
                EXPECT_DOUBLE_EQ(result->BaseResult->Period, 140);
            }
        }
    }
}

TEST_F(AssemblyRoutingTest, BoltsDealtByTurnsWaitForRoomAtTheCarriersBench)
{
    // The carrier takes every frame to BenchA. The bolts, dealt out by turns, come faster than the frames that use
    // them three at a time, so BenchA fills up. With eight places, a bolt that found it full took BenchB's turn; with
    // five, one came when BenchA had room for it but not for it and its frame, and the turn was BenchB's. Either
    // stayed at BenchB without a frame for good, which left BenchA short. It now waits for BenchA.
    for (const int places : {8, 5}) {
        SCOPED_TRACE(places);
        factory = test::FactoryBuilder();
        frames(true);
        factory.Member("Carrier").Transport("Weld", "Join", 0, "Carrier");
        factory.ActivityOf("Bolt").SetBehavior("R:RR");
        factory.Buffers("BenchA", places, std::nullopt);
        run();

        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(MadeBy(*result, "BenchA"), 4);
        EXPECT_EQ(MadeBy(*result, "BenchB"), 0);
    }
}

TEST_F(AssemblyRoutingTest, ABenchSharedByTwoProductsKeepsRoomForTheSetItHasBegun)
{
    // Frames welded in 10 s are joined with a bolt, gates bent in 10 s are fitted with a hinge, both at one bench of
    // 5 s with room for two parts; the presses make a bolt and a hinge in a second. The bolt of 1 s begins a frame's
    // set at the bench; the hinge of 1 s would take the last place, where neither the frame nor the gate would then
    // find room, so it waits at its press for the frame's set to be joined. Before, the two stood there for good.
    factory.Product("Frame").Step("Weld", "Welder", 10).Step("Join", "Bench", 5).FedBy("Bolt", "Press", 1);
    factory.Product("Gate").Step("Bend", "Bender", 10).Step("Fit", "Bench", 5).FedBy("Hinge", "Hinge press", 1);
    factory.Order("Frame", 2).Order("Gate", 2).Buffers("Bench", 2, std::nullopt);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(result->BaseResult->Period, 30) << "the bench works from the first weld's end, four works of 5 s";
}

TEST_F(AssemblyRoutingTest, APartThatWouldFillASharedBenchGoesToTheOtherBench)
{
    // Chairs and stools are cut at their own saws in 20 s and glued with a dowel at either bench in 5 s; BenchA has
    // room for two parts. The lathe turns the dowels in 2 s, the two chairs' first: they go to BenchA and BenchB. The
    // stool's dowel of 6 s beside the chair's at BenchA would leave neither the chair nor the stool room, and nothing
    // would move after the first chair, glued at BenchB from 20 s. It goes to BenchB: from 20 s BenchA glues the
    // first chair, which holds less, and BenchB the stool, whose dowel it has; the second chair, cut by 40 s, goes to
    // the chair's dowel left at BenchB and is glued by 45 s.
    factory.Product("Chair").Step("Cut chair", "ChairSaw", 20).Step("Glue chair", "BenchA", 5).AlsoAt("BenchB", 5);
    factory.FedBy("Chair dowel", "Lathe", 2);
    factory.Product("Stool").Step("Cut stool", "StoolSaw", 20).Step("Glue stool", "BenchA", 5).AlsoAt("BenchB", 5);
    factory.FedBy("Stool dowel", "Lathe", 2);
    factory.Order("Chair", 2).Order("Stool", 1).Buffers("BenchA", 2, std::nullopt);
    run();

    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(MadeBy(*result, "BenchA"), 1);
    EXPECT_EQ(MadeBy(*result, "BenchB"), 2);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 45);
}

TEST_F(AssemblyRoutingTest, ABenchSharedByTwoProductsThatBeginsWithASetOfEachCompletesThemOneAfterTheOther)
{
    // The bench of three places starts with a bolt and a hinge, a set begun for each product. The frame welded by
    // 10 s completes the first, and the gate bent by 10 s the other once the frame is joined; the second bolt and
    // hinge follow their own sets. Keeping room for the gate's whole set as well would have kept the frame out, the
    // gate likewise, and the bench would have stood still with its two begun sets.
    factory.Product("Frame").Step("Weld", "Welder", 10).Step("Join", "Bench", 5).FedBy("Bolt", "Press", 1);
    factory.Product("Gate").Step("Bend", "Bender", 10).Step("Fit", "Bench", 5).FedBy("Hinge", "Hinge press", 1);
    factory.Order("Frame", 2).Order("Gate", 2).Buffers("Bench", 3, std::nullopt);
    const Ref<models::Project> project = factory.Build();
    const auto status = MakeRef<models::StationStatus>(&factory.StationNamed("Bench"));
    for (const Ref<models::Part>& part : project->PartsList())
        if (part->Name() == "Bolt-out" || part->Name() == "Hinge-out")
            status->Inventories().AddNew(part)->SetInputStock(1);
    ASSERT_EQ(status->Inventories().Count(), 2);
    project->RenderingCondition().StationStatus().Add(status);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
}

TEST_F(AssemblyRoutingTest, ABenchSharedByTwoProductsThatBeginsWithASetOfEachCompletesTheOneThatFits)
{
    // The bench of three places starts with a bolt and a hinge. A frame takes two bolts, so its set fills the bench
    // alone, and the gate's must be fitted first. The second bolt, pressed at 1 s, would fill the bench with two sets
    // of which neither could then be completed: it waits, as does the frame welded by 10 s. The gate bent by 10 s
    // completes its set and is fitted from 10 s to 15 s; then the bolt and the frame come, and the frame is joined
    // until 20 s. The last frame and gate, made by 20 s, are joined and fitted one after the other by 30 s. Before,
    // the second bolt went in, since it began no set, and the run stood still at 20 s with nothing made.
    factory.Product("Frame").Step("Weld", "Welder", 10).Step("Join", "Bench", 5).FedBy("Bolt", "Press", 1, 2);
    factory.Product("Gate").Step("Bend", "Bender", 10).Step("Fit", "Bench", 5).FedBy("Hinge", "Hinge press", 1);
    factory.Order("Frame", 2).Order("Gate", 2).Buffers("Bench", 3, std::nullopt);
    const Ref<models::Project> project = factory.Build();
    const auto status = MakeRef<models::StationStatus>(&factory.StationNamed("Bench"));
    for (const Ref<models::Part>& part : project->PartsList())
        if (part->Name() == "Bolt-out" || part->Name() == "Hinge-out")
            status->Inventories().AddNew(part)->SetInputStock(1);
    project->RenderingCondition().StationStatus().Add(status);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_DOUBLE_EQ(result->BaseResult->Period, 30);
}

} // namespace
} // namespace quorvik::engine::proof
