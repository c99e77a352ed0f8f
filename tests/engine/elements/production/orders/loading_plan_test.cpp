/*
 * Pins down that counting production and setting a load start register no process in a loading
 * plan.
 */
#include "engine/elements/production/orders/loading_plan.h"

#include "base/errors.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(LoadingPlanTest, AnEmptyPlanHoldsNothingBackAndNeedsAProcessToAnswer)
{
    LoadingPlan plan;
    plan.CountUpProduction("key"_sym, 3);
    plan.SetLoadStartTime("load"_sym, 10);
    EXPECT_FALSE(plan.IsRegistered());
    EXPECT_TRUE(plan.Productions().IsEmpty());
    // These lookups take a default-constructed symbol without throwing, unlike the three timed
    // questions at the end.
    for (const Symbol id : {"A"_sym, ""_sym, Symbol()}) {
        EXPECT_FALSE(plan.IsRegisteredProcess(id));
        EXPECT_EQ(plan.Item(id), nullptr);
    }

    // An unplanned process may be enabled, yet its plan does not count as completed, and -1 means
    // no wakeup time.
    EXPECT_TRUE(plan.IsExistEnableControl("A"_sym, 50));
    EXPECT_FALSE(plan.IsCompletedPlan("A"_sym, 50));
    EXPECT_EQ(plan.PeekWakeupTime("A"_sym, 50), -1);
    EXPECT_THROW(plan.IsExistEnableControl(Symbol(), 50), ArgumentError);
    EXPECT_THROW(plan.IsCompletedPlan(Symbol(), 50), ArgumentError);
    EXPECT_THROW(plan.PeekWakeupTime(Symbol(), 50), ArgumentError);
}

} // namespace
} // namespace quorvik::engine
