/*
 * Shows the project's production processes in one grid and, beside it, the products that can be
 * linked to the selected one. show() fills _rows; _shown holds the same row objects in display
 * order, and showRows() rebuilds the cell widgets from it after a sort, copy or delete. Edits go
 * straight into the model, after which the owning ProjectPane is asked to reload where its display
 * depends on them. Apart from hiding all, the menu commands work on SelectedProductionProcess,
 * which ShowProductionProcessMenu() sets beforehand. While _filling is set, the selection and
 * focus handlers do nothing.
 */
#include "app/production/production_process_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
#include "app/masters/master_grid.h"
#include "app/production/production_process_copy.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {
namespace {

// Minimum sizes and column widths in pixels. The two grids stand side by side, so the form is at
// least 600 + 320 = 920 wide, plus margins and spacing.
constexpr int PROCESS_GRID_WIDTH = 600;
constexpr int PRODUCT_GRID_WIDTH = 320;
constexpr int GRID_HEIGHT = 320;
constexpr int NAME_WIDTH = 180;
constexpr int DESC_WIDTH = 200;
constexpr int STATUS_WIDTH = 130;
constexpr int SETTING_WIDTH = 36;
constexpr int CHECK_WIDTH = 40;
constexpr int PRODUCT_NAME_WIDTH = 130;
/// The product variants' dialog, by tab.
constexpr int TAB_PROPERTY = 1;
constexpr int TAB_PARTS = 2;

QTableWidget* processDialogGrid(const char* name, int columns, QWidget* parent)
{
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own cell editor is switched off, because values are changed through the widgets
    // placed in the cells.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cells are boxes and choices of their own: Tab walks them along the row, not the grid's current cell.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Qt::ItemIsEditable is left out, so the text stays fixed whatever edit triggers the table
    // has.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// The dialog

ProductionProcessDialog::ProductionProcessDialog(QWidget* pane)
    : FloatingDialogBase(pane), _directions(ColumnCount, SortDirection::None)
{
    SetUpFrame({.titleId = QStringLiteral("ProductionProcessDialog__Title")}, [this] { CloseWindow(); });
    // The grids have to exist before show() fills them. That show() is the dialog's own method
    // further down, which loads the rows.
    buildForm();
    show();
}

ProductionProcessDialog::~ProductionProcessDialog() = default;

void ProductionProcessDialog::buildForm()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);

    DataGrid_ProductionProcess = processDialogGrid("DataGrid_ProductionProcess", ColumnCount, this);
    DataGrid_ProductionProcess->setHorizontalHeaderLabels(
        {Texts::Get("ProductionProcessDialog__Column_Name"), Texts::Get("ProductionProcessDialog__Column_Description"),
         Texts::Get("ProductionProcessDialog__Column_Status"), QString()});
    DataGrid_ProductionProcess->horizontalHeaderItem(NameColumn)
        ->setToolTip(Texts::Get("ProductionProcessDialog__SortTip"));
    DataGrid_ProductionProcess->horizontalHeaderItem(DescColumn)
        ->setToolTip(Texts::Get("ProductionProcessDialog__SortTip"));
    DataGrid_ProductionProcess->horizontalHeaderItem(StatusColumn)
        ->setToolTip(Texts::Get("ProductionProcessDialog__SortTip"));
    QHeaderView* header = DataGrid_ProductionProcess->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The spare width goes to the description instead of the last column, which holds just a
    // button. The description's own width set below gives way to the stretching, while the other
    // columns can still be resized by the user.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(DescColumn, QHeaderView::Stretch);
    // No sort mark at first, since the rows start in the order of the project.
    header->setSortIndicatorShown(false);
    DataGrid_ProductionProcess->setColumnWidth(NameColumn, NAME_WIDTH);
    DataGrid_ProductionProcess->setColumnWidth(DescColumn, DESC_WIDTH);
    DataGrid_ProductionProcess->setColumnWidth(StatusColumn, STATUS_WIDTH);
    DataGrid_ProductionProcess->setColumnWidth(SettingColumn, SETTING_WIDTH);
    DataGrid_ProductionProcess->setMinimumSize(PROCESS_GRID_WIDTH, GRID_HEIGHT);
    // With this policy Qt emits customContextMenuRequested, which is connected below, instead of
    // calling the table's own context menu handler.
    DataGrid_ProductionProcess->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DataGrid_ProductionProcess, 2);

    DataGrid_Product = processDialogGrid("DataGrid_Product", ProductColumnCount, this);
    DataGrid_Product->setHorizontalHeaderLabels({QString(), Texts::Get("ProductionProcessDialog__Column_ProductName"),
                                                 Texts::Get("ProductionProcessDialog__Column_ProductDesc")});
    DataGrid_Product->horizontalHeader()->setStretchLastSection(true);
    DataGrid_Product->setColumnWidth(CheckColumn, CHECK_WIDTH);
    DataGrid_Product->setColumnWidth(ProductNameColumn, PRODUCT_NAME_WIDTH);
    DataGrid_Product->setMinimumSize(PRODUCT_GRID_WIDTH, GRID_HEIGHT);
    layout->addWidget(DataGrid_Product, 1);

    // Connected once both grids exist, because selecting a process fills the product grid.
    connect(DataGrid_ProductionProcess, &QTableWidget::itemSelectionChanged, this,
            [this] { DataGrid_ProductionProcess_Select(); });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { DataGrid_ProductionProcess_Sorting(column); });
    connect(DataGrid_ProductionProcess, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position is given in viewport coordinates, which is what indexAt() expects and why
        // the viewport, not the table, maps it to the screen. A point below the last row has no
        // index and opens no menu.
        const QModelIndex index = DataGrid_ProductionProcess->indexAt(at);
        if (!index.isValid())
            return;
        if (QMenu* menu = ShowProductionProcessMenu(index.row()))
            menu->popup(DataGrid_ProductionProcess->viewport()->mapToGlobal(at));
    });
}

// Looked up anew at each call instead of being stored. The result can be null, so callers test it
// before use.
ProjectPane* ProductionProcessDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

ProductionProcessRow
ProductionProcessDialog::MakeProductionProcessPart(const Ref<models::ProductionProcess>& productionProcess)
{
    VisibleStatus = ProductionProcessRules::VisibleStatus();
    ProductionProcessRow row = ProductionProcessRules::MakeRow(productionProcess);
    // The status choices must be in the row before fillRow() runs, because the row's combo box is
    // built from them.
    row->VisibleStatus = VisibleStatus;
    return row;
}

void ProductionProcessDialog::show()
{
    emit ProcessingStart();
    ProjectPane* owner = pane();
    if (!owner)
        return;
    MyProject = owner->MyProject();
    VisibleStatus = ProductionProcessRules::VisibleStatus();
    _rows.clear();
    for (const Ref<models::ProductionProcess>& productionProcess : MyProject->ProductionProcesses()) {
        ProductionProcessRow row = ProductionProcessRules::MakeRow(productionProcess);
        row->VisibleStatus = VisibleStatus;
        _rows.push_back(std::move(row));
    }
    // Drops what is left of an earlier showing. A remembered menu row would belong to the old row
    // objects, and old sort directions would not match the rows, which are back in project order.
    SelectedProductionProcess.reset();
    std::ranges::fill(_directions, SortDirection::None);
    DataGrid_ProductionProcess->horizontalHeader()->setSortIndicatorShown(false);
    // Both lists share the same row objects and differ in order at most, so a change made through
    // one is seen through the other.
    _shown = _rows;
    // Selects the first row. In an empty project row 0 does not exist, and showRows() then hides
    // the product grid.
    showRows(0);
    FitFrame(Frame(), _placed);
    emit ProcessingEnd();
}

void ProductionProcessDialog::showRows(int selectRow)
{
    // Clearing the selection and resizing the table can set off the selection handler, which would
    // read a table that does not match _shown yet. The flag makes the handlers return at once
    // until the rows are complete.
    _filling = true;
    // These connections hold plain pointers to the combo boxes that are about to be replaced, so
    // they are dropped first.
    _rowConnections.clear();
    DataGrid_ProductionProcess->clearSelection();
    DataGrid_ProductionProcess->setRowCount(static_cast<int>(_shown.size()));
    for (int row = 0; row < static_cast<int>(_shown.size()); ++row)
        fillRow(row, _shown[static_cast<std::size_t>(row)]);
    _filling = false;
    // Selecting comes after the flag is cleared, because the product grid is filled through the
    // selection signal. An index outside the rows, such as -1, selects nothing and hides the
    // product grid.
    if (selectRow >= 0 && selectRow < static_cast<int>(_shown.size()))
        SelectRow(selectRow);
    else
        ProductDisplay(nullptr);
}

// Builds the four cell widgets of one row. Their handlers capture the row object and not its
// index, so they keep acting on the right production process whatever the display order is.
void ProductionProcessDialog::fillRow(int shownRow, const ProductionProcessRow& row)
{
    auto* name = new ExTextBoxControl(DataGrid_ProductionProcess);
    name->setObjectName(QStringLiteral("Name"));
    name->SetRestoreVisible(false);
    name->SetBlankAllowed(false);
    name->SetText(row->ProductionProcessName);
    name->SetOriginText(row->ProductionProcessName);
    connect(name, &ExTextBoxControl::TextEdited, this,
            [this, row, name] { DataGrid_ProductionProcess_processname_TextChanged(*row, *name); });
    selectOnFocus(*name->TextBox(), row);
    // The table takes ownership of a cell widget and disposes of the one it replaces, which is why
    // no pointers to the widgets are kept here.
    DataGrid_ProductionProcess->setCellWidget(shownRow, NameColumn, name);

    auto* desc = new ExTextBoxControl(DataGrid_ProductionProcess);
    desc->setObjectName(QStringLiteral("Desc"));
    desc->SetRestoreVisible(false);
    desc->SetText(row->Desc);
    desc->SetOriginText(row->Desc);
    connect(desc, &ExTextBoxControl::TextEdited, this,
            [this, row, desc] { DataGrid_ProductionProcess_desc_TextChanged(*row, *desc); });
    selectOnFocus(*desc->TextBox(), row);
    DataGrid_ProductionProcess->setCellWidget(shownRow, DescColumn, desc);

    auto* status = new QComboBox(DataGrid_ProductionProcess);
    status->setObjectName(QStringLiteral("Status"));
    // The visibility value travels as the item's data, so the handlers do not depend on the
    // position or the wording of an entry.
    for (const auto& [value, text] : row->VisibleStatus)
        status->addItem(text, value);
    // findData() gives -1 for a value that is not among the choices, and the box then shows no
    // entry.
    status->setCurrentIndex(status->findData(row->Visibility));
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex(). The
    // update from the row below therefore does not come back here as a new choice.
    connect(status, &QComboBox::activated, this, [this, row, status] {
        if (status->currentData().isValid())
            CBox_Process_SelectionChanged(*row, status->currentData().toInt());
    });
    // The combo box follows the row when a command such as Hide all changes it.
    _rowConnections.push_back(row->PropertyChanged.Connect([status, row = row.get()](const QString& property) {
        // An empty property name counts as a change of the whole row. The handler holds the row by
        // plain pointer, since an owning one stored in the row's own signal would make the row
        // keep itself alive.
        if (property == QStringLiteral("Visibility") || property.isEmpty())
            status->setCurrentIndex(status->findData(row->Visibility));
    }));
    selectOnFocus(*status, row);
    DataGrid_ProductionProcess->setCellWidget(shownRow, StatusColumn, status);

    auto* setting =
        Theme::IconButton(Icon::More, Texts::Get("ProductionProcessDialog__SettingTip"), DataGrid_ProductionProcess);
    setting->setObjectName(QStringLiteral("Setting"));
    connect(setting, &QToolButton::clicked, this, [this, setting, row] {
        // The button knows its row object but not its position, so the position is searched for
        // when it is clicked. A row that is no longer shown opens no menu.
        const auto found = std::ranges::find(_shown, row);
        if (found == _shown.end())
            return;
        if (QMenu* menu = ShowProductionProcessMenu(static_cast<int>(found - _shown.begin())))
            menu->popup(setting->mapToGlobal(QPoint(0, setting->height())));
    });
    DataGrid_ProductionProcess->setCellWidget(shownRow, SettingColumn, setting);
}

void ProductionProcessDialog::selectOnFocus(QWidget& cell, const ProductionProcessRow& row)
{
    // The cells are covered by their editors, so the row a user works in is the row whose editor has the focus;
    // the product grid then shows that row's products and a check links them to it.
    MasterGrid::OnFocusIn(cell, [this, row] {
        // Moving between the editors of the selected row needs no new selection, and focus changes
        // during a rebuild do not come from the user's choice of a row.
        if (_filling || SelectedRow() == row)
            return;
        const auto found = std::ranges::find(_shown, row);
        if (found != _shown.end())
            SelectRow(static_cast<int>(found - _shown.begin()));
    });
}

ProductionProcessRow ProductionProcessDialog::SelectedRow() const
{
    // Single selection means that one range at most is expected, and its top row is the selected
    // one. That number is an index into _shown, not _rows. The bounds check covers moments when
    // the list has changed but the table has not been rebuilt yet.
    const QList<QTableWidgetSelectionRange> ranges = DataGrid_ProductionProcess->selectedRanges();
    if (ranges.isEmpty())
        return nullptr;
    const int row = ranges.front().topRow();
    return row >= 0 && row < static_cast<int>(_shown.size()) ? _shown[static_cast<std::size_t>(row)] : nullptr;
}

void ProductionProcessDialog::SelectRow(int shownRow)
{
    // A change of selection emits itemSelectionChanged, and through it the product grid is filled;
    // nothing more is needed here.
    DataGrid_ProductionProcess->selectRow(shownRow);
}

void ProductionProcessDialog::DataGrid_ProductionProcess_Select()
{
    if (_filling)
        return;
    // A selection that only removes rows shows nothing new.
    if (ProductionProcessRow row = SelectedRow())
        ProductDisplay(row);
}

void ProductionProcessDialog::ProductDisplay(const ProductionProcessRow& row)
{
    // Called without a row when nothing is selected. The grid is emptied as well as hidden, so no
    // check box is left that could act on an earlier row.
    if (!row || !MyProject) {
        DataGrid_Product->setRowCount(0);
        DataGrid_Product->setVisible(false);
        return;
    }
    // Worked out again each time a row is shown, so the ticks follow the links the model has at
    // that moment and not those of an earlier display.
    row->Products = ProductionProcessRules::ProductRows(*MyProject, *row->MyProduction);
    const auto& products = *row->Products;
    DataGrid_Product->setRowCount(static_cast<int>(products.size()));
    for (int at = 0; at < static_cast<int>(products.size()); ++at) {
        const std::shared_ptr<ProductCheckPart>& product = products[static_cast<std::size_t>(at)];
        // A widget placed directly in a cell fills the whole cell. The plain widget with a layout
        // around the check box is what lets it stand in the centre.
        auto* cell = new QWidget(DataGrid_Product);
        auto* centre = new QHBoxLayout(cell);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->setAlignment(Qt::AlignCenter);
        auto* check = new QCheckBox(cell);
        check->setObjectName(QStringLiteral("IsChecked"));
        check->setChecked(product->IsChecked);
        check->setToolTip(Texts::Get("ProductionProcessDialog__ProductCheckTip"));
        centre->addWidget(check);
        // QCheckBox emits clicked for the user's action and not for setChecked(), so setting the
        // initial ticks does not write links to the model.
        connect(check, &QCheckBox::clicked, this,
                [this, product](bool checked) { DataGrid_Product_CheckBox_Click(*product, checked); });
        DataGrid_Product->setCellWidget(at, CheckColumn, cell);
        DataGrid_Product->setItem(at, ProductNameColumn, readOnlyItem(product->ProductName));
        DataGrid_Product->setItem(at, ProductDescColumn, readOnlyItem(product->ProductDesc));
    }
    DataGrid_Product->clearSelection();
    DataGrid_Product->setVisible(true);
}

void ProductionProcessDialog::DataGrid_Product_CheckBox_Click(ProductCheckPart& product, bool checked)
{
    product.IsChecked = checked;
    // The product grid belongs to whichever production process is selected, so that row is the one
    // to link to. Without a selection the tick changes in the product row but no link is made or
    // removed.
    const ProductionProcessRow row = SelectedRow();
    if (!row || !MyProject)
        return;
    if (checked)
        ProductionProcessRules::LinkProduct(*row->MyProduction, product.Product);
    else
        ProductionProcessRules::UnlinkProduct(*MyProject, *row->MyProduction, *product.Product);
}

void ProductionProcessDialog::DataGrid_ProductionProcess_processname_TextChanged(ProductionProcessPart& row,
                                                                                 ExTextBoxControl& box)
{
    try {
        // A text the box has not accepted is not written, and the model keeps the last accepted
        // name.
        if (!box.Verified())
            return;
        const QString text = box.LiveText();
        // The check goes over all rows of the dialog and is told which row is being edited. A name
        // found taken marks the box as not verified and leaves both the model and the row as they
        // were.
        if (ProductionProcessRules::IsNameTaken(_rows, row, text)) {
            box.SetVerified(false);
            return;
        }
        row.MyProduction->SetName(text.toStdString());
        // Read back from the model so that the row holds what was stored.
        // CBox_Process_SelectionChanged() finds the production process by this text, so the two
        // must stay equal.
        row.ProductionProcessName = TextOf(row.MyProduction->Name());
        if (ProjectPane* owner = pane())
            owner->ProcessPane_ReloadProductTitle();
    } catch (const std::exception&) {
        // An exception must not travel out of a handler that Qt calls, because Qt does not support
        // throwing through its event loop. The dialog closes instead.
        CloseWindow();
    }
}

void ProductionProcessDialog::DataGrid_ProductionProcess_desc_TextChanged(ProductionProcessPart& row,
                                                                          ExTextBoxControl& box)
{
    try {
        // Descriptions may repeat, so the other rows are not searched as they are for names.
        if (box.Verified())
            row.MyProduction->SetDesc(box.LiveText().toStdString());
    } catch (const std::exception&) {
        CloseWindow();
    }
}

void ProductionProcessDialog::CBox_Process_SelectionChanged(ProductionProcessPart& row, int visibility)
{
    if (!MyProject)
        return;
    // The production process is found by name and not through the row's own reference. This
    // depends on names being unique in the project and on the name handler keeping the row's text
    // in step with the model.
    const std::string name = row.ProductionProcessName.toStdString();
    const Ref<models::ProductionProcess> productionProcess =
        MyProject->ProductionProcesses().FindIf([&](const auto& one) { return one->Name() == name; });
    // Choosing the status that is already set ends here, without a reload of the pane.
    if (!productionProcess || static_cast<int>(productionProcess->Visibility()) == visibility)
        return;
    row.Visibility = visibility;
    productionProcess->SetVisibility(static_cast<models::VisibilityEx>(visibility));
    if (ProjectPane* owner = pane())
        owner->ProcessPane_ReloadPane();
}

void ProductionProcessDialog::HideAll_Click()
{
    for (const ProductionProcessRow& row : _rows) {
        row->Visibility = static_cast<int>(models::VisibilityEx::Hidden);
        row->MyProduction->SetVisibility(models::VisibilityEx::Hidden);
        // Tells the combo box of the row to move to the new value, through the connection made in
        // fillRow(). The model has already been written above, and the move does not count as a
        // user's choice.
        row->NotifyPropertyChanged(QStringLiteral("Visibility"));
    }
    // One reload after the loop covers all rows.
    if (ProjectPane* owner = pane())
        owner->ProcessPane_ReloadPane();
}

void ProductionProcessDialog::DataGrid_ProductionProcess_Sorting(int column)
{
    // Ties the sortable columns to the keys that SortRows() understands. The button column has no
    // entry and so cannot be sorted.
    static const std::map<int, QString> TAGS = {{NameColumn, ProductionProcessColumn::NAME},
                                                {DescColumn, ProductionProcessColumn::DESCRIPTION},
                                                {StatusColumn, ProductionProcessColumn::STATUS}};
    const auto tag = TAGS.find(column);
    // A sortable column keeps its own direction while the others fall back to None, so only one
    // column counts as sorted. A click on the button column resets all of them and hides the mark,
    // but leaves the rows in their present order.
    for (int other = 0; other < ColumnCount; ++other)
        if (tag == TAGS.end() || other != column)
            _directions[static_cast<std::size_t>(other)] = SortDirection::None;
    if (tag == TAGS.end()) {
        DataGrid_ProductionProcess->horizontalHeader()->setSortIndicatorShown(false);
        return;
    }
    SortDirection& direction = _directions[static_cast<std::size_t>(column)];
    // Has to be read before _shown is replaced, because SelectedRow() turns the table's row number
    // into a row through that list. Afterwards the same number could mean another production
    // process.
    const ProductionProcessRow selected = SelectedRow();
    // Sorts from _rows and not from the order on screen, so the result does not depend on the
    // sorts before it.
    _shown = ProductionProcessRules::SortRows(_rows, tag->second, direction);
    QHeaderView* header = DataGrid_ProductionProcess->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, direction == SortDirection::Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The selection follows the row object: if it moves from position 0 to 4, row 4 is selected.
    // With nothing selected the search finds nothing and -1 is passed.
    const auto found = std::ranges::find(_shown, selected);
    showRows(found == _shown.end() ? -1 : static_cast<int>(found - _shown.begin()));
}

QMenu* ProductionProcessDialog::ShowProductionProcessMenu(int shownRow)
{
    if (shownRow < 0 || shownRow >= static_cast<int>(_shown.size()))
        return nullptr;
    // Remembered for the commands, which run later and take no argument. The row is also selected,
    // so that the user sees which one the menu is for.
    SelectedProductionProcess = _shown[static_cast<std::size_t>(shownRow)];
    SelectRow(shownRow);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ProductionProcessMenu"));
    // The menu is made anew for each request and deletes itself on closing, so callers just show
    // it and do not keep it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once and a command runs later, when the user picks it. The guarded
    // pointer becomes null if the dialog is destroyed in the meantime, and the command is then
    // skipped.
    QPointer<ProductionProcessDialog> self(this);
    const auto run = [self](void (ProductionProcessDialog::*command)()) {
        return [self, command] {
            if (self)
                (self.data()->*command)();
        };
    };
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_Property"), menu,
                    run(&ProductionProcessDialog::Property_Click));
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_Parts"), menu,
                    run(&ProductionProcessDialog::Parts_Click));
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_Del"), menu,
                    run(&ProductionProcessDialog::Delete_Click));
    menu->addSeparator();
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_Copy"), menu,
                    run(&ProductionProcessDialog::Copy_Click));
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_CopyActivity"), menu,
                    run(&ProductionProcessDialog::CopyWithActivity_Click));
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_CopyStation"), menu,
                    run(&ProductionProcessDialog::CopyWithStation_Click));
    menu->addSeparator();
    menu->addAction(Texts::Get("ProductionProcessDialog__ProductionProcess_HideAll"), menu,
                    run(&ProductionProcessDialog::HideAll_Click));
    return menu;
}

void ProductionProcessDialog::toggleProductIndividual(int tabType)
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedProductionProcess)
        return;
    // A reference of its own holds the production process, and the remembered row is cleared
    // before the pane takes over, so no member of the dialog is used after that call.
    const Ref<models::ProductionProcess> productionProcess = SelectedProductionProcess->MyProduction;
    SelectedProductionProcess.reset();
    owner->ToggleProductIndividual(productionProcess, tabType);
}

void ProductionProcessDialog::Property_Click()
{
    toggleProductIndividual(TAB_PROPERTY);
}

void ProductionProcessDialog::Parts_Click()
{
    toggleProductIndividual(TAB_PARTS);
}

void ProductionProcessDialog::Delete_Click()
{
    ProjectPane* owner = pane();
    if (!owner || !SelectedProductionProcess || !MyProject)
        return;
    // Done while the production process still exists, so that the attribute display is emptied
    // before the object it may be showing is deleted.
    owner->ShowProcessAttribute(nullptr, nullptr, nullptr);
    const ProductionProcessRow row = SelectedProductionProcess;
    ProductionProcessRules::DeleteProductionProcess(*MyProject, *row->MyProduction);
    // The row has to leave both lists. If it stayed in _rows, the next sort would bring it back,
    // since sorting starts from there.
    std::erase(_rows, row);
    std::erase(_shown, row);
    SelectedProductionProcess.reset();
    // Nothing is selected after a deletion, which also hides the product grid until the user picks
    // another row.
    showRows(-1);
    owner->ProcessPane_ReloadPane();
}

// Brings a finished copy into view for all three copy commands. The new row goes to the end even
// if the grid is sorted, and finds its sorted place at the next click on a column header.
void ProductionProcessDialog::copied(const Ref<models::ProductionProcess>& copy, bool reloadLayout)
{
    ProductionProcessRow row = MakeProductionProcessPart(copy);
    _rows.push_back(row);
    _shown.push_back(row);
    // Appending leaves the earlier positions unchanged, so the table's selection still points to
    // the right row in _shown. The selection stays on the row that was copied from and does not
    // jump to the copy.
    const ProductionProcessRow selected = SelectedRow();
    const auto found = std::ranges::find(_shown, selected);
    showRows(found == _shown.end() ? -1 : static_cast<int>(found - _shown.begin()));
    ProjectPane* owner = pane();
    if (!owner)
        return;
    owner->ProcessPane_ReloadPane();
    // Asked for by the two commands that copy activities or stations as well. The plain copy adds
    // neither, so the layout stays as it is.
    if (reloadLayout)
        if (LayoutPane* layout = owner->MyLayoutPane())
            layout->Reload(true);
}

void ProductionProcessDialog::Copy_Click()
{
    if (!SelectedProductionProcess || !MyProject)
        return;
    // The copy function needs a map to fill, but its content is of no use here once the copy is
    // made.
    ProductionProcessCopy::ProcessMap processes;
    copied(
        ProductionProcessCopy::CopyProductionProcess(*MyProject, *SelectedProductionProcess->MyProduction, processes),
        false);
}

void ProductionProcessDialog::CopyWithActivity_Click()
{
    if (!SelectedProductionProcess || !MyProject)
        return;
    copied(ProductionProcessCopy::CopyWithActivities(*MyProject, *SelectedProductionProcess->MyProduction), true);
}

void ProductionProcessDialog::CopyWithStation_Click()
{
    if (!SelectedProductionProcess || !MyProject)
        return;
    // Copied stations are placed in the project's first layout, so the layout pane has to be
    // reloaded to show them.
    copied(ProductionProcessCopy::CopyWithStations(*MyProject, *SelectedProductionProcess->MyProduction), true);
}

// Reached from the frame's close action and from edits that failed with an exception.
void ProductionProcessDialog::CloseWindow()
{
    DataGrid_Product->setVisible(false);
    // The dialog does not close itself: it asks the pane to toggle it. Without a pane, hiding the
    // product grid is all that happens.
    if (ProjectPane* owner = pane())
        owner->ToggleProductionProcess();
}

} // namespace quorvik::app
