#pragma once

#include "models/document/processes/in_out.h"

namespace quorvik::models {

// Keeps a project's parts list and each part's Parents in step with the lines that belong to the project.

/// The part with this id; none for an absent id.
Ptr<Part> FindPart(const ObjectList<Part>& partsList, const OptionalText& id);

/// Refuses `part` when its id belongs to another part of the list.
void CheckPartId(const ObjectList<Part>& partsList, const Part& part);

/// Refuses lines that could not be registered because two different parts would share an id.
void CheckPartIds(const ObjectList<Part>& partsList, const List<Ref<InOut>>& lines);

void RegisterPart(ObjectList<Part>& partsList, Part& part, InOut& line);
void RegisterParts(ObjectList<Part>& partsList, const List<Ref<InOut>>& lines);

/// A part that loses its last line leaves the list, unless it stands for a product.
void UnregisterPart(ObjectList<Part>& partsList, Part& part, const InOut& line);
void UnregisterParts(ObjectList<Part>& partsList, const List<Ref<InOut>>& lines);

[[noreturn]] void ThrowDuplicatePart(const Part& part);

} // namespace quorvik::models
