/*
 * Checks how the history of a finished part is turned into flow logs, by walking from the part
 * down to the components it was made of. A helper gives each part its times, station and
 * components; the walk writes to the result through the model, and the tests read the logs back by
 * part id. They fix what happens with shared components, repeated processes and very long chains.
 */
#include "engine/elements/records/flow_history.h"
#include "two_step_line.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

class PartFlow : public TwoStepLine
{
protected:
    /// A part that arrived at a station for a process at `time`, and was made of `components`.
    Ref<CpnToken> partAt(Symbol name, Ptr<Station> station, Symbol process, double time,
                         const SlotSet<Ref<CpnToken>>& components = {})
    {
        const Ref<CpnToken> token = makePart(name, {}, process);
        FlowHistory& history = token->PartItem()->History();
        // Output lies one second before arrival, so a part that arrives at 41 was put out at 40,
        // the time its components depart.
        history.AddOutputTime(time - 1);
        history.AddReceiveTime(time);
        history.AddPlace(station);
        history.AddRangeTokens(components);
        return token;
    }

    void walk(CpnToken& token, Ptr<SlotSet<Symbol>> processIds = nullptr)
    {
        SlotSet<int> personalIds;
        token.PartItem()->History().CreateReactorResult(model, token, nullptr, processIds, personalIds);
    }

    const auto& flows() const { return result.FlowLogs.At("L1"_sym); }
};

TEST_F(PartFlow, ComponentsLeaveWhenTheirAssemblyFirstAppears)
{
    const Ref<CpnToken> wheel = partAt("Wheel"_sym, saw, cut, 10.0625);
    const Ref<CpnToken> axle = partAt("Axle"_sym, saw, cut, 12);
    const Ref<CpnToken> gear = partAt("Gear"_sym, bench, fit, 41, {wheel, axle});
    walk(*gear);

    ASSERT_THAT(flows().Keys(), ElementsAre(gear->Id(), wheel->Id(), axle->Id()));
    EXPECT_TRUE(flows().At(gear->Id()).front().NextPersonalId.IsAbsent());
    for (const auto& component : {wheel, axle}) {
        const models::PartFlowLog& flow = flows().At(component->Id()).front();
        EXPECT_EQ(flow.NextPersonalId, gear->Id());
        EXPECT_THAT(flow.NextStations, ElementsAre("L1:1"));
        EXPECT_THAT(flow.StartWorkTimes, ElementsAre(std::nullopt));
        EXPECT_THAT(flow.DepartureTimes, ElementsAre(40));
    }

    std::string text;
    SlotSet<int> personalIds;
    gear->PartItem()->History().CreateString(model, *gear, nullptr, nullptr, personalIds, text);
    EXPECT_EQ(text, "Gear\tP:1\tL1:1\t\tGear\t3\t41\t\t\t\t\r\n"
                    "Gear\tP:0\tL1:0\tL1:1\tWheel\t1\t10.062\t\t\t40\t3\r\n"
                    "Gear\tP:0\tL1:0\tL1:1\tAxle\t2\t12\t\t\t40\t3\r\n");
}

TEST_F(PartFlow, OnlyAProcessRepeatedOnTheWayDownEndsTheWalk)
{
    const auto above = [&](Symbol name, Symbol process, const Ref<CpnToken>& component) {
        return partAt(name, saw, process, 1, {component});
    };
    List<Ref<CpnToken>> leaves;
    for (int i = 0; i < 4; ++i)
        leaves.push_back(partAt("Leaf"_sym, saw, "leaf"_sym, 1));
    // All four sit one level above a leaf. The siblings share `cut` without hindering each other,
    // as neither is above the other. Repeat has the root's `fit` again, so its leaf is not
    // reached, while Pallet_LOOP is let through with the same process.
    const Ref<CpnToken> root = partAt("Root"_sym, bench, fit, 1,
                                      {above("First"_sym, cut, leaves[0]), above("Sibling"_sym, cut, leaves[1]),
                                       above("Pallet_LOOP"_sym, fit, leaves[2]), above("Repeat"_sym, fit, leaves[3])});

    SlotSet<Symbol> processIds;
    walk(*root, processIds);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(flows().Contains(leaves[i]->Id()), i < 3) << i;
    // A branch takes its processes out again when it is done, which leaves the root's.
    EXPECT_THAT(processIds.ToList(), ElementsAre(fit));
}

TEST_F(PartFlow, APartReachedTwiceIsWrittenTwiceButItsComponentsOnce)
{
    const Ref<CpnToken> ore = partAt("Ore"_sym, saw, cut, 1);
    const Ref<CpnToken> bar = partAt("Bar"_sym, saw, cut, 2, {ore});
    walk(*partAt("Gear"_sym, bench, fit, 9,
                 {partAt("Left"_sym, saw, cut, 3, {bar}), partAt("Right"_sym, saw, cut, 3, {bar})}));
    EXPECT_EQ(flows().At(bar->Id()).Count(), 2);
    EXPECT_EQ(flows().At(ore->Id()).Count(), 1);
}

TEST_F(PartFlow, ALongChainIsWalkedAndReleasedWithoutOverflowingTheStack)
{
    // No process ids are passed to this walk, so `cut` may repeat at each level. Recursion would
    // need a stack frame per pallet, both in the walk and when the last reference releases the
    // chain.
    constexpr int CYCLES = 100'000;
    Ref<CpnToken> pallet = partAt("Pallet"_sym, saw, cut, 1);
    for (int cycle = 1; cycle < CYCLES; ++cycle)
        pallet = partAt("Pallet"_sym, saw, cut, 1, {pallet});
    walk(*pallet);
    EXPECT_EQ(flows().Count(), CYCLES);
}

} // namespace
} // namespace quorvik::engine
