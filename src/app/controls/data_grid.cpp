#include "app/controls/data_grid.h"

#include "app/controls/is_match.h"
#include "app/controls/texts.h"

#include <QCollator>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {
namespace {

constexpr int FILTER_BUTTON_WIDTH = 20;
constexpr int FILTER_GLYPH_SIZE = 16;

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

// ---- RowSelectionProxy

void RowSelectionProxy::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    disconnect(_dataChanged);
    disconnect(_headerChanged);
    QAbstractProxyModel::setSourceModel(source);
    _rows.clear();
    _sourceToShown.clear();
    if (source != nullptr) {
        _dataChanged = connect(source, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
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
    if (!sourceIndex.isValid() || sourceIndex.row() >= static_cast<int>(_sourceToShown.size()))
        return {};
    const int shown = _sourceToShown[static_cast<std::size_t>(sourceIndex.row())];
    return shown < 0 ? QModelIndex() : index(shown, sourceIndex.column());
}

QModelIndex RowSelectionProxy::index(int row, int column, const QModelIndex& parent) const
{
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
    if (std::ranges::find(_readOnlyColumns, index.column()) != _readOnlyColumns.end())
        result &= ~Qt::ItemIsEditable;
    return result;
}

// ---- FilterHeaderView

FilterHeaderView::FilterHeaderView(const std::vector<ColumnHeaderFilterViewModel>& filters, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), _filters(filters)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

const ColumnHeaderFilterViewModel* FilterHeaderView::filterOf(int logicalIndex) const
{
    for (const auto& filter : _filters)
        if (filter.Index == logicalIndex)
            return &filter;
    return nullptr;
}

QRect FilterHeaderView::ButtonRect(int logicalIndex) const
{
    const int left = sectionViewportPosition(logicalIndex);
    const int width = sectionSize(logicalIndex);
    return QRect(left + width - FILTER_BUTTON_WIDTH - Spacing::TIGHT, 0, FILTER_BUTTON_WIDTH, height());
}

int FilterHeaderView::HeadingWidth(int logicalIndex) const
{
    // What the style keeps around the label, measured on a section of any width.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, 200, height());
    const int around = option.rect.width() - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    const QString heading = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    return fontMetrics().horizontalAdvance(heading) + around + FILTER_BUTTON_WIDTH + Spacing::TIGHT;
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -FILTER_BUTTON_WIDTH, 0), logicalIndex);
    painter->restore();
    painter->save();
    painter->fillRect(QRect(rect.right() - FILTER_BUTTON_WIDTH, rect.top(), FILTER_BUTTON_WIDTH, rect.height()),
                      palette().window());
    painter->setPen(ThemeColor::BORDER);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const ColumnHeaderFilterViewModel* filter = filterOf(logicalIndex);
    if (filter != nullptr && filter->ButtonVisible) {
        const bool active = filter->HasPattern() || filter->SortDirection.has_value();
        painter->setPen(active ? ThemeColor::ACCENT : ThemeColor::MUTED_TEXT);
        painter->setFont(Theme::IconFont(FILTER_GLYPH_SIZE));
        const QRect button(rect.right() - FILTER_BUTTON_WIDTH - Spacing::TIGHT, rect.top(), FILTER_BUTTON_WIDTH,
                           rect.height());
        painter->drawText(button, Qt::AlignCenter, Theme::Glyph(filter->IconContent));
    }
    painter->restore();
}

QSize FilterHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.rwidth() += FILTER_BUTTON_WIDTH + Spacing::SMALL;
    return size;
}

void FilterHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    const ColumnHeaderFilterViewModel* filter = filterOf(logical);
    if (logical >= 0 && filter != nullptr && filter->ButtonVisible &&
        ButtonRect(logical).contains(event->position().toPoint())) {
        Q_EMIT FilterButtonClicked(logical);
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

bool FilterHeaderView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logical = logicalIndexAt(help->pos());
        const ColumnHeaderFilterViewModel* filter = filterOf(logical);
        if (filter != nullptr) {
            const QString tip = ButtonRect(logical).contains(help->pos()) && filter->ButtonVisible
                                    ? Texts::Get("ExDataGrid__FilterButton")
                                    : filter->HedderTooltip;
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
    }
    return QHeaderView::event(event);
}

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
    if (trigger != NoEditTriggers && trigger != CurrentChanged && AllowEdit && index.isValid() &&
        (index.flags() & Qt::ItemIsEditable) && !AllowEdit(index))
        return false;
    const bool started = QTableView::edit(index, trigger, event);
    if (started && index.isValid() && _editing != index) {
        _editing = index;
        Q_EMIT EditBegun(index);
    }
    return started;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = _editing;
    _editing = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
    if (!edited.isValid())
        return;
    if (hint == QAbstractItemDelegate::RevertModelCache)
        Q_EMIT EditCancelled(edited);
    else
        Q_EMIT EditCommitted(edited);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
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
    const int fromRow = currentIndex().row();
    return !_view.AllowRowChange || fromRow < 0 || fromRow == toRow || _view.AllowRowChange(fromRow, toRow);
}

void VetoSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (index.isValid() && !allowed(index.row()))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void VetoSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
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
    auto* selection = new VetoSelectionModel(_proxy, *_view);
    QItemSelectionModel* previous = _view->selectionModel();
    _view->setSelectionModel(selection);
    delete previous;
    _view->setSelectionBehavior(QAbstractItemView::SelectRows);
    _view->setAlternatingRowColors(true);
    _view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + Spacing::MEDIUM);
    _view->verticalHeader()->hide();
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
    for (auto& connection : _sourceConnections)
        disconnect(connection);
    _sourceConnections.clear();
    _source = source;
    _proxy->setSourceModel(source);
    if (source != nullptr) {
        auto refresh = [this] { Extract(); };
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
    const QString tip = _source->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return tip.isEmpty() ? _source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : tip;
}

void ExDataGridBase::followHeaders()
{
    if (_source == nullptr)
        return;
    for (auto& filter : _filters) {
        const bool preset = std::ranges::any_of(FilterCustomSettings, [&filter](const auto& custom) {
            return custom.Index == filter.Index && !custom.HedderTooltip.isEmpty();
        });
        if (!preset && filter.Index < _source->columnCount())
            filter.HedderTooltip = headerTooltip(filter.Index);
    }
}

void ExDataGridBase::initFilters()
{
    const int columns = _source != nullptr ? _source->columnCount() : 0;
    // An open pop-up edits a filter in place; the list is about to change under it, so it closes first and its
    // unconfirmed edit falls back as after any other close.
    if (_openFilter && static_cast<int>(_filters.size()) != columns)
        _openFilter->close();
    // A column keeps its filter over every refresh; only columns that have none get one.
    std::erase_if(_filters, [columns](const ColumnHeaderFilterViewModel& filter) { return filter.Index >= columns; });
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
        if (_filterWithoutModels || !_filters.empty())
            rows = FilterAndSorting(*_source, _filters);
        else
            for (int row = 0; row < _source->rowCount(); ++row)
                rows.push_back(row);
    }
    _filteredCount = static_cast<int>(rows.size());
    for (auto& filter : _filters)
        filter.SetIcon();
    if (DisplayRowMaxCount && (_rowCap == RowCap::Always || *DisplayRowMaxCount > 0))
        rows.resize(std::min(rows.size(), static_cast<std::size_t>(std::max(*DisplayRowMaxCount, 0))));
    _proxy->SetRows(std::move(rows));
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
    std::vector<ColumnTest> tests;
    const ColumnHeaderFilterViewModel* sortBy = nullptr;
    for (const auto& filter : filters) {
        if (filter.HasPattern())
            tests.push_back(
                {filter.Index,
                 filter.ContainsText.isEmpty() ? std::nullopt : std::optional(WildcardPattern(filter.ContainsText)),
                 filter.NotContainsText.isEmpty() ? std::nullopt
                                                  : std::optional(WildcardPattern(filter.NotContainsText))});
        if (filter.SortDirection && sortBy == nullptr)
            sortBy = &filter;
    }

    std::vector<int> rows;
    for (int row = 0; row < source.rowCount(); ++row) {
        if (source.index(row, 0).data(ROW_HIDDEN_ROLE).toBool())
            continue;
        const bool passes = std::ranges::all_of(tests, [&](const ColumnTest& test) {
            const QString text = source.index(row, test.column).data(Qt::DisplayRole).toString();
            return (!test.contains || test.contains->Matches(text)) &&
                   (!test.notContains || !test.notContains->Matches(text));
        });
        if (passes)
            rows.push_back(row);
    }
    if (sortBy == nullptr)
        return rows;

    QCollator collator;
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
        if (isNumber(a) && isNumber(b))
            return a.toDouble() < b.toDouble();
        return collator.compare(a.toString(), b.toString()) < 0;
    };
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
    for (auto& filter : _filters)
        filter.IsOpened = false;
    if (current != nullptr)
        current->IsOpened = true;
}

ColumnHeadersFilter* ExDataGridBase::OpenFilter(int column)
{
    const auto found = std::ranges::find_if(_filters, [column](const auto& filter) { return filter.Index == column; });
    if (found == _filters.end())
        return nullptr;
    SetCurrentFilter(&*found);
    _currentColumn = column;

    auto* popup = new ColumnHeadersFilter(*found, _filters, this);
    _openFilter = popup;
    popup->SetItemSource = [grid = QPointer<ExDataGridBase>(this)] {
        if (grid) {
            grid->SetItemSource();
            for (auto& filter : grid->_filters)
                filter.SetIcon();
        }
    };
    const QRect button = _header->ButtonRect(column);
    const QPoint below = _header->mapToGlobal(QPoint(button.right() - popup->width() + 1, button.bottom() + 1));
    popup->move(below);
    popup->show();
    popup->ContainsBox()->setFocus();
    return popup;
}

int ExDataGridBase::SourceRow(int shownRow) const
{
    const auto& rows = _proxy->Rows();
    return shownRow >= 0 && shownRow < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(shownRow)] : -1;
}

int ExDataGridBase::ShownRow(int sourceRow) const
{
    if (_source == nullptr)
        return -1;
    return _proxy->mapFromSource(_source->index(sourceRow, 0)).row();
}

} // namespace quorvik::app
