#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "app/production/production_process_rules.h"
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
