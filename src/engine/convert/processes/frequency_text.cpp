/*
 * Splits a process's frequency text into extra works, keeping the items that read and flagging the
 * rest: "60:5,x" gives one work of 5 s every 60 parts and clears `AllRead`.
 */
#include "engine/convert/processes/frequency_text.h"

#include "base/number_text.h"
#include "base/text.h"

#include <string>

namespace quorvik::engine::convert {

FrequencyText ReadFrequency(std::string_view text)
{
    FrequencyText read;
    // No text means no extra work, which is not an unread item.
    if (text.empty())
        return read;
    for (const std::string& item : Split(std::string(text), ',')) {
        const List<std::string> pieces = Split(item, ':');
        const std::optional<int> every = pieces.Count() >= 2 ? TryParseInt(pieces[0]) : std::nullopt;
        const std::optional<double> worktime = pieces.Count() >= 2 ? TryParseDouble(pieces[1]) : std::nullopt;
        if (!every || !worktime || *worktime <= 0) {
            read.AllRead = false;
            continue;
        }
        read.Works.push_back({*every, *worktime});
    }
    return read;
}

} // namespace quorvik::engine::convert
