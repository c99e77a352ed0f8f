/*
 * Shows the project's products as editable rows and writes each accepted edit straight into the
 * product. Show takes the project from the pane, and ProductDisplay then builds one ProductPart
 * and two text boxes per product. Adding and deleting change the project first and rebuild all
 * rows afterwards, so the row list and the grid share their indexes. The right-click menu stores
 * the product under the pointer in SelectProduct, which Delete_Click then uses. When the window is
 * shown again, the rows are compared with the project and rebuilt only if they differ.
 */
#include "app/masters/product_master_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/empty_view_hint.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/text.h"
#include "models/document/document.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

// Sizes in pixels; the first two are the least that the grid may shrink to.
constexpr int PRODUCT_GRID_WIDTH = 460;
constexpr int PRODUCT_GRID_HEIGHT = 320;
constexpr int PRODUCT_NAME_WIDTH = 180;

} // namespace

// Builds the empty grid only. The rows need a project, which arrives with Show.
ProductMasterDialog::ProductMasterDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    QVBoxLayout* layout =
        MasterGrid::FrameGridDialog(*this, QStringLiteral("ProductMasterDialog__Title"), [this] { CloseWindow(); });
    DataGrid_Product = MasterGrid::MakeGrid(
        this, QStringLiteral("DataGrid_Product"),
        {Texts::Get("ProductMasterDialog__Column_Name"), Texts::Get("ProductMasterDialog__Column_Desc")});
    DataGrid_Product->setMinimumSize(PRODUCT_GRID_WIDTH, PRODUCT_GRID_HEIGHT);
    MasterGrid::FitColumn(*DataGrid_Product, COLUMN_NAME, PRODUCT_NAME_WIDTH);
    MasterGrid::FitWidth(*DataGrid_Product);
    DataGrid_Product->setToolTip(Texts::Get("ProductMasterDialog__GridTip"));
    // Takes its text from the tooltip, so the tooltip has to be set before this call.
    ShowHintWhileEmpty(*DataGrid_Product, DataGrid_Product->toolTip());
    layout->addWidget(DataGrid_Product);
    MasterGrid::RouteGridContextMenu(*DataGrid_Product, [this](int row, QPoint at) {
        MasterGrid::ExecMenu(DataGrid_Product_RightTapped(row), *DataGrid_Product->viewport(), at);
    });
}

// Defined here, where the model types are complete; the header only declares them, yet holds
// handles to them.
ProductMasterDialog::~ProductMasterDialog() = default;

ProjectPane* ProductMasterDialog::pane() const
{
    // Null when the dialog has no such pane above it; the callers test for that.
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

void ProductMasterDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // Must come before ProductDisplay, which uses the project without testing it.
    MyProject = owner->MyProject();
    ProductDisplay();
    FitFrame(Frame(), _placed);
}

// Throws away every row and cell and makes them anew from the project. MyProject must be set.
void ProductMasterDialog::ProductDisplay()
{
    Products.clear();
    for (const Ref<models::Product>& product : MyProject->Masters().Products()) {
        auto row = std::make_shared<ProductPart>();
        row->Product = product;
        row->ProductName = TextOf(product->Name());
        row->ProductDesc = TextOf(product->Desc());
        Products.push_back(row);
    }
    DataGrid_Product->clearContents();
    DataGrid_Product->setRowCount(static_cast<int>(Products.size()));
    const auto open = [this](int row, QPoint at) {
        MasterGrid::ExecMenu(DataGrid_Product_RightTapped(row), *DataGrid_Product->viewport(), at);
    };
    for (int at = 0; at < static_cast<int>(Products.size()); ++at) {
        // The handlers below capture this shared pointer by value, so a row stays alive for them
        // even after Products is cleared.
        const std::shared_ptr<ProductPart> row = Products[static_cast<std::size_t>(at)];
        ExTextBoxControl* name =
            MasterGrid::TextCell(*DataGrid_Product, at, COLUMN_NAME, row->ProductName, ValidationType::None, false);
        ExTextBoxControl* desc =
            MasterGrid::TextCell(*DataGrid_Product, at, COLUMN_DESC, row->ProductDesc, ValidationType::None, true);
        MasterGrid::GiveBackBlankNames(*name);
        connect(name, &ExTextBoxControl::TextEdited, this,
                [this, name, row] { DataGrid_Product_name_TextChanged(*name, *row); });
        connect(desc, &ExTextBoxControl::TextEdited, this,
                [this, desc, row] { DataGrid_Product_desc_TextChanged(*desc, *row); });
        MasterGrid::RouteContextMenu(*name, *DataGrid_Product, at, open);
        MasterGrid::RouteContextMenu(*desc, *DataGrid_Product, at, open);
    }
    DataGrid_Product->clearSelection();
    // Leaves no cell current, so no row looks chosen after a rebuild.
    DataGrid_Product->setCurrentCell(-1, -1);
    // CloseWindow hides the grid, so it has to be made visible again here.
    DataGrid_Product->setVisible(true);
}

void ProductMasterDialog::showEvent(QShowEvent* event)
{
    FloatingDialogBase::showEvent(event);
    // MyProject is empty until the first Show. The comparison spares a rebuild, which would
    // replace the text boxes, when nothing has changed.
    if (MyProject && !showsProducts())
        ProductDisplay();
}

bool ProductMasterDialog::showsProducts() const
{
    const auto& products = MyProject->Masters().Products();
    // With equal counts the loop below can use one index for both lists.
    if (static_cast<int>(Products.size()) != products.Count())
        return false;
    for (int at = 0; at < products.Count(); ++at) {
        const ProductPart& row = *Products[static_cast<std::size_t>(at)];
        // Tests for the same product object as well as equal texts, so a swapped product with the
        // same name is noticed too. This works because the edit handlers keep the row texts equal
        // to what the product stores.
        if (row.Product.Get() != products[at].Get() || row.ProductName != TextOf(products[at]->Name()) ||
            row.ProductDesc != TextOf(products[at]->Desc()))
            return false;
    }
    return true;
}

void ProductMasterDialog::CloseWindow()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // Only the grid is hidden here; opening and closing the dialog is left to the pane.
    DataGrid_Product->setVisible(false);
    owner->ToggleProductMaster();
}

QString ProductMasterDialog::GenerateProductTitle(int start) const
{
    return MasterRules::GenerateName(QStringLiteral("Product"), start, [this](const QString& name) {
        const std::string wanted = name.toStdString();
        // Asks the products themselves and not the row texts. With Product0 and Product2 present,
        // a start of 0 gives "Product1".
        return std::ranges::any_of(Products, [&](const auto& row) { return row->Product->Name() == wanted; });
    });
}

bool ProductMasterDialog::DeleteStaticTransportActivities(const models::Product& product)
{
    ProjectPane* owner = pane();
    if (!owner)
        return false;
    const bool removed = MasterRules::DeleteStaticTransportActivities(*owner->MyProject(), product);
    // The activities are reloaded only if a transport really changed.
    if (removed)
        owner->ActivityReload();
    return removed;
}

std::unique_ptr<QMenu> ProductMasterDialog::DataGrid_Product_RightTapped(int row)
{
    // The caller owns the menu. Having the dialog as parent does no harm, since a QMenu that is
    // deleted leaves its parent's child list.
    auto menu = std::make_unique<QMenu>(this);
    MasterGrid::AddItem(*menu, "ProductMasterDialog__Product_Add", true, [this] { Add_Click(); });
    // A row of -1 or one past the end gets a menu with Add alone.
    if (row >= 0 && row < static_cast<int>(Products.size())) {
        DataGrid_Product->selectRow(row);
        // Set before the menu opens, because Delete_Click takes its target from here and not from
        // the grid's selection.
        SelectProduct = Products[static_cast<std::size_t>(row)]->Product;
        MasterGrid::AddItem(*menu, "ProductMasterDialog__Product_Del", true, [this] { Delete_Click(); });
    }
    return menu;
}

void ProductMasterDialog::Add_Click()
{
    if (!MyProject)
        return;
    // Counting starts at 0 each time, so the number of a deleted product is used again.
    const QString name = GenerateProductTitle(0);
    MyProject->Masters().Products().Add(MakeRef<models::Product>(name.toStdString(), std::string()));
    ProductDisplay();
    // The new product is there to be named at once.
    MasterGrid::FocusForTyping(*DataGrid_Product, DataGrid_Product->rowCount() - 1, COLUMN_NAME);
}

void ProductMasterDialog::Delete_Click()
{
    if (!MyProject || !SelectProduct)
        return;
    // Comes first: the transports are matched by the product's name, so the product must still be
    // there to be asked.
    DeleteStaticTransportActivities(*SelectProduct);
    MyProject->Masters().Products().Remove(SelectProduct);
    // Cleared so that a second call without a new right click does nothing.
    SelectProduct = nullptr;
    ProductDisplay();
}

void ProductMasterDialog::DataGrid_Product_name_TextChanged(ExTextBoxControl& box, ProductPart& row)
{
    // While the box refuses its text, the product keeps its last accepted name.
    if (!box.Verified())
        return;
    const QString typed = box.LiveText();
    const std::string wanted = typed.toStdString();
    // The product keeps its name trimmed, and a project whose products share a name cannot be opened again, so the
    // clash is tested on the name as it will be stored.
    const std::string stored(Trim(wanted));
    // For " Bolt " the name tested is "Bolt", so it clashes with an existing "Bolt". The row
    // itself is passed along so that its own name is no clash.
    if (!MasterGrid::AcceptName(box, typed, stored, Products, &row,
                                [](const ProductPart& other) { return other.Product->Name(); }))
        return;
    row.Product->SetName(wanted);
    // Read back from the product, which may have trimmed the text; a copy of the typed text would
    // make showsProducts report a difference.
    row.ProductName = TextOf(row.Product->Name());
}

void ProductMasterDialog::DataGrid_Product_desc_TextChanged(ExTextBoxControl& box, ProductPart& row)
{
    if (!box.Verified())
        return;
    // Descriptions may repeat, so there is no test for a clash.
    row.Product->SetDesc(box.LiveText().toStdString());
    row.ProductDesc = TextOf(row.Product->Desc());
}

} // namespace quorvik::app
