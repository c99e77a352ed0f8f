/*
 * Presents bulk-settings rows to a Qt grid, hands typed text to the engine's cells and works out
 * which rows show and in which order. BulkRowTable is the item model over the rows;
 * MyExDataGridBulk creates it, makes it the grid's source and installs the delegate that keeps
 * error colours visible. FilterAndSorting narrows the rows by the contains patterns, then by the
 * not-contains patterns, sorts what is left and returns source positions. Source positions and
 * shown positions differ once a filter or sort applies, so the methods convert between them.
 */
#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"

#include "app/controls/is_match.h"
#include "app/controls/theme.h"

#include <QCollator>
#include <QStyledItemDelegate>

#include <algorithm>
#include <compare>
#include <map>
#include <utility>

namespace quorvik::app {

namespace {

/// The other cells of a row in error: a paler shade of the refused cell's colour, so that the cell stands out.
const QColor ERROR_ROW_FILL{0xff, 0xe4, 0xe8};

/// Paints a marked cell in its colour even while its row is selected; a row in error keeps the selection until it
/// is mended, so the selection colour would hide the very cell the user has to find.
class MarkedCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown = option;
        // BulkRowTable::data gives a background only to the cells of a row in error, so other rows
        // keep their selection colour. The option is const, hence the copy.
        if (index.data(Qt::BackgroundRole).isValid())
            shown.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

/// The cell at a filter's position, or none.
Ptr<ColumnBase> cellOf(const RowItem& row, int position)
{
    // Both ends are checked, so a row with fewer cells than there are columns gives none instead
    // of a read past its end.
    return position >= 0 && position < row.Columns().Count() ? row.Columns()[position].Get() : nullptr;
}

/// The text of the cell's value; none when the cell is missing or holds nothing.
std::optional<QString> valueText(const RowItem& row, int position)
{
    const Ptr<ColumnBase> cell = cellOf(row, position);
    if (!cell || cell->Value().IsAbsent())
        return std::nullopt;
    return QString::fromStdString(cell->ValueText());
}

// The number kinds meet as double, so an int 2 and a double 2.5 compare by size. For a value of
// another kind the result is none, which sends compareValues on to its later cases.
std::optional<double> numberOf(const models::MemberValue& value)
{
    if (value.Is<int>())
        return value.As<int>();
    if (value.Is<std::int64_t>())
        return static_cast<double>(value.As<std::int64_t>());
    if (value.Is<double>())
        return value.As<double>();
    return std::nullopt;
}

/// Orders two present values by their own kind: numbers by size, flags false first, texts by the current language,
/// dates by time; values of different kinds by their texts.
std::weak_ordering compareValues(const models::MemberValue& a, const models::MemberValue& b, const QCollator& collator,
                                 ColumnBase& cellA, ColumnBase& cellB)
{
    // Both sides must be numbers. The number 2 against the text "10" falls through to the
    // comparison of texts.
    if (const auto x = numberOf(a), y = numberOf(b); x && y)
        return *x < *y   ? std::weak_ordering::less
               : *y < *x ? std::weak_ordering::greater
                         : std::weak_ordering::equivalent;
    if (a.Is<bool>() && b.Is<bool>())
        return a.As<bool>() <=> b.As<bool>();
    if (a.Is<DateTime>() && b.Is<DateTime>())
        return a.As<DateTime>() <=> b.As<DateTime>();
    // A value that is not text is worded by its own cell, so cellA has to be the cell of a and
    // cellB the cell of b.
    const QString textA =
        a.Is<std::string>() ? QString::fromStdString(a.As<std::string>()) : QString::fromStdString(cellA.TextOf(a));
    const QString textB =
        b.Is<std::string>() ? QString::fromStdString(b.As<std::string>()) : QString::fromStdString(cellB.TextOf(b));
    const int order = collator.compare(textA, textB);
    return order < 0   ? std::weak_ordering::less
           : order > 0 ? std::weak_ordering::greater
                       : std::weak_ordering::equivalent;
}

} // namespace

// ---- BulkRowTable

void BulkRowTable::SetColumns(QStringList headers, QStringList tooltips, std::vector<bool> readOnly)
{
    // Stored before the loop, because IsReadOnlyColumn reads it there to decide which columns get
    // a setter.
    _readOnly = std::move(readOnly);
    std::vector<Column> columns;
    for (int position = 0; position < headers.size(); ++position) {
        // The lambdas hold position by value since they outlive the loop. Past the end of the
        // tooltips, value() gives an empty string, so that list may be shorter than the headers.
        Column column{.header = headers[position],
                      .get = [position](const Ref<RowItem>& row) -> QVariant {
                          const Ptr<ColumnBase> cell = cellOf(*row, position);
                          return cell ? QVariant(QString::fromStdString(cell->ValueText())) : QVariant();
                      },
                      .tooltip = tooltips.value(position)};
        // The cell keeps what it refused, marked, so that the user sees the entry and its message.
        if (!IsReadOnlyColumn(position))
            column.set = [position](Ref<RowItem>& row, const QVariant& value) {
                // The entry goes in as text whatever the kind of the cell. True is returned for a
                // refused entry too; the refusal shows through IsError, which data() turns into
                // colour and tooltip.
                cellOf(*row, position)->SetValue(models::MemberValue(value.toString().toStdString()));
                return true;
            };
        columns.push_back(std::move(column));
    }
    RowTable::SetColumns(std::move(columns));
}

void BulkRowTable::SetRows(RowList rows)
{
    RowTable::SetRows(std::vector<Ref<RowItem>>(rows.begin(), rows.end()));
}

Ref<RowItem> BulkRowTable::RowAt(int row) const
{
    // The range test comes before the base call, so cellAt and DisplayedRow can pass on a position
    // outside the rows and get none.
    return row >= 0 && row < rowCount() ? RowTable::RowAt(row) : nullptr;
}

int BulkRowTable::RowOf(const RowItem& row) const
{
    // Rows are told apart by address, so two rows with equal values keep their own positions.
    for (int position = 0; position < rowCount(); ++position)
        if (RowTable::RowAt(position).Get() == &row)
            return position;
    return -1;
}

bool BulkRowTable::IsReadOnlyColumn(int column) const
{
    // A column beyond the given list counts as editable: with {true, false}, column 0 is read-only
    // and columns 1 and 2 are not.
    return column >= 0 && column < static_cast<int>(_readOnly.size()) && _readOnly[static_cast<std::size_t>(column)];
}

void BulkRowTable::SetLocked(bool locked)
{
    // The exchange stores the new state and yields the old one, so the cells are refreshed only
    // when the lock really changes.
    if (std::exchange(_locked, locked) != locked)
        RefreshCells();
}

void BulkRowTable::RefreshCells()
{
    // An empty table has no corner cells to name, so nothing is signalled for it.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Ptr<ColumnBase> BulkRowTable::cellAt(const QModelIndex& index) const
{
    const Ref<RowItem> row = index.isValid() ? RowAt(index.row()) : nullptr;
    return row ? cellOf(*row, index.column()) : nullptr;
}

QVariant BulkRowTable::data(const QModelIndex& index, int role) const
{
    const Ptr<ColumnBase> cell = cellAt(index);
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return RowTable::data(index, role);
    case Qt::ToolTipRole:
        return cell->IsError() && !cell->Message().empty() ? QVariant(QString::fromStdString(cell->Message()))
                                                           : QVariant();
    case Qt::BackgroundRole:
        // The cell is tested before its row, since a refused cell lies in a row in error and would
        // otherwise get the paler fill.
        if (cell->IsError())
            return ThemeColor::INVALID;
        if (RowAt(index.row())->HasError())
            return ERROR_ROW_FILL;
        return {};
    // Other roles end here and do not reach RowTable::data.
    default:
        return {};
    }
}

bool BulkRowTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Views consult flags() before they open an editor, but setData can also be called directly,
    // so the lock is tested here as well. The cellAt test protects the column setter, which uses
    // the cell without a null test.
    if (!cellAt(index) || role != Qt::EditRole || _locked)
        return false;
    return RowTable::setData(index, value, role);
}

Qt::ItemFlags BulkRowTable::flags(const QModelIndex& index) const
{
    return _locked ? Qt::NoItemFlags : RowTable::flags(index);
}

// ---- MyExDataGridBulk

MyExDataGridBulk::MyExDataGridBulk(QWidget* parent) : ExDataGridTextControl(parent), _table(new BulkRowTable(this))
{
    SetItemsSource(_table);
    // A view does not take ownership of its delegate, so the delegate gets the view as parent and
    // is deleted with it.
    View()->setItemDelegate(new MarkedCellDelegate(View()));
}

void MyExDataGridBulk::SetAllItemSource(RowList rows)
{
    // A reset of the rows makes the grid filter and show them anew.
    _table->SetRows(std::move(rows));
}

RowList MyExDataGridBulk::ExtractedItemSource() const
{
    return DisplayItemSource();
}

RowList MyExDataGridBulk::DisplayItemSource() const
{
    RowList shown;
    // The proxy's list holds source positions in shown order, so the result follows the filter and
    // sort.
    for (const int row : Proxy()->Rows())
        if (const Ref<RowItem> item = _table->RowAt(row))
            shown.push_back(item);
    return shown;
}

Ref<RowItem> MyExDataGridBulk::DisplayedRow(int shownRow) const
{
    return _table->RowAt(SourceRow(shownRow));
}

int MyExDataGridBulk::DisplayedPosition(const RowItem& row) const
{
    const int source = _table->RowOf(row);
    // A row that is not in the table has no source position to convert, so -1 is returned before
    // ShownRow is asked.
    return source < 0 ? -1 : ShownRow(source);
}

RowList MyExDataGridBulk::FilteringContains(const RowList& rows,
                                            const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    // Each pattern is built once here and not again for every row. Without patterns the list stays
    // empty, all_of holds and all rows are kept.
    std::vector<std::pair<int, WildcardPattern>> tests;
    for (std::size_t position = 0; position < filters.size(); ++position)
        if (!filters[position].ContainsText.isEmpty())
            tests.emplace_back(static_cast<int>(position), WildcardPattern(filters[position].ContainsText));
    RowList kept;
    for (const Ref<RowItem>& row : rows) {
        const bool passes = std::ranges::all_of(tests, [&](const auto& test) {
            const auto text = valueText(*row, test.first);
            return text && test.second.Matches(*text);
        });
        if (passes)
            kept.push_back(row);
    }
    return kept;
}

RowList MyExDataGridBulk::FilteringNotContains(const RowList& rows,
                                               const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    std::vector<std::pair<int, WildcardPattern>> tests;
    for (std::size_t position = 0; position < filters.size(); ++position)
        if (!filters[position].NotContainsText.isEmpty())
            tests.emplace_back(static_cast<int>(position), WildcardPattern(filters[position].NotContainsText));
    if (tests.empty())
        return rows;
    RowList kept;
    for (const Ref<RowItem>& row : rows) {
        const bool passes = std::ranges::all_of(tests, [&](const auto& test) {
            const auto text = valueText(*row, test.first);
            // This is not the plain opposite of the contains test: a cell without a value fails
            // both.
            return text && !test.second.Matches(*text);
        });
        if (passes)
            kept.push_back(row);
    }
    return kept;
}

RowList MyExDataGridBulk::Sorting(const RowList& rows, const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    // Only the first filter with a direction counts; there is no second sort key.
    const auto sortBy =
        std::ranges::find_if(filters, [](const auto& filter) { return filter.SortDirection.has_value(); });
    if (sortBy == filters.end())
        return rows;
    // The sort takes the column from the filter's Index, while the pattern filters use its place
    // in the list, so the two must agree for a filter to mean one column.
    const int column = sortBy->Index;
    // Each key is read once: reading a cell asks the project copy.
    std::vector<std::pair<Ref<RowItem>, models::MemberValue>> keyed;
    for (const Ref<RowItem>& row : rows) {
        const Ptr<ColumnBase> cell = cellOf(*row, column);
        // A missing cell gets a default value, and the comparison relies on that being absent: it
        // dereferences the cells of present values without a test.
        keyed.emplace_back(row, cell ? cell->Value() : models::MemberValue());
    }
    QCollator collator;
    auto ascending = [&](const auto& left, const auto& right) {
        // An absent value goes before a present one. Two absent values are equal, so the stable
        // sort leaves their rows in the order they had.
        if (left.second.IsAbsent() || right.second.IsAbsent())
            return left.second.IsAbsent() && !right.second.IsAbsent();
        ColumnBase& a = *cellOf(*left.first, column);
        ColumnBase& b = *cellOf(*right.first, column);
        return compareValues(left.second, right.second, collator, a, b) < 0;
    };
    // Descending order swaps the arguments and does not reverse the result, so equal rows keep
    // their order. Keys 1a, 2, 1b, where both 1s are equal, become 2, 1a, 1b; a reversed ascending
    // sort would give 2, 1b, 1a.
    if (*sortBy->SortDirection == Qt::AscendingOrder)
        std::ranges::stable_sort(keyed, ascending);
    else
        std::ranges::stable_sort(keyed, [&](const auto& left, const auto& right) { return ascending(right, left); });
    RowList sorted;
    for (auto& [row, key] : keyed)
        sorted.push_back(row);
    return sorted;
}

RowList MyExDataGridBulk::FilterAndSortingRows(const RowList& rows,
                                               const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    // Sorting comes last, so keys are read and compared only for the rows that passed both
    // filters.
    return Sorting(FilteringNotContains(FilteringContains(rows, filters), filters), filters);
}

std::vector<int> MyExDataGridBulk::FilterAndSorting(const QAbstractItemModel&,
                                                    const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    const RowList rows(_table->Rows());
    std::vector<int> positions;
    // Without filter settings each row keeps its own position, and ExecBulkFilter is not emitted.
    if (filters.empty()) {
        for (int row = 0; row < rows.Count(); ++row)
            positions.push_back(row);
        return positions;
    }
    // The filters pass rows along without their positions, so this map finds the source position
    // again from the row's address.
    std::map<const RowItem*, int> sourceRow;
    for (int row = 0; row < rows.Count(); ++row)
        sourceRow.emplace(rows[row].Get(), row);
    // If rows A, B, C are cut and sorted to C, A, the positions are 2, 0. The filters return only
    // rows they were given, so at() finds each one.
    for (const Ref<RowItem>& row : FilterAndSortingRows(rows, filters))
        positions.push_back(sourceRow.at(row.Get()));
    Q_EMIT ExecBulkFilter();
    return positions;
}

} // namespace quorvik::app
