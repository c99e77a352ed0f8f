/*
 * Derives ids from the running number and trims names on entry.
 */
#include "models/document/layouts/placement_base.h"

#include "base/text.h"
#include "models/document/core/extension_methods.h"

namespace quorvik::models {

OptionalText PlacementBase::Id() const
{
    return ExtensionMethods::GetId(*this, _idx);
}

void PlacementBase::SetName(const OptionalText& name)
{
    // Comes before the absence check, so an unnamed object accepts an absent name again.
    if (name == _name)
        return;
    if (!name)
        throw MissingArgumentError("PlacementBase.Name");
    _name = std::string(Trim(name.value()));
}

} // namespace quorvik::models
