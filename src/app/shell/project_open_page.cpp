#include "app/shell/project_open_page.h"

#include "base/not_built.h"

namespace quorvik::app {

ProjectOpenPage::ProjectOpenPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("ProjectOpenPage"));
}

void ProjectOpenPage::GetProjectInfo(ProjectOpenTabType, std::optional<List<std::string>>)
{
    NotBuilt("ProjectOpenPage::GetProjectInfo");
}

} // namespace quorvik::app
