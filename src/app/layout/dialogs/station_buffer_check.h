#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quorvik::app {

/// The capacity numbers of one part row, as the pane's grid holds them.
struct BufferRowValues
{
    std::optional<int> Initial;
    std::optional<int> BufferSize;
    /// The cell holds a text that is not a whole number.
    bool InitParseError = false;
    bool BuffParseError = false;
};

/// What the check of a station's buffers found: which boxes and grid columns are wrong and, when everything
/// fits, the three sizes to store (none for an empty box).
struct BufferCheckResult
{
    bool Ok = true;
    bool TotalWrong = false;
    bool InputWrong = false;
    bool OutputWrong = false;
    bool InputInitialError = false;
    bool InputBufferSizeError = false;
    bool OutputInitialError = false;
    bool OutputBufferSizeError = false;
    std::optional<int> Total;
    std::optional<int> Input;
    std::optional<int> Output;
};

/// Tests that a station's stocks and buffers fit into each other: each side's rows into the side's buffer, both
/// sides into the total, and a row's initial stock into its own buffer. The box texts are read in the user's
/// locale; an empty box is unlimited on its own side. Sums are taken in 64 bits, so that large numbers cannot wrap
/// round and pass.
BufferCheckResult CheckStationBuffers(const QString& total, const QString& input, const QString& output,
                                      const std::vector<BufferRowValues>& inputRows,
                                      const std::vector<BufferRowValues>& outputRows);

} // namespace quorvik::app
