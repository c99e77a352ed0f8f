#include "engine/kernel/cpn_transition.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(CpnTransition, NamesTheDelayRoutineItWasGivenUntilItsGuardsAreSetWithoutOne)
{
    CpnTransition transition("t"_sym, 1.0, {}, {}, {"Slower", [](CpnTransition&) { return 2.0; }});
    EXPECT_EQ(transition.OptionGuardMethod(), "Slower");
    transition.SetDelayTimeLogic({"Faster", {}});
    EXPECT_EQ(transition.OptionGuardMethod(), "Faster");
    transition.SetGuardLogic({}, {});
    EXPECT_EQ(transition.OptionGuardMethod(), "");
    EXPECT_EQ(CpnTransition("u"_sym, 1.0).OptionGuardMethod(), "");
}

} // namespace
} // namespace quorvik::engine
