/*
 * Shows values of a production process in two tables, one for times and frequency and one for
 * parts, and lets the user filter, edit or reset them. Show takes the process from the pane,
 * ShowFilter clears the filters, and ShowData has Rows work out the records before the matching
 * grid is rebuilt. The grids hold display text only: an edited cell goes back to Rows by its row
 * number and the tag kept in its column header, and a successful reset to the default is followed
 * by a new ShowData. ShowFilter has to come before ShowData, which reads the filters straight from
 * the boxes.
 */
#include "app/production/subdialog/product_individual_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

constexpr int FILTER_BOX_WIDTH = 160;
constexpr int VARIANT_GRID_WIDTH = 720;
constexpr int VARIANT_GRID_HEIGHT = 360;
constexpr int MAX_COLUMN_WIDTH = 200;
// These must match the order of the addTab calls in buildForm: the property grid is added first
// and gets index 0, the parts grid second and gets index 1.
constexpr int PROPERTY_TAB = 0;
constexpr int PARTS_TAB = 1;
/// Where a header item keeps its column's tag and record key.
constexpr int COLUMN_TAG_ROLE = Qt::UserRole;
constexpr int COLUMN_KEY_ROLE = Qt::UserRole + 1;
// Written without an alpha byte: a QColor made from a QRgb ignores alpha and is opaque, so
// 0xd3d3d3 gives a solid 211, 211, 211.
constexpr QRgb LIGHT_GRAY = 0xd3d3d3;
constexpr QRgb WHITE_SMOKE = 0xf5f5f5;

QTableWidget* variantGrid(const char* name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->setVisible(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setMinimumSize(VARIANT_GRID_WIDTH, VARIANT_GRID_HEIGHT);
    // fillGrid fits the columns to their contents within these limits: a text that wants 350
    // pixels gets 200, and the minimum of 0 keeps a narrow column from being widened to the
    // style's own minimum.
    grid->horizontalHeader()->setMaximumSectionSize(MAX_COLUMN_WIDTH);
    grid->horizontalHeader()->setMinimumSectionSize(0);
    // These only say which gestures may open an editor. Whether a cell accepts one depends on the
    // flags fillGrid gives it.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->viewport()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Cells"));
    return grid;
}

} // namespace

ProductIndividualDialog::ProductIndividualDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("ProductIndividualDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
    // Connected only once the form is complete: the widgets must exist, and adding the first tab
    // already emits currentChanged, which would start filling the grids during construction.
    connectElements();
}

ProductIndividualDialog::~ProductIndividualDialog() = default;

// Puts a label and a text box side by side in a new widget. The widget goes out through `place`,
// so that ShowFilter can hide the parts filter together with its label in one call, and the box is
// the return value.
QLineEdit* ProductIndividualDialog::addFilter(QWidget*& place, const char* label, const char* name)
{
    place = new QWidget(this);
    auto* row = new QHBoxLayout(place);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::SMALL);
    row->addWidget(new QLabel(Texts::Get(label), place));
    auto* box = new QLineEdit(place);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(FILTER_BOX_WIDTH);
    box->setClearButtonEnabled(true);
    row->addWidget(box);
    return box;
}

void ProductIndividualDialog::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    Grid_ProductionProcess = new QWidget(this);
    Grid_ProductionProcess->setObjectName(QStringLiteral("Grid_ProductionProcess"));
    auto* title = new QHBoxLayout(Grid_ProductionProcess);
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(new QLabel(Texts::Get("ProductIndividualDialog__ProductionProcess"), Grid_ProductionProcess));
    TextBlock_ProductionProcess = new QLabel(Grid_ProductionProcess);
    TextBlock_ProductionProcess->setObjectName(QStringLiteral("TextBlock_ProductionProcess"));
    // A process name that contains tags is shown as written. Left to itself, a QLabel would detect
    // rich text and render it.
    TextBlock_ProductionProcess->setTextFormat(Qt::PlainText);
    title->addWidget(TextBlock_ProductionProcess, 1);
    layout->addWidget(Grid_ProductionProcess);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(Spacing::LARGE);
    TextBox_Process = addFilter(Grid_Process, "ProductIndividualDialog__Process", "TextBox_Process");
    TextBox_Product = addFilter(Grid_Product, "ProductIndividualDialog__Product", "TextBox_Product");
    TextBox_Parts = addFilter(Grid_Parts, "ProductIndividualDialog__PartsFilter", "TextBox_Parts");
    Grid_Process->setObjectName(QStringLiteral("Grid_Process"));
    Grid_Product->setObjectName(QStringLiteral("Grid_Product"));
    Grid_Parts->setObjectName(QStringLiteral("Grid_Parts"));
    Grid_Property = new QWidget(this);
    Grid_Property->setObjectName(QStringLiteral("Grid_Property"));
    auto* property = new QHBoxLayout(Grid_Property);
    property->setContentsMargins(0, 0, 0, 0);
    Border_Label_Property = new QFrame(Grid_Property);
    Border_Label_Property->setObjectName(QStringLiteral("Border_Label_Property"));
    auto* label = new QHBoxLayout(Border_Label_Property);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(new QLabel(Texts::Get("ProductIndividualDialog__PropertyType"), Border_Label_Property));
    Border_Property = new QFrame(Grid_Property);
    Border_Property->setObjectName(QStringLiteral("Border_Property"));
    auto* choice = new QHBoxLayout(Border_Property);
    choice->setContentsMargins(0, 0, 0, 0);
    CBox_Property = new QComboBox(Border_Property);
    CBox_Property->setObjectName(QStringLiteral("CBox_Property"));
    choice->addWidget(CBox_Property);
    property->addWidget(Border_Label_Property);
    property->addWidget(Border_Property);
    for (QWidget* place : {Grid_Process, Grid_Product, Grid_Parts, Grid_Property})
        filters->addWidget(place);
    filters->addStretch();
    layout->addLayout(filters);

    TabView_ProductIndividualDialog = new QTabWidget(this);
    TabView_ProductIndividualDialog->setObjectName(QStringLiteral("TabView_ProductIndividualDialog"));
    DataGrid_Parts = variantGrid("DataGrid_Parts", TabView_ProductIndividualDialog);
    DataGrid_Property = variantGrid("DataGrid_Property", TabView_ProductIndividualDialog);
    TabView_ProductIndividualDialog->addTab(DataGrid_Property, Texts::Get("ProductIndividualDialog__Property"));
    TabView_ProductIndividualDialog->addTab(DataGrid_Parts, Texts::Get("ProductIndividualDialog__Parts"));
    layout->addWidget(TabView_ProductIndividualDialog, 1);
}

void ProductIndividualDialog::connectElements()
{
    connect(TabView_ProductIndividualDialog, &QTabWidget::currentChanged, this,
            [this] { TabView_ProductIndividualDialog_SelectionChanged(); });
    for (QTableWidget* grid : {DataGrid_Parts, DataGrid_Property}) {
        // The cell under the editor is the edited one, also when Tab has already moved on to the next.
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, grid](QWidget* editor) {
            // The editor's geometry is in viewport coordinates, which is what indexAt expects, so
            // its centre finds the cell it covers. Escape closes the editor too, and the handler
            // then passes on the cell's unchanged text.
            const QModelIndex cell = grid->indexAt(editor->geometry().center());
            if (!cell.isValid())
                return;
            if (grid == DataGrid_Parts)
                DataGrid_Parts_CellEditEnded(cell.row(), cell.column());
            else
                DataGrid_Property_CellEditEnded(cell.row(), cell.column());
        });
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](QPoint at) {
            if (grid == DataGrid_Parts)
                DataGrid_Parts_RightTapped(at);
            else
                DataGrid_Property_RightTapped(at);
        });
    }
    for (QLineEdit* box : {TextBox_Process, TextBox_Parts, TextBox_Product})
        box->installEventFilter(this);
    // The activated signal comes only from a choice by the user. UpdateBindings and ShowFilter
    // clear, refill and set the chooser in code, and with currentIndexChanged each of those steps
    // would start a ShowData.
    connect(CBox_Property, &QComboBox::activated, this, [this] { CBox_Property_SelectionChanged(); });
}

bool ProductIndividualDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter refreshes the grid while the box still has the focus, so the Fileter_ field is not up
    // to date yet. That does no harm because ShowData reads the box itself.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == TextBox_Process)
            TextBox_Process_PreviewKeyUp(key);
        else if (watched == TextBox_Parts)
            TextBox_Parts_PreviewKeyUp(key);
        else if (watched == TextBox_Product)
            TextBox_Product_PreviewKeyUp(key);
    } else if (event->type() == QEvent::FocusOut) {
        // The bindings take the texts back first, then the handlers see them.
        if (watched == TextBox_Process) {
            Fileter_ProcessName = TextBox_Process->text();
            TextBox_Process_LostFocus();
        } else if (watched == TextBox_Parts) {
            Fileter_PartsName = TextBox_Parts->text();
            TextBox_Parts_LostFocus();
        } else if (watched == TextBox_Product) {
            Fileter_ProductName = TextBox_Product->text();
            TextBox_Product_LostFocus();
        }
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

void ProductIndividualDialog::showEvent(QShowEvent* event)
{
    FloatingDialogBase::showEvent(event);
    // A show event comes each time the dialog becomes visible again, so the flags limit this work
    // to the first time. The boxes are filled before ProductIndividualDialog_Loaded runs.
    if (!_loaded) {
        _loaded = true;
        UpdateBindings();
        ProductIndividualDialog_Loaded();
    }
    if (!_gridsLoaded) {
        _gridsLoaded = true;
        DataGrid_Parts_Loaded();
        DataGrid_Property_Loaded();
    }
}

void ProductIndividualDialog::UpdateBindings()
{
    TextBox_Process->setText(Fileter_ProcessName);
    TextBox_Parts->setText(Fileter_PartsName);
    TextBox_Product->setText(Fileter_ProductName);
    // Clearing drops the current choice, and the first entry added afterwards becomes the current
    // one. ShowFilter therefore sets the index only after calling this method.
    CBox_Property->clear();
    for (const auto& [key, text] : Fileter_PropertyType)
        CBox_Property->addItem(text, key);
}

// The dialog does not hide itself. It asks the pane to do so by passing no object and
// TabType::None; without a pane above it, nothing happens.
void ProductIndividualDialog::CloseWindow()
{
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleProductIndividual(nullptr, static_cast<int>(TabType::None));
}

void ProductIndividualDialog::Show(TabType tab)
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    // Has to be set before the tab is chosen. If setCurrentIndex really changes the tab,
    // currentChanged runs ShowFilter and ShowData at once, and they would still work with the
    // previous process. If the tab stays the same no signal comes, which is why both are also
    // called below.
    Rows.MyProductionProcess = pane->ActiveProductionProcess;
    TabView_ProductIndividualDialog->setCurrentIndex(tab == TabType::Parts ? PARTS_TAB : PROPERTY_TAB);
    ShowFilter(tab);
    ShowData(tab);
    // Comes last so that the frame is measured with this tab's filters showing. Through _placed
    // the frame is centred the first time only; later calls leave its position alone.
    FitFrame(Frame(), _placed);
}

TabType ProductIndividualDialog::SelectedTabType() const
{
    // Any index other than the parts tab's counts as the property tab, including the -1 of a tab
    // widget without a current page.
    return TabView_ProductIndividualDialog->currentIndex() == PARTS_TAB ? TabType::Parts : TabType::Property;
}

void ProductIndividualDialog::paintPropertyCells(bool enabled)
{
    const auto paint = [](QFrame* cell, const QColor& color) {
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, color);
        cell->setPalette(palette);
        // Without this the frame would not paint its own background, and the palette colour set
        // above would not show.
        cell->setAutoFillBackground(true);
    };
    paint(Border_Label_Property, enabled ? QColor(WHITE_SMOKE) : QColor(LIGHT_GRAY));
    paint(Border_Property, enabled ? QColor(Qt::white) : QColor(LIGHT_GRAY));
    CBox_Property->setEnabled(enabled);
}

// Resets the filters for one tab: the three texts are emptied, the chooser goes back to work time,
// and only the filter that belongs to the tab is shown. A change of tab comes through here, so a
// filter typed on one tab does not carry over to the other.
void ProductIndividualDialog::ShowFilter(TabType tab)
{
    const bool parts = tab == TabType::Parts;
    Grid_Property->setVisible(!parts);
    paintPropertyCells(!parts);
    Grid_Parts->setVisible(parts);
    TextBlock_ProductionProcess->setText(Rows.MyProductionProcess
                                             ? QString::fromStdString(models::OrEmpty(Rows.MyProductionProcess->Name()))
                                             : QString());
    Fileter_ProductName.clear();
    // ShowData and the edit handlers pass on the chooser's position as the type, not the key
    // stored with the entry. The positions therefore have to keep to the numbering 0, 1, 2 used
    // here for the labels.
    Fileter_PropertyType = {
        {static_cast<int>(PropertyType::WORKTIME), ProductIndividualRows::GetPropertyTypeLabel(0)},
        {static_cast<int>(PropertyType::SETUPTIME), ProductIndividualRows::GetPropertyTypeLabel(1)},
        {static_cast<int>(PropertyType::FREQUENCY), ProductIndividualRows::GetPropertyTypeLabel(2)},
    };
    Fileter_PartsName.clear();
    Fileter_ProcessName.clear();
    UpdateBindings();
    CBox_Property->setCurrentIndex(static_cast<int>(PropertyType::WORKTIME));
}

// Rows has to compute first, because the Create method called next reads the records that this
// produced. The filters come from the boxes, so text counts even before its box has lost the
// focus. The whole grid is rebuilt, which also drops its selection.
void ProductIndividualDialog::ShowData(TabType tab)
{
    const QString productFilter = TextBox_Product->text();
    const QString processFilter = TextBox_Process->text();
    if (tab == TabType::Property) {
        const int type = CBox_Property->currentIndex();
        Rows.GetPropertyData(productFilter, type, processFilter);
        CreatePropertyDataGrid(productFilter, type);
    } else {
        Rows.GetPartsData(productFilter, TextBox_Parts->text(), processFilter);
        CreatePartsDataGrid(productFilter);
    }
}

void ProductIndividualDialog::ShowDataOnTabType()
{
    ShowData(SelectedTabType());
}

// Grid row n shows records[n], and the edit and menu handlers pass that same n back to Rows. The
// rows must therefore not be sorted or moved inside the grid.
void ProductIndividualDialog::fillGrid(QTableWidget& grid, const std::vector<VariantColumn>& columns,
                                       const std::vector<VariantRecord>& records,
                                       const std::function<bool(int, int)>& editable)
{
    grid.clear();
    grid.setColumnCount(static_cast<int>(columns.size()));
    grid.setRowCount(static_cast<int>(records.size()));
    // The headers go in before the cells: the parts grid's `editable` test reads the column tag
    // from the header item, and clear() has just removed the old ones.
    for (int column = 0; column < grid.columnCount(); ++column) {
        auto* header = new QTableWidgetItem(columns[column].Header);
        header->setData(COLUMN_TAG_ROLE, columns[column].Tag);
        header->setData(COLUMN_KEY_ROLE, columns[column].Key);
        grid.setHorizontalHeaderItem(column, header);
    }
    for (int row = 0; row < grid.rowCount(); ++row) {
        const VariantRecord& record = records[row];
        // A record may be shorter than the list of columns. With 5 columns and a record of 3
        // values, columns 3 and 4 get no item, and item() returns null for them later. Values
        // beyond the last column are left out.
        for (int column = 0; column < grid.columnCount() && column < static_cast<int>(record.size()); ++column) {
            auto* cell = new QTableWidgetItem(record[column].second);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Columns that are not per product stay read-only, and `editable` is not even asked
            // about them.
            if (columns[column].PerProduct && editable(row, column))
                flags |= Qt::ItemIsEditable;
            cell->setFlags(flags);
            grid.setItem(row, column, cell);
        }
    }
    grid.resizeColumnsToContents();
    grid.resizeRowsToContents();
}

// Gives an empty tag for a column without a header item, which includes a column number outside
// the grid.
QString ProductIndividualDialog::ColumnTag(const QTableWidget& grid, int column)
{
    const QTableWidgetItem* header = grid.horizontalHeaderItem(column);
    return header ? header->data(COLUMN_TAG_ROLE).toString() : QString();
}

void ProductIndividualDialog::CreatePropertyDataGrid(const QString& productFilter, int type)
{
    // Each per-product cell that gets an item can be edited here, while the parts grid asks Rows
    // about each one.
    fillGrid(*DataGrid_Property, Rows.PropertyColumns(productFilter, type), Rows.PropertyRecords(),
             [](int, int) { return true; });
}

void ProductIndividualDialog::CreatePartsDataGrid(const QString& productFilter)
{
    fillGrid(*DataGrid_Parts, Rows.PartsColumns(productFilter), Rows.PartsRecords(),
             [this](int row, int column) { return Rows.IsPartsCellEditable(row, ColumnTag(*DataGrid_Parts, column)); });
}

void ProductIndividualDialog::TabView_ProductIndividualDialog_SelectionChanged()
{
    const TabType tab = SelectedTabType();
    ShowFilter(tab);
    ShowData(tab);
}

// Nothing is prepared when the grids first appear: Show fills them.

void ProductIndividualDialog::DataGrid_Parts_Loaded() {}

void ProductIndividualDialog::DataGrid_Property_Loaded() {}

void ProductIndividualDialog::DataGrid_Parts_CellEditEnded(int row, int column)
{
    // Only Rows is updated. The grid is not rebuilt, so the cell keeps the text as it was typed. A
    // cell without an item is skipped.
    if (const QTableWidgetItem* cell = DataGrid_Parts->item(row, column))
        Rows.SetPartsValue(row, ColumnTag(*DataGrid_Parts, column), cell->text());
}

void ProductIndividualDialog::DataGrid_Property_CellEditEnded(int row, int column)
{
    // The chosen type goes along because the same cell stands for a work time, a setup time or a
    // frequency, depending on the chooser.
    if (const QTableWidgetItem* cell = DataGrid_Property->item(row, column))
        Rows.SetPropertyValue(row, ColumnTag(*DataGrid_Property, column), cell->text(), CBox_Property->currentIndex());
}

// Builds the menu without opening it; the caller pops it up. The result is null when the cell has
// no item behind it or the item has no DefaultItem to go back to, and then no menu appears.
QMenu* ProductIndividualDialog::PropertyMenu(int row, int column)
{
    const std::shared_ptr<PropertyItem> item = Rows.PropertyItemAt(row, ColumnTag(*DataGrid_Property, column));
    if (!item || !item->DefaultItem)
        return nullptr;
    DataGrid_Property->setCurrentCell(row, column);
    auto* menu = new QMenu(DataGrid_Property);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The action holds a shared pointer to the item, which keeps it alive until the click even if
    // Rows lets go of it while the menu is open.
    connect(menu->addAction(Texts::Get("ProductIndividualDialog__Property_Click_Default")), &QAction::triggered, this,
            [this, item] { Property_Default_Click(item); });
    return menu;
}

// Works like PropertyMenu, but the item is looked up by the column's tag and the value key derived
// from it. The key travels with the item in the ParamProperty, so the click needs no second look
// at the grid.
QMenu* ProductIndividualDialog::PartsMenu(int row, int column)
{
    const QString tag = ColumnTag(*DataGrid_Parts, column);
    const QString key = ProductIndividualRows::PartsValueKey(tag);
    const std::shared_ptr<PartsItem> item = Rows.GetPartsItem(row, tag, key);
    if (!item || !item->DefaultItem)
        return nullptr;
    auto* menu = new QMenu(DataGrid_Parts);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ParamProperty param{key, item};
    connect(menu->addAction(Texts::Get("ProductIndividualDialog__Parts_Click_Default")), &QAction::triggered, this,
            [this, param] { Parts_Default_Click(param); });
    return menu;
}

void ProductIndividualDialog::DataGrid_Parts_RightTapped(QPoint position)
{
    const QModelIndex cell = DataGrid_Parts->indexAt(position);
    // The position arrives in viewport coordinates, as for any scroll area. It is therefore mapped
    // through the viewport; mapping it through the grid would shift the menu by the height of the
    // header.
    if (QMenu* menu = cell.isValid() ? PartsMenu(cell.row(), cell.column()) : nullptr)
        menu->popup(DataGrid_Parts->viewport()->mapToGlobal(position));
}

void ProductIndividualDialog::DataGrid_Property_RightTapped(QPoint position)
{
    const QModelIndex cell = DataGrid_Property->indexAt(position);
    if (QMenu* menu = cell.isValid() ? PropertyMenu(cell.row(), cell.column()) : nullptr)
        menu->popup(DataGrid_Property->viewport()->mapToGlobal(position));
}

void ProductIndividualDialog::Property_Default_Click(const std::shared_ptr<PropertyItem>& item)
{
    // The grid is rebuilt only when Rows reports success. Calling ShowData without ShowFilter
    // keeps the filters and the chosen type as the user left them.
    if (item && Rows.SetPropertyDefault(*item, CBox_Property->currentIndex()))
        ShowData(TabType::Property);
}

void ProductIndividualDialog::Parts_Default_Click(const ParamProperty& param)
{
    if (Rows.SetPartsDefault(param))
        ShowData(TabType::Parts);
}

// The parts and product boxes forward their keys here too, so this one test decides for all three.
// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
void ProductIndividualDialog::TextBox_Process_PreviewKeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ShowDataOnTabType();
}

void ProductIndividualDialog::TextBox_Process_LostFocus()
{
    // Leaving the box refreshes the grid even if the text has not changed, so Enter followed by a
    // change of focus computes the records twice.
    ShowDataOnTabType();
}

void ProductIndividualDialog::TextBox_Parts_PreviewKeyUp(int key)
{
    TextBox_Process_PreviewKeyUp(key);
}

void ProductIndividualDialog::TextBox_Parts_LostFocus()
{
    ShowDataOnTabType();
}

void ProductIndividualDialog::CBox_Property_SelectionChanged()
{
    ShowDataOnTabType();
}

void ProductIndividualDialog::TextBox_Product_PreviewKeyUp(int key)
{
    TextBox_Process_PreviewKeyUp(key);
}

void ProductIndividualDialog::TextBox_Product_LostFocus()
{
    ShowDataOnTabType();
}

namespace {

// Gives every cell of a grid back the colours of the grid's own style.
void ResetCellColours(QTableWidget* grid)
{
    if (grid == nullptr)
        return;
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (QTableWidgetItem* cell = grid->item(row, column)) {
                // An invalid QVariant means that no colour is set for the role, so the view falls
                // back to its palette and style. Setting white and black instead would override
                // the style.
                cell->setData(Qt::BackgroundRole, QVariant());
                cell->setData(Qt::ForegroundRole, QVariant());
            }
}

} // namespace

void ProductIndividualDialog::SetDefaultPartsColor()
{
    ResetCellColours(DataGrid_Parts);
}

void ProductIndividualDialog::SetDefaultPropertyColor()
{
    ResetCellColours(DataGrid_Property);
}

} // namespace quorvik::app
