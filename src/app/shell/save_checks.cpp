/*
 * Answers three questions about a project from its current contents and keeps no state: which
 * products are unused, who owns it, and whether the user may only read it.
 */
#include "app/shell/save_checks.h"

#include "models/document/document.h"

namespace quorvik::app {

models::OptionalText SaveChecks::CheckAssociateProduction(const models::Project& project)
{
    std::string unused;
    for (const auto& product : project.Masters().Products()) {
        const bool used = std::any_of(project.ProductionProcesses().begin(), project.ProductionProcesses().end(),
                                      [&](const auto& productionProcess) {
                                          // Products are matched by name, so a process that makes
                                          // another object of the same name counts as using the
                                          // product.
                                          return bool(productionProcess->Products().FindIf(
                                              [&](const auto& made) { return made->Name() == product->Name(); }));
                                      });
        if (used)
            continue;
        if (!unused.empty())
            unused += ", ";
        unused += product->Name().value_or("");
    }
    return unused.empty() ? std::nullopt : models::OptionalText(unused);
}

bool SaveChecks::IsOwnedBy(const models::OptionalText& owner, const models::OptionalText& user)
{
    // Both must be present: two absent values would compare equal, and a project without an owner
    // would pass as the user's own.
    return owner && user && *owner == *user;
}

bool SaveChecks::IsReadOnlyForUser(const models::Project& project, const models::OptionalText& user)
{
    // A project without an owner is not read-only here, while an absent user counts as someone
    // other than the owner.
    return project.Owner() && !IsOwnedBy(project.Owner(), user) && project.Access() == models::Shared::Read;
}

} // namespace quorvik::app
