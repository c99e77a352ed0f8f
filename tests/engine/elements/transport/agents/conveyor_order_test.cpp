/*
 * Checks two things that steer parts on a conveyor: a path condition that opens and shuts a branch
 * by the stock of a station and a set of target parts, and the list of numbers that keeps a FIFO
 * belt in order. The tests call both directly and never run the model; stock is set by hand in the
 * welder's received place. Both objects remember earlier calls, so the order of the calls within a
 * test is part of what it checks.
 */
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_path_condition.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {
namespace {

class ConveyorOrderTest : public LineFixture
{
protected:
    Ref<CpnToken> part(Symbol name = "blank"_sym)
    {
        const auto token = MakeRef<CpnToken>(name, model.NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>(name, "cut"_sym, "weld"_sym));
        return token;
    }

    /// Fills the stock of the station up to `count` parts.
    void stock(Station& station, int count)
    {
        // Either loop stops once the sum matches. Surplus is taken from the received place alone,
        // so the parts counted have to lie there.
        while (station.CountAptpMyParts() + station.CountOutStockParts() < count)
            station.ReceivedPlace()->Add(part(), false);
        while (station.CountAptpMyParts() + station.CountOutStockParts() > count)
            station.ReceivedPlace()->Remove(*station.ReceivedPlace()->Tokens().back());
    }

    std::string orders() const
    {
        // A belt without a list gives "none", while an empty list would give an empty string.
        return belt.FifoOrders() ? fmt::format("{}", fmt::join(*belt.FifoOrders(), " ")) : "none";
    }

    // The id joins line and station with a tab, which is how "L" and "S1" find this station below.
    // Its stock limit is 20.
    WorkStation& welder = station("L\tS1", 10, 20);
    Conveyor& belt = *model.Make<Conveyor>("belt"_sym, "belt"_sym, "belt"_sym, "L"_sym, "ConveyorAsyncFifo"_sym, ""_sym,
                                           nullptr, model);
};

TEST_F(ConveyorOrderTest, ABranchClosesAtItsMaximumAndOpensOnceTheStockHasFallen)
{
    AgentPathCondition branch(model, "L"_sym, {});
    // Shuts at a stock of 10 and opens again 3 lower, at 7.
    branch.SetBufferCondition(model, "L"_sym, {"S1", "10", "3"});
    ASSERT_EQ(branch.BufCondStation(), &welder);
    std::string seen;
    // A stock of 9 comes up three times: open on the way up, shut after 10, open again after 7.
    // The answer depends on the last switch, not on the count alone.
    for (const int count : {9, 10, 9, 8, 7, 9, 10}) {
        stock(welder, count);
        seen += fmt::format("{}:{} ", count, branch.IsSatisfied(*part()) ? "open" : "shut");
    }
    EXPECT_EQ(seen, "9:open 10:shut 9:shut 8:shut 7:open 9:open 10:shut ");
}

TEST_F(ConveyorOrderTest, AThresholdAboveTheMaximumOpensOnlyAnEmptyStation)
{
    AgentPathCondition branch(model, "L"_sym, {});
    branch.SetBufferCondition(model, "L"_sym, {"S1", "max", "25"});
    // "max" takes the station's own limit of 20. The opening level would be 20 - 25 = -5, which no
    // stock can reach, so it is held at 0.
    EXPECT_EQ(branch.MaxStock(), 20);
    EXPECT_EQ(branch.Threshold(), 0);
}

TEST_F(ConveyorOrderTest, FieldsThatMakeNoConditionLeaveNone)
{
    WorkStation& open = station("L\tS2", 20);
    AgentPathCondition branch(model, "L"_sym, {});
    // In turn: a maximum that is no number, a missing third field, an unknown station, and the
    // limit of a station that has none.
    for (const List<std::string>& fields :
         List<List<std::string>>{{"S1", "ten", "2"}, {"S1", "10"}, {"S9", "10", "2"}, {"S2", "MAX", "1"}})
        branch.SetBufferCondition(model, "L"_sym, fields);
    EXPECT_EQ(branch.BufCondStation(), nullptr);
    // A station whose buffer has no limit has no stock at which to close.
    stock(open, 50);
    EXPECT_TRUE(branch.IsSatisfied(*part()));
}

TEST_F(ConveyorOrderTest, ATargetSetLetsOnlyItsPartsThroughAndTheStateMovesAnyway)
{
    AgentPathCondition branch(model, "L"_sym, {});
    branch.AddTargetPart("cover"_sym);
    branch.AddTargetPart("cover"_sym);
    branch.SetBufferCondition(model, "L"_sym, {"S1", "10", "3"});
    // Adding the same part twice leaves one entry.
    EXPECT_EQ(branch.TargetParts()->Count(), 1);
    EXPECT_TRUE(branch.IsSatisfied(*part("cover"_sym)));
    EXPECT_FALSE(branch.IsSatisfied(*part("blank"_sym)));
    stock(welder, 10);
    // The cover is in the set, so it is the stock of 10 that refuses it.
    EXPECT_FALSE(branch.IsSatisfied(*part("cover"_sym)));
    EXPECT_FALSE(branch.IsOpen());
    // The copy takes over the shut state as well as the station; starting open, it would let parts
    // in at a stock of 8 or 9.
    const AgentPathCondition copy = branch.Clone(model);
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_EQ(copy.StationId(), welder.Id());
}

TEST_F(ConveyorOrderTest, PartsAreNumberedInTheOrderTheyCameOn)
{
    for (const auto& token : {part(), part()})
        belt.EnqueueFifoControl(*token);
    EXPECT_EQ(orders(), "none");

    // Parts that came on before the list existed have no place in it, and numbering starts at 0.
    belt.CreateFifoOrders();
    const List<Ref<CpnToken>> parts{part(), part(), part()};
    for (const auto& token : parts)
        belt.EnqueueFifoControl(*token);
    EXPECT_EQ(orders(), "0 1 2");
    EXPECT_EQ(belt.InputedPartsCount(), 3);
    EXPECT_TRUE(belt.IsNextFifoTarget(*parts[0]));
    EXPECT_FALSE(belt.IsNextFifoTarget(*parts[1]));
    // A part that never came on holds no number and is not held back.
    EXPECT_TRUE(belt.IsNextFifoTarget(*part()));

    // Whoever leaves, the oldest number goes.
    belt.DequeueFifoControl(*parts[1]);
    EXPECT_EQ(orders(), "1 2");
    // The front number is now 1 and this part holds 2, so it still has to wait.
    EXPECT_TRUE(belt.IsNextFifoTarget(*parts[2]) == false);
}

TEST_F(ConveyorOrderTest, APartThatComesOnAgainIsNumberedAfresh)
{
    belt.CreateFifoOrders();
    const List<Ref<CpnToken>> parts{part(), part(), part()};
    for (const auto& token : parts)
        belt.EnqueueFifoControl(*token);
    belt.EnqueueFifoControl(*parts[1]);
    // The part's old number 1 is gone and it holds 3, behind the part numbered 2.
    EXPECT_EQ(orders(), "0 2 3");
    // The oldest part too: its old number must not be left for nobody.
    belt.EnqueueFifoControl(*parts[0]);
    EXPECT_EQ(orders(), "2 3 4");
    EXPECT_TRUE(belt.IsNextFifoTarget(*parts[2]));
}

TEST_F(ConveyorOrderTest, AConveyorCopyKeepsItsOwnOrder)
{
    belt.CreateFifoOrders();
    for (const auto& token : {part(), part()})
        belt.EnqueueFifoControl(*token);
    Conveyor& copy = *model.Make<Conveyor>(belt, model, nullptr, std::nullopt);
    // Comes on after the copy was made, so the copy's list stays at two and its next number at 2.
    belt.EnqueueFifoControl(*part());
    EXPECT_EQ(fmt::format("{}", fmt::join(*copy.FifoOrders(), " ")), "0 1");
    EXPECT_EQ(copy.FifoIndex(), 2);
    EXPECT_FALSE(copy.GetConditions());
}

} // namespace
} // namespace quorvik::engine
