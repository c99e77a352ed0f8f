#pragma once

#include "app/bulk/engine/row_item.h"

namespace quorvik::app {

class PresetItemExtention;
class StateDialog;
class StateMode;
class TreeViewActions;

/// What is to be done with one pasted row.
enum class Importkind
{
    Add = 0,
    Update = 1,
    Delete = 2,
    None = 3,
};

/// One line of a pasted text, or one grid row that the text leaves out.
struct ImportItem
{
    /// The number of the first row in the pasted "Index" column.
    int ImportDataFirstIndex = 1;
    Importkind Kind = Importkind::None;
    /// The position of the grid row the item refers to.
    std::optional<int> Index;
    std::string ErrorMessage;
    /// The pasted values, in header order.
    List<std::string> Data;

    /// Fills the item from the fields of one data line (the index first); false when the index does not read.
    bool SetImportItem(const List<std::string>& fields, const List<NodeRef>& importNodes);
};

/// One clipboard import into a bulk-settings grid: reads and checks the text, makes its items, and runs the row
/// checks of the grid that receives it.
///
/// The text is a checksum line (the MD5 digest of the values as copied), a header line ("Index" and the node path of
/// every column) and one line per row (its number from 1 and its values), tab-separated, lines ended by CR LF.
class DataImporter
{
public:
    explicit DataImporter(StateMode& state);

    /// Reads the clipboard and checks the text's lines.
    bool GetImportText();
    /// Reads the checksum, resolves the header to nodes and makes one item per data line.
    bool CreateImportItems(const TreeViewActions& actions);

    // The checks of the grid that receives the import, in this order.

    bool CheckHashValues(const std::string& valueText);
    bool CheckIndex(const RowList& rows);
    bool ReadOnlyCellValueCheck(const StateDialog& dialog, const RowList& rows);
    bool MakeDeleteItem(const RowList& rows);
    /// Writes the item's values into the row's cells, skipping read-only ones. With `mayTurnIntoAdd`, an entry that
    /// names a row object that is missing turns the item into an addition instead of failing.
    bool UpdatedRow(const StateDialog& dialog, RowItem& row, ImportItem& item, bool mayTurnIntoAdd);

    // The inner steps

    /// The text of the clipboard; empty when it offers none.
    static std::string GetClipboardText();
    /// The lines between CR LF pairs, empty ones dropped.
    static List<std::string> PrettyUpText(std::string_view text);
    bool CheckFormat();
    /// The texts that occur more than once, each once, in the order of their second occurrence.
    static List<std::string> FindDuplication(const List<std::string>& texts);
    /// Reads the given text instead of the clipboard (the clipboard reading passes it on).
    bool ReadImportText(const std::string& text);

    const std::optional<List<std::string>>& OriginImportText() const { return _originImportText; }
    const List<NodeRef>& ImportNodes() const { return _importNodes; }
    List<ImportItem>& ImportItems() { return _importItems; }
    List<ImportItem>& DeleteItems() { return _deleteItems; }

    bool IsFormatCheckOK = false;
    bool IsTSVCheckOk = false;
    bool IsCheckSumOk = false;
    /// The cell that stopped a row check.
    Ref<ColumnBase> ErrorCoulumn;
    /// The item that stopped the import (set by the views).
    std::optional<ImportItem> ErrorItem;
    /// The pasted value that stopped a row check.
    std::string ErrorValue;
    /// The preset of the import grid.
    Ref<PresetItemExtention> Preset;
    /// The checksum read from the text.
    std::string HashValue;

private:
    static int nodePosition(const List<NodeRef>& nodes, const ColumnBase& cell);

    StateMode& _state;
    std::optional<List<std::string>> _originImportText;
    List<NodeRef> _importNodes;
    List<ImportItem> _importItems;
    List<ImportItem> _deleteItems;
};

} // namespace quorvik::app
