/*
 * Checks the material flow chart and its asset choice as a user works them: typing a flow filter,
 * ticking members, dragging and hiding rows, narrowing the frame, switching colours. The fixture
 * builds a small project in memory, gives the pane a finished result made by hand, adds the flows
 * itself and opens the chart before each test body starts. Drawing is partly asynchronous, so the
 * tests pump the event loop until a condition holds and only then compare the chart's items with
 * numbers worked out from that data. Failures of spawned tasks are gathered in the fixture, and
 * several tests end by expecting none.
 */
#include "app/controls/tasks.h"
#include "app/results/flow/assets_select_dialog.h"
#include "app/results/flow/material_flow_canvas.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/station_order.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/project_pane.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/layouts/station.h"
#include "models/document/masters/masters.h"
#include "models/document/project.h"
#include "models/results/logs.h"
#include "models/results/rendering_result.h"
#include "models/results/summary_result.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace quorvik::testing {
namespace {

// Sizes the stored logs and bounds the loop that fills them, so the flows carry the keys 0 to 9.
// The expected lists of the filter test are written out for this number and change with it.
constexpr int FLOWS = 10;

// Tests the condition before the clock, so one that already holds returns true without handling an
// event. After 20 s it returns false and reports nothing itself, which is why callers wrap it in
// an EXPECT or ASSERT.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        // Worker results and queued signals reach the widgets only through the event loop; without
        // this call the condition could wait for something that is never delivered.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

/// Four stations A to D, found in that order, and three members: Alice and Bob of the day team, Carol of the night
/// team. The run keeps all four stations working from 0 to 1000 s with one asset of each member on station A, and
/// ten flows through A and B.
class MaterialFlowDialogTest : public WidgetFixture
{
protected:
    // The order matters: the project must be complete before the pane takes it, the result must be
    // extracted before the flows are added, and the flows and both check boxes must be set before
    // the first drawing.
    MaterialFlowDialogTest()
    {
        // An exception in a spawned task does not unwind into the test body, so its text is kept
        // in errors for the test to look at.
        app::Tasks::SetErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                errors.push_back(failure.what());
            }
        });
        for (const char* name : {"A", "B", "C", "D"})
            factory.Product(std::string("P") + name).Step(std::string("Do") + name, name, 10);
        factory.Member("Alice").Member("Bob").Member("Carol");
        // The group that is already there becomes Day and keeps Alice and Bob; only Carol is
        // moved, to the newly added Night. The asset choice test relies on this order of groups.
        auto& groups = factory.Build()->Masters().WorkingHourGroups();
        groups.front()->SetName(std::string("Day"));
        factory.MemberNamed("Carol").SetWorkingHourGroup(groups.AddNew("Night"));

        pane = Show(new app::ProjectPane(nullptr, factory.Build()), QSize(1400, 900));
        pane->SetMyResult(makeResult());
        // The status logs are extracted after SetMyResult has returned, so the chart is not
        // touched until they are there.
        EXPECT_TRUE(waitFor([&] { return pane->MyKneadResult()->ExtractedStatusLogs != nullptr; }));
        chart = pane->GetMaterialFlowDialog(false);
        for (int i = 0; i < FLOWS; ++i) {
            // The vector has its full size from the start, so filling one log never moves another
            // and references into it stay valid as long as the fixture lives.
            models::PartFlowLog& log = flows[i];
            log.PersonalId = models::IdText(i);
            log.Products = {Symbol("PA"), Symbol("PB")};
            log.Processes = {Symbol("x"), Symbol("y")};
            log.Stations = {Symbol("A"), Symbol("B")};
            log.NextStations = {Symbol("B"), Symbol("")};
            // The lists run in parallel, one entry for each visit. Flow 3 arrives at A at 30 and
            // leaves at 80, then arrives at B at 130 and leaves at 180.
            log.ArrivedTimes = {10.0 * i, 10.0 * i + 100};
            log.StartWorkTimes = {std::nullopt, std::nullopt};
            log.EndWorkTimes = {std::nullopt, std::nullopt};
            log.DepartureTimes = {10.0 * i + 50, 10.0 * i + 150};
            chart->ProductionChartItemDic.emplace_back(
                i, std::make_unique<app::ProductionChartItem>(i, log, pane->MyResult()->Summary, chart));
        }
        chart->Check_Expand()->setChecked(false);
        chart->Check_Assets()->setChecked(true);
        open();
    }
    // The handler captures this fixture, so it is replaced before the fixture goes; a task failing
    // later would otherwise write into a destroyed object.
    ~MaterialFlowDialogTest() override { app::Tasks::SetErrorHandler({}); }

    // Builds a fresh result at each call, so a test can set a second one and see what the pane
    // starts anew.
    Ref<models::RenderingResult> makeResult()
    {
        auto result = MakeRef<models::RenderingResult>(models::ExecMode::All);
        result->RunningStatus = models::RunningStatus::Completed;
        List<models::StatusLog> log;
        // A status holds from its entry until the next one. Two entries are therefore enough:
        // status 0, working, from 0 and status 1, idling, from 1000.
        for (const double time : {0.0, 1000.0}) {
            models::StatusLog entry(time);
            entry.Production = 0;
            for (const char* name : {"A", "B", "C", "D"}) {
                models::StaticItemLog station;
                station.Id = Symbol(name);
                station.Status = time == 0 ? 0 : 1;
                entry.Stations.push_back(station);
            }
            for (const auto& [id, member] : ASSETS) {
                models::DynamicItemLog asset;
                asset.Id = Symbol(id);
                asset.Name = Symbol(member);
                entry.Assets.push_back(asset);
            }
            log.push_back(std::move(entry));
        }
        result->StatusLogs.Add(Symbol("Hall"), std::move(log));
        // The summary uses the same ids and names as the log above. Each asset gets a single span
        // of 1000 s on A, which matches the time between the two entries.
        for (const auto& [id, member] : ASSETS) {
            models::AssetInfo info{Symbol(id), Symbol(member)};
            models::StatusInfo working;
            working.Status = 0;
            working.SpanTime = 1000;
            working.Place = Symbol("A");
            info.Statuses = {working};
            result->Summary.AssetStatuses.Add(Symbol(id), std::move(info));
        }
        return result;
    }

    /// Opens the chart and waits until it has drawn.
    void open()
    {
        pane->ToggleMaterialFlow(true, std::nullopt);
        // A failed ASSERT returns from this function only. Keeping it in a void helper also lets
        // the constructor use it, as a constructor cannot hold a fatal assertion itself.
        ASSERT_TRUE(waitFor([&] { return chart->Frame().isVisible() && !chart->StationChartItemList.empty(); }));
        Settle();
    }

    /// Runs a handler of the chart to its end.
    void run(QCoro::Task<> task)
    {
        bool drawn = false;
        // Connected before the task is spawned, because a handler that draws without suspending
        // could emit Drawn before Spawn returns. The lambda writes to a local variable, so the
        // connection is cut again before the function ends.
        const auto connection = QObject::connect(chart, &app::MaterialFlowDialog::Drawn, [&] { drawn = true; });
        app::Tasks::Spawn(chart, std::move(task));
        EXPECT_TRUE(waitFor([&] { return drawn; }));
        QObject::disconnect(connection);
        Settle();
    }

    /// The rows' stations from top to bottom.
    std::vector<std::string> rows() const
    {
        // Sorted by index, so the result shows the places of the rows and not the order in which
        // the list happens to hold them.
        std::vector<std::pair<int, std::string>> byIndex;
        for (const auto& row : chart->StationChartItemList)
            byIndex.emplace_back(row->Index(), row->TargetId);
        std::sort(byIndex.begin(), byIndex.end());
        std::vector<std::string> names;
        for (const auto& [index, name] : byIndex)
            names.push_back(name);
        return names;
    }

    // The station must have a row, since the lookup gives nothing for one that is not drawn and
    // the result is dereferenced here. Look the row up again after a redraw rather than keeping
    // the reference.
    app::StationChartItem& row(const std::string& name) const
    {
        return *app::MaterialFlowGeometry::GetStationGridDicIndex(chart->StationChartItemList, name);
    }

    std::vector<std::string> assetLines() const
    {
        std::vector<std::string> names;
        for (const app::AssetChartItem* line : chart->AssetCanvasChildren())
            names.emplace_back(line->Asset().Name.Text());
        return names;
    }

    // Null while no such frame is hosted in the pane: qobject_cast passes a null pointer through,
    // and the frame is tested before its content is asked for.
    app::AssetsSelectDialog* assetsSelect() const
    {
        auto* frame = qobject_cast<app::DialogFloatingContent*>(pane->Hosted(QStringLiteral("MyAssetsSelect")));
        return frame ? qobject_cast<app::AssetsSelectDialog*>(frame->Content()) : nullptr;
    }

    // Asset ids with the member each belongs to. The status log and the summary are both filled
    // from this list, so they cannot disagree.
    static inline const std::vector<std::pair<const char*, const char*>> ASSETS{
        {"W-1", "Alice"}, {"W-2", "Bob"}, {"W-3", "Carol"}};

    test::FactoryBuilder factory;
    std::vector<models::PartFlowLog> flows = std::vector<models::PartFlowLog>(FLOWS);
    app::ProjectPane* pane = nullptr;
    app::MaterialFlowDialog* chart = nullptr;
    std::vector<std::string> errors;
};

TEST_F(MaterialFlowDialogTest, TheFilterDrawsTheFlowsOfItsPositions)
{
    EXPECT_EQ(chart->ChartCanvasChildren().size(), std::size_t(FLOWS));
    // Reads the keys from the canvas at each call, so it gives what the latest filter has left
    // there, in drawing order.
    const auto drawn = [&] {
        std::vector<int> keys;
        for (const app::ProductionChartItem* line : chart->ChartCanvasChildren())
            keys.push_back(line->GroupId());
        return keys;
    };
    // First and last position, both included: 2,5 leaves the four flows 2, 3, 4 and 5.
    Type(chart->TextBox_Progress(), QStringLiteral("2,5"));
    Press(chart->TextBox_Progress(), Qt::Key_Return);
    EXPECT_EQ(drawn(), (std::vector<int>{2, 3, 4, 5}));

    chart->TextBox_Progress()->clear();
    // The third piece is the step, and a last position of 0 sets no upper end: from 0 in steps of
    // 3 gives 0, 3, 6 and 9.
    Type(chart->TextBox_Progress(), QStringLiteral("0,0,3"));
    Press(chart->TextBox_Progress(), Qt::Key_Return);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 3, 6, 9}));

    // Pieces that are no numbers count as 0.
    chart->TextBox_Progress()->clear();
    Type(chart->TextBox_Progress(), QStringLiteral("x,8"));
    Press(chart->TextBox_Progress(), Qt::Key_Return);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MaterialFlowDialogTest, TheAssetChoiceListsMembersByGroupAndHidesTheUnticked)
{
    EXPECT_EQ(assetLines(), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    Click(chart->Button_SelectAssets());
    app::AssetsSelectDialog* select = assetsSelect();
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->Frame().isVisible());
    EXPECT_FALSE(chart->Frame().isVisible());
    EXPECT_TRUE(pane->ModalFilter()->isVisible());
    EXPECT_EQ(select->GroupNames, (QStringList{QStringLiteral("Day"), QStringLiteral("Night")}));
    EXPECT_EQ(select->AssetsSelect_GroupListView()->currentRow(), 0);
    // One model serves whichever group is selected: it has two rows for Day and one for Night
    // further down. Indexes are therefore fetched anew for each check.
    QAbstractItemModel* members = select->AssetsSelect_MemberListView()->model();
    ASSERT_EQ(members->rowCount(), 2);
    EXPECT_EQ(members->index(0, 0).data().toString(), QStringLiteral("Alice"));
    EXPECT_EQ(members->index(1, 0).data().toString(), QStringLiteral("Bob"));

    // Unticking Alice and closing changes nothing in the chart, but the tick stays off for the next showing.
    members->setData(members->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    Click(select->Frame().CloseButton());
    ASSERT_TRUE(waitFor([&] { return chart->Frame().isVisible(); }));
    EXPECT_FALSE(pane->ModalFilter()->isVisible());
    // The tick lives in the dialog and the hidden names in the chart; closing by the frame's
    // button leaves the second untouched.
    EXPECT_TRUE(chart->HideAssetList.empty());
    Click(chart->Button_SelectAssets());
    EXPECT_EQ(members->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    // Untick the whole night team from the menu: it acts on the group shown only.
    select->AssetsSelect_GroupListView()->setCurrentRow(1);
    ASSERT_EQ(members->rowCount(), 1);
    select->AssetsSelect_ListView_RightTapped(
        select->AssetsSelect_MemberListView()->visualRect(members->index(0, 0)).center());
    ASSERT_TRUE(select->ContextMenu());
    ASSERT_EQ(select->ContextMenu()->actions().size(), 2);
    // The second action unticks the members listed. Bob, entry 1 of the members of both groups,
    // has to stay ticked.
    select->ContextMenu()->actions()[1]->trigger();
    EXPECT_EQ(members->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_TRUE(select->AllMemberInfos[1]->IsShow);

    // Apply hides exactly the unticked members and draws the chart again without their lines.
    Click(select->ApplyButton());
    // The frame can be visible before the lines are redrawn, so the wait also asks for the one
    // line that is left.
    ASSERT_TRUE(waitFor([&] { return chart->Frame().isVisible() && assetLines().size() == 1; }));
    EXPECT_EQ(chart->HideAssetList, (List<std::string>{"Alice", "Carol"}));
    EXPECT_EQ(assetLines(), (std::vector<std::string>{"Bob"}));
    EXPECT_FALSE(select->Frame().isVisible());

    // A new result starts again with everyone ticked.
    pane->SetMyResult(makeResult());
    chart = pane->GetMaterialFlowDialog(true);
    pane->ToggleAssetsSelect(true, std::nullopt);
    for (const auto& member : select->AllMemberInfos)
        EXPECT_TRUE(member->IsShow) << member->Name();
    EXPECT_TRUE(errors.empty());
}

TEST_F(MaterialFlowDialogTest, ADroppedRowKeepsItsPlaceOverSavingAndHidingClosesTheGap)
{
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B", "C", "D"}));
    chart->Station_DragStarting(row("D"));
    // The dragged row takes the place of the row it is dropped on, and the rows from there down
    // move by one: D goes from 3 to 1, B from 1 to 2 and C from 2 to 3.
    run(chart->Station_Drop(&row("B")));
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "D", "B", "C"}));

    // The order is stored with the stations, so a saved and reopened project draws it alike.
    const Ref<models::Project> reopened =
        models::Project::Load(pane->MyProject()->SerializeToJson(false, false, false));
    const auto order = app::StationOrder::Rebuild(*reopened, std::nullopt).Order;
    EXPECT_EQ(order, (app::StationOrder::OrderDic{{"A", 0}, {"D", 1}, {"B", 2}, {"C", 3}}));
    run(chart->ShowAsync(pane, std::nullopt, std::nullopt));
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "D", "B", "C"}));

    // Hiding a row closes the gap; the canvas reaches to the last row.
    run(chart->Station_Hide(&row("D")));
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(row("C").Index(), 2);
    // Each row is 65 high, so three rows give 195.
    EXPECT_EQ(chart->MaxCanvasChartHeight, 3 * 65);

    // Reset brings the hidden row back and the first order with it.
    run(chart->Station_MoveReset());
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MaterialFlowDialogTest, TheCanvasReachesTheLowestRowAcrossAGap)
{
    // C has no status entries in the window: its place stays empty and the rows below keep theirs.
    auto rows = std::make_shared<app::StatusRows>(*chart->MyResult->ExtractedStatusLogs);
    // The rows are a copy and their stations are pointers, so erasing here removes entries from
    // the copy without touching the logged items.
    for (app::StatusRow& statusRow : *rows)
        std::erase_if(statusRow.Stations,
                      [](const models::StaticItemLog* station) { return station->Id == Symbol("C"); });
    chart->MyResult->ExtractedStatusLogs = rows;
    chart->DrawChart();
    EXPECT_FALSE(app::MaterialFlowGeometry::GetStationGridDicIndex(chart->StationChartItemList, "C"));
    EXPECT_EQ(row("D").Index(), 3);
    // The height follows the lowest index, not the number of rows: D at index 3 gives 4 * 65 = 260
    // although only three rows are drawn. The slider line has to reach equally far.
    EXPECT_EQ(chart->MaxCanvasChartHeight, 4 * 65);
    EXPECT_EQ(chart->SliderLine()->p2().y(), 4 * 65);
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST_F(MaterialFlowDialogTest, ANarrowChartPutsTheFlowFilterOnASecondRowAndSqueezesNoSwitch)
{
    chart->show();
    // The wide width comes twice to show that the toolbar also returns to one row after it has
    // wrapped.
    for (const int width : {1200, 700, 1200}) {
        SCOPED_TRACE(width);
        chart->Frame().SetWindowWidth(width);
        Settle();
        const int barRight = chart->Button_Bitmap()->geometry().right();
        // On one row the two overlap from top to bottom; their heights, and so their middles, may differ by a pixel.
        const auto span = [&](QWidget* control) { return QRect(control->mapTo(chart, QPoint()), control->size()); };
        // Both rectangles are in the chart's coordinates, so they can be compared whatever the
        // parents of the two controls are.
        const QRect progress = span(chart->TextBox_Progress());
        const QRect station = span(chart->Check_Station());
        const bool oneRow = progress.top() <= station.bottom() && station.top() <= progress.bottom();
        EXPECT_EQ(chart->ToolbarWrapped(), !oneRow);
        EXPECT_EQ(oneRow, width == 1200);
        EXPECT_LE(barRight, chart->contentsRect().right());
        // A control narrower than its size hint would have its text or icon cut, so wrapping must
        // leave each of these its full width.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 chart->Check_Station(), chart->Check_Expand(), chart->Check_Material(), chart->Check_Assets(),
                 chart->Check_BlackWhite(), chart->Button_SelectAssets(), chart->Button_Bitmap()})
            EXPECT_GE(control->width(), control->sizeHint().width()) << control->metaObject()->className();
    }
}

TEST_F(MaterialFlowDialogTest, BlackAndWhiteLinesStandOnADarkGround)
{
    chart->Check_Expand()->setChecked(false);
    // Renders the canvas and reads one pixel near its top edge, so the test sees the painted
    // ground and not merely a colour setting.
    const auto ground = [&] { return chart->CanvasGrid()->grab().toImage().pixelColor(1000, 2); };
    EXPECT_EQ(ground(), QColor(Qt::white));
    Click(chart->Check_BlackWhite());
    // The click only starts the change, so the test waits until the first asset line has its new
    // colour before it samples the ground.
    ASSERT_TRUE(
        waitFor([&] { return chart->AssetCanvasChildren().front()->LineColor() == QColor::fromRgba(0xFFDCDCDC); }));
    Settle();
    EXPECT_LT(ground().lightness(), 64);
    // The lines turn white and the asset lines light grey, without the rows being made again.
    const app::StationChartItem* first = chart->StationChartItemList.front().get();
    EXPECT_EQ(chart->ChartCanvasChildren().front()->StrokeColor(), QColor(Qt::white));
    EXPECT_EQ(chart->AssetCanvasChildren().front()->LineColor(), QColor::fromRgba(0xFFDCDCDC));
    EXPECT_EQ(chart->StationChartItemList.front().get(), first);
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST_F(MaterialFlowDialogTest, SectionsStopAtTheWindowsEnd)
{
    // The stations work from 0 and idle from 1000; seen up to 600, the work ends there and the idling does not
    // run backwards.
    chart->StartTime = 0;
    chart->EndTime = 600;
    // The window is set on the chart directly, so it has to be drawn again before the sections
    // reflect it.
    chart->DrawChart();
    const auto& sections = row("A").Sections();
    ASSERT_EQ(sections.size(), 2u);
    // The section would run from 0 to 1000 but is cut at 600, which leaves 600 s of work.
    EXPECT_DOUBLE_EQ(sections[0]->WorkTime, 600);
    EXPECT_DOUBLE_EQ(sections[1]->StartTime, 1000);
    // Cutting at 600 a section that starts at 1000 would give -400; it is held at 0 and the
    // section stays in the list.
    EXPECT_DOUBLE_EQ(sections[1]->WorkTime, 0);
    // 600 s worked in a window of 600 s make 100 percent; the idling after the window must not
    // lower the rate.
    EXPECT_EQ(row("A").ViewOperationRate(), QStringLiteral("100.0"));
}

} // namespace
} // namespace quorvik::testing
