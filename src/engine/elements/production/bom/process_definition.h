#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"

namespace quorvik::engine {

class IncidentalProcess;
class Placement;
class Station;

/// The ways to run one process at one station, the preferred one first.
using PlacementList = List<Ref<Placement>>;
using PlacementTable = SlotMap<Ptr<Station>, PlacementList>;
/// Set-up, tooling and start-up processes by id.
using IncidentalProcessMap = SlotMap<Symbol, Ref<IncidentalProcess>>;

/// What the bill of materials is told about a new process.
struct ProcessDefinition
{
    Symbol LayoutId = {};
    /// The project's id of the process.
    Symbol PrdProcId = {};
    /// The engine's id of the process.
    Symbol Id = {};
    List<Symbol> NextProcIds = {};
    Symbol ProductName = {};
    PlacementTable Placements = {};
    PartList Creates = {};
    PartList Inputs = {};
    PartList Outputs = {};
    Symbol Name = {};
    /// The process does not count as final, since its product is shipped on to another production process.
    bool ClearFinal = false;
};

} // namespace quorvik::engine
