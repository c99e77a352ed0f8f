/*
 * Keeps the pane's run result in step with the cockpit, the floor plan and the material-flow
 * chart. SetMyResult wraps a result for playback, has the cockpit draw it and shows the cockpit,
 * while an empty result tears all of this down through discardResult. From then on the cockpit
 * drives: its signals move the floor plan's animation time, inform the chart and switch the main
 * page's processing state. The dialogs are looked up by hosted name on each use, so code here must
 * cope with one that is gone.
 */
#include "app/controls/tasks.h"
#include "app/layout/layout_pane.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/animation_export.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/results/rendering_result.h"

#include <QGraphicsView>

namespace quorvik::app {

// A pane holds at most one run result. The cockpit plays it back on the floor plan; the material-flow chart draws
// its flow lines once they have been chained.

namespace {

const QString COCKPIT = QStringLiteral("MyCockpit");
const QString MATERIAL_FLOW = QStringLiteral("MyMaterialFlow");

bool hasFigures(const Ref<models::RenderingResult>& result)
{
    return result && result->HasFigures();
}

/// The cockpit's time and window as the animation export steps through them, and the floor plan it records.
class CockpitPlayback : public AnimationPlayback
{
public:
    // Holds the pane weakly and finds the cockpit anew on each call, so it outlives both. Without
    // a cockpit the times read as 0, a set time is dropped, and without a floor view Render gives
    // a null image.
    explicit CockpitPlayback(ProjectPane& pane) : _pane(&pane) {}

    double ApertureStartTime() const override { return cockpit() ? cockpit()->GetApertureStartTime() : 0; }
    double ApertureEndTime() const override { return cockpit() ? cockpit()->GetApertureEndTime() : 0; }
    double SelectedTime() const override { return cockpit() ? cockpit()->SelectedTime() : 0; }
    void SetSelectedTime(double seconds) override
    {
        if (ProductionCockpitDialog* dialog = cockpit())
            dialog->SetSelectedTime(seconds);
    }
    bool IsBusy() const override { return _pane && _pane->isBusy(); }
    QImage Render() override
    {
        LayoutPane* layout = _pane ? _pane->MyLayoutPane() : nullptr;
        if (!layout || !layout->Scroller())
            return {};
        return layout->Scroller()->viewport()->grab().toImage();
    }

private:
    ProductionCockpitDialog* cockpit() const
    {
        return _pane ? _pane->HostedDialogAs<ProductionCockpitDialog>(COCKPIT) : nullptr;
    }

    QPointer<ProjectPane> _pane;
};

} // namespace

ProductionCockpitDialog* ProjectPane::cockpit() const
{
    return HostedDialogAs<ProductionCockpitDialog>(COCKPIT);
}

// The signals are connected only when the dialog is created, so repeated calls never connect a
// handler twice.
ProductionCockpitDialog* ProjectPane::makeCockpit()
{
    if (ProductionCockpitDialog* existing = cockpit())
        return existing;
    auto* dialog = new ProductionCockpitDialog(this);
    HostDialog(&dialog->Frame(), COCKPIT, DialogKind::Floating);
    connect(dialog, &ProductionCockpitDialog::RollingOut, this, [this] { MyCockpit_RollingOut(); });
    connect(dialog, &ProductionCockpitDialog::DrawEnded, this, [this] { MyCockpit_DrawEnded(); });
    connect(dialog, &ProductionCockpitDialog::AnimationApertureChanged, this,
            [this](double start, double end) { MyCockpit_AnimationApertureChanged(start, end); });
    connect(dialog, &ProductionCockpitDialog::AnimationTimeChanged, this,
            [this](double time, double scale) { MyCockpit_AnimationTimeChanged(time, scale); });
    return dialog;
}

void ProjectPane::SetMyResult(Ref<models::RenderingResult> result)
{
    MemberAssetIconChanged = false;
    if (!result) {
        discardResult();
    } else {
        _myResult = std::move(result);
        _myKneadResult = std::make_shared<KneadRenderingResult>(_myResult);
        // ToggleCockpit(false) turns the floor plan's animation off before the new result is
        // drawn. ToggleCockpit(true) below brings it back only if the result has figures.
        ToggleCockpit(false);
        ProductionCockpitDialog* dialog = makeCockpit();
        Tasks::Spawn(dialog, dialog->Draw(MyProject(), _myKneadResult));
        ToggleCockpit(true);
    }
    OnPropertyChanged(QStringLiteral("CockpitEnable"));
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
}

void ProjectPane::discardResult()
{
    _myResult = {};
    if (ProductionCockpitDialog* dialog = cockpit()) {
        // This must come before RemoveHosted, because ToggleCockpit goes through makeCockpit and
        // would create a new dialog after the removal.
        ToggleCockpit(false);
        dialog->ClearResult();
        RemoveHosted(COCKPIT);
    }
    // Otherwise the flag is cleared by the cockpit's aperture signal, which a removed cockpit can
    // no longer deliver, so the main page's processing state is ended here.
    if (_cockpitRollingOut) {
        _cockpitRollingOut = false;
        if (MainPage* main = MyMainPage())
            main->SetIsProcessing(false);
    }
    if (_myKneadResult) {
        // The cockpit's Draw was given the same shared object, so the cache is emptied explicitly
        // instead of relying on the reset to destroy it.
        _myKneadResult->ClearCache();
        _myKneadResult.reset();
    }
    if (Hosted(MATERIAL_FLOW)) {
        hideIfHosted(MATERIAL_FLOW);
        discardMaterialFlowData();
        RemoveHosted(MATERIAL_FLOW);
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
    // Does nothing without a result, which also spares listeners the two property notifications.
    if (_myResult)
        SetMyResult({});
}

bool ProjectPane::CockpitVisible() const
{
    // Shown by its own state: the pane itself may be hidden behind the run page.
    QWidget* frame = Hosted(COCKPIT);
    return frame && !frame->isHidden();
}

bool ProjectPane::MaterialFlowVisible() const
{
    QWidget* chart = Hosted(MATERIAL_FLOW);
    return chart && !chart->isHidden();
}

void ProjectPane::SetMaterialFlowEnable(bool enable)
{
    _materialFlowEnable = enable;
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
}

// Drops only the dialog. Unlike discardResult, it leaves the flow data and the enable flag as they
// are.
void ProjectPane::ResetMaterialFlowDialog()
{
    if (!Hosted(MATERIAL_FLOW))
        return;
    hideIfHosted(MATERIAL_FLOW);
    RemoveHosted(MATERIAL_FLOW);
}

AnimationPlayback& ProjectPane::Playback()
{
    if (!_playback)
        _playback = std::make_shared<CockpitPlayback>(*this);
    return *_playback;
}

void ProjectPane::ToggleCockpit(std::optional<bool> show)
{
    ProductionCockpitDialog* dialog = makeCockpit();
    QWidget* frame = &dialog->Frame();
    // Without an argument the cockpit flips. A hidden cockpit thus gives true, yet a result
    // without figures still leads to the hiding branch.
    const bool showing = show.value_or(frame->isHidden());
    LayoutPane* layout = MyLayoutPane();
    if (showing && hasFigures(_myResult)) {
        ShowHosted(frame, true);
        if (layout) {
            layout->SetIsEnableAnimation(true);
            layout->SetAnimationTime(layout->AnimationTime());
        }
    } else {
        ShowHosted(frame, false);
        if (layout)
            layout->SetIsEnableAnimation(false);
    }
    OnPropertyChanged(QStringLiteral("CockpitVisible"));
}

void ProjectPane::MyCockpit_AnimationTimeChanged(double selectedTime, double assetScale)
{
    if (MaterialFlowDialog* chart = materialFlowChart())
        chart->OnSliderTimeChange(selectedTime);
    // The busy mark covers only the floor plan's move to the new time. It is cleared on the
    // exception path too, or the pane would stay busy after one failed step.
    _isBusy = true;
    try {
        if (LayoutPane* layout = MyLayoutPane()) {
            // The scale goes in first so that it is already in place when the time is applied.
            layout->AssetScale = assetScale;
            layout->SetAnimationTime(selectedTime);
        }
    } catch (...) {
        _isBusy = false;
        throw;
    }
    _isBusy = false;
}

void ProjectPane::MyCockpit_AnimationApertureChanged(double start, double end)
{
    if (MaterialFlowDialog* chart = materialFlowChart(); chart && chart->Frame().isVisible())
        chart->Show(this, std::nullopt, AnimationApertureChangedEventArgs{start, end});
    // The new aperture ends the processing state that MyCockpit_RollingOut began. The flag makes
    // sure that only a state begun there is ended.
    if (_cockpitRollingOut) {
        _cockpitRollingOut = false;
        if (MainPage* main = MyMainPage())
            main->SetIsProcessing(false);
    }
}

void ProjectPane::MyCockpit_RollingOut()
{
    if (MainPage* main = MyMainPage()) {
        main->SetIsProcessing(true);
        _cockpitRollingOut = true;
    }
    if (LayoutPane* layout = MyLayoutPane())
        layout->ClearAssetCanvas();
}

void ProjectPane::MyCockpit_DrawEnded()
{
    // The request to collapse the cockpit counts for one drawing only: it is cleared once
    // honoured, so later drawings leave the cockpit as it is.
    if (!MyCockpitDrawEndedCollapsed)
        return;
    ToggleCockpit(false);
    MyCockpitDrawEndedCollapsed = false;
}

} // namespace quorvik::app
