#pragma once

#include "app/shell/frame.h"
#include "base/list.h"

#include <optional>
#include <string>

namespace quorvik::app {

/// Which catalogue tab to load.
enum class ProjectOpenTabType
{
    None = 0,
    MyProject = 1,
    ShareProject = 2,
    ImageLibrary = 3
};

/// The server's catalogue: the user's own projects and those shared with them, to open, edit, export and delete.
class ProjectOpenPage : public Page
{
    Q_OBJECT

public:
    explicit ProjectOpenPage(QWidget* parent = nullptr);

    /// Reloads one tab from the server, with only the projects that carry all the tags when tags are given.
    void GetProjectInfo(ProjectOpenTabType tab, std::optional<List<std::string>> tags);
};

} // namespace quorvik::app
