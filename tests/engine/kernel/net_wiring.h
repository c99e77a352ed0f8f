#pragma once

#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace quorvik::engine {

/// A transition's arcs in the order its guards count them, as "arc<place" for those it takes from and "arc>place" for
/// those it gives to. Names that begin with `prefix`, the element's own, are written without it; others in full.
inline std::string WiringOf(const CpnTransition& transition, std::string_view prefix)
{
    const auto own = [&](Symbol name) {
        const std::string_view text = name.Text();
        return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
    };
    std::string text;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs())
        text += fmt::format("{}<{} ", own(arc->Name()), own(arc->Place()->Name()));
    for (const Ptr<CpnOutArc> arc : transition.OutArcs())
        text += fmt::format("{}>{} ", own(arc->Name()), own(arc->Place()->Name()));
    return text;
}

} // namespace quorvik::engine
