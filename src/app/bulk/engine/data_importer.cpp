/*
 * Reads a tab-separated clipboard text, turns its lines into items and applies them to the rows of
 * a grid. ReadImportText keeps and checks the lines, then CreateImportItems resolves the header to
 * nodes and fills the items. From there a node's position in _importNodes is also the position of
 * its value in an item's Data, and the row checks rely on that pairing. A row check that stops on
 * a cell leaves the cell and the pasted value in ErrorCoulumn and ErrorValue.
 */
#include "app/bulk/engine/data_importer.h"

#include "app/bulk/engine/check_sum.h"
#include "app/bulk/engine/clipboard_text.h"
#include "app/bulk/engine/state_mode.h"
#include "app/bulk/engine/tree_view_actions.h"
#include "app/controls/desktop.h"
#include "base/number_text.h"
#include "base/text.h"

#include <cmath>
#include <limits>

namespace quorvik::app {

namespace {

constexpr int CHECKSUM_LENGTH = 32;
constexpr double SAME_NUMBER = 0.00001;
constexpr const char* WRONG_INDEX = "has the wrong index.";

List<std::string> fieldsOf(std::string_view line)
{
    return Split(line, '\t');
}

} // namespace

bool ImportItem::SetImportItem(const List<std::string>& fields, const List<NodeRef>&)
{
    if (fields.IsEmpty() || fields.front().empty())
        return false;
    const auto number = TryParseInt(fields.front());
    // The row position must fit as well: the lowest number has none below it.
    if (!number || number.value() < std::numeric_limits<int>::min() + ImportDataFirstIndex)
        return false;
    // Pasted numbers count from 1 and positions from 0, so "3" becomes 2. A pasted 0 still reads
    // and becomes -1, which CheckIndex turns down later.
    Index = number.value() - ImportDataFirstIndex;
    Kind = Importkind::Update;
    Data = List<std::string>(fields.begin() + 1, fields.end());
    return true;
}

DataImporter::DataImporter(StateMode& state) : _state(state) {}

std::string DataImporter::GetClipboardText()
{
    return Desktop::Current().ClipboardText().toStdString();
}

bool DataImporter::GetImportText()
{
    try {
        return ReadImportText(GetClipboardText());
    } catch (const std::exception&) {
        return false;
    }
}

bool DataImporter::ReadImportText(const std::string& text)
{
    if (text.empty())
        return false;
    _originImportText = PrettyUpText(text);
    if (_originImportText->IsEmpty())
        return false;
    return CheckFormat();
}

List<std::string> DataImporter::PrettyUpText(std::string_view text)
{
    // Empty lines are dropped, so a line end after the last row adds no item.
    return Split(text, ClipboardText::LINE_END, EmptyPieces::Drop);
}

bool DataImporter::CheckFormat()
{
    IsTSVCheckOk = false;
    if (!_originImportText || _originImportText->Count() < 2)
        return false;
    const auto& lines = _originImportText.value();
    if (ToUtf32(Trim(lines[0])).size() != CHECKSUM_LENGTH)
        return false;
    if (!lines[1].starts_with("Index"))
        return false;
    for (int position = 2; position < lines.Count(); ++position) {
        const std::string index = fieldsOf(lines[position]).front();
        // An empty index passes here, because a line of nothing but tabs is skipped later; a line
        // with values but no index fails in SetImportItem.
        if (!index.empty() && !TryParseInt(index))
            return false;
    }
    IsTSVCheckOk = true;
    return true;
}

List<std::string> DataImporter::FindDuplication(const List<std::string>& texts)
{
    List<std::string> repeated;
    for (int position = 0; position < texts.Count(); ++position) {
        const auto first = std::find(texts.begin(), texts.end(), texts[position]);
        // The first occurrence is found at its own position, so just the later ones count: 2, 5,
        // 2, 2 gives a single entry, 2.
        if (first.Index() < position && !repeated.Contains(texts[position]))
            repeated.push_back(texts[position]);
    }
    return repeated;
}

bool DataImporter::CreateImportItems(const TreeViewActions& actions)
{
    if (!_originImportText || _originImportText->Count() < 2)
        return false;
    const auto& lines = _originImportText.value();

    const auto checksum = fieldsOf(lines[0]);
    if (checksum.front().empty())
        return false;
    HashValue = std::string(Trim(checksum.front()));

    const auto header = fieldsOf(lines[1]);
    if (header.front().empty())
        return false;
    const List<std::string> pathTexts(header.begin() + 1, header.end());
    const auto nodes = actions.GetNodeByNodePath(pathTexts);
    // Each header field must resolve to a node; with one missing, the values after it would be
    // paired with the wrong nodes.
    if (!nodes || nodes->IsEmpty() || nodes->Count() != pathTexts.Count())
        return false;
    _importNodes = nodes.value();

    for (int position = 2; position < lines.Count(); ++position) {
        const auto fields = fieldsOf(lines[position]);
        if (fields.Count() != _importNodes.Count() + 1)
            return false;
        // A line of empty fields is no row, and skipping it here keeps SetImportItem from failing
        // on its empty index.
        if (std::ranges::all_of(fields, &std::string::empty))
            continue;
        ImportItem item;
        if (!item.SetImportItem(fields, _importNodes))
            return false;
        _importItems.push_back(std::move(item));
    }

    // A row pasted twice is kept with its first copy, and the later copies become new rows.
    List<std::string> indexes;
    for (const auto& item : _importItems)
        indexes.push_back(std::to_string(item.Index.value()));
    for (const auto& repeated : FindDuplication(indexes)) {
        bool first = true;
        for (auto& item : _importItems)
            if (std::to_string(item.Index.value()) == repeated) {
                // Two lines with index 4 give one update and one addition, both with position 3.
                if (!first)
                    item.Kind = Importkind::Add;
                first = false;
            }
    }
    IsTSVCheckOk = true;
    return true;
}

bool DataImporter::CheckHashValues(const std::string& valueText)
{
    IsCheckSumOk = CheckSum::CompareHashValues(HashValue, CheckSum::MakeHashValue(valueText));
    // The state may hold another importer as the current one; it gets the result too, so that both
    // agree.
    if (const auto& current = _state.ImportInfo(); current && current.Get() != this)
        current->IsCheckSumOk = IsCheckSumOk;
    return IsCheckSumOk;
}

bool DataImporter::CheckIndex(const RowList& rows)
{
    if (_importItems.IsEmpty())
        return false;
    bool valid = true;
    // The loop runs to the end so that each item outside the range gets its message. With three
    // rows, positions 0 to 2 fit, and a pasted 4, which is position 3, does not.
    for (auto& item : _importItems)
        if (item.Index.value() < 0 || item.Index.value() > rows.Count() - 1) {
            item.ErrorMessage = WRONG_INDEX;
            valid = false;
        }
    return valid;
}

int DataImporter::nodePosition(const List<NodeRef>& nodes, const ColumnBase& cell)
{
    return cell.Node() ? nodes.IndexOf(cell.Node()) : -1;
}

namespace {

bool matchesCell(ColumnBase& cell, const std::string& pasted)
{
    const models::MemberValue value = cell.Value();
    if (value.IsAbsent())
        return pasted.empty();
    const std::string text = cell.TextOf(value);
    if (text == pasted)
        return true;
    const auto a = TryParseDouble(text);
    const auto b = TryParseDouble(pasted);
    // Equal numbers may be written differently, so 1.5 and 1.50 match, while 1.5 and 1.6 differ by
    // more than the tolerance.
    return a && b && std::abs(a.value() - b.value()) < SAME_NUMBER;
}

} // namespace

bool DataImporter::ReadOnlyCellValueCheck(const StateDialog& dialog, const RowList& rows)
{
    for (int position = 0; position < rows.Count(); ++position) {
        List<Ptr<ImportItem>> items;
        // A row can have several items when its index was pasted more than once, and each of them
        // has to agree with the read-only cells.
        for (auto& item : _importItems)
            if (item.Index == position)
                items.push_back(item);
        if (items.IsEmpty())
            continue;
        const auto& cells = rows[position]->Columns();
        for (int cellPosition = cells.Count() - 1; cellPosition >= 0; --cellPosition) {
            const Ref<ColumnBase>& cell = cells[cellPosition];
            const int field = nodePosition(_importNodes, *cell);
            // A column that the text does not carry has nothing to compare.
            if (field < 0 || !dialog.SelectedNodesForDataGrid.IsReadOnly(cell->Node()))
                continue;
            for (const auto& item : items) {
                const std::string& pasted = item->Data[field];
                if (matchesCell(*cell, pasted))
                    continue;
                cell->SetIsError(true);
                cell->ErrorAction(MessageKey::IsReadOnlyError);
                IsFormatCheckOK = false;
                ErrorValue = pasted;
                ErrorCoulumn = cell;
                return false;
            }
        }
    }
    return true;
}

bool DataImporter::MakeDeleteItem(const RowList& rows)
{
    for (int position = 0; position < rows.Count(); ++position) {
        // With four rows and the indexes 1, 2 and 4 pasted, position 2 has no item and becomes a
        // deletion.
        const bool pasted =
            std::ranges::any_of(_importItems, [&](const ImportItem& item) { return item.Index == position; });
        if (!pasted)
            _deleteItems.push_back({.Kind = Importkind::Delete, .Index = position});
    }
    return true;
}

bool DataImporter::UpdatedRow(const StateDialog& dialog, RowItem& row, ImportItem& item, bool mayTurnIntoAdd)
{
    const auto& cells = row.Columns();
    if (cells.IsEmpty())
        return true;
    // The last cell sits on the deepest level of the row; its depth tells the row's own object
    // from the objects above it.
    const int rowDepth = cells.back()->Depth();
    for (int cellPosition = cells.Count() - 1; cellPosition >= 0; --cellPosition) {
        const Ref<ColumnBase>& cell = cells[cellPosition];
        if (dialog.SelectedNodesForDataGrid.IsReadOnly(cell->Node()))
            continue;
        const int field = nodePosition(_importNodes, *cell);
        if (field < 0)
            continue;
        const std::string& value = item.Data[field];
        // An update passes empty fields on to the cell, while an addition leaves them out and so
        // keeps what the cell already has.
        if (item.Kind != Importkind::Add || !value.empty())
            cell->SetValue(models::MemberValue(value));
        if (!cell->IsError())
            continue;
        // The row's own object is missing: the pasted row becomes a new one.
        if (mayTurnIntoAdd && cell->IsNoDataError() && cell->Depth() == rowDepth && !value.empty()) {
            // The item counts as an addition from here on, and the cells not yet reached are left
            // unwritten by this call.
            item.Kind = Importkind::Add;
            return true;
        }
        // Cells handled before this one keep the values already written to them, since nothing is
        // rolled back here.
        IsFormatCheckOK = false;
        ErrorValue = value;
        ErrorCoulumn = cell;
        return false;
    }
    return true;
}

} // namespace quorvik::app
