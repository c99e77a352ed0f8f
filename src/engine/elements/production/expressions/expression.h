#pragma once

#include "base/errors.h"

#include <string>
#include <string_view>

namespace quorvik::engine {

/// What conditions, need counts and work-time formulas have in common: the modeller's text.
class Expression
{
public:
    const std::string& Contents() const { return _contents; }

    /// A flag for the owner's use. Parsing throws instead of setting it.
    bool LastError() const { return _lastError; }
    void SetLastError(bool lastError) { _lastError = lastError; }
    const std::string& LastErrorMessage() const
    {
        if (!_lastError)
            throw InvalidOperationError("condition complete");
        return _errorMessage;
    }

protected:
    explicit Expression(std::string_view contents) : _contents(contents) {}

private:
    std::string _contents;
    std::string _errorMessage;
    bool _lastError = false;
};

} // namespace quorvik::engine
