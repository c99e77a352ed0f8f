#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/kernel/container.h"
#include "engine/kernel/test_net.h"

#include <gmock/gmock.h>

#include <random>

namespace quorvik::engine {
namespace {

struct CpnPlaceTest : testing::Test, TestNet
{
    CpnPlace& Place = Net.Place(2);
};

struct ContainerTest : CpnPlaceTest
{
    ContainerTest() { Place.CreateContainer(); }

    std::vector<int> IdleIds() const
    {
        std::vector<int> ids;
        for (const Ptr<CpnToken> token : Place.Container()->InquirePartList(Container::Shelf::Idle, "p"_sym))
            ids.push_back(token->Id() - _firstId);
        return ids;
    }

private:
    int _firstId = Model.NextTokenCount() + 1;
};

Ref<Part> needs(Symbol partId, int quantity)
{
    return MakeRef<Part>(partId, partId, quantity, Symbol(), false);
}

TEST(QueueList, KeepsTheOrderOfAPlainVectorThroughAnyChanges)
{
    std::mt19937 random(1);
    QueueList<Ref<int>> list;
    std::vector<Ref<int>> expected;
    for (int step = 0; step < 4000; ++step) {
        const bool grows = random() % 100 < (step % 1000 < 500 ? 70U : 30U);
        const int index = static_cast<int>(random() % (expected.size() + 1));
        if (grows || index == list.Count()) {
            expected.insert(expected.begin() + index, MakeRef<int>(step));
            list.InsertAt(index, expected[index]);
        } else {
            ASSERT_TRUE(list.Remove(expected[index]));
            ASSERT_TRUE(expected[index].IsSoleOwner());
            expected.erase(expected.begin() + index);
        }
        ASSERT_TRUE(std::ranges::equal(list, expected));
    }
    EXPECT_THROW(list[list.Count()], IndexError);
}

TEST_F(CpnPlaceTest, RushPartsGoToTheFrontAndNamesAreListedOnlyWhileTheyHaveTokens)
{
    const Ref<CpnToken> a = Stock(Place, "a");
    Stock(Place, "b");
    Stock(Place, "r", 0, 1, true);
    Stock(Place, "s", 0, 1, true);
    EXPECT_EQ(NamesOf(Place.Tokens()), "srab");
    EXPECT_TRUE(Place.IsFull());

    Place.Remove(*a);
    EXPECT_FALSE(Place.GetKeyTokens("a"_sym));
    EXPECT_EQ(Place.Count("a"_sym), 0);
    EXPECT_EQ(a->Place(), &Place);

    Stock(Place, "c");
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("c"_sym, "b"_sym, "r"_sym, "s"_sym));
}

TEST_F(CpnPlaceTest, BatchesCountTheirPieces)
{
    Stock(Place, "a", 0, 5);
    Stock(Place, "b", 0, 3);
    Place.Add(MakeRef<CpnToken>("mark"_sym, 7, CpnTokenType::Any), false);
    EXPECT_EQ(Place.Count(), 3);
    Model.SetIsBatchProcessingForEachOrder(true);
    EXPECT_EQ(Place.Count(), 9);
    EXPECT_EQ(Place.Count("b"_sym), 3);
    EXPECT_EQ(Place.Tokens().back()->IdText(), "");
}

TEST_F(CpnPlaceTest, APartTravelsWithItsPlaceButAnAgentElementKeepsItsOwnLocation)
{
    Place.Location()->SetX(1);
    const Ref<CpnToken> part = Stock(Place, "a");
    const auto element = MakeRef<CpnToken>("e"_sym, 0, CpnTokenType::AgentElement);
    Place.Add(element, false);
    const Ref<CpnToken> unloaded = Stock(Place, "b");
    Place.Remove(*unloaded);
    CpnPlace nowhere("nowhere"_sym, nullptr, UNBOUNDED);
    nowhere.Add(unloaded, false);

    Place.Location()->SetX(2);
    EXPECT_EQ(part->Location()->X(), 2);
    EXPECT_EQ(element->Location()->X(), 1);
    EXPECT_EQ(unloaded->Location()->X(), 1);
}

TEST_F(CpnPlaceTest, ATargetedPlaceEvaluatesOnlyTheTransitionsThatTokensCameFor)
{
    std::string trace;
    const auto reader = [&](char mark) -> CpnTransition& {
        return Net.Transition(0, [&, mark](CpnTransition&, double) {
            trace += mark;
            return CpnGuardCode::DisableStartFiring;
        });
    };
    CpnTransition& second = reader('b');
    Model.ConnectInputArc(reader('a'), Place);
    Model.ConnectInputArc(second, Place);
    Model.ConnectCtrlArc(reader('C'), Place);
    CpnTransition& watcher = reader('W');
    Place.EvaluateAfterChangeState(watcher);
    Place.EvaluateAfterChangeState(watcher);
    const auto evaluated = [&] {
        Place.Process(0);
        return std::exchange(trace, "");
    };

    EXPECT_EQ(evaluated(), "abCW");
    Place.CreateTargetArcs();
    EXPECT_EQ(evaluated(), "CW");
    Place.AddEvaluateTarget(second);
    Place.AddEvaluateTarget(nullptr);
    EXPECT_EQ(evaluated(), "babCW");
    EXPECT_EQ(evaluated(), "CW");
}

TEST_F(CpnPlaceTest, ATransitionWithManyArcsMovesItsTokensInTheOrderOfTheArcs)
{
    constexpr int ARCS = 200;
    CpnTransition& hub = Net.Transition(0);
    CpnPlace& goal = Net.Place();
    for (int arc = 0; arc < ARCS; ++arc) {
        Model.ConnectInputArc(hub, Net.Place());
        hub.AddOutput(*Model.Make<CpnOutArc>("out"_sym, hub, goal));
    }
    for (const auto& [arc, name] : {std::pair{199, "e"}, {64, "d"}, {0, "a"}, {63, "c"}, {8, "b"}}) {
        const Ref<CpnToken> part = Stock(*hub.InpArc(arc).Place(), name);
        hub.InpArc(arc).AddTarget(part);
        hub.OutArc(arc).AddTarget(*part);
    }
    hub.FinishFiring(Model);
    hub.FinishFiring(Model);
    EXPECT_EQ(NamesOf(goal.Tokens()), "abcde");
    EXPECT_TRUE(std::ranges::all_of(hub.InpArcs(), [](Ptr<CpnInpArc> arc) { return arc->Place()->IsEmpty(); }));
}

TEST_F(ContainerTest, IdlePartsAreInOrderOfInputAndTiesGoWhereTheSearchMeetsThem)
{
    for (const double inputTime : {5, 5, 5, 5, 1, 9})
        Stock(Place, "p", inputTime);
    EXPECT_THAT(IdleIds(), testing::ElementsAre(4, 2, 3, 1, 0, 5));
    EXPECT_EQ(Place.GetFirstInputTime({needs("q"_sym, 1), needs("p"_sym, 1)}), 1);
}

TEST_F(ContainerTest, AWorkedPartWaitsToLeaveAndIsNotIdleAgain)
{
    const Ref<CpnToken> part = Stock(Place, "p");
    const auto counts = [&] { return std::tuple(Place.CountIdling(), Place.CountInPlace(), Place.CountInProgress()); };
    Place.ChangeTokenState(*part, TokenWorkState::Wait);
    EXPECT_EQ(counts(), std::tuple(0, 1, 0));
    Place.ChangeTokenState(*part, TokenWorkState::Work);
    EXPECT_EQ(counts(), std::tuple(0, 0, 1));
    Place.ChangeTokenState(*part, TokenWorkState::Idle);
    EXPECT_EQ(counts(), std::tuple(0, 1, 0));
    Place.Remove(*part);
    Place.ChangeTokenState(*part, TokenWorkState::Work);
    EXPECT_EQ(counts(), std::tuple(0, 0, 0));
}

TEST_F(ContainerTest, AWorkReservesTheEarliestPartsAndBindsThemToItsProcess)
{
    const Ref<CpnToken> late = Stock(Place, "p", 3);
    const Ref<CpnToken> first = Stock(Place, "p", 1);
    const Ref<CpnToken> second = Stock(Place, "p", 2);
    EXPECT_EQ(Place.GetAmountOfWork({needs("p"_sym, 2)}), 1.5);
    EXPECT_EQ(Place.GetAmountOfWork({needs("p"_sym, 2), needs("q"_sym, 1)}), 0);

    WorkInfo work;
    Place.SetSpecificToken("p"_sym, 1, "Cut"_sym, work);
    Place.SetSpecificToken("p"_sym, 2, "Cut"_sym, work);
    EXPECT_TRUE(work.InputPartTokens.ToList() == List<Ref<CpnToken>>({first, second}));
    EXPECT_EQ(second->ProcessId(), "Cut"_sym);
    EXPECT_TRUE(late->ProcessId().IsEmpty());
}

TEST_F(ContainerTest, TheUnroutedTestHasThreeAnswers)
{
    const auto answer = [&](int threshold) { return Place.HasUnRoutedPartAboveThreashold("p"_sym, threshold); };
    Stock(Place, "p")->SetRoutedTo(Net.Transition(0));
    EXPECT_EQ(answer(0), true);
    EXPECT_EQ(answer(1), std::nullopt);
    EXPECT_EQ(Place.GetFirstOutputTime("p"_sym), -1);
    Stock(Place, "p", 7, 4);
    EXPECT_EQ(answer(1), true);
    EXPECT_EQ(answer(2), false);
    EXPECT_EQ(Place.GetFirstOutputTime("p"_sym), 7);
    Model.SetIsBatchProcessingForEachOrder(true);
    EXPECT_EQ(answer(4), true);
}

} // namespace
} // namespace quorvik::engine
