#pragma once

#include "app/controls/row_table.h"
#include "app/production/activity_grid_delegate.h"
#include "app/production/station_info.h"

#include <functional>
#include <memory>
#include <vector>

namespace quorvik::app {

class ActivityDialog;

/// Roles of the activity grids' cells beyond Qt's own.
namespace ActivityCellRole {
/// The choices of a drop-down cell, as texts; absent for a cell typed as text.
inline constexpr int Choices = Qt::UserRole + 41;
/// The position of the cell's value among its choices (-1 for none); written by the drop-down.
inline constexpr int ChoiceIndex = Qt::UserRole + 42;
/// The tag of a cell ("Assignments" for an assignments cell).
inline constexpr int CellTag = Qt::UserRole + 43;
} // namespace ActivityCellRole

/// The drop-downs and text boxes of the station and tooling grids. Every editor is first shown to the dialog, which
/// opens a drop-down's list.
class ActivityCellDelegate : public ActivityGridDelegate
{
    Q_OBJECT

public:
    ActivityCellDelegate(ActivityDialog& dialog, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// One line of the station activity grid: a station group's header, a station activity, or the grid of the
/// tooling activities below one.
struct StationActivityLine
{
    enum class Kind
    {
        Group,
        Station,
        Details,
    };

    Kind kind = Kind::Group;
    StationInfoCollection* group = nullptr;
    std::shared_ptr<StationInfo> row;

    friend bool operator==(const StationActivityLine&, const StationActivityLine&) = default;
};

/// The station activity grid: a header row per station group, a row per station activity and, below a row whose
/// tooling activities are shown, one row that holds their grid.
class StationActivityTableModel : public RowTable<StationActivityLine>
{
    Q_OBJECT

public:
    /// The columns, by the names their handlers know them by.
    enum Column
    {
        StationActivity_Tooling_ShowToolingActivities,
        StationActivity_Product,
        StationActivity_Process,
        StationActivity_Assignments,
        StationActivity_WorkTime,
        StationActivity_Dispersion,
        StationActivity_Defectives,
        StationActivity_Position,
        StationActivity_Behavior,
        StationActivity_Activation,
        StationActivityColumnCount
    };

    using RowKind = StationActivityLine::Kind;
    using Line = StationActivityLine;

    StationActivityTableModel(ActivityDialog& dialog, QObject* parent);

    /// Lays the groups out again as lines.
    void Reset(const std::vector<std::shared_ptr<StationInfoCollection>>& groups);
    const std::vector<Line>& Lines() const { return Rows(); }
    /// The tag of a column, as the dialog's handlers know it; empty for the check box column.
    static QString ColumnTag(int column);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

/// The tooling activities of one station row.
class ToolingActivityTableModel : public RowTable<std::shared_ptr<ToolingInfo>>
{
    Q_OBJECT

public:
    enum Column
    {
        StartCondition,
        ToolingAsset,
        Quantity,
        ToolOperation,
        Assignments,
        WorkTime,
        Position,
        Behavior,
        ColumnCount
    };

    ToolingActivityTableModel(ActivityDialog& dialog, std::shared_ptr<StationInfo> owner, QObject* parent);

    const std::shared_ptr<StationInfo>& Owner() const { return _owner; }
    /// The tag of a column: "StationActivity_Tooling_" and its name.
    static QString ColumnTag(int column);
    /// Tells the grid that every cell of a row may show another value.
    void RowChanged(const ToolingInfo& row);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<StationInfo> _owner;
};

} // namespace quorvik::app
