#pragma once

#include "base/number_text.h"

#include <initializer_list>
#include <string_view>

// Small tests on the words of behaviour texts, shared by their readers.

namespace quorvik::engine::convert {

inline bool isOneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    for (const std::string_view candidate : words) {
        if (word == candidate)
            return true;
    }
    return false;
}

/// A 32-bit whole number, as the texts write their counts.
inline bool isWhole(std::string_view text)
{
    return TryParseInt(text).has_value();
}

} // namespace quorvik::engine::convert
