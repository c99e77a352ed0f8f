#pragma once

#include "base/symbol.h"

namespace quorvik::engine {

/// Where a process node comes from in the project, and where it stands in the process graph.
struct PrdProcessInfo
{
    PrdProcessInfo(Symbol prdProcId, Symbol layoutId)
        : LayoutId(layoutId), ParentName(prdProcId.Text().substr(0, prdProcId.Text().find(':'))), PrdProcId(prdProcId)
    {
    }

    PrdProcessInfo Clone() const { return *this; }

    Symbol LayoutId;
    /// The name of the production process.
    Symbol ParentName;
    /// The project's id of the process, "production process:number"; the engine's own id is the node's.
    Symbol PrdProcId;
    /// The length of the longest path from a first process.
    int NodePoint = 0;
    /// The process takes another product's output.
    bool HasInputImProd = false;
    bool IsFinal = false;
};

} // namespace quorvik::engine
