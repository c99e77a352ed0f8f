#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/symbol.h"

namespace quorvik::engine {

class IToken;

/// What a decision plug-in sees of a station.
class IStation
{
public:
    virtual ~IStation() = default;

    virtual Symbol Id() const = 0;
    /// The tokens now in the station's product places.
    virtual List<Ref<IToken>> Tokens() const = 0;
};

} // namespace quorvik::engine
