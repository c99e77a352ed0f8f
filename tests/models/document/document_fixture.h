/*
 * Gives the document tests a small ready-made plant, helpers to store and reopen a project, and
 * short names for the matchers. DocumentTest builds a fresh plant for each test, so edits never
 * reach the next one.
 */
#pragma once

#include "support/errors.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::models {

using test::ErrorOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

inline std::string Stored(Project& project)
{
    return project.SerializeToJson(false, false, true);
}

// The text is the only link between the two projects, so the result shows just what storing keeps.
inline Ref<Project> Reopened(Project& project)
{
    return Project::Load(Stored(project));
}

inline List<std::string> PartNames(const Project& project)
{
    List<std::string> names;
    for (const Ref<Part>& part : project.PartsList())
        names.push_back(part->DisplayName());
    return names;
}

/// A line of three stations with a carpenter, who also carries the boards to the drill.
class DocumentTest : public testing::Test
{
protected:
    DocumentTest()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Step("Pack", "Bench", 5);
        factory.Order("Shelf", 7)
            .Member("Carpenter")
            .Assign("Carpenter", "Cut")
            .Transport("Cut", "Bore", 4, "Carpenter");
    }

    // Flow and Team take the first entry, which must still be there.
    ProductionProcess& Flow() const { return *project->ProductionProcesses().front(); }
    Ref<WorkingHourGroup> Team() const { return project->Masters().WorkingHourGroups().front(); }

    Ref<StationStatus> AddState(const std::string& station)
    {
        return project->RenderingCondition().StationStatus().AddNew(factory.StationNamed(station));
    }

    test::FactoryBuilder factory;
    // Members are set up in the order of their declaration, so the factory has to stand above the
    // project. Both exist before the constructor body adds the stations and the order to the built
    // project.
    Ref<Project> project = factory.Build();
};

} // namespace quorvik::models
