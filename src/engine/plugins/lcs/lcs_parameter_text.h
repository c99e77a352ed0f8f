#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <string_view>

namespace quorvik::engine {

/// The entry whose key has that text, found without making a symbol while the model runs.
template <class T>
Ptr<T> FindByText(const SlotMap<Symbol, Ref<T>>& table, std::string_view text)
{
    for (const auto& [key, value] : table)
        if (key == text)
            return value.Get();
    return nullptr;
}

} // namespace quorvik::engine
