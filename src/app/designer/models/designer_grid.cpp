#include "app/designer/models/designer_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quorvik::app {
namespace {

/// The text editor of a designer grid's cells, which lets the grid hear every key released in it.
class DesignerCellDelegate : public QStyledItemDelegate
{
public:
    explicit DesignerCellDelegate(DesignerGrid& grid) : QStyledItemDelegate(&grid), _grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->installEventFilter(&_grid);
        Q_UNUSED(option);
        Q_UNUSED(index);
        return editor;
    }

private:
    DesignerGrid& _grid;
};

} // namespace

// ---- PropertyBag

void PropertyBag::Set(const QString& name, std::optional<QString> value)
{
    for (auto& entry : _entries)
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    _entries.emplace_back(name, std::move(value));
}

bool PropertyBag::Contains(const QString& name) const
{
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& entry) { return entry.first == name; });
}

std::optional<QString> PropertyBag::Value(const QString& name) const
{
    for (const auto& entry : _entries)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

// ---- DesignerGridModel

void DesignerGridModel::AppendColumn(DesignerGridColumn column)
{
    const std::size_t at = _columns.size();
    const QString binding = column.binding;
    const QString header = column.header;
    _columns.push_back(std::move(column));
    AddColumn({.header = header,
               .get =
                   [binding](const PropertyBag& row) {
                       const std::optional<QString> value = row.Value(binding);
                       return value ? QVariant(*value) : QVariant();
                   },
               .set =
                   [binding](PropertyBag& row, const QVariant& value) {
                       row.Set(binding, value.toString());
                       return true;
                   },
               .editable = [this, at](const PropertyBag&) { return !_columns.at(at).readOnly; }});
}

void DesignerGridModel::RemoveAllColumns()
{
    RowTable::RemoveAllColumns();
    _columns.clear();
}

void DesignerGridModel::SetColumnReadOnly(int column, bool readOnly)
{
    if (column < 0 || column >= static_cast<int>(_columns.size()))
        return;
    _columns[static_cast<std::size_t>(column)].readOnly = readOnly;
}

void DesignerGridModel::SetItemsSource(std::optional<std::vector<PropertyBag>> rows)
{
    _hasItemsSource = rows.has_value();
    SetRows(rows ? std::move(*rows) : std::vector<PropertyBag>());
}

const PropertyBag* DesignerGridModel::Row(int row) const
{
    return row >= 0 && row < rowCount() ? &RowAt(row) : nullptr;
}

// ---- DesignerGrid

DesignerGrid::DesignerGrid(const QString& elementName, QWidget* parent)
    : GridView(parent), _model(new DesignerGridModel(this))
{
    setObjectName(elementName);
    setModel(_model);
    setItemDelegate(new DesignerCellDelegate(*this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    // Headed like the application's other grids: left-aligned, and not turned bold by a selected row.
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setMaximumSectionSize(200);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DesignerGrid::SelectionChanged);
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < _model->columnCount(); ++column)
            setColumnHidden(column, !_model->Columns()[static_cast<std::size_t>(column)].visible);
        fitHeight();
    });
    connect(_model, &QAbstractItemModel::rowsInserted, this, &DesignerGrid::fitHeight);
    connect(_model, &QAbstractItemModel::rowsRemoved, this, &DesignerGrid::fitHeight);
}

void DesignerGrid::FitHeightToRows(int maxHeight)
{
    _fitMaxHeight = maxHeight;
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    fitHeight();
}

void DesignerGrid::fitHeight()
{
    if (_fitMaxHeight <= 0)
        return;
    // The spare row leaves room to right-tap below the rows; the scroll bar's room is kept for a wide table.
    const int rows = _model->rowCount() + 1;
    const int height = horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize() +
                       horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
    setFixedHeight(std::min(height, _fitMaxHeight));
}

void DesignerGrid::AppendColumn(DesignerGridColumn column)
{
    const bool visible = column.visible;
    const bool resizable = column.canResize;
    _model->AppendColumn(std::move(column));
    const int position = _model->columnCount() - 1;
    setColumnHidden(position, !visible);
    // Every column is sized to its content within its bounds; a resizable one may then be widened by hand.
    horizontalHeader()->setSectionResizeMode(position,
                                             resizable ? QHeaderView::Interactive : QHeaderView::ResizeToContents);
    resizeColumnToContents(position);
}

void DesignerGrid::RemoveAllColumns()
{
    _model->RemoveAllColumns();
}

QString DesignerGrid::ColumnTag(int column) const
{
    const auto& columns = _model->Columns();
    return column >= 0 && column < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(column)].tag
                                                                    : QString();
}

void DesignerGrid::SetItemsSource(std::optional<std::vector<PropertyBag>> rows)
{
    _model->SetItemsSource(std::move(rows));
    resizeColumnsToContents();
}

int DesignerGrid::SelectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DesignerGrid::SetSelectedIndex(int row)
{
    if (row < 0 || row >= _model->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    selectRow(row);
}

const PropertyBag* DesignerGrid::SelectedItem() const
{
    return _model->Row(SelectedIndex());
}

bool DesignerGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease)
        if (auto* editor = qobject_cast<QLineEdit*>(watched))
            Q_EMIT CellKeyReleased(currentIndex(), static_cast<QKeyEvent*>(event)->key(), editor->text());
    return GridView::eventFilter(watched, event);
}

} // namespace quorvik::app
