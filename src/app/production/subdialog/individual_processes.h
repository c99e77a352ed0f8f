#pragma once

#include "models/document/document.h"

#include <functional>

namespace quorvik::app {

/// How the rows of the product-variant dialog tell a production process's base processes from the products' variants
/// of them, and find the lines and parts they compare.
namespace IndividualProcesses {

/// A base process has a name of its own; a product's variant of it leaves the name empty.
inline bool HasOwnName(const models::Process& process)
{
    return process.Name() && !process.Name()->empty();
}

/// A product's variant of a base process: no name of its own, and the product it is for.
inline bool IsIndividual(const models::Process& process)
{
    return !HasOwnName(process) && process.Product();
}

/// The finished product's line: one material, and that without a part.
inline bool IsFinalType(const models::InOut& line)
{
    return line.Materials().Count() == 1 && !line.Materials()[0]->Part();
}

inline bool HasPart(const Ref<models::Material>& material)
{
    return material && material->Part();
}

inline Ref<models::InOut> FirstLine(const models::ObjectList<models::InOut>& lines,
                                    const std::function<bool(const models::InOut&)>& matches)
{
    return lines.FindIf([&](const Ref<models::InOut>& line) { return matches(*line); });
}

} // namespace IndividualProcesses
} // namespace quorvik::app
