/*
 * Checks how a part's history is recorded, merged from the parts it is made of, and read back.
 * Many cases build tokens with workedToken() and merge them with TakeOverHistory(); the part then
 * answers for its first start, final end, option and parameters. A merged part holds the tokens of
 * its components, so their lifetime depends on it, and a second argument of false empties their
 * own lists of components.
 */
#include "engine/elements/production/bom/part_info.h"

#include "engine/elements/production/bom/production_fixture.h"
#include "engine/elements/records/flow_history.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

struct Label : IPartOption
{
    std::string ToString() const override { return "A"; }
};

class PartInfoTest : public ProductionFixture
{
protected:
    // The work lasts one time unit: a start at 20 ends at 21.
    static Ref<CpnToken> workedToken(Symbol processId, double startTime)
    {
        const Ref<CpnToken> token = MakeRef<CpnToken>("part"_sym, 1, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("part"_sym, ""_sym, processId));
        token->PartItem()->AddStartWorkingHistory(startTime);
        token->PartItem()->AddEndWorkingHistory(startTime + 1);
        return token;
    }

    static ProcessMoment firstStartOf(const PartInfo& info)
    {
        SlotSet<Symbol> visited;
        return info.GetFirstestStartWorkTime(visited);
    }

    PartInfo info{"part"_sym, ""_sym, "assemble"_sym};
};

TEST_F(PartInfoTest, FirstStartCountsEachProcessOnceInMergeOrder)
{
    // Both tokens are for the process cut, and the one merged first gives the answer: 10 in the
    // first round, 12 in the second, though the other started at 10.
    for (const auto& [first, second] : {std::pair(10, 12), std::pair(12, 10)}) {
        const Ref<PartInfo> assembly = workedToken("assemble"_sym, 50)->PartItem();
        assembly->TakeOverHistory({workedToken("cut"_sym, first), workedToken("cut"_sym, second)});
        EXPECT_EQ(firstStartOf(*assembly).Time, first);
        EXPECT_EQ(firstStartOf(*assembly).ProcessId, "cut"_sym);
    }
}

TEST_F(PartInfoTest, AVeryLongHistoryIsWalkedAndReleasedInALoop)
{
    Ref<CpnToken> latest = workedToken("cut"_sym, 7);
    // Each part holds the one before it, 100,000 deep. A call per level could use up the stack,
    // both in the walk and when the last reference goes at the end of the test.
    for (int i = 0; i < 100'000; ++i) {
        const Ref<CpnToken> next = MakeRef<CpnToken>("part"_sym, i, CpnTokenType::Part);
        next->SetPartItem(MakeRef<PartInfo>("part"_sym, ""_sym, ""_sym));
        next->PartItem()->TakeOverHistory({latest});
        latest = next;
    }
    EXPECT_EQ(firstStartOf(*latest->PartItem()).Time, 7);
}

TEST_F(PartInfoTest, WithoutItsAncestryAPartKeepsItsComponentsButNotTheirs)
{
    const Ref<CpnToken> drilled = workedToken("drill"_sym, 9);
    drilled->PartItem()->SetOption(MakeRef<Label>());
    // A weak pointer shows whether the cut token is still alive without keeping it so; the inner
    // block ends the last strong reference held by the test.
    std::weak_ptr<CpnToken> cut;
    {
        const Ref<CpnToken> made = workedToken("cut"_sym, 7);
        cut = made.Shared();
        drilled->PartItem()->TakeOverHistory({made});
    }
    PartInfo kept{"part"_sym, ""_sym, "assemble"_sym};
    kept.TakeOverHistory({drilled});
    EXPECT_FALSE(cut.expired()) << "kept by default";

    // With false, drilled loses its list of tokens. That list held cut, so cut is released,
    // although kept had merged drilled before. Drilled itself and its own times stay.
    info.TakeOverHistory({drilled}, false);
    EXPECT_THAT(info.History().Tokens(), ElementsAre(drilled));
    EXPECT_TRUE(drilled->PartItem()->History().Tokens().IsEmpty());
    EXPECT_TRUE(cut.expired());
    EXPECT_EQ(info.Option(), drilled->PartItem()->Option());
    EXPECT_EQ(firstStartOf(*drilled->PartItem()).Time, 9) << "its own history stays";
}

TEST_F(PartInfoTest, APartThatRecordsNoFlowOnlyKnowsThatItHasEntered)
{
    info.SetRecordsFlow(false);
    info.AddOutputHistory(3);
    EXPECT_FALSE(info.HasInputTimes());
    info.AddInputHistory(4, nullptr, true);
    info.AddStartWorkingHistory(5);
    info.AddEndWorkingHistory(6);
    info.AddOutputHistory(7);
    EXPECT_TRUE(info.HasInputTimes());
    const FlowHistory& history = info.History();
    EXPECT_EQ(history.FirstEventTime(), -1);
    EXPECT_TRUE(history.Places().IsEmpty() && history.ProcessIds().IsEmpty() && history.StartWorkTimes().IsEmpty() &&
                history.EndWorkTimes().IsEmpty() && history.OutputTimes().IsEmpty());
    EXPECT_TRUE(info.Clone()->HasInputTimes()) << "a copy has entered as well";

    const Ref<CpnToken> plain = workedToken("cut"_sym, 1);
    const Ref<CpnToken> assembled = workedToken("join"_sym, 2);
    assembled->PartItem()->TakeOverHistory({workedToken("cut"_sym, 0), workedToken("bend"_sym, 0)}, false);
    info.TakeOverHistory({plain, assembled}, false);
    EXPECT_THAT(info.History().Tokens(), ElementsAre(plain, assembled))
        << "its components live as long as it does either way, in the order merged";
    EXPECT_TRUE(assembled->PartItem()->History().Tokens().IsEmpty());
}

TEST_F(PartInfoTest, AProductWithoutWorkOfItsOwnEndsWithItsFirstComponent)
{
    // The components end at 21 and 31; the first one merged counts, not the latest, and only once
    // the part is final.
    info.TakeOverHistory({workedToken("pack"_sym, 20), workedToken("other"_sym, 30)});
    EXPECT_EQ(info.GetOutputFinalProductTime().Time, -1);
    info.SetIsFinal(true);
    EXPECT_EQ(info.GetOutputFinalProductTime().Time, 21);
    EXPECT_EQ(info.GetOutputFinalProductTime().ProcessId, "pack"_sym);

    // An end of its own takes the place of the components' 21, whatever it yields.
    info.AddEndWorkingHistory(40);
    EXPECT_EQ(info.GetOutputFinalProductTime().Time, -1) << "an end of work without a process";
}

TEST_F(PartInfoTest, MergingTakesTheLastOptionAndUnitesAgentParameters)
{
    const List<Ref<CpnToken>> tokens{workedToken("a"_sym, 0), workedToken("b"_sym, 0), workedToken("c"_sym, 0)};
    // Only the first two get an option. The third has none to give, so the option of the second
    // one stays.
    for (int i = 0; i < 2; ++i) {
        tokens[i]->PartItem()->SetOption(MakeRef<Label>());
        tokens[i]->PartItem()->SetWorktime(i);
        tokens[i]->PartItem()->AddAgentParam("agent"_sym, i);
    }
    // info has 1 already; merging brings 0, then 1 again, which is not added twice, so the list is
    // 1, 0.
    info.AddAgentParam("agent"_sym, 1);
    info.TakeOverHistory({tokens[0], tokens[1], tokens[2]});
    EXPECT_EQ(info.Option(), tokens[1]->Option());
    EXPECT_EQ(info.Worktime(), 1);
    EXPECT_THAT(info.AgentParams()->At("agent"_sym), ElementsAre(1, 0));
}

TEST_F(PartInfoTest, UserParameterTexts)
{
    EXPECT_EQ(info.CreateUserParameterString(), "");
    // The list of e is empty: the first text leaves e out, the second keeps its bare name.
    info.SetUserParams(MakeRef<UserParamTable>(UserParamTable{{"e"_sym, MakeRef<List<double>>()},
                                                              {"w"_sym, MakeRef<List<double>>(List<double>{1.5, 2})},
                                                              {"h"_sym, MakeRef<List<double>>(List<double>{3})}}));
    info.SetOption(MakeRef<Label>());
    EXPECT_EQ(info.CreateUserParameterString(), "w:1.5,2&h:3\tA");

    std::string text;
    info.AppendUserParamsString("cut"_sym, text);
    EXPECT_EQ(text, "\tcut\te\tw,1.5,2\th,3");
}

TEST_F(PartInfoTest, ACopySharesOnlyTheOption)
{
    info.AddInputHistory(5, addStation(model, "S1"), true);
    info.SetOption(MakeRef<Label>());
    info.SetPreParallelWorkIndex(2);
    info.SetUserParams(MakeRef<UserParamTable>(UserParamTable{{"w"_sym, MakeRef<List<double>>(List<double>{1})}}));

    const Ref<PartInfo> copy = info.Clone();
    // The list is copied, not shared, so adding 2 must not show up in info.
    copy->UserParams()->At("w"_sym)->push_back(2);
    EXPECT_EQ(info.CreateUserParameterString(), "w:1\tA");
    EXPECT_EQ(copy->Option(), info.Option());
    EXPECT_EQ(copy->PreParallelWorkIndex(), -1);
    EXPECT_EQ(copy->GetEndWorkTime().ProcessId, "assemble"_sym);

    CpnModel other{ModelSettings{}};
    // The station has the same id in the other model. The copy's places must end up there, or it
    // would still point at a station of the first model.
    const Ptr<Station> otherStation = addStation(other, "S1");
    info.TakeOverPlaces(other, *copy);
    EXPECT_THAT(copy->History().Places(), ElementsAre(otherStation));
}

} // namespace
} // namespace quorvik::engine
