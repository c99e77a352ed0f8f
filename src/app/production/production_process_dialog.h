#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QTableWidget;

namespace quorvik::models {
class Product;
class ProductionProcess;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBoxControl;
class ProjectPane;

/// A row of the product grid: a master product and whether the selected production process makes it. (The
/// product master has its own row of the same shape without the check.)
struct ProductCheckPart : Observable
{
    Ref<models::Product> Product;
    QString ProductName;
    QString ProductDesc;
    bool IsChecked = false;
};

/// A row of the production process grid. The name and description are copies taken when the row is made; edits
/// go to the production process itself.
struct ProductionProcessPart : Observable
{
    QString ProductionProcessName;
    QString Desc;
    /// How the process pane draws it: 0 hidden, 1 as one box, 2 expanded.
    int Visibility = 0;
    QString Group;
    std::map<int, QString> VisibleStatus;
    /// Made when the row is selected.
    std::optional<std::vector<std::shared_ptr<ProductCheckPart>>> Products;
    Ref<models::ProductionProcess> MyProduction;
};

using ProductionProcessRow = std::shared_ptr<ProductionProcessPart>;

/// The column tags by which the rows sort.
namespace ProductionProcessColumn {
inline const QString NAME = QStringLiteral("ProductionProcess");
inline const QString DESCRIPTION = QStringLiteral("Description");
inline const QString STATUS = QStringLiteral("Status");
} // namespace ProductionProcessColumn

/// How a column is sorted.
enum class SortDirection
{
    None,
    Ascending,
    Descending,
};

/// The rules of the production process dialog, over the document.
namespace ProductionProcessRules {

/// The three status texts, by the value of the visibility.
std::map<int, QString> VisibleStatus();
/// The row of a production process, with its name, description and visibility.
ProductionProcessRow MakeRow(const Ref<models::ProductionProcess>& productionProcess);
/// One product row per master product, checked when the production process makes it.
std::vector<std::shared_ptr<ProductCheckPart>> ProductRows(const models::Project& project,
                                                           const models::ProductionProcess& productionProcess);

/// Whether another row's production process already has the name. The model keeps names trimmed, so the new name
/// is compared as it will be stored.
bool IsNameTaken(const std::vector<ProductionProcessRow>& rows, const ProductionProcessPart& row, const QString& name);

/// The production process makes the product from now on; a product it makes already is not added twice.
void LinkProduct(models::ProductionProcess& productionProcess, const Ref<models::Product>& product);
/// The production process no longer makes the product. When no production process makes it any more, its goals
/// and orders leave every production schedule.
void UnlinkProduct(models::Project& project, models::ProductionProcess& productionProcess,
                   const models::Product& product);

/// Removes the production process with the activities of its processes. A transport that still has its other end
/// in another production process stays, with this end cleared.
void DeleteProductionProcess(models::Project& project, models::ProductionProcess& productionProcess);

/// The rows ordered by the column of the tag after a click on its header, which had `direction`: ascending
/// unless it was ascending already. Equal keys keep their order. `direction` becomes the column's new direction;
/// an unknown tag leaves the rows and the direction as they are.
std::vector<ProductionProcessRow> SortRows(const std::vector<ProductionProcessRow>& rows, const QString& tag,
                                           SortDirection& direction);

} // namespace ProductionProcessRules

/// Lists the production processes of the project: their names, descriptions and how the process pane shows them,
/// and for the selected one the products it makes. Every edit goes straight into the project. The row menu opens
/// the product variants, deletes a production process and copies one alone, with its activities, or with copies
/// of its stations.
class ProductionProcessDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    /// The grid's columns, by position.
    enum Column
    {
        NameColumn,
        DescColumn,
        StatusColumn,
        SettingColumn,
        ColumnCount,
    };
    /// The product grid's columns.
    enum ProductColumn
    {
        CheckColumn,
        ProductNameColumn,
        ProductDescColumn,
        ProductColumnCount,
    };

    /// Fills the dialog once.
    explicit ProductionProcessDialog(QWidget* pane);
    ~ProductionProcessDialog() override;

    /// Rebuilds both grids from the project and selects the first row.
    void show();
    /// Hides the dialog through the pane.
    void CloseWindow();

    /// The rows in project order; the grid may show them sorted.
    const std::vector<ProductionProcessRow>& ProductionProcess() const { return _rows; }
    /// The rows in the order the grid shows them.
    const std::vector<ProductionProcessRow>& ShownRows() const { return _shown; }
    ProductionProcessRow SelectedRow() const;
    void SelectRow(int shownRow);
    /// The row the menu acts on.
    ProductionProcessRow SelectedProductionProcess;
    Ref<models::Project> MyProject;
    std::map<int, QString> VisibleStatus;

    ProductionProcessRow MakeProductionProcessPart(const Ref<models::ProductionProcess>& productionProcess);

    // What the user does, by cell or menu entry.

    void ProductDisplay(const ProductionProcessRow& row);
    void DataGrid_Product_CheckBox_Click(ProductCheckPart& product, bool checked);
    void DataGrid_ProductionProcess_processname_TextChanged(ProductionProcessPart& row, ExTextBoxControl& box);
    void DataGrid_ProductionProcess_desc_TextChanged(ProductionProcessPart& row, ExTextBoxControl& box);
    void CBox_Process_SelectionChanged(ProductionProcessPart& row, int visibility);
    /// A click on a column's header.
    void DataGrid_ProductionProcess_Sorting(int column);
    SortDirection ColumnDirection(int column) const { return _directions.at(static_cast<std::size_t>(column)); }
    /// The row menu of a shown row; null when there is no such row.
    QMenu* ShowProductionProcessMenu(int shownRow);
    void Property_Click();
    void Parts_Click();
    void Delete_Click();
    void HideAll_Click();
    void Copy_Click();
    void CopyWithActivity_Click();
    void CopyWithStation_Click();

signals:
    void ProcessingStart();
    void ProcessingEnd();

private:
    QTableWidget* DataGrid_ProductionProcess = nullptr;
    QTableWidget* DataGrid_Product = nullptr;

    void buildForm();
    ProjectPane* pane() const;
    void showRows(int selectRow);
    void fillRow(int shownRow, const ProductionProcessRow& row);
    /// Selects the row when one of its cell editors gets the focus.
    void selectOnFocus(QWidget& cell, const ProductionProcessRow& row);
    void DataGrid_ProductionProcess_Select();
    void toggleProductIndividual(int tabType);
    /// Adds the row of a new copy and redraws the process diagram and, after activities were copied, the floor.
    void copied(const Ref<models::ProductionProcess>& copy, bool reloadLayout);

    std::vector<ProductionProcessRow> _rows;
    std::vector<ProductionProcessRow> _shown;
    std::vector<SortDirection> _directions;
    /// The status boxes' links to their rows, which end with each refill.
    std::vector<Connection> _rowConnections;
    bool _filling = false;
    bool _placed = false;
};

} // namespace quorvik::app
