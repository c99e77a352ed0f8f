#include "app/shell/busy_overlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvik::testing {
namespace {

TEST(BusyOverlay, AnOperationThatEndsBeforeThePageIsShownLeavesNoCover)
{
    auto page = std::make_unique<QWidget>();
    auto* cover = new app::BusyOverlay(page.get());
    cover->SetIsLoading(true);
    EXPECT_TRUE(cover->IsLoading());
    cover->SetIsLoading(false);
    EXPECT_FALSE(cover->IsLoading());
    page->show();
    EXPECT_FALSE(cover->isVisible());

    cover->SetIsLoading(true);
    EXPECT_TRUE(cover->isVisible()) << "an operation started on a shown page covers it";
    cover->SetIsLoading(false);
    EXPECT_FALSE(cover->isVisible());
}

} // namespace
} // namespace quorvik::testing
