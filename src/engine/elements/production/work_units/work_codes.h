#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace quorvik::engine {

/// Whether the next work on a placement begins a cycle or resumes an interrupted one.
enum class StartMode
{
    FromFirst = 0,
    FromMiddle = 1,
};

/// How far a planned maintenance has come.
enum class StatusAttributeCode
{
    NA = 0,
    Executing = 1,
    WaitingDevice = 2,
};

/// What an incidental process does with its tooling.
enum class OperateCode
{
    TEMPORAL = -1, ///< Borrows it for the duration of the process.
    SET = 0,       ///< Mounts it on the unit.
    RELEASE = 1,   ///< Takes it off the unit.
    NA = 2,
};

/// Whether the part is on the machine during an incidental process.
enum class PartStatusCode
{
    NA = 0,
    Attach = 1,
    Release = 2,
};

/// The event that calls for an incidental process.
enum class StartupCode
{
    NA = 0,
    StartWork = 1,
    EndWork = 2,
    InterruptWork = 3,
    ResumeWork = 4,
    AfterTheHoliday = 5,
    Frequency = 6,
    ProductChanged = 7,
    ProductChangedOrATH = 8, ///< The product changes, or it is the first work after the holiday.
    LifeIsShort = 9,
    LifeIsUsedup = 10,
};

/// The trigger under which a placement files an incidental process.
struct IncProcessKey
{
    PartStatusCode PartStatus = PartStatusCode::NA;
    StartupCode StartCode = StartupCode::NA;

    friend bool operator==(const IncProcessKey&, const IncProcessKey&) = default;
};

/// The enumerator's name, as the reports print it.
std::string_view ToString(StatusAttributeCode code);
std::string_view ToString(OperateCode code);
std::string_view ToString(StartupCode code);

} // namespace quorvik::engine

template <>
struct std::hash<quorvik::engine::IncProcessKey>
{
    std::size_t operator()(quorvik::engine::IncProcessKey key) const noexcept
    {
        return static_cast<std::size_t>(key.StartCode) << 2U | static_cast<std::size_t>(key.PartStatus);
    }
};
