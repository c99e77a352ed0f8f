#pragma once

#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/part_array.h"
#include "models/document/core/document_object.h"

#include <optional>

// The parts that a process creates, receives and delivers, from the lines of the flow.

namespace quorvik::engine::convert {

/// Adds the next process, or the entry process of the module that it stands for, to `nextIds`, and returns it.
Symbol addToNextProcessIds(Conversion& conversion, Symbol layoutKey, Symbol nextId, SlotSet<Symbol>& nextIds);

/// The delivered parts of a process. `processId` is the project's id and `engineId` the engine's.
PartList generateOutputPartInfo(Conversion& conversion, Symbol layoutKey, Symbol productName, Symbol processId,
                                Symbol engineId, const models::ObjectList<models::InOut>& outputs,
                                SlotSet<Symbol>& nextIds);
void addToOutputParts(Symbol productName, Symbol engineId, Symbol nextId, Ptr<const models::InOut> line,
                      PartList& parts);
/// Adds or merges one delivered part; nothing when the material makes nothing.
void appendOutputParts(Symbol productName, Symbol engineId, Symbol nextId, const models::Material& material,
                       PartList& parts);

/// The parts that a process takes in from outside the flow.
PartList generateCreatePartsInfo(Symbol layoutKey, Symbol productName, Symbol engineId,
                                 const models::ObjectList<models::InOut>& inputs);
/// The parts that arrive at a process. Finished products among them move to `created`, and out of the table.
PartList generateInputPartsInfo(Conversion& conversion, Symbol layoutKey, Symbol productName, models::Process& base,
                                Ptr<models::Process> copy, PartList& created);
/// Adds or merges one received or created part. The material's quantity counts before `quantity`, and then 1.
void appendInputParts(Symbol productName, Symbol receivingId, Symbol sendingId, const models::Material& material,
                      std::optional<int> quantity, PartList& parts);

} // namespace quorvik::engine::convert
