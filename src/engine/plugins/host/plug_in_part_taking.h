#pragma once

#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/contracts/agent_action.h"

#include <optional>

namespace quorvik::engine {

/// Hands `take` the parts of one work that lie in `place`, in their order: at most the work's quantity of those
/// that `accept` lets through. Answers how many it took, or nothing when the place holds none of the part.
template <class Accept, class Take>
std::optional<int> TakePlugInParts(const CpnPlace& place, const PlugInTransportWork& work, Accept accept, Take take)
{
    const Ptr<TokenList> tokens = place.GetKeyTokens(work.PartId);
    if (!tokens)
        return std::nullopt;
    int count = 0;
    for (const Ref<CpnToken>& token : *tokens) {
        if (work.Quantity && count >= *work.Quantity)
            break;
        if (!accept(*token))
            continue;
        take(token);
        ++count;
    }
    return count;
}

} // namespace quorvik::engine
