/*
 * Turns the work codes into their printed names by using each enumerator's value as an index, so
 * the arrays must keep the order of the enumerators.
 */
#include "engine/elements/production/work_units/work_codes.h"

#include <array>

namespace quorvik::engine {

std::string_view ToString(StatusAttributeCode code)
{
    constexpr std::array NAMES{"NA", "Executing", "WaitingDevice"};
    // A value outside the array makes at() throw std::out_of_range.
    return NAMES.at(static_cast<std::size_t>(code));
}

std::string_view ToString(OperateCode code)
{
    constexpr std::array NAMES{"TEMPORAL", "SET", "RELEASE", "NA"};
    // The codes start at -1, so the index is shifted by one: RELEASE is 1, and 1 - (-1) = 2 finds
    // its name.
    return NAMES.at(static_cast<int>(code) - static_cast<int>(OperateCode::TEMPORAL));
}

std::string_view ToString(StartupCode code)
{
    constexpr std::array NAMES{"NA",
                               "StartWork",
                               "EndWork",
                               "InterruptWork",
                               "ResumeWork",
                               "AfterTheHoliday",
                               "Frequency",
                               "ProductChanged",
                               "ProductChangedOrATH",
                               "LifeIsShort",
                               "LifeIsUsedup"};
    return NAMES.at(static_cast<std::size_t>(code));
}

} // namespace quorvik::engine
