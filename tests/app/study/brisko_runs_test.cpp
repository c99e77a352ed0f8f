#include "app/controls/ex_text_box.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/shell_fixture.h"
#include "app/study/brisko_main_dialog.h"
#include "app/study/brisko_rendering_dialog.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <cstdint>
#include <limits>

namespace quorvik::testing {
namespace {

using app::BriskoMainDialog;

class BriskoRuns : public ShellTest
{
protected:
    template <class Dialog>
    Dialog* HostedDialog(const char* name) const
    {
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(ActivePane()->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    /// Opens the study on the shelf factory and starts the runs with the settings given.
    BriskoMainDialog& Start(const QString& count, std::optional<QString> seed)
    {
        SignIn();
        ActivePane()->ReplaceProject(test::ShelfFactory().Build());
        ActivePane()->ToggleBrisko();
        Settle();
        BriskoMainDialog* study = HostedDialog<BriskoMainDialog>("MyBrisko");
        if (!study)
            throw Error("no study");
        Click(study->RenderingButton);
        auto* runs = HostedDialog<app::BriskoRenderingDialog>("MyBriskoRendering");
        if (!runs)
            throw Error("no run dialog");
        runs->Setting_NumberOfRendering->SetText(count);
        runs->Setting_DispersionPatternAuto->setChecked(!seed);
        if (seed)
            runs->Setting_DispersionPattern->SetText(*seed);
        Click(runs->ExecuteButton);
        return *study;
    }
};

TEST_F(BriskoRuns, RunsWithConsecutiveSeedsAndAveragesTheRuns)
{
    BriskoMainDialog& study = Start(QStringLiteral("3"), QStringLiteral("7"));
    ASSERT_TRUE(WaitUntil([&] { return study.CopyButton->isEnabled(); }, std::chrono::seconds(60)));
    const auto& parameters = ActivePane()->MyProject()->RenderingCondition().RenderingParameters();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Seed, 9);
    ASSERT_TRUE(study.BriskoResult);
    EXPECT_EQ(study.BriskoResult->ResultData.ChartNames, (std::vector<std::string>{"#1", "#2", "#3"}));
    ASSERT_EQ(study.ProductionRenderingResults.size(), 1u);
    EXPECT_FALSE(study.StationRenderingResults.empty());
    EXPECT_TRUE(study.GraphButton->isEnabled());
    // The last run plays back on the pane.
    EXPECT_EQ(ActivePane()->MyResult(), study.MyResult);
    EXPECT_FALSE(Main()->Brisko_Rendering_Base()->IsLoading());
}

TEST_F(BriskoRuns, TheSeedAfterTheLargestIsTheSmallest)
{
    BriskoMainDialog& study = Start(QStringLiteral("2"), QStringLiteral("2147483647"));
    ASSERT_TRUE(WaitUntil([&] { return study.CopyButton->isEnabled(); }, std::chrono::seconds(60)));
    const auto& parameters = ActivePane()->MyProject()->RenderingCondition().RenderingParameters();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Seed, std::numeric_limits<std::int32_t>::min());
}

TEST_F(BriskoRuns, NoRunsStillHandsOverAndEnablesTheResults)
{
    BriskoMainDialog& study = Start(QStringLiteral("0"), std::nullopt);
    ASSERT_TRUE(WaitUntil([&] { return study.CopyButton->isEnabled(); }));
    EXPECT_FALSE(study.BriskoResult);
    EXPECT_FALSE(ActivePane()->MyResult());
}

} // namespace
} // namespace quorvik::testing
