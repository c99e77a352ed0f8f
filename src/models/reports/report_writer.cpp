/*
 * Passes buffered report text on to the stream and reports a failed write as an exception.
 */
#include "models/reports/report_writer.h"

#include "base/errors.h"

#include <ostream>

namespace quorvik::models {

void ReportWriter::Flush()
{
    _stream << _buffer;
    // Otherwise the next flush would repeat this text.
    _buffer.clear();
    FlushOrThrow(_stream);
}

void FlushOrThrow(std::ostream& stream)
{
    if (!stream.flush())
        throw Error("The result could not be written.");
}

} // namespace quorvik::models
