/*
 * Decides whether the capacities and stocks typed for one station fit together. Boxes and rows are
 * first screened for unreadable or negative values, and sums are compared only when that stage
 * finds nothing. From then on every comparison runs, so one pass can mark several boxes and
 * columns. All steps share the result's Ok flag, which starts true and is only ever cleared.
 */
#include "app/layout/dialogs/station_buffer_check.h"

#include "app/controls/input_text.h"

#include <cstdint>

namespace quorvik::app {

namespace {

/// An empty box is unlimited (none); a box that holds no whole number of 0 or more is wrong.
std::optional<int> readCapacity(const QString& text, bool& wrong, bool& ok)
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<int> value = ParseLocaleInt(text);
    if (!value || *value < 0) {
        wrong = true;
        ok = false;
        return std::nullopt;
    }
    return value;
}

// Flags add up over the rows: one unreadable or negative cell marks its whole column. An empty
// cell has no value and is accepted.
void markUnreadable(const std::vector<BufferRowValues>& rows, bool& initialError, bool& bufferError, bool& ok)
{
    for (const BufferRowValues& row : rows) {
        if (row.InitParseError || (row.Initial && *row.Initial < 0))
            initialError = true;
        if (row.BuffParseError || (row.BufferSize && *row.BufferSize < 0))
            bufferError = true;
    }
    if (initialError || bufferError)
        ok = false;
}

struct SideSums
{
    std::int64_t Initial = 0;
    std::int64_t Buffer = 0;
};

/// Sums one side's rows; a row whose stock exceeds its own buffer fails the check.
SideSums sumSide(const std::vector<BufferRowValues>& rows, bool& ok)
{
    SideSums sums;
    for (const BufferRowValues& row : rows) {
        // Needs both values: a stock of 5 fails against a buffer of 3 but passes when the row has
        // no buffer size.
        if (row.Initial && row.BufferSize && *row.Initial > *row.BufferSize)
            ok = false;
        sums.Initial += row.Initial.value_or(0);
        sums.Buffer += row.BufferSize.value_or(0);
    }
    return sums;
}

// A sum equal to the capacity still fits, and without a capacity nothing exceeds.
bool exceeds(std::int64_t sum, std::optional<int> capacity)
{
    return capacity && sum > *capacity;
}

} // namespace

BufferCheckResult CheckStationBuffers(const QString& total, const QString& input, const QString& output,
                                      const std::vector<BufferRowValues>& inputRows,
                                      const std::vector<BufferRowValues>& outputRows)
{
    BufferCheckResult r;
    r.Total = readCapacity(total, r.TotalWrong, r.Ok);
    r.Input = readCapacity(input, r.InputWrong, r.Ok);
    r.Output = readCapacity(output, r.OutputWrong, r.Ok);
    markUnreadable(inputRows, r.InputInitialError, r.InputBufferSizeError, r.Ok);
    markUnreadable(outputRows, r.OutputInitialError, r.OutputBufferSizeError, r.Ok);
    // The sums below rely on there being no negative value, which could cancel out an excess in
    // another row.
    if (!r.Ok)
        return r;

    // An empty side buffer counts as nothing against the total.
    if (exceeds(std::int64_t(r.Input.value_or(0)) + r.Output.value_or(0), r.Total)) {
        // With total 10, input 6 and output 5, the sum 11 exceeds 10 and all three boxes are
        // marked.
        r.TotalWrong = r.InputWrong = r.OutputWrong = true;
        r.Ok = false;
    }

    const SideSums in = sumSide(inputRows, r.Ok);
    if (!r.Ok)
        r.InputInitialError = r.InputBufferSizeError = true;
    if (exceeds(in.Initial, r.Input)) {
        r.InputWrong = r.InputInitialError = true;
        r.Ok = false;
    }
    if (exceeds(in.Buffer, r.Input)) {
        r.InputWrong = r.InputBufferSizeError = true;
        r.Ok = false;
    }

    // A failure of the input side marks the output columns too.
    const SideSums out = sumSide(outputRows, r.Ok);
    if (!r.Ok)
        r.OutputInitialError = r.OutputBufferSizeError = true;
    if (exceeds(out.Initial, r.Output)) {
        r.OutputWrong = r.OutputInitialError = true;
        r.Ok = false;
    }
    if (exceeds(out.Buffer, r.Output)) {
        r.OutputWrong = r.OutputBufferSizeError = true;
        r.Ok = false;
    }

    // Needed even when both sides passed: with empty side boxes, total 10 and stocks of 6 and 5,
    // only this comparison catches the 11.
    if (exceeds(in.Initial + out.Initial, r.Total)) {
        r.TotalWrong = r.InputInitialError = r.OutputInitialError = true;
        r.Ok = false;
    }
    if (exceeds(in.Buffer + out.Buffer, r.Total)) {
        r.TotalWrong = r.InputBufferSizeError = r.OutputBufferSizeError = true;
        r.Ok = false;
    }
    return r;
}

} // namespace quorvik::app
