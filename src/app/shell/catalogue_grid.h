#pragma once

#include "app/controls/data_grid.h"
#include "app/controls/row_table.h"
#include "service/project_info.h"

#include <QDateTime>

namespace quorvik::app {

/// One catalogue row as the grids show it.
class ExtProjectInfo
{
public:
    explicit ExtProjectInfo(Ref<service::ProjectInfo> info) : _info(std::move(info)) {}

    const Ref<service::ProjectInfo>& ProjectInfo() const { return _info; }
    friend bool operator==(const ExtProjectInfo&, const ExtProjectInfo&) = default;
    int Id() const { return _info->Id; }
    QString Name() const;
    QString Desc() const;
    QString Owner() const;
    /// The tags joined with ",".
    QString Tags() const;
    /// The share level in words; empty for a system project.
    QString Share() const;
    QDateTime Created() const;
    QDateTime Updated() const;
    QString CreatedShort() const;
    QString UpdatedShort() const;

private:
    Ref<service::ProjectInfo> _info;
};

/// The columns of a catalogue grid.
enum class CatalogueColumn
{
    Name,
    Desc,
    Tags,
    Owner,
    Share,
    Created,
    Updated
};

/// The rows of one catalogue tab, as a table.
class CatalogueModel : public RowTable<ExtProjectInfo>
{
    Q_OBJECT

public:
    CatalogueModel(bool shared, QObject* parent = nullptr);

    const std::vector<CatalogueColumn>& Columns() const { return _columns; }
    bool IsShared() const { return _shared; }
    void RemoveRow(int id);

    QVariant data(const QModelIndex& index, int role) const override;
    /// Takes an edit of the name, description or tags into the row's record; an empty name is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// The text the filters test; the dates in the short date and long time of the current locale.
    static QString FilterText(const ExtProjectInfo& row, CatalogueColumn column);

signals:
    /// A committed edit changed a row's record.
    void Edited(quorvik::Ref<quorvik::service::ProjectInfo> info);

private:
    Column columnOf(CatalogueColumn column) const;

    bool _shared;
    std::vector<CatalogueColumn> _columns;
};

/// Sorts by each column that has a direction, in column order, then keeps the rows whose texts pass both patterns
/// of every column. Empty texts fail both. Nothing happens unless there is one filter per column.
std::optional<std::vector<int>> FilterCatalogue(const std::vector<ExtProjectInfo>& rows,
                                                const std::vector<CatalogueColumn>& columns,
                                                const std::vector<ColumnHeaderFilterViewModel>& filters);

/// A description of several lines shows its first line and " ...".
QString DescStringConverter(const QString& text);

/// Date-time texts of catalogue cells: in a format, or in a language's default form, or not at all.
class DateTimeStringConverter
{
public:
    /// Empty unless the value is a date-time and a format or a language is given; the format is read in the
    /// language's locale, else in the current one.
    static QString Convert(const QVariant& value, const std::optional<QString>& format,
                           const std::optional<QString>& language);
    /// Reads the text in the current locale, then through the format or the language's default form as Convert
    /// writes it; today at midnight when any step fails.
    static QDateTime ConvertBack(const QString& text, const std::optional<QString>& format,
                                 const std::optional<QString>& language);
};

/// The grid of one catalogue tab. After each pass it tells how many rows are left.
class CatalogueGrid : public ExDataGridTemplateControl
{
    Q_OBJECT

public:
    explicit CatalogueGrid(bool shared, QWidget* parent = nullptr);

    CatalogueModel* Model() const { return _model; }
    /// The rows left by the last pass.
    int FilteredSourceCount() const { return _filteredSourceCount; }
    /// The rows selected, in the order they were selected.
    std::vector<ExtProjectInfo> SelectedRows() const;
    const ExtProjectInfo* RowAt(int shownRow) const;

signals:
    void ExecFilter();

protected:
    std::vector<int> FilterAndSorting(const QAbstractItemModel& source,
                                      const std::vector<ColumnHeaderFilterViewModel>& filters) override;

private:
    CatalogueModel* _model;
    int _filteredSourceCount = 0;
};

/// The own projects, editable in name, description and tags.
class MyExDataGridUser : public CatalogueGrid
{
    Q_OBJECT

public:
    explicit MyExDataGridUser(QWidget* parent = nullptr) : CatalogueGrid(false, parent)
    {
        connect(this, &CatalogueGrid::ExecFilter, this, &MyExDataGridUser::ExecUserFilter);
    }

signals:
    void ExecUserFilter();
};

/// The projects that others share.
class MyExDataGridShare : public CatalogueGrid
{
    Q_OBJECT

public:
    explicit MyExDataGridShare(QWidget* parent = nullptr) : CatalogueGrid(true, parent)
    {
        connect(this, &CatalogueGrid::ExecFilter, this, &MyExDataGridShare::ExecShareFilter);
    }

signals:
    void ExecShareFilter();
};

} // namespace quorvik::app
