/*
 * Copies the grid to the clipboard as text and carries a pasted text back into the rows. The
 * import has two stages: ImportDataLoading checks the paste and overwrites the rows it updates,
 * then ImportDataLoaded adds rows and after that deletes them. Updates come first because their
 * positions count in the grid as it was pasted onto; for the deletions _pastedRowPositions
 * translates those positions after the additions. Failures are recorded in the DataImporter, and
 * the stage that met them returns false.
 */
#include "app/bulk/dialogs/bulk_setting_dialog.h"

#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/bulk/engine/check_sum.h"
#include "app/bulk/engine/clipboard_text.h"
#include "app/bulk/engine/data_importer.h"
#include "app/controls/desktop.h"
#include "app/controls/texts.h"

#include <fmt/format.h>

#include <set>

namespace quorvik::app {

namespace {

/// The fields of an import's error value.
std::string joinedFields(const List<std::string>& fields)
{
    return fmt::format("{}", fmt::join(fields, ", "));
}

} // namespace

// Null when there is no import under way, so each user checks it before use.
DataImporter* BulkSettingDialog::importer() const
{
    return _state.ImportInfo().Get();
}

std::string BulkSettingDialog::CreatePathTextForExport() const
{
    return ClipboardText::HeaderLine(DGrid_Bulk->AllItemSource());
}

std::string BulkSettingDialog::CreateValueListForExport() const
{
    return ClipboardText::ValuesBlock(DGrid_Bulk->AllItemSource());
}

// Puts three parts on the clipboard, each starting on a new line: the checksum, the header and the
// values. An empty part counts as a failed export, and then the clipboard is left as it was.
void BulkSettingDialog::ExportButton_Click()
{
    try {
        const std::string header = CreatePathTextForExport();
        const std::string values = CreateValueListForExport();
        // The sum covers the values without the header; ImportDataLoading compares it with the
        // same block built from the present grid.
        const std::string checksum = values.empty() ? std::string() : CheckSum::MakeHashValue(values);
        SetMessageText(QString());
        if (header.empty() || values.empty() || checksum.empty()) {
            SetMessageText(Texts::Get("BulkSettingsDialog__ExportFailed_ErrorMessage"));
            return;
        }
        const std::string lineEnd = ClipboardText::LINE_END;
        Desktop::Current().SetClipboardText(QString::fromStdString(checksum + lineEnd + header + lineEnd + values));
        SetMessageText(Texts::Get("BulkSettingsDialog__Export_Done"), MessageKind::Done);
    } catch (const std::exception& failure) {
        SetMessageText(QString());
        SetMessageText(Texts::Get("BulkSettingsDialog__ExportFailed_ErrorMessage") +
                       QString::fromStdString(failure.what()));
    }
}

// The checks run from the whole to the detail: checksum, positions, read-only cells, deletions.
// Only when all have passed does OverwriteValue change rows, and the first refusal ends the
// import.
bool BulkSettingDialog::ImportDataLoading()
{
    DataImporter* import = importer();
    if (!import || DialogKind() != DialogKinds::Importing)
        return false;
    WritingModeStart();
    // The paste is taken only while the grid still holds the values it was copied from.
    if (!import->CheckHashValues(CreateValueListForExport()))
        return false;
    const RowList rows = DGrid_Bulk->AllItemSource();
    if (!import->CheckIndex(rows)) {
        import->ErrorItem.reset();
        // Only the first item with a message is kept as the one to report.
        for (const ImportItem& item : import->ImportItems())
            if (!item.ErrorMessage.empty()) {
                import->ErrorItem = item;
                break;
            }
        return false;
    }
    if (!import->ReadOnlyCellValueCheck(DialogState(), rows) || !import->MakeDeleteItem(rows))
        return false;
    if (!OverwriteValue())
        return false;
    _newItemSource = DGrid_Bulk->AllItemSource();
    SetItemsSource();
    return true;
}

// Writes the update items into their rows by position, and stops at the first row the importer
// refuses. Without update items the format still counts as checked.
bool BulkSettingDialog::OverwriteValue()
{
    DataImporter* import = importer();
    if (!import)
        return false;
    auto& items = import->ImportItems();
    const bool anyUpdate =
        std::ranges::any_of(items, [](const ImportItem& item) { return item.Kind == Importkind::Update; });
    if (anyUpdate) {
        const RowList rows = DGrid_Bulk->AllItemSource();
        for (int position = 0; position < rows.Count(); ++position) {
            // Should two update items name the same position, the first one is used.
            const auto update = std::ranges::find_if(items, [position](const ImportItem& item) {
                return item.Kind == Importkind::Update && item.Index == position;
            });
            if (update == items.end())
                continue;
            RowItem& row = *rows[position];
            const bool mayAdd = CanAddDelPlural(row).first && CanAddCell(row);
            if (!import->UpdatedRow(DialogState(), row, *update, mayAdd))
                return false;
        }
    }
    import->IsFormatCheckOK = true;
    import->ErrorCoulumn = nullptr;
    return true;
}

// Additions go first, as they need the pattern rows that a deletion could remove. A failed
// addition leaves the deletions undone.
bool BulkSettingDialog::ImportDataLoaded()
{
    return AddForImport() && DeleteForImport();
}

// Makes each added row from the pattern row its item names, finds it by comparing the cell texts,
// and fills it with the item's data. The first failure ends the work with the item recorded as the
// error.
bool BulkSettingDialog::AddForImport()
{
    DataImporter* import = importer();
    if (!import)
        return false;
    // Every addition copies a row as it was before the first one.
    RowList templates;
    for (const Ref<RowItem>& row : DGrid_Bulk->AllItemSource())
        templates.push_back(row->Copy());
    _pastedRowPositions.clear();
    // Entry n holds where pasted row n is now; before any addition that is n itself.
    for (int position = 0; position < templates.Count(); ++position)
        _pastedRowPositions.push_back(position);
    for (ImportItem& item : import->ImportItems()) {
        if (item.Kind != Importkind::Add)
            continue;
        if (!item.Index || *item.Index < 0 || *item.Index >= templates.Count())
            return ErrorAddForImport(item);
        RowItem& pattern = *templates[*item.Index];
        if (pattern.Columns().IsEmpty() || !pattern.Columns().back()->Node() || !pattern.Columns().back()->ParentNode())
            return ErrorAddForImport(item);
        // Taken anew for every item, so that the comparison shows only this item's row and not
        // those added before it.
        const auto before = CreateValueList();
        if (!AddMain(pattern))
            return ErrorAddForImport(item);
        const auto after = CreateValueList();
        const auto added = GetAddItem(before, after);
        const Ref<RowItem> made = added ? DGrid_Bulk->Table().RowAt(*added) : nullptr;
        if (!made || !import->UpdatedRow(DialogState(), *made, item, false))
            return ErrorAddForImport(item);
        // An element added to an earlier parent's collection comes before the rows of the later parents.
        const int grown = after.Count() - before.Count();
        // With three pasted rows and a new row at position 1, the entries 0, 1, 2 become 0, 2, 3.
        // A missing position cannot get here, because made would be null and the item has already
        // failed.
        for (int& position : _pastedRowPositions)
            if (position >= *added)
                position += grown;
    }
    return true;
}

// Deletes the rows named by the delete items, after turning their positions into present ones.
// Items without a position are skipped, while a position outside the pasted rows fails the format
// before anything is deleted.
bool BulkSettingDialog::DeleteForImport()
{
    DataImporter* import = importer();
    if (!import)
        return false;
    if (import->DeleteItems().IsEmpty())
        return true;
    // The items name rows of the grid the paste was made onto; the additions may have moved them down.
    const int pastedOnto = _pastedRowPositions.empty() ? DGrid_Bulk->AllItemSource().Count()
                                                       : static_cast<int>(_pastedRowPositions.size());
    // The set sorts downwards and drops doubles. If the entries are 0, 2, 3 and pasted rows 1 and
    // 2 are to go, row 3 is deleted first and then row 2.
    std::set<int, std::greater<>> positions;
    for (const ImportItem& item : import->DeleteItems()) {
        if (!item.Index)
            continue;
        if (*item.Index < 0 || *item.Index >= pastedOnto) {
            import->IsFormatCheckOK = false;
            return false;
        }
        positions.insert(_pastedRowPositions.empty() ? *item.Index
                                                     : _pastedRowPositions[static_cast<std::size_t>(*item.Index)]);
    }
    // From the highest position down, so that the positions still to delete stay where they are.
    for (const int position : positions) {
        // Fetched again on each turn because DeleteMain rebuilds the rows; the count is tested
        // again as well, since it shrinks with the deletions.
        const RowList& rows = DGrid_Bulk->AllItemSource();
        if (position >= rows.Count()) {
            import->IsFormatCheckOK = false;
            return false;
        }
        const Ref<RowItem> row = rows[position];
        if (!DeleteMain(*row))
            return ErrorDeleteForImport(*row);
    }
    return true;
}

// Records the item and its data as the reason of the failure. It returns false in every case, so
// that callers can return its result directly.
bool BulkSettingDialog::ErrorAddForImport(ImportItem& item)
{
    DataImporter* import = importer();
    item.ErrorMessage = Texts::Get("BulkSettingsDialog__AddFailed_ErrorMessage").toStdString();
    // The message is set on the item before this copy, so ErrorItem carries it too.
    if (import) {
        import->ErrorItem = item;
        import->ErrorValue = joinedFields(item.Data);
        import->IsFormatCheckOK = false;
    }
    return false;
}

// Marks the last cell of the row that could not be deleted and stores the row's texts as the error
// value. Like ErrorAddForImport, it returns false in every case.
bool BulkSettingDialog::ErrorDeleteForImport(RowItem& row)
{
    DataImporter* import = importer();
    if (!row.Columns().IsEmpty()) {
        const Ref<ColumnBase>& last = row.Columns().back();
        last->SetMessage(Texts::Get("BulkSettingsDialog__DeleteFailed_ErrorMessage").toStdString());
        if (import)
            import->ErrorCoulumn = last;
    }
    if (import) {
        List<std::string> values;
        for (const Ref<ColumnBase>& cell : row.Columns()) {
            // An absent value becomes a single blank, which keeps its place visible between the
            // separators.
            const std::string value = cell->Value().IsAbsent() ? std::string(" ") : cell->ValueText();
            values.push_back(value);
        }
        import->ErrorValue = joinedFields(values);
        import->IsFormatCheckOK = false;
    }
    return false;
}

} // namespace quorvik::app
