#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"

#include <functional>
#include <vector>

namespace quorvik::models {
class Part;
class Process;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// Writes the checked rows of the production-process tab into the live project, in fixed steps: production
/// processes, products and processes of the named rows, their links, their materials, the individual processes
/// and their materials, then the removal of individual processes that no row stands for and of the processes of
/// deleted rows. Nothing is undone when the document refuses a step: it throws, and the earlier steps stay.
class ProcessUpdate
{
public:
    /// Removes a process and what refers to it (the process pane does, and redraws).
    using DeleteProcess = std::function<void(models::Process&)>;

    ProcessUpdate(models::Project& project, const std::vector<ProcessRow>& rows) : _project(project), _rows(rows) {}

    void Write(std::vector<ProcessRow>& deletedRows, const DeleteProcess& deleteProcess);

private:
    struct Fields;
    struct Materials;

    void writeNamedRows();
    void connectNamedRows();
    void writeNamedMaterials();
    void writeIndividualRows();
    void removeUnusedIndividuals();

    /// The first other named row that a group names as its destination.
    BulkSetting_ProductionProcess* destinationRow(const BulkSetting_ProductionProcess& row, const Fields& group) const;
    /// Applies a local input, local output or final product group; false for a group that names a process.
    bool writeLocalGroup(models::Process& process, const Fields& group, Materials& materials) const;
    void cleanUp(models::Process& process, const Materials& materials) const;

    models::Project& _project;
    const std::vector<ProcessRow>& _rows;
    /// The individual processes that rows stand for.
    std::vector<Ptr<models::Process>> _individuals;
    /// For a base process, the parts named per individual process that takes from it.
    std::vector<
        std::pair<Ptr<models::Process>, std::vector<std::pair<Ptr<models::Process>, std::vector<Ptr<models::Part>>>>>>
        _sources;
};

} // namespace quorvik::app
