#pragma once

#include "models/results/log_mode.h"

#include <iosfwd>

namespace quorvik::models {

class RenderingResult;

/// Writes a run result as text.
///
/// Streams are to be opened in binary mode and stay open. A failure throws and leaves part of the text in the stream.
/// Writing reads the result and leaves it as it was: the reports sort their rows, not the result's lists.
struct RenderingResultExtentions
{
    /// Writes one report, in UTF-8 with CR LF. A report on something that the run did not collect is empty.
    static void WriteLog(const RenderingResult& result, std::ostream& stream, LogMode logMode);
    /// Writes the whole result as one JSON document.
    static void WriteJson(const RenderingResult& result, std::ostream& stream);
    /// Writes the content of an export file: the byte-order mark, then the JSON document or else the report.
    static void WriteExport(const RenderingResult& result, std::ostream& stream, LogMode logMode, bool isJson);

    /// Makes the result fresh again, but for its layouts, mode, seed and subscribers.
    static void Clear(RenderingResult& result);
};

} // namespace quorvik::models
