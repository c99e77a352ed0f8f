#pragma once

#include "models/reports/report_text.h"

#include <iosfwd>
#include <string>

namespace quorvik::models {

/// Writes the lines of a report to a stream in large blocks, so that no log is ever held in memory whole.
class ReportWriter
{
public:
    explicit ReportWriter(std::ostream& stream) : _stream(stream) {}

    template <typename... Values>
    void Write(const Values&... values)
    {
        Append(_buffer, values...);
    }

    template <typename... Values>
    void Line(const Values&... values)
    {
        AppendLine(_buffer, values...);
        if (_buffer.size() >= BLOCK_SIZE)
            Flush();
    }

    /// Ends the line with these fields, separated by commas.
    template <typename... Fields>
    void CommaRow(const Fields&... fields)
    {
        AppendFields(_buffer, ',', fields...);
        Line();
    }

    /// Ends the line with these fields, separated by tabs.
    template <typename... Fields>
    void TabRow(const Fields&... fields)
    {
        AppendFields(_buffer, '\t', fields...);
        Line();
    }

    /// Throws when the stream refuses the text.
    void Flush();

private:
    static constexpr std::size_t BLOCK_SIZE = 256 * 1024;

    std::ostream& _stream;
    std::string _buffer;
};

/// Flushes the stream, and throws when anything written to it was lost.
void FlushOrThrow(std::ostream& stream);

} // namespace quorvik::models
