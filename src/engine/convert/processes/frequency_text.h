#pragma once

#include "base/list.h"

#include <string_view>

namespace quorvik::engine::convert {

/// One extra work of a process's frequency: so many seconds of work every so many parts.
struct FrequencyWork
{
    int Every = 0;
    double Worktime = 0;
};

/// A process's frequency as the run reads it: the items "every:seconds", separated by ",". An item that does not read,
/// or whose time is not above 0, adds no work; `AllRead` then tells that the text held one.
struct FrequencyText
{
    List<FrequencyWork> Works;
    bool AllRead = true;
};

FrequencyText ReadFrequency(std::string_view text);

} // namespace quorvik::engine::convert
