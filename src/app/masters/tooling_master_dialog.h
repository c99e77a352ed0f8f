#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QMenu;
class QTableWidget;

namespace quorvik::models {
class Project;
class Tooling;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBox;
class ExTextBoxControl;
class ProjectPane;

/// One row of the tooling master: the tooling and its values as the grid shows them.
struct ToolingMaster : public Observable
{
    /// A row for the tooling, or the defaults of a new one without.
    explicit ToolingMaster(Ptr<models::Tooling> tooling);

    QString Name;
    QString Stock;
    QString SetTime;
    QString ReleaseTime;
    QString Life;
    /// The text box of the row's life cell, once the cell is there.
    QPointer<ExTextBoxControl> LifeControl;
    /// 0 hours, 1 counts.
    int LifeUnit = 0;
    /// 0 shorter first, 1 longer first.
    int UsagePolicy = 0;
    Ptr<models::Tooling> ProjectTooling;
};

/// Keeps the project's toolings: name, stock, set and release times, life with its unit, and the usage policy.
/// Rows are added, moved (menu or dragging the row header) and deleted while no tooling activity uses them.
class ToolingMasterDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    enum Column
    {
        COLUMN_NAME,
        COLUMN_QUANTITY,
        COLUMN_SET_TIME,
        COLUMN_RELEASE_TIME,
        COLUMN_LIFE,
        COLUMN_LIFE_UNIT,
        COLUMN_USAGE_POLICY,
        COLUMN_COUNT
    };

    explicit ToolingMasterDialog(QWidget* pane);
    ~ToolingMasterDialog() override;

    /// Takes the pane's project, the choice texts and the rows anew; nothing without a pane.
    void Show();
    void CloseWindow();

    /// The first of "Tool" + start, "Tool" + (start + 1), ... that no tooling carries.
    QString GenerateToolingName(int start) const;
    bool IsSetTooling(Ptr<models::Tooling> tooling) const;

    /// The menu of a right click on a row (-1: where no row is); the row becomes the selected one.
    std::unique_ptr<QMenu> DataGrid_ToolingMaster_RightTapped(int row);
    void AddTooling();
    void MoveUpTooling(int row);
    void MoveDownTooling(int row);
    /// Moves a row, and the tooling with it, as dragging does.
    void MoveTooling(int from, int to);
    /// A row drag: its start records the row, the drop moves it onto the row dropped on.
    void Grid_DragStarting(int row);
    void Grid_Drop(int row);
    /// Deletes the selected row's tooling.
    void DeleteTooling();

    void DataGrid_Name_TextChanged(ExTextBoxControl& box, ToolingMaster& row);
    void DataGrid_Name_LostFocus();
    void DataGrid_Quantity_TextChanged(ExTextBoxControl& box, ToolingMaster& row);
    void DataGrid_SetTime_TextChanged(ExTextBoxControl& box, ToolingMaster& row);
    void DataGrid_ReleaseTime_TextChanged(ExTextBoxControl& box, ToolingMaster& row);
    void DataGrid_Life_TextChanged(ExTextBoxControl& box, ToolingMaster& row);
    /// The life cell is there: the row keeps its box for the life rule of a change of unit.
    void DataGrid_Life_Loaded(ExTextBoxControl& box, ToolingMaster& row);
    void Combo_LifeUnit_SelectionChanged(int key, ToolingMaster& row);
    void Combo_UsagePolicy_SelectionChanged(int key, ToolingMaster& row);

    /// The choices of the life unit and the usage policy, by the model's value, in the interface language.
    static std::map<int, QString> LifeUnitItems;
    static std::map<int, QString> UsagePolicyItems;

    std::vector<std::shared_ptr<ToolingMaster>> ToolingMasters;
    Ref<models::Project> MyProject;
    int DragToolingIndex = -1;
    std::shared_ptr<ToolingMaster> DragTooling;
    std::shared_ptr<ToolingMaster> DropTooling;

private:
    QTableWidget* DataGrid_ToolingMaster = nullptr;

    ProjectPane* pane() const;
    void showRows();
    void addRowCells(int at);
    /// The life rule: counts are whole, hours are kept as typed.
    void applyLife(ExTextBoxControl& box, ToolingMaster& row);
    void openMenu(int row, QPoint at);

    bool _placed = false;
};

} // namespace quorvik::app
