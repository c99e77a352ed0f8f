#pragma once

#include "models/document/core/extended_values.h"

namespace quorvik::models {

/// The operations (RFC 6902) that turn `base` into `target`, all removals first.
///
/// Array elements are compared as wholes: one that changed inside is removed and added again.
Json DiffJson(const Json& base, const Json& target);

/// Reads the operations of a patch document. Any JSON value but an array has none.
Json ParsePatchDocument(const OptionalText& text);

/// Applies parsed operations. One that fails raises an error that names it, and leaves `document` half patched.
void ApplyPatch(Json& document, const Json& operations);

} // namespace quorvik::models
