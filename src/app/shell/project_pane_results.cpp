#include "app/layout/layout_pane.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/project_pane.h"
#include "base/not_built.h"
#include "models/results/rendering_result.h"

namespace quorvik::app {

// A pane holds at most one run result. The cockpit plays it back on the floor plan; the material-flow chart draws
// its flow lines once they have been chained on a worker.

namespace {

bool isCompleted(const Ref<models::RenderingResult>& result)
{
    return result && result->RunningStatus == models::RunningStatus::Completed;
}

} // namespace

void ProjectPane::SetMyResult(Ref<models::RenderingResult> result)
{
    MemberAssetIconChanged = false;
    if (!result) {
        discardResult();
    } else {
        _myResult = std::move(result);
        _myKneadResult = std::make_shared<KneadRenderingResult>(_myResult);
        ToggleCockpit(false);
        ToggleCockpit(true);
    }
    OnPropertyChanged(QStringLiteral("CockpitEnable"));
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
}

void ProjectPane::discardResult()
{
    _myResult = {};
    if (Hosted(QStringLiteral("MyCockpit"))) {
        ToggleCockpit(false);
        RemoveHosted(QStringLiteral("MyCockpit"));
    }
    if (_myKneadResult) {
        _myKneadResult->ClearCache();
        _myKneadResult.reset();
    }
    if (Hosted(QStringLiteral("MyMaterialFlow"))) {
        hideIfHosted(QStringLiteral("MyMaterialFlow"));
        RemoveHosted(QStringLiteral("MyMaterialFlow"));
        _materialFlowEnable = false;
        OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
    }
    if (LayoutPane* layout = MyLayoutPane()) {
        layout->ClearAssetCanvas();
        layout->ClearAnimationElements();
    }
}

void ProjectPane::DiscardRenderingResults()
{
    if (_myResult)
        SetMyResult({});
}

bool ProjectPane::CockpitVisible() const
{
    QWidget* cockpit = Hosted(QStringLiteral("MyCockpit"));
    return cockpit && cockpit->isVisible();
}

bool ProjectPane::MaterialFlowVisible() const
{
    QWidget* chart = Hosted(QStringLiteral("MyMaterialFlow"));
    return chart && chart->isVisible();
}

void ProjectPane::SetMaterialFlowEnable(bool enable)
{
    _materialFlowEnable = enable;
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
}

void ProjectPane::ResetMaterialFlowDialog()
{
    if (!Hosted(QStringLiteral("MyMaterialFlow")))
        return;
    hideIfHosted(QStringLiteral("MyMaterialFlow"));
    RemoveHosted(QStringLiteral("MyMaterialFlow"));
}

AnimationPlayback& ProjectPane::Playback()
{
    NotBuilt("ProjectPane::Playback");
}

void ProjectPane::ToggleCockpit(std::optional<bool> show)
{
    QWidget* cockpit = Hosted(QStringLiteral("MyCockpit"));
    const bool showing = show.value_or(!cockpit || !cockpit->isVisible());
    LayoutPane* layout = MyLayoutPane();
    if (cockpit && showing && isCompleted(_myResult)) {
        ShowHosted(cockpit, true);
        if (layout) {
            layout->SetIsEnableAnimation(true);
            layout->SetAnimationTime(layout->AnimationTime());
        }
    } else {
        if (cockpit)
            ShowHosted(cockpit, false);
        if (layout)
            layout->SetIsEnableAnimation(false);
    }
    OnPropertyChanged(QStringLiteral("CockpitVisible"));
}

void ProjectPane::ToggleMaterialFlow(std::optional<bool>, std::optional<List<std::string>>)
{
    NotBuilt("ProjectPane::ToggleMaterialFlow");
}

} // namespace quorvik::app
