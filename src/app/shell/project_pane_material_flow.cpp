/*
 * Makes the material flow chart on request, fills it from the pane's result and shows or hides it.
 * SetMaterialFlowParam starts a coroutine that chains the logs on a worker thread and then, on the
 * UI thread, builds the chart's items and enables the chart. Toggling does not wait for that: it
 * shows the chart as it stands, and only while the pane holds a result with figures.
 */
#include "app/results/flow/material_flow_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/project_pane.h"
#include "app/shell/relation_flow_logs.h"
#include "models/results/rendering_result.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "app/controls/dialog_floating_content.h"
#include "app/controls/tasks.h"

namespace quorvik::app {

namespace {

const QString MATERIAL_FLOW_CHART = QStringLiteral("MyMaterialFlow");

MaterialFlowDialog* hostedChart(const ProjectPane& pane)
{
    return pane.HostedDialogAs<MaterialFlowDialog>(MATERIAL_FLOW_CHART);
}

/// Builds the chart's flow lines on the UI thread from the chained logs, and colours them by group.
QCoro::Task<> fillMaterialFlow(QPointer<ProjectPane> pane, QPointer<MaterialFlowDialog> chart,
                               Ref<models::RenderingResult> result)
{
    // The lambda holds its own Ref, so the result stays alive for the worker even if the pane
    // drops it meanwhile.
    auto chaining = QtConcurrent::run([result] { return CreateRelationFlowLog(*result); });
    const std::vector<RelationFlowItem> items = co_await std::move(chaining);
    // During the wait the pane or chart may have been destroyed or another result set; leaving
    // before the clear keeps old lines out of a newer chart. Nothing below suspends again, so two
    // fills cannot mix.
    if (!pane || !chart || pane->MyResult() != result)
        co_return;
    chart->ProductionChartItemDic.clear();
    for (const RelationFlowItem& relation : items) {
        if (relation.logs.empty())
            continue;
        auto item =
            std::make_unique<ProductionChartItem>(relation.groupId, *relation.logs[0], result->Summary, chart.data());
        for (std::size_t i = 1; i < relation.logs.size(); ++i)
            item->AddFlowLog(*relation.logs[i]);
        chart->ProductionChartItemDic.emplace_back(relation.groupId, std::move(item));
    }
    // Each item holds its group, so the groups live on with the items.
    CreateRelationFlowLogGroup(chart->ProductionChartItemDic, *pane->MyProject());
    pane->SetMaterialFlowEnable(true);
}

} // namespace

MaterialFlowDialog* ProjectPane::GetMaterialFlowDialog(bool renew)
{
    if (renew && Hosted(MATERIAL_FLOW_CHART))
        ResetMaterialFlowDialog();
    if (MaterialFlowDialog* chart = hostedChart(*this))
        return chart;
    auto* chart = new MaterialFlowDialog(this, MyMainPage());
    HostDialog(&chart->Frame(), MATERIAL_FLOW_CHART, DialogKind::Floating);
    return chart;
}

void ProjectPane::SetMaterialFlowParam(MaterialFlowDialog* dialog)
{
    if (!_myResult || !dialog)
        return;
    Tasks::Spawn(this, fillMaterialFlow(this, dialog, _myResult));
}

MaterialFlowDialog* ProjectPane::materialFlowChart() const
{
    return hostedChart(*this);
}

void ProjectPane::discardMaterialFlowData()
{
    // Looks the chart up without making one, so nothing happens before its first use.
    if (MaterialFlowDialog* chart = hostedChart(*this))
        chart->DiscardRenderingResults();
}

void ProjectPane::ToggleMaterialFlow(std::optional<bool> show, std::optional<List<std::string>> processNames)
{
    MaterialFlowDialog* chart = GetMaterialFlowDialog(false);
    QWidget* frame = &chart->Frame();
    // Without a value the call flips the chart; with true on a visible chart, Show() runs again.
    // Missing figures override both: toggling a hidden chart then gives showing true but
    // hasFigures false, and the last branch keeps it hidden.
    const bool showing = show.value_or(!frame->isVisible());
    const bool hasFigures = _myResult && _myResult->HasFigures();
    if (QWidget* assets = Hosted(QStringLiteral("MyAssetsSelect")))
        ShowHosted(assets, false);
    if (showing && hasFigures) {
        CloseMasterDialog();
        chart->Show(this, std::move(processNames), std::nullopt);
        ShowHosted(frame, true);
    } else
        ShowHosted(frame, false);
    OnPropertyChanged(QStringLiteral("MaterialFlowVisible"));
}

} // namespace quorvik::app
