#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QTableWidget;

namespace quorvik::models {
class Product;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBoxControl;
class ProjectPane;

/// One row of the product master: the product and its name and description as the grid shows them.
struct ProductPart : public Observable
{
    Ref<models::Product> Product;
    QString ProductName;
    QString ProductDesc;
};

/// Keeps the project's product list: one row per product with its name and description, and a menu that adds and
/// deletes products. Typing goes straight into the products; a name that another product has is marked and kept
/// out.
class ProductMasterDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    static constexpr int COLUMN_NAME = 0;
    static constexpr int COLUMN_DESC = 1;

    explicit ProductMasterDialog(QWidget* pane);
    ~ProductMasterDialog() override;

    /// Takes the pane's project and rebuilds the rows; nothing without a pane.
    void Show();
    void ProductDisplay();
    void CloseWindow();

    /// The first of "Product" + start, "Product" + (start + 1), ... that no product carries.
    QString GenerateProductTitle(int start) const;
    /// Drops the product from the static transports of the first floor; true when anything was dropped.
    bool DeleteStaticTransportActivities(const models::Product& product);

    /// The menu of a right click on a row (-1: on free space); it makes the row's product the target of Delete.
    std::unique_ptr<QMenu> DataGrid_Product_RightTapped(int row);
    void Add_Click();
    void Delete_Click();
    void DataGrid_Product_name_TextChanged(ExTextBoxControl& box, ProductPart& row);
    void DataGrid_Product_desc_TextChanged(ExTextBoxControl& box, ProductPart& row);

    std::vector<std::shared_ptr<ProductPart>> Products;
    Ref<models::Project> MyProject;
    Ptr<models::Product> SelectProduct;

protected:
    /// Shown again with its pane, as after the run page, which gives a project without products its first one: rows
    /// that no longer match the project's products are made anew.
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* DataGrid_Product = nullptr;

    ProjectPane* pane() const;
    /// Whether the rows still show the project's products, each with its name and description, in their order.
    bool showsProducts() const;

    bool _placed = false;
};

} // namespace quorvik::app
