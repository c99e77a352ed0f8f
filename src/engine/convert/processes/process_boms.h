#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/part_array.h"
#include "models/document/core/document_object.h"

#include <optional>
#include <tuple>
#include <utility>

// The engine's bill of materials, built from the flows of the project and of its modules.

namespace quorvik::engine::convert {

/// Of one product: its own copies of processes, by `createUniqueProductionProcessId`.
using ProductProcessTable = SlotMap<Symbol, Ptr<models::Process>>;
/// The product copies of all flows, by product name.
using ProcessTable = SlotMap<Symbol, ProductProcessTable>;
/// The flows whose input-part tables have been filled for a product: the flow, its layout key, the product's name.
using InputTablesDone = SlotSet<std::tuple<Ptr<models::ProductionProcess>, Symbol, Symbol>>;
/// The flows whose nodes have been made for a product: the product's name and the flow.
using ConvertedFlows = SlotSet<std::pair<Symbol, Ptr<models::ProductionProcess>>>;
/// The engine process ids that each station can run, in the order in which the nodes were made.
using StationProcessLists = SlotMap<Ptr<Station>, List<Symbol>>;

// ---- The flows of the run

/// Lists the flows of the project and of its modules, sorted by name, and the products that they make. False when
/// there is no flow or no product.
bool tryCreateProductionProcesses(Conversion& conversion, const models::Project& project);
/// Refuses a line of those flows whose destination names no process, whose parts would be sent nowhere, and one
/// that takes or gives more pieces at once than a run can hold, one token each.
void requireSoundLines(const Conversion& conversion);
/// Refuses a goal for a product that no process of its flows gives out, as the run page does: the run would go on for
/// its whole period without making one, and its record would grow with all the parts it made meanwhile. A flow of a
/// single named process is let through, as the run page lets it through with a warning.
void requireProductIsMade(const Conversion& conversion, const models::Product& product, int goal);
/// Adds the product copies of every flow of the run to `table`.
void collectProductionProcessTable(const Conversion& conversion, ProcessTable& table);

// ---- The whole export, once the master products are known

void exportProcessBoms(Conversion& conversion);
/// The processes that stand for a module in the flow of a product that the bill of materials knows.
SlotSet<ModuleProcess> createModuleProcesses(Conversion& conversion, const ProcessTable& table);
/// Joins the flows of each module to those around it, both ways. Built with the module table.
void createModuleMappingTable(Conversion& conversion);

// ---- The nodes of one flow and product

void createPbom(Conversion& conversion, const KeyedFlow& flow, Symbol productName,
                Ptr<const ProductProcessTable> productTable, StationProcessLists& stationProcesses,
                ConvertedFlows& converted);
/// The copy's output lines when they carry anything, else the template's.
const models::ObjectList<models::InOut>& createCorrectedOutputs(const models::Process& base,
                                                                Ptr<const models::Process> copy);
/// Removes the finished products.
void clearFinalProduct(PartList& parts);
/// Whether the product itself leaves the flow for another one.
bool hasOutputToOtherProductionProcess(const models::ObjectList<models::InOut>& outputs,
                                       const models::ProductionProcess& productionProcess);
/// Joins the nodes of two flows, one of them in a module, along their mappings.
void createConnectionBetweenProductionProcesses(Conversion& conversion, Symbol productName, Symbol layoutKey,
                                                const models::ProductionProcess& productionProcess, Symbol otherKey,
                                                const models::ProductionProcess& otherProductionProcess,
                                                const List<Ptr<models::Mapping>>& mappings);

// ---- What arrives where

/// Files under each receiving process what the flow's output lines deliver for the product. Without a table, no
/// product copies are consulted.
void getInputPartTableOfProcess(Conversion& conversion, const models::ProductionProcess& productionProcess,
                                Symbol layoutKey, const models::Product& product, Ptr<const ProcessTable> table);
/// Whether the line of `outputProcess` feeds `product` at its destination.
bool hasConnectionOfProcess(const models::Product& product, const models::InOut& output,
                            const models::Process& outputProcess, Ptr<const ProcessTable> table);
/// Fills the input-part tables of the flows that the flow's module mappings reach, for each of the products.
void createInputPartTableOfModules(Conversion& conversion, const KeyedFlow& flow,
                                   const models::ObjectList<models::Product>& products, InputTablesDone& done);

// ---- Handing the nodes their input parts

/// Gives every node its input parts. What a sender without a node would deliver, the receiver makes itself.
void appendInputParts(Conversion& conversion, const StationProcessLists& stationProcesses);
/// Splits an input part by its senders that have no node.
void reCreateInputParts(const Ref<Part>& part, const List<Symbol>& missingIds, PartList& kept, PartList& created);

} // namespace quorvik::engine::convert
