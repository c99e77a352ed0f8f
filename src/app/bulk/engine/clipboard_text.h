#pragma once

#include "app/bulk/engine/row_item.h"

namespace quorvik::app {

/// The clipboard text of a bulk-settings grid: the checksum line, the header line ("Index" and the node path of every
/// column of the first row) and one value line per row (its number from 1, then its values), tab-separated and joined
/// by CR LF. Values are written as they are, without quoting.
namespace ClipboardText {

constexpr const char* LINE_END = "\r\n";

std::string HeaderLine(const RowList& rows);
/// The value lines joined by CR LF, without a line end after the last one; this is what the checksum digests.
std::string ValuesBlock(const RowList& rows);
/// The whole text; none when the grid has no rows, so that there is no header, values or checksum.
std::optional<std::string> ExportText(const RowList& rows);

} // namespace ClipboardText

} // namespace quorvik::app
