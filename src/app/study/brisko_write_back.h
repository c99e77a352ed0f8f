#pragma once

#include "app/study/brisko_process_rows.h"
#include "app/study/brisko_transports.h"
#include "base/ptr.h"
#include "models/document/core/document_object.h"

#include <string>
#include <vector>

namespace quorvik::models {
class Agent;
class Inventory;
class Part;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// Writes the rows of the study's tables into the live project: work times, dispersions, initial stocks and buffer
/// sizes, total buffer sizes, crew sizes, agent speeds and quantities per trip. Every row is written, edited or
/// not; a row whose activity has gone is skipped.
class BriskoWriteBack
{
public:
    explicit BriskoWriteBack(models::Project& project) : _project(project) {}

    void UpdateProjectFromProcessParameters(const std::vector<BriskoProcessRow>& rows) const;
    void UpdateProjectFromTransportParameters(const std::vector<BriskoTransportRow>& rows) const;

    /// The first inventory that stands for the part, or none.
    static Ptr<models::Inventory> getInventory(const models::ObjectList<models::Inventory>* inventories,
                                               const models::Part& part);
    /// Sets the agent's own value of the property; an agent without one gets it when its model offers the
    /// property, with the model's type.
    static void setAgentPropertyValue(models::Agent& agent, const std::string& name, const std::string& value);

private:
    void writeProcessRow(const BriskoProcessParameter& row) const;
    void writeTransportRow(const BriskoTransportParameter& row) const;

    models::Project& _project;
};

} // namespace quorvik::app
