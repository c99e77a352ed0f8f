/*
 * Builds a filterable table widget over an item model. Its centre is Extract, which lines the
 * filter list up with the source's columns, asks FilterAndSorting for an ordered list of source
 * row numbers, caps that list and hands it to the proxy that the view shows. Structural signals of
 * the source and confirmed filter pop-ups both end there, while the header reads the same filter
 * vector by reference. The view and its selection model add hooks through which an owner can
 * refuse an edit or a row change. A row number is either a shown or a source position; SourceRow
 * and ShownRow convert between them.
 */
#include "app/controls/data_grid.h"

#include "app/controls/is_match.h"
#include "app/controls/theme.h"

#include <QCollator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {
namespace {

// Decides how the sort compares two values: as doubles when both have one of these types, else as
// text. The stored type counts, not the content, so a QString "12" is no number here.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- GridView

GridView::~GridView()
{
    // The cell editors go while the view is whole: the focus they give up as they go reaches their delegate, which
    // asks the view about them.
    // One at a time, since one that goes may take another with it.
    while (QWidget* editor = viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete editor;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // AllowEdit is asked only about a valid, editable cell and a real trigger; a mere change of
    // the current cell goes straight to the base class.
    if (trigger != NoEditTriggers && trigger != CurrentChanged && AllowEdit && index.isValid() &&
        (index.flags() & Qt::ItemIsEditable) && !AllowEdit(index))
        return false;
    const bool started = QTableView::edit(index, trigger, event);
    // The base call can also succeed for a cell that is already being edited, so the comparison
    // with _editing keeps EditBegun to one signal per edit.
    if (started && index.isValid() && _editing != index) {
        _editing = index;
        Q_EMIT EditBegun(index);
    }
    return started;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The index is taken and _editing cleared before the base call, because a hint such as
    // EditNextItem makes the base class open the next editor from within it. That goes through
    // edit(), which sets _editing anew; clearing it afterwards would lose the new edit.
    const QModelIndex edited = _editing;
    _editing = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
    // No edit was recorded for this editor, so there is nothing to announce.
    if (!edited.isValid())
        return;
    if (hint == QAbstractItemDelegate::RevertModelCache)
        Q_EMIT EditCancelled(edited);
    else
        Q_EMIT EditCommitted(edited);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    // rowAt gives -1 below the last row, so moving into the empty area is announced as leaving the
    // rows.
    const int row = rowAt(event->position().toPoint().y());
    if (row != _hoveredRow) {
        _hoveredRow = row;
        Q_EMIT HoveredRowChanged(row);
    }
    QTableView::mouseMoveEvent(event);
}

void GridView::leaveEvent(QEvent* event)
{
    if (_hoveredRow != -1) {
        _hoveredRow = -1;
        Q_EMIT HoveredRowChanged(-1);
    }
    QTableView::leaveEvent(event);
}

// ---- VetoSelectionModel

bool VetoSelectionModel::allowed(int toRow) const
{
    // The row is -1 while nothing is current, so the first move into the grid is never refused. A
    // move within one row, say from row 3 to row 3 in another column, is not asked about either.
    const int fromRow = currentIndex().row();
    return !_view.AllowRowChange || fromRow < 0 || fromRow == toRow || _view.AllowRowChange(fromRow, toRow);
}

void VetoSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    // An invalid index, which clears the current cell, passes without a question.
    if (index.isValid() && !allowed(index.row()))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void VetoSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // Only the first index of the selection is tested. The second emptiness check is needed
    // because indexes() leaves out cells that cannot be selected, so a non-empty selection can
    // still yield no index. Qt selects before it moves the current index, so AllowRowChange can be
    // asked twice for one move.
    if (!selection.isEmpty() && !selection.indexes().isEmpty() && !allowed(selection.indexes().front().row()))
        return;
    QItemSelectionModel::select(selection, command);
}

// ---- ExDataGridBase

ExDataGridBase::ExDataGridBase(RowCap rowCap, bool filterWithoutModels, QWidget* parent)
    : QWidget(parent), _rowCap(rowCap), _filterWithoutModels(filterWithoutModels), _proxy(new RowSelectionProxy(this)),
      _view(new GridView(this)), _header(new FilterHeaderView(_filters, _view))
{
    _view->setHorizontalHeader(_header);
    _view->setModel(_proxy);
    // This has to follow setModel, which installs a selection model of its own. Qt leaves the
    // replaced one to the caller, hence the delete. Later sources are swapped underneath the
    // proxy, so the view's model and this selection model stay in place.
    auto* selection = new VetoSelectionModel(_proxy, *_view);
    QItemSelectionModel* previous = _view->selectionModel();
    _view->setSelectionModel(selection);
    delete previous;
    _view->setSelectionBehavior(QAbstractItemView::SelectRows);
    _view->setAlternatingRowColors(true);
    _view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + Spacing::MEDIUM);
    _view->verticalHeader()->hide();
    // Without tracking, move events arrive only while a button is held, and HoveredRowChanged
    // would miss plain hovering.
    _view->setMouseTracking(true);
    _header->setStretchLastSection(true);

    // Connected once: the header keeps its one handler however often the rows are refreshed.
    connect(_header, &FilterHeaderView::FilterButtonClicked, this, [this](int column) { OpenFilter(column); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);
}

void ExDataGridBase::SetItemsSource(QAbstractItemModel* source)
{
    if (source == _source)
        return;
    // The old source may live on, and its signals must no longer rebuild this grid.
    for (auto& connection : _sourceConnections)
        disconnect(connection);
    _sourceConnections.clear();
    _source = source;
    _proxy->setSourceModel(source);
    if (source != nullptr) {
        auto refresh = [this] { Extract(); };
        // dataChanged is not among these, so an edited cell keeps its row in place, even if it no
        // longer matches a filter, until the next Extract.
        _sourceConnections = {
            connect(source, &QAbstractItemModel::rowsInserted, this, refresh),
            connect(source, &QAbstractItemModel::rowsRemoved, this, refresh),
            connect(source, &QAbstractItemModel::rowsMoved, this, refresh),
            connect(source, &QAbstractItemModel::modelReset, this, refresh),
            connect(source, &QAbstractItemModel::layoutChanged, this, refresh),
            connect(source, &QAbstractItemModel::columnsInserted, this, refresh),
            connect(source, &QAbstractItemModel::columnsRemoved, this, refresh),
            connect(source, &QAbstractItemModel::headerDataChanged, this, [this] { followHeaders(); }),
        };
    }
    Extract();
}

QString ExDataGridBase::headerTooltip(int column) const
{
    // Needs a source: followHeaders checks for one, and initFilters gets here only when there are
    // columns.
    const QString tip = _source->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return tip.isEmpty() ? _source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : tip;
}

void ExDataGridBase::followHeaders()
{
    if (_source == nullptr)
        return;
    for (auto& filter : _filters) {
        // A tooltip given in FilterCustomSettings outranks the source's heading, so such a column
        // does not follow header changes.
        const bool preset = std::ranges::any_of(FilterCustomSettings, [&filter](const auto& custom) {
            return custom.Index == filter.Index && !custom.HedderTooltip.isEmpty();
        });
        if (!preset && filter.Index < _source->columnCount())
            filter.HedderTooltip = headerTooltip(filter.Index);
    }
}

void ExDataGridBase::initFilters()
{
    // Without a source the count is 0, which drops every filter. Filters belong to column
    // positions: a new source with as many columns as the old one inherits the patterns and sort
    // direction.
    const int columns = _source != nullptr ? _source->columnCount() : 0;
    // An open pop-up edits a filter in place; the list is about to change under it, so it closes first and its
    // unconfirmed edit falls back as after any other close.
    if (_openFilter && static_cast<int>(_filters.size()) != columns)
        _openFilter->close();
    // A column keeps its filter over every refresh; only columns that have none get one.
    std::erase_if(_filters, [columns](const ColumnHeaderFilterViewModel& filter) { return filter.Index >= columns; });
    // Relies on the list holding indices 0 to size - 1 in order. With 3 filters and 5 columns,
    // filters 3 and 4 are added.
    for (int column = static_cast<int>(_filters.size()); column < columns; ++column) {
        ColumnHeaderFilterViewModel filter;
        filter.Index = column;
        filter.HedderTooltip = headerTooltip(column);
        filter.ButtonVisible = true;
        filter.CreateBackUp();
        const auto preset =
            std::ranges::find_if(FilterCustomSettings, [column](const auto& custom) { return custom.Index == column; });
        if (preset != FilterCustomSettings.end()) {
            filter.ContainsText = preset->ContainsText;
            filter.NotContainsText = preset->NotContainsText;
            filter.ButtonVisible = preset->ButtonVisible;
            if (!preset->HedderTooltip.isEmpty())
                filter.HedderTooltip = preset->HedderTooltip;
        }
        filter.SetIcon();
        _filters.push_back(std::move(filter));
    }
}

void ExDataGridBase::Extract()
{
    initFilters();
    std::vector<int> rows;
    if (_source != nullptr) {
        // For a grid that does not filter without models, an empty filter list means the source
        // rows are taken as they are, and FilterAndSorting is not called.
        if (_filterWithoutModels || !_filters.empty())
            rows = FilterAndSorting(*_source, _filters);
        else
            for (int row = 0; row < _source->rowCount(); ++row)
                rows.push_back(row);
    }
    // Counted before the cap, so FilteredSourceCount can exceed ShownRowCount.
    _filteredCount = static_cast<int>(rows.size());
    for (auto& filter : _filters)
        filter.SetIcon();
    // With a cap of 0, Always shows no rows and AbovePositive shows them all. A cap of -5 under
    // Always is raised to 0, and a cap of 10 on 4 rows leaves 4.
    if (DisplayRowMaxCount && (_rowCap == RowCap::Always || *DisplayRowMaxCount > 0))
        rows.resize(std::min(rows.size(), static_cast<std::size_t>(std::max(*DisplayRowMaxCount, 0))));
    _proxy->SetRows(std::move(rows));
    // Spans are tied to shown positions, which may now hold other rows, so they are rebuilt from
    // the group flag in column 0.
    _view->clearSpans();
    for (int shown = 0; shown < _proxy->rowCount(); ++shown)
        if (_proxy->index(shown, 0).data(GROUP_ROW_ROLE).toBool() && _proxy->columnCount() > 1)
            _view->setSpan(shown, 0, 1, _proxy->columnCount());
    _header->viewport()->update();
    Q_EMIT Filtered(_proxy->rowCount());
}

void ExDataGridBase::SetItemSource()
{
    Extract();
}

std::vector<int> ExDataGridBase::FilterAndSorting(const QAbstractItemModel& source,
                                                  const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    // A subclass that overrides this can still call the standard version and adjust its result.
    return StandardFilterAndSorting(source, filters);
}

std::vector<int> ExDataGridBase::StandardFilterAndSorting(const QAbstractItemModel& source,
                                                          const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    struct ColumnTest
    {
        int column;
        std::optional<WildcardPattern> contains;
        std::optional<WildcardPattern> notContains;
    };
    // Patterns are built once per column here rather than once per cell in the row loop.
    std::vector<ColumnTest> tests;
    const ColumnHeaderFilterViewModel* sortBy = nullptr;
    for (const auto& filter : filters) {
        if (filter.HasPattern())
            tests.push_back(
                {filter.Index,
                 filter.ContainsText.isEmpty() ? std::nullopt : std::optional(WildcardPattern(filter.ContainsText)),
                 filter.NotContainsText.isEmpty() ? std::nullopt
                                                  : std::optional(WildcardPattern(filter.NotContainsText))});
        // If several filters carry a direction, the first in the list decides and the others are
        // ignored.
        if (filter.SortDirection && sortBy == nullptr)
            sortBy = &filter;
    }

    std::vector<int> rows;
    for (int row = 0; row < source.rowCount(); ++row) {
        if (source.index(row, 0).data(ROW_HIDDEN_ROLE).toBool())
            continue;
        const bool passes = std::ranges::all_of(tests, [&](const ColumnTest& test) {
            const QString text = source.index(row, test.column).data(Qt::DisplayRole).toString();
            // An absent pattern puts no condition on the cell; one failing column is enough to
            // drop the row.
            return (!test.contains || test.contains->Matches(text)) &&
                   (!test.notContains || !test.notContains->Matches(text));
        });
        if (passes)
            rows.push_back(row);
    }
    if (sortBy == nullptr)
        return rows;

    QCollator collator;
    // Digits inside text compare by value, so "item2" comes before "item10".
    collator.setNumericMode(true);
    const int column = sortBy->Index;
    auto key = [&](int row) {
        const QModelIndex index = source.index(row, column);
        const QVariant sortKey = index.data(SORT_KEY_ROLE);
        return sortKey.isValid() ? sortKey : index.data(Qt::DisplayRole);
    };
    auto less = [&](int left, int right) {
        const QVariant a = key(left);
        const QVariant b = key(right);
        // A number paired with a text falls through to the text comparison.
        if (isNumber(a) && isNumber(b))
            return a.toDouble() < b.toDouble();
        return collator.compare(a.toString(), b.toString()) < 0;
    };
    // Descending swaps the arguments instead of reversing an ascending result, so equal rows keep
    // source order. With keys 5, 7, 5 in rows 0 to 2 it gives 1, 0, 2, where reversing would give
    // 1, 2, 0.
    if (*sortBy->SortDirection == Qt::AscendingOrder)
        std::ranges::stable_sort(rows, less);
    else
        std::ranges::stable_sort(rows, [&](int left, int right) { return less(right, left); });
    return rows;
}

ColumnHeaderFilterViewModel* ExDataGridBase::CurrentFilter()
{
    for (auto& filter : _filters)
        if (filter.IsOpened)
            return &filter;
    return nullptr;
}

void ExDataGridBase::SetCurrentFilter(ColumnHeaderFilterViewModel* current)
{
    // All marks are cleared first so that at most one filter is open. The argument should point
    // into _filters, since CurrentFilter searches only there; null just clears.
    for (auto& filter : _filters)
        filter.IsOpened = false;
    if (current != nullptr)
        current->IsOpened = true;
}

ColumnHeadersFilter* ExDataGridBase::OpenFilter(int column)
{
    // ButtonVisible is not consulted, so a caller can open the filter of a column whose button is
    // hidden.
    const auto found = std::ranges::find_if(_filters, [column](const auto& filter) { return filter.Index == column; });
    if (found == _filters.end())
        return nullptr;
    SetCurrentFilter(&*found);
    _currentColumn = column;

    auto* popup = new ColumnHeadersFilter(*found, _filters, this);
    _openFilter = popup;
    // The guarded pointer makes the callback do nothing once the grid is gone.
    popup->SetItemSource = [grid = QPointer<ExDataGridBase>(this)] {
        if (grid) {
            grid->SetItemSource();
            for (auto& filter : grid->_filters)
                filter.SetIcon();
        }
    };
    const QRect button = _header->ButtonRect(column);
    // Lines up the right edges: with the button ending at x = 299 and a pop-up 200 wide, it starts
    // at 100 and covers 100 to 299.
    const QPoint below = _header->mapToGlobal(QPoint(button.right() - popup->width() + 1, button.bottom() + 1));
    popup->move(below);
    popup->show();
    popup->ContainsBox()->setFocus();
    return popup;
}

int ExDataGridBase::SourceRow(int shownRow) const
{
    // With rows {4, 2} shown, shown row 0 gives 4 and shown row 2 gives -1.
    const auto& rows = _proxy->Rows();
    return shownRow >= 0 && shownRow < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(shownRow)] : -1;
}

int ExDataGridBase::ShownRow(int sourceRow) const
{
    if (_source == nullptr)
        return -1;
    // A row that is filtered out, capped or out of range maps to an invalid index, whose row() is
    // -1.
    return _proxy->mapFromSource(_source->index(sourceRow, 0)).row();
}

} // namespace quorvik::app
