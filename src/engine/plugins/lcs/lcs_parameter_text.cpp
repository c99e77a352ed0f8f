/*
 * Turns a parameter value of whichever type it holds into text, keeping an absent value apart from
 * an empty one.
 */
#include "engine/plugins/lcs/lcs_parameter_text.h"

#include "base/number_text.h"

namespace quorvik::engine {

std::optional<std::string> ParameterText(const std::optional<ParameterValue>& value)
{
    if (!value)
        return std::nullopt;
    struct Text
    {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(double number) const { return NumberText(number); }
        std::string operator()(int number) const { return std::to_string(number); }
        // Without this overload a flag would be promoted to int and come out as 1 or 0.
        std::string operator()(bool flag) const { return std::string(BoolText(flag)); }
    };
    return std::visit(Text(), *value);
}

} // namespace quorvik::engine
