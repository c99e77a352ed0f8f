#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <array>

namespace quorvik::engine {

class CpnModel;
class Part;

/// One kanban of a kanban loop: a production kanban, which orders its lot at the producing station, or a
/// withdrawal kanban, which fetches a lot from the store for the consuming station. It stands for the parts of one
/// lot and knows the kanbans of the other kind that it is exchanged for. The model owns it; links do not.
class Kanban
{
public:
    /// Target, previous and next process.
    using ProcessIdTriple = std::array<Symbol, 3>;

    /// A withdrawal kanban has no target process. The lot is kept for the next process and for the target.
    Kanban(Symbol name, int quantity, Symbol targetProcessId, Symbol previousProcessId, Symbol nextProcessId,
           List<Ref<Part>> parts);

    Symbol Name() const { return _name; }
    /// The process that a production kanban orders, then the previous and the next process of the transport.
    const ProcessIdTriple& ProcessIds() const { return _processIds; }
    const List<Ref<Part>>& Parts() const { return _parts; }
    const SlotSet<Ptr<Kanban>>& LinkedKanbans() const { return _linkedKanbans; }
    void AddLinkedKanban(Kanban& kanban) { _linkedKanbans.Add(&kanban); }
    /// The lot for a process; a process without one is an error.
    int GetQuantity(Symbol processId) const { return _quantity.At(processId); }
    List<Symbol> LinkedKanbanNames() const;

    /// A copy with copies of the parts and without links, which the manager joins again.
    Ptr<Kanban> Clone(CpnModel& model) const;

private:
    Symbol _name;
    ProcessIdTriple _processIds;
    SlotSet<Ptr<Kanban>> _linkedKanbans;
    List<Ref<Part>> _parts;
    SlotMap<Symbol, int> _quantity;
};

} // namespace quorvik::engine
