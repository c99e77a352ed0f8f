#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/process_element.h"
#include "app/results/flow/custom_tool_tip.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QCursor>

namespace quorvik::app {

namespace {

bool carries(const StationElement& station, const models::Process* process)
{
    for (const WeakRef<models::Process>& carried : station.MyActivityList)
        if (carried.Get() == process)
            return true;
    return false;
}

void dropCarried(StationElement& station, const models::Process* process)
{
    auto& list = station.MyActivityList;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == process) {
            list.erase(it);
            return;
        }
}

void addStationActivity(models::Project& project, StationElement& station, models::Process& process)
{
    station.MyActivityList.push_back(models::Share(Ptr<models::Process>(&process)));
    auto activity = MakeRef<models::StationActivity>();
    activity->SetStation(station.MyStation().Get());
    activity->SetProcess(&process);
    project.StationActivities().Add(activity);
}

} // namespace

ProjectPane::MoveProcessElement::MoveProcessElement(ProjectPane& pane)
    : DefaultMessage(Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage")), MyProjectPane(pane)
{
    ToolTip = new CustomToolTip(DefaultMessage, &pane);
    ToolTip->SetViewPosition(pane.NowPointerPoint.x() + ElementMargin, pane.NowPointerPoint.y() + ElementMargin);
    ToolTip->show();
    ToolTip->raise();
}

ProjectPane::MoveProcessElement::~MoveProcessElement()
{
    Remove();
}

void ProjectPane::MoveProcessElement::ChangeMessage(StationElement* element)
{
    SelectStationElement = element;
    ProcessElement* dragged = MyProjectPane.ActiveProcessElement;
    if (!ToolTip || !element || !dragged || !dragged->MyProcess)
        return;
    const char* id = carries(*element, dragged->MyProcess.Get())
                         ? "ProjectPane__MoveProcessElement_ReleaseTooltipMessage"
                         : "ProjectPane__MoveProcessElement_AssociateTooltipMessage";
    const QString station = element->DisplayName() ? element->DisplayName()->Text() : QString();
    ToolTip->SetText(
        Texts::Format(Texts::Get(id), {station, QString::fromStdString(dragged->MyProcess->Name().value_or(""))}));
}

void ProjectPane::MoveProcessElement::SetDefaultMessage()
{
    SelectStationElement = nullptr;
    if (ToolTip)
        ToolTip->SetText(DefaultMessage);
}

void ProjectPane::MoveProcessElement::Remove()
{
    if (!ToolTip)
        return;
    ToolTip->hide();
    ToolTip->Remove();
    ToolTip->deleteLater();
    ToolTip = nullptr;
}

void ProjectPane::MoveProcessElement::MoveTo(const QPointF& point)
{
    if (ToolTip)
        ToolTip->SetViewPosition(point.x() + ElementMargin, point.y() + ElementMargin);
}

void ProjectPane::MoveProcessElement::AddOrRemoveProcessToStation()
{
    ProcessElement* dragged = MyProjectPane.ActiveProcessElement;
    StationElement* station = SelectStationElement;
    if (station && dragged && dragged->MyProcess && station->MyStation()) {
        models::Process* process = dragged->MyProcess.Get();
        models::Project& project = *MyProjectPane.MyProject();
        if (carries(*station, process)) {
            dropCarried(*station, process);
            auto& activities = project.StationActivities();
            for (int index = 0; index < activities.Count(); ++index)
                if (activities[index]->Process().Get() == process &&
                    activities[index]->Station().Get() == station->MyStation().Get()) {
                    activities.RemoveAt(index);
                    break;
                }
        } else {
            addStationActivity(project, *station, *process);
        }
    }
    // With or without a station, the attribute panes collapse and the activity dialog shows the project anew.
    MyProjectPane.hideIfHosted(QStringLiteral("MyProcessAtteibutePane"));
    MyProjectPane.HideStationAttribute();
    MyProjectPane.ActivityReload();
}

void ProjectPane::StartMoveProcessElement()
{
    if (!ActiveProcessElement || ActiveMoveProcessElement)
        return;
    setCursor(Qt::PointingHandCursor);
    ActiveMoveProcessElement = std::make_unique<MoveProcessElement>(*this);
    _isMovable = true;
}

void ProjectPane::EndMoveProcessElement()
{
    ActiveMoveProcessElement.reset();
    _isMovable = false;
    setCursor(Qt::ArrowCursor);
}

void ProjectPane::AddProcessToStation(ProcessElement* element, StationElement* station)
{
    if (!element || !element->MyProcess || !station || !station->MyStation() ||
        carries(*station, element->MyProcess.Get()))
        return;
    addStationActivity(*_project, *station, *element->MyProcess);
}

void ProjectPane::RemoveAllProcessToStation(ProcessElement* element)
{
    if (!element || !element->MyProcess)
        return;
    const models::Process* process = element->MyProcess.Get();
    auto& activities = _project->StationActivities();
    for (int index = activities.Count() - 1; index >= 0; --index) {
        const auto& activity = activities[index];
        if (activity->Process().Get() != process)
            continue;
        if (LayoutPane* layout = MyLayoutPane())
            if (StationElement* view = layout->GetStationElement(activity->Station().Get()))
                dropCarried(*view, process);
        activities.RemoveAt(index);
    }
}

} // namespace quorvik::app
