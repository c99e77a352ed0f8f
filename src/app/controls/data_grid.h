#pragma once

#include "app/controls/column_filter.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quorvik::app {

/// The role under which a model gives a cell's sort key when it differs from the shown text (numbers, dates).
inline constexpr int SORT_KEY_ROLE = Qt::UserRole + 1;
/// True on a row that a folded parent hides; such rows are never shown.
inline constexpr int ROW_HIDDEN_ROLE = Qt::UserRole + 2;
/// True on a group row, which spans the grid.
inline constexpr int GROUP_ROW_ROLE = Qt::UserRole + 3;

/// Shows chosen source rows in a chosen order; everything else passes through to the source.
class RowSelectionProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    using QAbstractProxyModel::QAbstractProxyModel;

    void setSourceModel(QAbstractItemModel* source) override;
    void SetRows(std::vector<int> sourceRows);
    const std::vector<int>& Rows() const { return _rows; }

    void SetReadOnlyColumns(std::vector<int> columns);
    void SetRowColor(std::function<QColor(int sourceRow)> color);

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<int> _rows;
    std::vector<int> _sourceToShown;
    std::vector<int> _readOnlyColumns;
    std::function<QColor(int)> _rowColor;
    QMetaObject::Connection _dataChanged;
    QMetaObject::Connection _headerChanged;
};

/// The header of a filterable grid: every section carries the button that opens its column's filter, showing the
/// filter's state; a click elsewhere on the section does nothing, since sorting goes through the filter.
class FilterHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit FilterHeaderView(const std::vector<ColumnHeaderFilterViewModel>& filters, QWidget* parent = nullptr);

    /// The button's place within a section, in header coordinates.
    QRect ButtonRect(int logicalIndex) const;
    /// The narrowest section that shows its heading whole, with the style's padding, left of the button.
    int HeadingWidth(int logicalIndex) const;

Q_SIGNALS:
    void FilterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    const ColumnHeaderFilterViewModel* filterOf(int logicalIndex) const;

    const std::vector<ColumnHeaderFilterViewModel>& _filters;
};

/// The table view of a grid: it announces the start and end of cell edits and lets the grid refuse an edit or a
/// change of the current row.
class GridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;
    ~GridView() override;

    std::function<bool(const QModelIndex&)> AllowEdit;
    std::function<bool(int fromRow, int toRow)> AllowRowChange;

Q_SIGNALS:
    void EditBegun(const QModelIndex& index);
    void EditCommitted(const QModelIndex& index);
    void EditCancelled(const QModelIndex& index);
    void HoveredRowChanged(int row);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPersistentModelIndex _editing;
    int _hoveredRow = -1;
};

/// The grid base shared by every filterable grid: it keeps the full source model, shows the rows that the
/// overridable FilterAndSorting picks, in its order, and gives every column a filter (a button in its header) that
/// stays over refreshes of the rows. Columns added to the source later get their filters too.
class ExDataGridBase : public QWidget
{
    Q_OBJECT

public:
    enum class RowCap
    {
        /// A cap of 0 or less shows no rows.
        Always,
        /// Only a cap above 0 limits the rows.
        AbovePositive,
    };

    ExDataGridBase(RowCap rowCap, bool filterWithoutModels, QWidget* parent = nullptr);

    /// The full rows. Setting the model that is already shown changes nothing.
    void SetItemsSource(QAbstractItemModel* source);
    QAbstractItemModel* ItemsSource() const { return _source; }

    /// Rebuilds the shown rows from the full ones.
    void Extract();
    /// Re-applies the filters (after a confirmed filter edit).
    void SetItemSource();

    /// Presets per column, matched by Index; fill before the source is set.
    std::vector<ColumnHeaderFilterViewModel> FilterCustomSettings;
    /// One model per column, in column order.
    std::vector<ColumnHeaderFilterViewModel>& Filters() { return _filters; }
    const std::vector<ColumnHeaderFilterViewModel>& Filters() const { return _filters; }
    std::optional<int> DisplayRowMaxCount;

    ColumnHeaderFilterViewModel* CurrentFilter();
    void SetCurrentFilter(ColumnHeaderFilterViewModel* filter);
    int CurrentColumn() const { return _currentColumn; }

    /// Opens the filter of a column, as its header button does.
    ColumnHeadersFilter* OpenFilter(int column);

    int SourceRow(int shownRow) const;
    /// -1 when the source row is not shown.
    int ShownRow(int sourceRow) const;
    int ShownRowCount() const { return _proxy->rowCount(); }
    /// Rows that passed the filters before the cap.
    int FilteredSourceCount() const { return _filteredCount; }

    void SetReadOnlyColumns(std::vector<int> columns) { _proxy->SetReadOnlyColumns(std::move(columns)); }
    void SetRowColor(std::function<QColor(int sourceRow)> color) { _proxy->SetRowColor(std::move(color)); }

    GridView* View() const { return _view; }
    FilterHeaderView* Header() const { return _header; }
    RowSelectionProxy* Proxy() const { return _proxy; }

Q_SIGNALS:
    /// After every Extract, with the number of rows shown.
    void Filtered(int shownRows);

protected:
    /// The source rows to show, in order. The default is the standard filtering and sorting.
    virtual std::vector<int> FilterAndSorting(const QAbstractItemModel& source,
                                              const std::vector<ColumnHeaderFilterViewModel>& filters);

    /// Rows whose cells match every column's contains pattern and none of its not-contains pattern, stably ordered
    /// by the column that has a sort direction (its sort key, else its text).
    static std::vector<int> StandardFilterAndSorting(const QAbstractItemModel& source,
                                                     const std::vector<ColumnHeaderFilterViewModel>& filters);

private:
    void initFilters();
    void followHeaders();
    QString headerTooltip(int column) const;

    RowCap _rowCap;
    bool _filterWithoutModels;
    QPointer<QAbstractItemModel> _source;
    RowSelectionProxy* _proxy;
    GridView* _view;
    FilterHeaderView* _header;
    std::vector<ColumnHeaderFilterViewModel> _filters;
    /// The pop-up of a column's filter while it is open; it edits one of `_filters` in place.
    QPointer<ColumnHeadersFilter> _openFilter;
    int _currentColumn = -1;
    int _filteredCount = 0;
    std::vector<QMetaObject::Connection> _sourceConnections;
};

/// The grid of text columns (bulk settings): filtering always runs, and any cap counts.
class ExDataGridTextControl : public ExDataGridBase
{
    Q_OBJECT

public:
    explicit ExDataGridTextControl(QWidget* parent = nullptr) : ExDataGridBase(RowCap::Always, true, parent) {}
};

/// The grid of composed columns (the project lists): filtering runs once filters exist, and only a positive cap
/// counts.
class ExDataGridTemplateControl : public ExDataGridBase
{
    Q_OBJECT

public:
    explicit ExDataGridTemplateControl(QWidget* parent = nullptr) : ExDataGridBase(RowCap::AbovePositive, false, parent)
    {
    }
};

/// A selection model that asks its view before the current row changes.
class VetoSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    VetoSelectionModel(QAbstractItemModel* model, GridView& view) : QItemSelectionModel(model), _view(view) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        select(QItemSelection(index, index), command);
    }

private:
    bool allowed(int toRow) const;

    GridView& _view;
};

} // namespace quorvik::app
