/*
 * Moves activity tables between the project and the clipboard as text. The output commands gather
 * production processes, either the selected one or the project's whole list, and format them for
 * the tab that is showing. The update and remove commands are coroutines that first await the
 * clipboard text and then pass it to the transport or station routine. The tab is tested after
 * that wait, so a tab switched in the meantime decides the branch.
 */
#include "app/controls/desktop.h"
#include "app/controls/tasks.h"
#include "app/production/activity_dialog.h"
#include "models/document/document.h"

namespace quorvik::app {

void ActivityDialog::putOnClipboard(const QString& text)
{
    Desktop::Current().SetClipboardText(text);
}

void ActivityDialog::OutputMenu_Click()
{
    List<Ptr<models::ProductionProcess>> chosen;
    // With nothing selected the list stays empty, yet the formatter still runs and its result
    // still goes to the clipboard.
    if (SelectedProductionProcess)
        chosen.push_back(SelectedProductionProcess);
    putOnClipboard(IsTransportTabSelected() ? MakeStringTransportActivity(chosen) : MakeStringStationActivity(chosen));
}

void ActivityDialog::OutputAllMenu_Click()
{
    // In the project's own order, not the filter's.
    List<Ptr<models::ProductionProcess>> all;
    if (MyProject)
        for (const Ref<models::ProductionProcess>& productionProcess : MyProject->ProductionProcesses())
            all.push_back(productionProcess.Get());
    putOnClipboard(IsTransportTabSelected() ? MakeStringTransportActivity(all) : MakeStringStationActivity(all));
}

QCoro::Task<> ActivityDialog::UpdateMenu_Click()
{
    auto reading = GetClipboardText();
    const std::optional<QString> text = co_await Tasks::Guard(this, std::move(reading));
    if (IsTransportTabSelected()) {
        auto updating = UpdateTransportActivity(text);
        co_await Tasks::Guard(this, std::move(updating));
    } else {
        auto updating = UpdateStationActivity(text);
        co_await Tasks::Guard(this, std::move(updating));
    }
    // Both branches await their update first, so the reload cannot run ahead of it.
    ReloadActivity(false);
}

QCoro::Task<> ActivityDialog::RemoveMenu_Click()
{
    auto reading = GetClipboardText();
    const std::optional<QString> text = co_await Tasks::Guard(this, std::move(reading));
    if (IsTransportTabSelected()) {
        // Once confirmed, the removal shows the transport rows it left; nothing else is redrawn.
        auto removing = RemoveTransportActivity(text);
        co_await Tasks::Guard(this, std::move(removing));
        co_return;
    }
    auto removing = RemoveStationActivity(text);
    co_await Tasks::Guard(this, std::move(removing));
    ReloadActivity(false);
}

} // namespace quorvik::app
