#pragma once

#include <exception>
#include <string>

namespace quorvik::test {

/// The message of the error that `action` raises, or "(no error)".
template <class Action>
std::string ErrorOf(Action&& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace quorvik::test
