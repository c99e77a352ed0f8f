#include "app/shell/project_pane.h"

#include "base/not_built.h"
#include "models/results/rendering_result.h"

namespace quorvik::app {

// The cockpit, the material-flow chart and their wrappers of the result belong to the playback views, which are
// still to come. Until then no result reaches a pane, and a pane without a result has none of them to drop.

void ProjectPane::SetMyResult(Ref<models::RenderingResult> result)
{
    if (result)
        NotBuilt("ProjectPane::SetMyResult");
    _myResult = {};
    for (const char* name : {"MyCockpit", "MyMaterialFlow"})
        RemoveHosted(QString::fromLatin1(name));
    _materialFlowEnable = false;
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
    OnPropertyChanged(QStringLiteral("CockpitEnable"));
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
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

AnimationPlayback& ProjectPane::Playback()
{
    NotBuilt("ProjectPane::Playback");
}

void ProjectPane::ToggleCockpit(std::optional<bool>)
{
    NotBuilt("ProjectPane::ToggleCockpit");
}

void ProjectPane::ToggleMaterialFlow(std::optional<bool>, std::optional<List<std::string>>)
{
    NotBuilt("ProjectPane::ToggleMaterialFlow");
}

} // namespace quorvik::app
