#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "app/bulk/engine/row_item.h"
#endif
#include "app/controls/data_grid.h"
#include "app/controls/row_table.h"

#include <QStringList>

#include <vector>

namespace quorvik::app {

/// The rows of a bulk-settings grid as an item model: cell k of a row is entry k of the row's cells. A cell shows the
/// text of its value, and what is typed into it goes to the engine's cell, which checks, converts and writes it. A
/// cell that refused its entry is marked in the refusal colour and the rest of its row in a paler shade.
class BulkRowTable : public RowTable<Ref<RowItem>>
{
    Q_OBJECT

public:
    /// An edit that a cell refuses marks its whole row, which is then shown again.
    explicit BulkRowTable(QObject* parent = nullptr) : RowTable(parent) { EditChangesRow = true; }

    /// The column headers, their tooltips (the node paths) and which columns are read-only; drops the rows.
    void SetColumns(QStringList headers, QStringList tooltips, std::vector<bool> readOnly);
    void SetRows(RowList rows);
    /// The row at a source position; none outside the rows.
    Ref<RowItem> RowAt(int row) const;
    using RowTable::RowOf;
    /// The source position of this very row; -1 when it is not held.
    int RowOf(const RowItem& row) const;
    bool IsReadOnlyColumn(int column) const;
    /// A locked table shows its cells greyed and takes no choice and no entry, but its view still scrolls.
    void SetLocked(bool locked);
    bool IsLocked() const { return _locked; }
    /// Tells the views that every cell may read differently now.
    void RefreshCells();

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Ptr<ColumnBase> cellAt(const QModelIndex& index) const;

    std::vector<bool> _readOnly;
    bool _locked = false;
};

/// The grid of a bulk-settings grid dialog: the shared filterable text grid over engine rows. Its filters read each
/// row's cells by position and its sort compares the cells' values by their own kind; after every filtering with
/// filter settings it tells the dialog, which shows the counts anew.
class MyExDataGridBulk : public ExDataGridTextControl
{
    Q_OBJECT

public:
    explicit MyExDataGridBulk(QWidget* parent = nullptr);

    BulkRowTable& Table() const { return *_table; }

    /// Every row, unfiltered, in row order.
    RowList AllItemSource() const { return RowList(_table->Rows()); }
    void SetAllItemSource(RowList rows);
    /// The rows left by the last filter and sort, in their order.
    RowList ExtractedItemSource() const;
    /// The rows the grid shows: the extracted ones, cut to the display cap.
    RowList DisplayItemSource() const;
    /// The row shown at a position; none outside.
    Ref<RowItem> DisplayedRow(int shownRow) const;
    /// The shown position of this very row; -1 when it is not shown.
    int DisplayedPosition(const RowItem& row) const;

    /// The rules of filtering and sorting. Filter k of the list applies to cell k of every row.

    /// The rows whose cells, for every filter with a contains pattern, have a value whose text matches it.
    static RowList FilteringContains(const RowList& rows, const std::vector<ColumnHeaderFilterViewModel>& filters);
    /// The rows whose cells, for every filter with a not-contains pattern, have a value whose text does not match
    /// it. A cell without a value fails every such filter.
    static RowList FilteringNotContains(const RowList& rows, const std::vector<ColumnHeaderFilterViewModel>& filters);
    /// A stable sort by the first filter that has a sort direction; unchanged without one. A row without a value
    /// comes before every row with one in ascending order.
    static RowList Sorting(const RowList& rows, const std::vector<ColumnHeaderFilterViewModel>& filters);
    /// The three in turn.
    static RowList FilterAndSortingRows(const RowList& rows, const std::vector<ColumnHeaderFilterViewModel>& filters);

Q_SIGNALS:
    /// A filtering with filter settings has run.
    void ExecBulkFilter();

protected:
    std::vector<int> FilterAndSorting(const QAbstractItemModel& source,
                                      const std::vector<ColumnHeaderFilterViewModel>& filters) override;

private:
    BulkRowTable* _table;
};

} // namespace quorvik::app
