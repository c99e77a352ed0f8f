#pragma once

#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

namespace quorvik::engine {

/// One kind of part at one process, with the pieces that one execution takes or gives.
class Part
{
public:
    Part(Symbol id, Symbol name, int quantity, Symbol processId, bool isFinal)
        : Id(id), Name(name), ProcessId(processId), Quantity(quantity), IsFinal(isFinal)
    {
    }

    /// Adds to the quantity that comes out of the process.
    void AddOutProcess(Symbol processId, double quantity)
    {
        OutProcTable.Set(processId, OutProcTable.ValueOr(processId, 0.0) + quantity);
    }

    /// The quantity that comes out of the process; -1 when the part does not come from it.
    double GetInPartQuantity(Symbol processId) const { return OutProcTable.ValueOr(processId, -1.0); }

    Ref<Part> Clone() const { return MakeRef<Part>(*this); }

    Symbol Id;
    Symbol Name;
    /// Of an output part, the receiving process ("" when it goes to none). The suppliers of an input part are the
    /// keys of OutProcTable, not this.
    Symbol ProcessId;
    int Quantity;
    bool IsFinal;
    /// The processes that the part comes out of, each with the quantity taken from it.
    SlotMap<Symbol, double> OutProcTable;
};

} // namespace quorvik::engine
