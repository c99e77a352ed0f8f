#include "app/shell/catalogue_grid.h"

#include "app/controls/document_text.h"
#include "app/controls/is_match.h"
#include "app/controls/texts.h"
#include "app/shell/qvk_service_ex.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace quorvik::app {

namespace {

QDateTime dateTimeOf(const DateTime& value)
{
    return QDateTime(QDate(value.Year(), value.Month(), value.Day()),
                     QTime(value.Hour(), value.Minute(), value.Second()));
}

} // namespace

QString ExtProjectInfo::Name() const
{
    return TextOf(_info->Name);
}

QString ExtProjectInfo::Desc() const
{
    return TextOf(_info->Desc);
}

QString ExtProjectInfo::Owner() const
{
    return TextOf(_info->Owner);
}

QString ExtProjectInfo::Tags() const
{
    QStringList tags;
    for (const std::string& tag : _info->Tags)
        tags << QString::fromStdString(tag);
    return tags.join(QLatin1Char(','));
}

QString ExtProjectInfo::Share() const
{
    switch (_info->Access) {
    case models::Shared::None:
        return Texts::Get("Shared__None");
    case models::Shared::Read:
        return Texts::Get("Shared__Read");
    case models::Shared::Write:
        return Texts::Get("Shared__Write");
    default:
        return {};
    }
}

QDateTime ExtProjectInfo::Created() const
{
    return dateTimeOf(_info->Created());
}

QDateTime ExtProjectInfo::Updated() const
{
    return dateTimeOf(_info->Updated());
}

QString ExtProjectInfo::CreatedShort() const
{
    return QLocale().toString(Created().date(), QLocale::ShortFormat);
}

QString ExtProjectInfo::UpdatedShort() const
{
    return QLocale().toString(Updated().date(), QLocale::ShortFormat);
}

QString DescStringConverter(const QString& value)
{
    const qsizetype lineEnd = value.indexOf(QLatin1Char('\r'));
    if (lineEnd < 0)
        return value;
    QString shown = value;
    shown.insert(lineEnd, QStringLiteral(" ..."));
    return shown;
}

namespace {

QLocale localeOf(const std::optional<QString>& language)
{
    return language ? QLocale(*language) : QLocale();
}

/// The default text of a date-time: the short date, then the long time.
QString defaultForm(const QLocale& locale)
{
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
}

/// Two-digit years up to 49 are of this century, as users of short dates mean them.
constexpr int LAST_TWO_DIGIT_YEAR_OF_THIS_CENTURY = 49;

QDateTime readDefault(const QLocale& locale, const QString& text)
{
    for (const QString& form :
         {defaultForm(locale), locale.dateTimeFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::ShortFormat)}) {
        const QDateTime read = locale.toDateTime(text, form);
        if (!read.isValid())
            continue;
        const bool shortYear = form.contains(QLatin1String("yy")) && !form.contains(QLatin1String("yyyy"));
        if (shortYear && read.date().year() <= 1900 + LAST_TWO_DIGIT_YEAR_OF_THIS_CENTURY)
            return read.addYears(100);
        return read;
    }
    return {};
}

} // namespace

QString DateTimeStringConverter::Convert(const QVariant& value, const std::optional<QString>& format,
                                         const std::optional<QString>& language)
{
    if (value.metaType() != QMetaType::fromType<QDateTime>())
        return {};
    const QDateTime date = value.toDateTime();
    if (format)
        return localeOf(language).toString(date, *format);
    if (language)
        return QLocale(*language).toString(date, defaultForm(QLocale(*language)));
    return {};
}

QDateTime DateTimeStringConverter::ConvertBack(const QString& text, const std::optional<QString>& format,
                                               const std::optional<QString>& language)
{
    const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
    const QDateTime read = readDefault(QLocale(), text);
    if (!read.isValid())
        return midnight;
    if (!format && !language)
        return read;
    const QLocale locale = localeOf(language);
    const QString form = format ? *format : defaultForm(locale);
    const QDateTime back = locale.toDateTime(locale.toString(read, form), form);
    return back.isValid() ? back : midnight;
}

CatalogueModel::CatalogueModel(bool shared, QObject* parent) : RowTable(parent), _shared(shared)
{
    _columns = {CatalogueColumn::Name, CatalogueColumn::Desc, CatalogueColumn::Tags};
    if (shared)
        _columns.push_back(CatalogueColumn::Owner);
    _columns.insert(_columns.end(), {CatalogueColumn::Share, CatalogueColumn::Created, CatalogueColumn::Updated});
    for (const CatalogueColumn column : _columns)
        AddColumn(columnOf(column));
}

CatalogueModel::Column CatalogueModel::columnOf(CatalogueColumn column) const
{
    static const char* const IDS[] = {"ProjectOpenPage__ColumnName",   "ProjectOpenPage__ColumnDesc",
                                      "ProjectOpenPage__ColumnTags",   "ProjectOpenPage__ColumnOwner",
                                      "ProjectOpenPage__ColumnShare",  "ProjectOpenPage__ColumnCreated",
                                      "ProjectOpenPage__ColumnUpdated"};
    Column shown{.header = Texts::Get(IDS[static_cast<int>(column)]),
                 .get = [column](const ExtProjectInfo& row) -> QVariant { return FilterText(row, column); },
                 .marksRefused = false};
    switch (column) {
    case CatalogueColumn::Desc:
        shown.show = [](const ExtProjectInfo& row) -> QVariant { return DescStringConverter(row.Desc()); };
        break;
    case CatalogueColumn::Created:
        shown.show = [](const ExtProjectInfo& row) -> QVariant { return row.CreatedShort(); };
        break;
    case CatalogueColumn::Updated:
        shown.show = [](const ExtProjectInfo& row) -> QVariant { return row.UpdatedShort(); };
        break;
    default:
        break;
    }
    if (_shared)
        return shown;
    // Only the own projects take an edit, and only of what their owner wrote.
    switch (column) {
    case CatalogueColumn::Name:
        shown.set = [](ExtProjectInfo& row, const QVariant& value) {
            if (value.toString().isEmpty())
                return false;
            row.ProjectInfo()->Name = value.toString().toStdString();
            return true;
        };
        break;
    case CatalogueColumn::Desc:
        shown.set = [](ExtProjectInfo& row, const QVariant& value) {
            row.ProjectInfo()->Desc = value.toString().toStdString();
            return true;
        };
        break;
    case CatalogueColumn::Tags:
        shown.set = [](ExtProjectInfo& row, const QVariant& value) {
            row.ProjectInfo()->Tags.Clear();
            for (const QString& tag : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                row.ProjectInfo()->Tags.push_back(tag.toStdString());
            return true;
        };
        break;
    default:
        break;
    }
    return shown;
}

void CatalogueModel::RemoveRow(int id)
{
    for (int row = 0; row < rowCount(); ++row)
        if (RowAt(row).Id() == id) {
            RemoveRowAt(row);
            return;
        }
}

QString CatalogueModel::FilterText(const ExtProjectInfo& row, CatalogueColumn column)
{
    const auto stamp = [](const QDateTime& value) {
        return QLocale().toString(value.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
               QLocale().toString(value.time(), QLocale::LongFormat);
    };
    switch (column) {
    case CatalogueColumn::Name:
        return row.Name();
    case CatalogueColumn::Desc:
        return row.Desc();
    case CatalogueColumn::Tags:
        return row.Tags();
    case CatalogueColumn::Owner:
        return row.Owner();
    case CatalogueColumn::Share:
        return row.Share();
    case CatalogueColumn::Created:
        return stamp(row.Created());
    case CatalogueColumn::Updated:
        return stamp(row.Updated());
    }
    return {};
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ExtProjectInfo& row = RowAt(index.row());
    if (role == Qt::ToolTipRole)
        return _columns[static_cast<std::size_t>(index.column())] == CatalogueColumn::Desc ? QVariant(row.Desc())
                                                                                           : QVariant();
    if (role == Qt::ForegroundRole) {
        // A project that is open in the application is drawn in green.
        QVKServiceEx* service = QVKServiceEx::Entity();
        return service && service->ExistLoadProject(row.Id()) ? QColor(0x1b, 0x7f, 0x3b) : QColor(Qt::black);
    }
    return RowTable::data(index, role);
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const Ref<service::ProjectInfo> info = RowAt(index.row()).ProjectInfo();
    if (!RowTable::setData(index, value, role))
        return false;
    emit Edited(info);
    return true;
}

std::optional<std::vector<int>> FilterCatalogue(const std::vector<ExtProjectInfo>& rows,
                                                const std::vector<CatalogueColumn>& columns,
                                                const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    if (filters.size() != columns.size())
        return std::nullopt;
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const auto& direction = filters[index].SortDirection;
        if (!direction)
            continue;
        const CatalogueColumn column = columns[index];
        const bool ascending = *direction == Qt::AscendingOrder;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const ExtProjectInfo& left = rows[static_cast<std::size_t>(ascending ? a : b)];
            const ExtProjectInfo& right = rows[static_cast<std::size_t>(ascending ? b : a)];
            if (column == CatalogueColumn::Created)
                return left.Created() < right.Created();
            if (column == CatalogueColumn::Updated)
                return left.Updated() < right.Updated();
            return collator.compare(CatalogueModel::FilterText(left, column),
                                    CatalogueModel::FilterText(right, column)) < 0;
        });
    }
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const ColumnHeaderFilterViewModel& filter = filters[index];
        const auto keep = [&](const QString& pattern, bool wanted) {
            if (pattern.isEmpty())
                return;
            const WildcardPattern compiled(pattern);
            std::erase_if(order, [&](int row) {
                const QString value = CatalogueModel::FilterText(rows[static_cast<std::size_t>(row)], columns[index]);
                return value.isEmpty() || compiled.Matches(value) != wanted;
            });
        };
        keep(filter.ContainsText, true);
        keep(filter.NotContainsText, false);
    }
    return order;
}

namespace {

constexpr int NAME_COLUMN_WIDTH = 240;

} // namespace

CatalogueGrid::CatalogueGrid(bool shared, QWidget* parent) : ExDataGridTemplateControl(parent)
{
    _model = new CatalogueModel(shared, this);
    View()->setSelectionBehavior(QAbstractItemView::SelectRows);
    View()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    View()->setContextMenuPolicy(Qt::CustomContextMenu);
    // An edit of a stored project begins only when asked for with F2: a letter typed into the list while a row is
    // selected starts none, and a double-click opens the project.
    View()->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Dropped files pass through to the page, which imports them.
    View()->setAcceptDrops(false);
    View()->viewport()->setAcceptDrops(false);
    View()->verticalHeader()->hide();
    // A row is one line: a description longer than its cell ends in an ellipsis, rather than at the last word that
    // fits with nothing to say that more follows.
    View()->setWordWrap(false);
    SetItemsSource(_model);
    // The name and the description are what one reads a catalogue by: the description takes the spare width, and
    // the name as much as most names need.
    QHeaderView* header = View()->horizontalHeader();
    header->setStretchLastSection(false);
    const std::vector<CatalogueColumn>& columns = _model->Columns();
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const int section = static_cast<int>(index);
        if (columns[index] == CatalogueColumn::Desc)
            header->setSectionResizeMode(section, QHeaderView::Stretch);
        else if (columns[index] == CatalogueColumn::Name)
            header->resizeSection(section, NAME_COLUMN_WIDTH);
    }
}

std::vector<int> CatalogueGrid::FilterAndSorting(const QAbstractItemModel& source,
                                                 const std::vector<ColumnHeaderFilterViewModel>& filters)
{
    const std::optional<std::vector<int>> rows = FilterCatalogue(_model->Rows(), _model->Columns(), filters);
    if (!rows) {
        // Filters that do not fit the columns leave the rows as the server gave them, and the count as it was.
        std::vector<int> all(static_cast<std::size_t>(source.rowCount()));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }
    _filteredSourceCount = static_cast<int>(rows->size());
    emit ExecFilter();
    return *rows;
}

const ExtProjectInfo* CatalogueGrid::RowAt(int shownRow) const
{
    const int source = SourceRow(shownRow);
    if (source < 0 || source >= static_cast<int>(_model->Rows().size()))
        return nullptr;
    return &_model->Rows()[static_cast<std::size_t>(source)];
}

std::vector<ExtProjectInfo> CatalogueGrid::SelectedRows() const
{
    std::vector<ExtProjectInfo> rows;
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
        if (const ExtProjectInfo* row = RowAt(index.row()))
            rows.push_back(*row);
    return rows;
}

} // namespace quorvik::app
