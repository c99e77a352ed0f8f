/*
 * Sends construction and renaming through one name check, so a blank name stops either of them.
 */
#include "models/document/masters/tooling.h"

#include "models/document/core/extension_methods.h"

namespace quorvik::models {

Tooling::Tooling(const OptionalText& name)
{
    SetName(name);
}

void Tooling::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Tooling.Name");
}

} // namespace quorvik::models
