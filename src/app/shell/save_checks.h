#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

/// The rules that decide what a user may do with an open project.
class SaveChecks
{
public:
    /// The master products that no production process uses, joined with ", "; absent when every one is used.
    static models::OptionalText CheckAssociateProduction(const models::Project& project);
    /// The project belongs to another user, who shares it for reading only: it cannot be saved over.
    static bool IsReadOnlyForUser(const models::Project& project, const models::OptionalText& user);
    /// The signed-in user's own project.
    static bool IsOwnedBy(const models::OptionalText& owner, const models::OptionalText& user);
};

} // namespace quorvik::app
