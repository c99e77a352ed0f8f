#pragma once

#include "base/list.h"
#include "base/symbol.h"

namespace quorvik::engine {

/// What a decision plug-in sees of a part's past: one entry in each list for every process passed.
class IHistory
{
public:
    virtual ~IHistory() = default;

    virtual const List<double>& StartWorkTimes() const = 0;
    virtual const List<double>& EndWorkTimes() const = 0;
    virtual const List<Symbol>& ProcessIds() const = 0;
};

} // namespace quorvik::engine
