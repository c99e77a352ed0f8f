#include "app/production/subdialog/product_individual_dialog.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/not_built.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

constexpr int FILTER_BOX_WIDTH = 160;
constexpr int VARIANT_GRID_WIDTH = 720;
constexpr int VARIANT_GRID_HEIGHT = 360;

QTableWidget* variantGrid(const char* name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->setVisible(false);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setMinimumSize(VARIANT_GRID_WIDTH, VARIANT_GRID_HEIGHT);
    grid->viewport()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Cells"));
    return grid;
}

} // namespace

ProductIndividualDialog::ProductIndividualDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    Frame().SetTitleBarResourceName(QStringLiteral("ProductIndividualDialog__Title"));
    Frame().Boundary = DialogFloatingBoundary::Parent;
    Frame().CloseOperation = [this] {
        CloseWindow();
        return true;
    };
    buildForm();
    connectElements();
}

ProductIndividualDialog::~ProductIndividualDialog() = default;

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
    auto* title = new QHBoxLayout(Grid_ProductionProcess);
    title->setContentsMargins(0, 0, 0, 0);
    title->addWidget(new QLabel(Texts::Get("ProductIndividualDialog__ProductionProcess"), Grid_ProductionProcess));
    TextBlock_ProductionProcess = new QLabel(Grid_ProductionProcess);
    TextBlock_ProductionProcess->setTextFormat(Qt::PlainText);
    title->addWidget(TextBlock_ProductionProcess, 1);
    layout->addWidget(Grid_ProductionProcess);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(Spacing::LARGE);
    TextBox_Process = addFilter(Grid_Process, "ProductIndividualDialog__Process", "TextBox_Process");
    TextBox_Product = addFilter(Grid_Product, "ProductIndividualDialog__Product", "TextBox_Product");
    TextBox_Parts = addFilter(Grid_Parts, "ProductIndividualDialog__PartsFilter", "TextBox_Parts");
    Grid_Property = new QWidget(this);
    auto* property = new QHBoxLayout(Grid_Property);
    property->setContentsMargins(0, 0, 0, 0);
    Border_Label_Property = new QFrame(Grid_Property);
    auto* label = new QHBoxLayout(Border_Label_Property);
    label->setContentsMargins(0, 0, 0, 0);
    label->addWidget(new QLabel(Texts::Get("ProductIndividualDialog__PropertyType"), Border_Label_Property));
    Border_Property = new QFrame(Grid_Property);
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
    TabView_ProductIndividualDialog->addTab(DataGrid_Parts, Texts::Get("ProductIndividualDialog__Parts"));
    TabView_ProductIndividualDialog->addTab(DataGrid_Property, Texts::Get("ProductIndividualDialog__Property"));
    layout->addWidget(TabView_ProductIndividualDialog, 1);
}

void ProductIndividualDialog::connectElements()
{
    connect(TabView_ProductIndividualDialog, &QTabWidget::currentChanged, this,
            [this] { TabView_ProductIndividualDialog_SelectionChanged(); });
    for (QTableWidget* grid : {DataGrid_Parts, DataGrid_Property}) {
        grid->viewport()->installEventFilter(this);
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, grid] {
            if (grid == DataGrid_Parts)
                DataGrid_Parts_CellEditEnded();
            else
                DataGrid_Property_CellEditEnded();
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
    connect(CBox_Property, &QComboBox::activated, this, [this] { CBox_Property_SelectionChanged(); });
}

bool ProductIndividualDialog::eventFilter(QObject* watched, QEvent* event)
{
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
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == DataGrid_Parts->viewport())
            DataGrid_Parts_PointerPressed();
        else if (watched == DataGrid_Property->viewport())
            DataGrid_Property_PointerPressed();
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

void ProductIndividualDialog::showEvent(QShowEvent* event)
{
    FloatingDialogBase::showEvent(event);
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
    CBox_Property->clear();
    for (const auto& [key, text] : Fileter_PropertyType)
        CBox_Property->addItem(text, key);
}

void ProductIndividualDialog::CloseWindow()
{
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleProductIndividual(nullptr, static_cast<int>(TabType::None));
}

// What the grids show and how their cells are edited belongs to the grids of the variants, which are not written
// yet; the frame already hands them its events.

void ProductIndividualDialog::Show(TabType)
{
    NotBuilt("ProductIndividualDialog::Show");
}

void ProductIndividualDialog::TabView_ProductIndividualDialog_SelectionChanged()
{
    NotBuilt("ProductIndividualDialog::TabView_ProductIndividualDialog_SelectionChanged");
}

void ProductIndividualDialog::DataGrid_Parts_Loaded()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Parts_Loaded");
}

void ProductIndividualDialog::DataGrid_Parts_PointerPressed()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Parts_PointerPressed");
}

void ProductIndividualDialog::DataGrid_Parts_CellEditEnded()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Parts_CellEditEnded");
}

void ProductIndividualDialog::DataGrid_Parts_RightTapped(QPoint)
{
    NotBuilt("ProductIndividualDialog::DataGrid_Parts_RightTapped");
}

void ProductIndividualDialog::DataGrid_Property_Loaded()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Property_Loaded");
}

void ProductIndividualDialog::DataGrid_Property_PointerPressed()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Property_PointerPressed");
}

void ProductIndividualDialog::DataGrid_Property_CellEditEnded()
{
    NotBuilt("ProductIndividualDialog::DataGrid_Property_CellEditEnded");
}

void ProductIndividualDialog::DataGrid_Property_RightTapped(QPoint)
{
    NotBuilt("ProductIndividualDialog::DataGrid_Property_RightTapped");
}

void ProductIndividualDialog::TextBox_Process_PreviewKeyUp(int)
{
    NotBuilt("ProductIndividualDialog::TextBox_Process_PreviewKeyUp");
}

void ProductIndividualDialog::TextBox_Process_LostFocus()
{
    NotBuilt("ProductIndividualDialog::TextBox_Process_LostFocus");
}

void ProductIndividualDialog::TextBox_Parts_PreviewKeyUp(int)
{
    NotBuilt("ProductIndividualDialog::TextBox_Parts_PreviewKeyUp");
}

void ProductIndividualDialog::TextBox_Parts_LostFocus()
{
    NotBuilt("ProductIndividualDialog::TextBox_Parts_LostFocus");
}

void ProductIndividualDialog::CBox_Property_SelectionChanged()
{
    NotBuilt("ProductIndividualDialog::CBox_Property_SelectionChanged");
}

void ProductIndividualDialog::TextBox_Product_PreviewKeyUp(int)
{
    NotBuilt("ProductIndividualDialog::TextBox_Product_PreviewKeyUp");
}

void ProductIndividualDialog::TextBox_Product_LostFocus()
{
    NotBuilt("ProductIndividualDialog::TextBox_Product_LostFocus");
}

void ProductIndividualDialog::SetDefaultPartsColor()
{
    NotBuilt("ProductIndividualDialog::SetDefaultPartsColor");
}

void ProductIndividualDialog::SetDefaultPropertyColor()
{
    NotBuilt("ProductIndividualDialog::SetDefaultPropertyColor");
}

} // namespace quorvik::app
