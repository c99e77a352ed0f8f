#pragma once

#include "base/list.h"
#include "base/symbol.h"

#include <optional>

namespace quorvik::models {

/// What names an element in a run result.
struct BaseInfo
{
    BaseInfo() = default;
    BaseInfo(Symbol id, Symbol name) : Id(id), Name(name) {}

    Symbol Id;
    Symbol Name;
    Symbol LayoutId;
};

/// A process as a station or a status record sees it.
struct ProcessBaseInfo : BaseInfo
{
    ProcessBaseInfo() = default;
    ProcessBaseInfo(Symbol productName, Symbol id, Symbol name) : BaseInfo(id, name), ProductName(productName) {}

    Symbol ProductName;
    /// The work times at the station; empty where no station is meant.
    List<std::optional<double>> Worktimes;
};

} // namespace quorvik::models
