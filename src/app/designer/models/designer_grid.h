#pragma once

#include "app/controls/data_grid.h"
#include "app/controls/row_table.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorvik::app {

/// One row of a designer grid: texts by entry name, in the order they were first set. A cell's value sits under its
/// name and the cell's type under its name followed by "Type"; the grid's columns bind to the entries by name.
class PropertyBag
{
public:
    /// Sets an entry, or adds it at the end. An absent value differs from an empty one.
    void Set(const QString& name, std::optional<QString> value);
    bool Contains(const QString& name) const;
    /// None when the entry is missing or has no value.
    std::optional<QString> Value(const QString& name) const;
    const std::vector<std::pair<QString, std::optional<QString>>>& Entries() const { return _entries; }
    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    std::vector<std::pair<QString, std::optional<QString>>> _entries;
};

/// How one column of a designer grid shows and edits its entry.
struct DesignerGridColumn
{
    QString header;
    /// What the edit handlers find the edited cell by.
    QString tag;
    /// The name of the row entry that the column shows and writes.
    QString binding;
    bool canResize = true;
    /// None leaves sorting to the grid.
    std::optional<bool> canSort;
    int maxWidth = 200;
    int minWidth = 8;
    /// The number that the model's width hook gave the column. The grid sizes every column to its content within
    /// its bounds, so the number is kept, not shown.
    int widthNumber = 0;
    bool visible = true;
    bool readOnly = false;
};

/// The item model of a designer grid: its columns, and its rows when it has an item source. Edits write into the
/// row entries.
class DesignerGridModel : public RowTable<PropertyBag>
{
    Q_OBJECT

public:
    using RowTable::RowTable;

    const std::vector<DesignerGridColumn>& Columns() const { return _columns; }
    void AppendColumn(DesignerGridColumn column);
    void RemoveAllColumns();
    void SetColumnReadOnly(int column, bool readOnly);

    /// None: the grid has no item source (which differs from an empty list of rows).
    void SetItemsSource(std::optional<std::vector<PropertyBag>> rows);
    bool HasItemsSource() const { return _hasItemsSource; }
    /// None outside the rows.
    const PropertyBag* Row(int row) const;

private:
    std::vector<DesignerGridColumn> _columns;
    bool _hasItemsSource = false;
};

/// A grid of the agent designer whose columns and rows the model editors build at run time: the function-unit
/// parameter grids and the passage grids. Its object name is the element name by which the editors know which
/// table it shows. One row is selected at a time.
class DesignerGrid : public GridView
{
    Q_OBJECT

public:
    explicit DesignerGrid(const QString& elementName, QWidget* parent = nullptr);

    QString ElementName() const { return objectName(); }
    DesignerGridModel& Model() const { return *_model; }

    const std::vector<DesignerGridColumn>& Columns() const { return _model->Columns(); }
    /// Appends a column; a column that is not visible is hidden in the view.
    void AppendColumn(DesignerGridColumn column);
    void RemoveAllColumns();
    void SetColumnReadOnly(int column, bool readOnly) { _model->SetColumnReadOnly(column, readOnly); }
    /// The column's tag; empty for no column.
    QString ColumnTag(int column) const;

    void SetItemsSource(std::optional<std::vector<PropertyBag>> rows);
    void ClearItemsSource() { SetItemsSource(std::nullopt); }
    bool HasItemsSource() const { return _model->HasItemsSource(); }
    const std::vector<PropertyBag>& Rows() const { return _model->Rows(); }

    /// -1 when no row is selected.
    int SelectedIndex() const;
    void SetSelectedIndex(int row);
    /// The selected row's entries; none when no row is selected.
    const PropertyBag* SelectedItem() const;

    /// Keeps the grid as tall as its rows and one spare row, up to `maxHeight`, so that a stack of grids scrolls as
    /// a whole instead of squeezing each one until its rows are cut off.
    void FitHeightToRows(int maxHeight);

Q_SIGNALS:
    /// The selected row changed, by the user or by the program.
    void SelectionChanged();
    /// A key was released in a cell editor, with the editor's text at that moment.
    void CellKeyReleased(const QModelIndex& index, int key, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    DesignerGridModel* _model;
    int _fitMaxHeight = 0;
};

} // namespace quorvik::app
