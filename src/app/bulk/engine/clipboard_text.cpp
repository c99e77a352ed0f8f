#include "app/bulk/engine/clipboard_text.h"

#include "app/bulk/engine/check_sum.h"

namespace quorvik::app::ClipboardText {

std::string HeaderLine(const RowList& rows)
{
    if (rows.IsEmpty())
        return {};
    std::string line = "Index";
    for (const auto& cell : rows.front()->Columns())
        line += "\t" + (cell->Node() ? cell->Node()->NodePathJoinSplitMark() : std::string());
    return line;
}

std::string ValuesBlock(const RowList& rows)
{
    std::string block;
    for (int position = 0; position < rows.Count(); ++position) {
        if (position > 0)
            block += LINE_END;
        block += std::to_string(position + 1);
        for (const auto& cell : rows[position]->Columns())
            block += "\t" + cell->ValueText();
    }
    return block;
}

std::optional<std::string> ExportText(const RowList& rows)
{
    const std::string header = HeaderLine(rows);
    const std::string values = ValuesBlock(rows);
    if (header.empty() || values.empty())
        return std::nullopt;
    const std::string checksum = CheckSum::MakeHashValue(values);
    return checksum + LINE_END + header + LINE_END + values;
}

} // namespace quorvik::app::ClipboardText
