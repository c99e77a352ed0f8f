/*
 * Fills the dialog's group list, derives two fixed heights from the number of rows and places the
 * frame in the middle of the project pane. Initialization has to run before Centre, because Centre
 * prefers the border's minimum size, which setFixedHeight sets there.
 */
#include "app/designer/models/working_hour_group_select_layout.h"

#include "app/controls/dialog_bases.h"
#include "app/controls/dialog_floating_content.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <algorithm>

namespace quorvik::app {

int WorkingHourGroupSelectLayout::GroupGridHeight(int rows)
{
    return ROW_HEIGHT * rows;
}

int WorkingHourGroupSelectLayout::BorderHeight(int rows)
{
    // The border has 140 pixels beyond the list and stops growing with it at 300: 3 rows give 140
    // + 120 = 260, while 8 rows give 140 + 300 = 440.
    return DEFAULT_WORKING_HOUR_GROUP_SELECT_BORDER_HEIGHT +
           std::min(GroupGridHeight(rows), WORKING_HOUR_GROUP_SELECT_BORDER_MAX_HEIGHT);
}

QPoint WorkingHourGroupSelectLayout::CentredPosition(QSize pane, QSize box)
{
    // The cast cuts toward zero, and a box larger than the pane gets a negative corner.
    return {static_cast<int>((pane.width() - box.width()) * 0.5),
            static_cast<int>((pane.height() - box.height()) * 0.5)};
}

void WorkingHourGroupSelectLayout::Initialization(AbstractAttributeSubDialog& dialog, QWidget& groupsGrid,
                                                  QWidget& border)
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(&dialog);
    if (pane == nullptr)
        return;
    const models::Project& project = *pane->MyProject();
    dialog.CreateWorkingHourGroupInfoDic(project);
    int rows = 0;
    dialog.CreateWorkingHourGroupRowInfo(project, groupsGrid, rows, false);
    groupsGrid.setFixedHeight(GroupGridHeight(rows));
    border.setFixedHeight(BorderHeight(rows));
}

void WorkingHourGroupSelectLayout::Centre(AbstractAttributeSubDialog& dialog, const QWidget& border)
{
    const ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(&dialog);
    if (pane == nullptr)
        return;
    // A border without a minimum is measured by its current size.
    const QSize box(border.minimumWidth() > 0 ? border.minimumWidth() : border.width(),
                    border.minimumHeight() > 0 ? border.minimumHeight() : border.height());
    dialog.Frame().move(CentredPosition(pane->size(), box));
}

} // namespace quorvik::app
