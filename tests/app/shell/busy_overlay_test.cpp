/*
 * Drives the busy cover on a real page widget and checks two things about it: an operation that
 * starts and ends before the page is shown leaves no cover behind, and the progress keeps to the
 * upper part of the page.
 */
#include "app/shell/busy_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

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

TEST(BusyOverlay, ItsProgressStandsAboveTheMiddleWhereAMessageBoxOpens)
{
    for (const QSize size : {QSize(1280, 800), QSize(1200, 700)}) {
        auto page = std::make_unique<QWidget>();
        page->resize(size);
        auto* cover = new app::BusyOverlay(page.get());
        page->show();
        cover->SetIsLoading(true);
        cover->SubMessage()->setText(QStringLiteral("Saving file... Progress: 100%"));
        // The new text asks for a fresh layout, which runs only when events are processed.
        QApplication::processEvents();
        QRect shown;
        // The first union replaces the empty rectangle. On the 800 high page the joined area must
        // end above 800 * 2 / 5 = 320.
        for (const QWidget* part : cover->findChildren<QWidget*>())
            shown |= part->geometry();
        // A message box opens a little above the middle of the page: the progress keeps clear of it.
        EXPECT_LT(shown.bottom(), size.height() * 2 / 5) << size.height();
        EXPECT_GT(shown.top(), 0);
    }
}

} // namespace
} // namespace quorvik::testing
