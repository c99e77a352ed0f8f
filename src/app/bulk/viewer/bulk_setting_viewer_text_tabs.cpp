/*
 * Fills the transport, station and planning text tabs from the project and writes their edited
 * text back. A selection handler resolves what its box has chosen and hands it to the View method,
 * which rebuilds the text. An update goes the other way: it splits the text, checks its header and
 * data lines, asks the user, removes what the chosen production process or schedule holds, creates
 * new objects from the lines and shows the tab again. Nothing in the project is touched before the
 * question is answered with Ok, because the removal cannot be undone here.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "app/bulk/viewer/viewer_text_tabs.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace quorvik::app {

namespace {

/// The production process a tab's box has chosen; none when it has chosen nothing.
Ptr<models::ProductionProcess>
chosenProductionProcess(const QComboBox& box,
                        const std::map<std::string, Ptr<models::ProductionProcess>, std::less<>>& names)
{
    // A box without a selection has index -1, which stops the lookup before its text is used.
    if (box.currentIndex() < 0)
        return nullptr;
    const auto found = names.find(box.currentText().toStdString());
    // A text that is not among the names gives null, just as no selection does, so callers have
    // one case to handle.
    return found == names.end() ? nullptr : found->second;
}

Ref<models::Product> firstProductNamed(const models::Project& project, const QString& name)
{
    // Products are walked in master order, so among several of the same name the first one wins;
    // null when there is none.
    for (const Ref<models::Product>& product : project.Masters().Products())
        if (product->Name() == name.toStdString())
            return product;
    return nullptr;
}

/// Tells what is wrong with a tab's text, or, when nothing is, asks before the text replaces what the tab shows;
/// true to go on and write. The whole text is checked before anything is asked or changed.
QCoro::Task<bool> mayRewrite(QWidget* owner, bool readable, bool valid)
{
    // An unreadable tab also arrives with valid false, so readable alone picks the message:
    // missing headers or too few lines give the clipboard text, a failing data line the invalid
    // text.
    if (!readable || !valid) {
        auto telling =
            MsgDialog::SimpleDialog(owner, readable ? QStringLiteral("BulkSettingViewer__Dialog_InvalidError")
                                                    : QStringLiteral("BulkSettingViewer__Dialog_ClipboardError"));
        co_await Tasks::Guard(owner, std::move(telling));
        co_return false;
    }
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(owner, QStringLiteral("BulkSettingViewer__Dialog_UpdateChange"));
    // Anything but Ok counts as a refusal.
    co_return co_await Tasks::Guard(owner, std::move(asking)) == MsgDialog::Result::Ok;
}

} // namespace

/// What an update reads of a tab's text: its lines and the positions of those that hold data. It has a name of its
/// own, since the updates' coroutine frames hold it.
struct TextTabLines
{
    QStringList lines;
    // Indexes into lines, not copies of them, so a position still tells where in the text a line
    // stands.
    List<int> data;
};

/// The lines of a tab whose header lines stand first and that holds `minimumLines` lines at least; none otherwise.
std::optional<TextTabLines> readTextTab(const QPlainTextEdit& box, const QStringList& headers, int minimumLines)
{
    TextTabLines tab{ViewerTextTabs::SplitLines(box.toPlainText()), {}};
    // This test has to come before the header loop, which indexes the lines without a bounds
    // check; minimumLines must therefore not be smaller than the number of headers.
    if (tab.lines.size() < minimumLines)
        return std::nullopt;
    // Only the start of a line is compared, so text after the header, such as extra tabs, does no
    // harm.
    for (int position = 0; position < headers.size(); ++position)
        if (!tab.lines[position].startsWith(headers[position]))
            return std::nullopt;
    tab.data = ViewerTextTabs::DataLinePositions(tab.lines, static_cast<int>(headers.size()));
    return tab;
}

void BulkSettingViewerDialog::ShowUnbuiltTextTabs()
{
    // An empty document counts as a tab that has not been filled yet. Tabs that hold text are left
    // alone, so edits not yet written survive a switch between tabs.
    if (Text_TransportActivity->document()->isEmpty())
        CBox_TransportActivity_ProductionProcess_SelectionChanged();
    if (Text_StationActivity->document()->isEmpty())
        CBox_StationActivity_ProductionProcess_SelectionChanged();
    if (Text_Planning->document()->isEmpty())
        CBox_Planning_SelectionChanged();
}

// The transport activities

void BulkSettingViewerDialog::CBox_TransportActivity_ProductionProcess_SelectionChanged()
{
    ViewTransportActivity(
        chosenProductionProcess(*CBox_TransportActivity_ProductionProcess, ProductionProcessNameList));
}

void BulkSettingViewerDialog::ViewTransportActivity(Ptr<models::ProductionProcess> productionProcess)
{
    // Cleared before the project is looked at, so the tab ends up empty when there is no project.
    Text_TransportActivity->clear();
    if (MyProject)
        Text_TransportActivity->setPlainText(ViewerTextTabs::TransportActivityText(*MyProject, productionProcess));
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdateTransportActivity()
{
    if (!MyProject)
        co_return false;
    // One header and at least one more line make the minimum of 2.
    const auto tab = readTextTab(*Text_TransportActivity, {TransportActivityHeader}, 2);
    const Ptr<models::ProductionProcess> productionProcess =
        chosenProductionProcess(*CBox_TransportActivity_ProductionProcess, ProductionProcessNameList);
    // Without a production process the tab owns nothing to replace.
    const bool valid =
        tab && productionProcess && std::ranges::all_of(tab->data, [&](int position) {
            // The order of the conditions matters: the text must have been read and a process
            // chosen before a line is checked. With no data lines the check holds, and a confirmed
            // update then just removes the activities of the process.
            return ViewerTextTabs::SingleCheckTransportActivity(*MyProject, productionProcess, tab->lines[position]);
        });
    auto asking = mayRewrite(this, tab.has_value(), valid);
    if (!co_await std::move(asking))
        co_return false;

    models::Project& project = *MyProject;
    // The matches are gathered in a list of their own first, since removing from the project's
    // collection while walking it would disturb the walk. Activities belong to the production
    // process that is the parent of their process; those without a process are kept.
    const List<Ref<models::TransportActivity>> owned =
        project.TransportActivities().Where([&](const Ref<models::TransportActivity>& activity) {
            return activity->Process() && activity->Process()->Parent().Get() == productionProcess.Get();
        });
    for (const Ref<models::TransportActivity>& activity : owned)
        project.TransportActivities().Remove(activity);
    // New objects are added in the order of the lines, so the text decides the order of these
    // activities in the project.
    for (const int position : tab->data) {
        auto activity = MakeRef<models::TransportActivity>();
        ViewerTextTabs::SetTransportActivityParam(project, *activity, ViewerTextTabs::Fields(tab->lines[position]),
                                                  *productionProcess);
        project.TransportActivities().Add(activity);
    }
    // The text is built anew from the project, so the tab shows what was stored and not what was
    // typed.
    ViewTransportActivity(productionProcess);
    co_return true;
}

// The station activities

void BulkSettingViewerDialog::CBox_StationActivity_ProductionProcess_SelectionChanged()
{
    ViewStationActivity(chosenProductionProcess(*CBox_StationActivity_ProductionProcess, ProductionProcessNameList));
}

void BulkSettingViewerDialog::ViewStationActivity(Ptr<models::ProductionProcess> productionProcess)
{
    Text_StationActivity->clear();
    if (MyProject)
        Text_StationActivity->setPlainText(
            ViewerTextTabs::StationActivityText(*MyProject, productionProcess, StartConditionList, ToolOperationList));
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdateStationActivity()
{
    if (!MyProject)
        co_return false;
    // Two header lines and at least one more make the minimum of 3. The second header starts with
    // a tab, as the tooling lines below it have an empty first column.
    const auto tab = readTextTab(*Text_StationActivity, {StationActivityHeader1, StationActivityHeader2}, 3);
    const Ptr<models::ProductionProcess> productionProcess =
        chosenProductionProcess(*CBox_StationActivity_ProductionProcess, ProductionProcessNameList);
    const bool valid =
        tab && productionProcess && std::ranges::all_of(tab->data, [&](int position) {
            return ViewerTextTabs::SingleCheckStationActivity(
                *MyProject, productionProcess, tab->lines[position],
                static_cast<int>(tab->lines.indexOf(tab->lines[position])), StartConditionList, ToolOperationList);
        });
    auto asking = mayRewrite(this, tab.has_value(), valid);
    if (!co_await std::move(asking))
        co_return false;

    models::Project& project = *MyProject;
    const List<Ref<models::StationActivity>> owned =
        project.StationActivities().Where([&](const Ref<models::StationActivity>& activity) {
            return activity->Process() && activity->Process()->Parent().Get() == productionProcess.Get();
        });
    for (const Ref<models::StationActivity>& activity : owned) {
        // The tooling activities are emptied out of their station activity before it leaves the
        // project.
        activity->ToolingActivities().Clear();
        project.StationActivities().Remove(activity);
    }
    // The station activity that tooling lines are added to. It is null until the first station
    // line, so a tooling line above that one is skipped. For the lines station 1, tooling a,
    // tooling b, station 2, tooling c, the first gets a and b and the second gets c.
    Ptr<models::StationActivity> current;
    for (const int position : tab->data) {
        const QStringList fields = ViewerTextTabs::Fields(tab->lines[position]);
        // The kind of line is decided here first; what is not a station line counts as tooling
        // only with 11 fields or more, which is the empty first column plus the ten names of the
        // second header. Shorter lines are passed over.
        if (ViewerTextTabs::IsStationActivityLine(fields)) {
            auto activity = MakeRef<models::StationActivity>();
            ViewerTextTabs::SetStationActivityParam(project, *activity, fields, *productionProcess);
            project.StationActivities().Add(activity);
            current = activity.Get();
        } else if (fields.size() >= 11 && current) {
            // A tooling activity belongs to the station activity above it.
            auto tooling = MakeRef<models::ToolingActivity>();
            ViewerTextTabs::SetToolingActivityParam(project, *tooling, fields, StartConditionList, ToolOperationList);
            current->ToolingActivities().Add(tooling);
        }
    }
    ViewStationActivity(productionProcess);
    co_return true;
}

// Planning

void BulkSettingViewerDialog::CBox_Planning_SelectionChanged()
{
    ViewPlanning(chosenSchedule());
}

Ptr<models::ProductionSchedule> BulkSettingViewerDialog::chosenSchedule() const
{
    // The position in the box is used directly as the position in PlanningList, so both must be
    // filled in the same order. With no selection, or an index past the list, the result is null.
    const int index = CBox_Planning->currentIndex();
    return index >= 0 && index < static_cast<int>(PlanningList.size())
               ? PlanningList[static_cast<std::size_t>(index)].second
               : Ptr<models::ProductionSchedule>();
}

void BulkSettingViewerDialog::ViewPlanning(Ptr<models::ProductionSchedule> schedule)
{
    Text_Planning->clear();
    // A null schedule is handed on as it is; unlike the other two tabs, this one does not ask for
    // a project first.
    Text_Planning->setPlainText(ViewerTextTabs::PlanningText(schedule));
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdatePlanning()
{
    if (!MyProject)
        co_return false;
    // The header alone is enough here, so a planning can be emptied: with no data lines the update
    // clears the goals and orders and adds none.
    const auto tab = readTextTab(*Text_Planning, {PlanningHeader}, 1);
    const Ptr<models::ProductionSchedule> schedule = chosenSchedule();
    // Without a chosen schedule there is nowhere to write.
    const bool valid = tab && schedule && std::ranges::all_of(tab->data, [&](int position) {
                           return ViewerTextTabs::SingleCheckPlanning(*MyProject, tab->lines[position]);
                       });
    auto asking = mayRewrite(this, tab.has_value(), valid);
    if (!co_await std::move(asking))
        co_return false;

    models::Project& project = *MyProject;
    // Goals and orders stand mixed in one text, so both collections are cleared and refilled
    // together in a single pass over the lines.
    schedule->Goals().Clear();
    schedule->Orders().Clear();
    for (const int position : tab->data) {
        const QStringList fields = ViewerTextTabs::Fields(tab->lines[position]);
        // Field 0 names the product on goal and order lines alike, so it is looked up before the
        // kind of line is known.
        const Ref<models::Product> product = firstProductNamed(project, fields[0]);
        if (ViewerTextTabs::IsGoalLine(fields)) {
            auto goal = MakeRef<models::Goal>(product.Get());
            // toInt gives 0 for a text that is not a number, so the check of the line has to come
            // before this point.
            goal->SetProduction(fields[1].trimmed().toInt());
            schedule->Goals().Add(goal);
        } else {
            auto order = MakeRef<models::Order>(product.Get());
            ViewerTextTabs::SetOrderParam(project, *order, fields);
            schedule->Orders().Add(order);
        }
    }
    models::RenderingCondition& condition = project.RenderingCondition();
    // The schedule just written also becomes the one that the rendering condition selects, stored
    // as its position among the schedules.
    condition.SetProductionScheduleIndex(condition.ProductionSchedules().IndexOf(schedule.Get()));
    ViewPlanning(schedule);
    co_return true;
}

} // namespace quorvik::app
