#pragma once

#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/process_boms.h"
#include "models/document/document.h"

#include <utility>

// How the steps for bills of materials find their way about the flows.

namespace quorvik::engine::convert {

inline Symbol nameOf(const models::Product& product)
{
    return ToSymbol(product.Name());
}

inline Symbol idOf(const models::Process& process)
{
    return ToSymbol(process.Id());
}

/// The part that a material carries: its part's id and name, or the stored ones while it has no part.
inline std::pair<Symbol, Symbol> partOf(const models::Material& material)
{
    const Ptr<models::Part> part = material.Part();
    return {ToSymbol(part ? part->Id() : material.Id()), ToSymbol(part ? part->Name() : material.Name())};
}

/// A material with neither part id nor name stands for the finished product.
inline bool isProductMaterial(const models::Material& material)
{
    const auto [id, name] = partOf(material);
    return id.IsEmpty() && name.IsEmpty();
}

/// The product's own copy of the process, if it has one.
inline Ptr<models::Process> copyIn(Ptr<const ProductProcessTable> productTable, Symbol layoutKey, Symbol processId)
{
    return productTable ? productTable->ValueOr(createUniqueId(layoutKey, processId.Text())) : nullptr;
}

/// The first module process of the product in the layout that has the process's id.
inline Ptr<models::Process> moduleProcessWithId(const Conversion& conversion, Symbol productName, Symbol layoutKey,
                                                Symbol processId)
{
    for (const auto& [product, layout, process] : conversion.ModuleProcesses) {
        if (product == productName && layout == layoutKey && idOf(*process) == processId)
            return process;
    }
    return nullptr;
}

} // namespace quorvik::engine::convert
