/*
 * Maps between the rows a grid shows and those of its source through two tables: _rows leads from
 * shown to source row, and _sourceToShown leads back. SetRows replaces both inside one model
 * reset, and the index mapping, change signals and cell data all rely on them agreeing. It must be
 * called again after the source's rows change, since the proxy does not follow insertions or
 * removals itself.
 */
#include "app/controls/data_grid.h"

namespace quorvik::app {

void RowSelectionProxy::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // The previous source may still exist, and its changes must not be mapped through the new
    // tables.
    disconnect(_dataChanged);
    disconnect(_headerChanged);
    QAbstractProxyModel::setSourceModel(source);
    // The old row numbers mean nothing in the new source, so the proxy is empty until SetRows is
    // called.
    _rows.clear();
    _sourceToShown.clear();
    if (source != nullptr) {
        _dataChanged = connect(source, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                                   // Neighbouring source rows may be shown far apart, so each is
                                   // announced separately. With _rows {4, 0, 2}, a change to
                                   // source rows 2 to 4 signals shown row 2, skips row 3 and
                                   // signals shown row 0.
                                   for (int row = from.row(); row <= to.row(); ++row) {
                                       const QModelIndex first = mapFromSource(from.siblingAtRow(row));
                                       if (first.isValid())
                                           Q_EMIT dataChanged(first, first.siblingAtColumn(to.column()), roles);
                                   }
                               });
        _headerChanged =
            connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    endResetModel();
}

void RowSelectionProxy::SetRows(std::vector<int> sourceRows)
{
    beginResetModel();
    _rows = std::move(sourceRows);
    const int sourceCount = sourceModel() != nullptr ? sourceModel()->rowCount() : 0;
    // With 4 source rows and _rows {3, 1}, this table becomes {-1, 1, -1, 0}, where -1 means not
    // shown. A source row listed twice maps back to its last position.
    _sourceToShown.assign(static_cast<std::size_t>(sourceCount), -1);
    for (std::size_t shown = 0; shown < _rows.size(); ++shown)
        if (_rows[shown] >= 0 && _rows[shown] < sourceCount)
            _sourceToShown[static_cast<std::size_t>(_rows[shown])] = static_cast<int>(shown);
    endResetModel();
}

void RowSelectionProxy::SetReadOnlyColumns(std::vector<int> columns)
{
    _readOnlyColumns = std::move(columns);
}

void RowSelectionProxy::SetRowColor(std::function<QColor(int)> color)
{
    // No signal is sent, so call this before the rows are shown or have the view repainted.
    _rowColor = std::move(color);
}

QModelIndex RowSelectionProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || sourceModel() == nullptr || proxyIndex.row() >= static_cast<int>(_rows.size()))
        return {};
    return sourceModel()->index(_rows[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex RowSelectionProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    // The size check covers source rows added since the last SetRows, which have no entry yet.
    if (!sourceIndex.isValid() || sourceIndex.row() >= static_cast<int>(_sourceToShown.size()))
        return {};
    const int shown = _sourceToShown[static_cast<std::size_t>(sourceIndex.row())];
    return shown < 0 ? QModelIndex() : index(shown, sourceIndex.column());
}

QModelIndex RowSelectionProxy::index(int row, int column, const QModelIndex& parent) const
{
    // The model is flat, so nothing exists below a valid parent.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

int RowSelectionProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int RowSelectionProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || sourceModel() == nullptr ? 0 : sourceModel()->columnCount();
}

QVariant RowSelectionProxy::data(const QModelIndex& index, int role) const
{
    if (role == Qt::BackgroundRole && _rowColor && index.isValid()) {
        // A background supplied by the source wins over the row colour. The callback receives the
        // source row, and an invalid colour from it leaves the default background.
        const QVariant own = QAbstractProxyModel::data(index, role);
        if (own.isValid())
            return own;
        const QColor color = _rowColor(mapToSource(index).row());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return QAbstractProxyModel::data(index, role);
}

Qt::ItemFlags RowSelectionProxy::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractProxyModel::flags(index);
    // This can only take editing away: a column the source makes read-only stays so.
    if (std::ranges::find(_readOnlyColumns, index.column()) != _readOnlyColumns.end())
        result &= ~Qt::ItemIsEditable;
    return result;
}

} // namespace quorvik::app
