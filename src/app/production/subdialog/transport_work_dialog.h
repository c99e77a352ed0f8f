#pragma once

#include "app/controls/dialog_bases.h"
#include "app/production/subdialog/routing_info.h"
#include "base/signal.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace quorvik::models {
class Node;
class Port;
class TransportWork;
} // namespace quorvik::models

namespace quorvik::app {

class FloatingContent;
class ProjectPane;

/// Edits the stops of the static transport that the pane has active: which ports and nodes of the first layout the
/// transporter visits, in which order, and which of the routes found between two stops it takes. The floor plan stays
/// usable meanwhile, so that pressing a port or node there picks its location. Nothing reaches the activity before
/// Update; Update, Cancel and closing return to the transport activity control dialog.
class TransportWorkDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    /// Grid columns.
    enum Column
    {
        ColumnLocation = 0,
        ColumnRoute = 1,
        ColumnDistance = 2,
    };

    explicit TransportWorkDialog(QWidget* pane);
    ~TransportWorkDialog() override;

    /// Fills the lists from the active static transport and starts a route search.
    void Show();
    /// Makes the location of a pressed port or node (the node when both are given) the single selection.
    void SelectLocationList(Ptr<models::Port> port, Ptr<models::Node> node);

    /// The sum of the chosen routes' lengths with its unit; empty while no row has a chosen route.
    QString TotalDistance() const { return GetTotalDistance(); }
    QString GetTotalDistance() const;

    /// Records the routes found for the leg that starts at row `index`; true when they are the ones it already has.
    bool setResults(int index, const std::optional<std::vector<Routing>>& candidates,
                    const std::optional<List<Ref<models::TransportWork>>>& workItems);

    void SelectButton_Click();
    void DeselectButton_Click();
    /// Opens the reorder menu of the row at a point of the grid's viewport.
    void DataGrid_Routing_RightTapped(QPoint position);
    void MoveUpRoutingInfo(int index);
    void MoveDownRoutingInfo(int index);
    /// The user chose candidate `candidate` in the route chooser of a row.
    void ComboBox_SelectionChanged(int row, int candidate);
    void UpdateButton_Click();
    void CancelButton_Click();
    void CloseWindow();
    void ListBox_Location_SelectionChanged();
    /// The row under a point of the grid's viewport, -1 when none.
    int GetDataGridRowIndex(QPoint position) const;

    std::vector<LocationInfo> LocationList;
    std::vector<std::unique_ptr<RoutingInfo>> RoutingInfoList;
    models::UnitOfLength UnitOfLength = models::UnitOfLength::m;
    /// The port or node view highlighted for the selected location.
    QPointer<FloatingContent> SelectedElement;

    /// True while a route search runs.
    bool IsSearching() const;

Q_SIGNALS:
    void PropertyChanged(const QString& name);

private:
    /// The menu of the last right tap, while it is open.
    QPointer<QMenu> RowMenu;

    QListWidget* ListBox_Location = nullptr;
    QTableWidget* DataGrid_Routing = nullptr;
    QLabel* TextBlock_TotalDistance = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* DeselectButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void buildForm();
    ProjectPane* pane() const;
    void searchRoutingLine(std::optional<List<Ref<models::TransportWork>>> workItems);
    void searchCompleted(bool cancelled, const QString& error);
    void refreshTotalDistance();
    void clearOnwardRoute(RoutingInfo& row);
    /// Shows the rows again after they were added, removed or moved.
    void showRows();
    void showRow(int row);
    int selectedRow() const;
    std::unique_ptr<RoutingInfo> makeRow(const QString& name, Ptr<models::PathPoint> point) const;

    std::unique_ptr<RoutingProcess> _search;
    std::vector<Connection> _rowConnections;
    bool _placed = false;
};

} // namespace quorvik::app
