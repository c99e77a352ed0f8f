#pragma once

#include "app/controls/dialog_bases.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quorvik::models {
class Assignee;
struct Operation;
class StaticTransportActivity;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBox;
class ExTextBoxControl;
class ProjectPane;

/// Edits one static transport: a row per stop and a column per carried part, each cell what is loaded and unloaded
/// of that part there. The fields under the grid edit the selected cell and write at once. From here the user goes
/// on to choose the carried parts or the stops; closing returns to the activity dialog.
class TransportActivityControlDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    static inline const QString TAG_KEY_TRANSPORTWORK_LOCATION = QStringLiteral("TransportWok_Location");
    static inline const QString TAG_KEY_TRANSPORTWORK_OPERATION = QStringLiteral("TransportWok_Operation");
    /// Where a column's tag is kept in its header item.
    static constexpr int TAG_ROLE = Qt::UserRole;

    explicit TransportActivityControlDialog(QWidget* pane);
    ~TransportActivityControlDialog() override;

    /// Fills the dialog from the pane's active static transport.
    void Show();
    /// Rebuilds the grid; a row of 0 or more is selected again, and a material position of 0 or more made current.
    void CreateTransportActivityControlDataGrid(models::StaticTransportActivity& activity, int rowIndex, int colIndex);
    static QString GetOperationString(const models::Operation& operation);
    /// The names of the assigned members and teams, "EMPTY" and the position for an unnamed member.
    static QString GetAssignmentsValue(const models::ObjectList<models::Assignee>& assignments);
    void ClearOperationData();

    void DGrid_TransportWork_CurrentCellChanged();
    void DGrid_TransportWork_Tapped();
    /// A double tap on the header of column `section`.
    void DGrid_TransportWork_DoubleTapped(int section);
    void RoutingButton_Click();
    void MaterialButton_Click();
    void CloseWindow();

    int SelectedColIndex = -1;
    int SelectedRowIndex = -1;
    QString AssignmentsTitle;
    Ptr<models::StaticTransportActivity> MyStaticTransportActivity;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* DGrid_TransportWork = nullptr;
    QLabel* TextBlock_Location = nullptr;
    QLabel* TextBlock_Material = nullptr;
    QLabel* TransportActivityControl_TextBlock_Assignment = nullptr;
    ExTextBoxControl* TextBlock_Load_Quantity = nullptr;
    ExTextBoxControl* TextBlock_Load_Time = nullptr;
    ExTextBoxControl* TextBlock_Unload_Quantity = nullptr;
    ExTextBoxControl* TextBlock_Unload_Time = nullptr;
    QPushButton* RoutingButton = nullptr;
    QPushButton* MaterialButton = nullptr;

    /// The member of an operation that a field edits.
    enum class Field
    {
        LoadQuantity,
        LoadTime,
        UnloadQuantity,
        UnloadTime,
    };

    void buildForm();
    ProjectPane* pane() const;
    ExTextBoxControl* addField(QGridLayout& grid, int row, int column, const char* label, Field field);
    void fieldEdited(ExTextBox& box, Field field);
    void fieldLeft();
    models::Operation* selectedOperation() const;
    void fillFields(const models::Operation& operation);
    void enableFields(bool enabled);
    /// Hides this dialog and opens the stops' or the materials' dialog.
    void handOver(bool toStops);
    bool _placed = false;
};

} // namespace quorvik::app
