#pragma once

#include "app/controls/dialog_bases.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace quorvik::app {

class ProjectPane;

/// One row of the variants' property grid; its columns are the grid's own.
struct PropertyData;
/// One row of the variants' parts grid.
struct PartsData;

/// Which tab of the product variant dialog to show.
enum class TabType
{
    None = 0,
    Property = 1,
    Parts = 2,
};

/// The product variant dialog of one production process: a Parts tab with each product's input and output parts
/// and a Property tab with each product's work time, setup time and frequency. This is its frame: the tabs, grids
/// and filter boxes, what they are wired to, the filter texts they show and closing. Filling and editing the grids
/// are the grids' own work.
class ProductIndividualDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit ProductIndividualDialog(QWidget* pane);
    ~ProductIndividualDialog() override;

    std::vector<std::shared_ptr<PropertyData>> PropertyDataList;
    std::vector<std::shared_ptr<PartsData>> PartsDataList;

    /// The filters that the boxes show; the three texts are taken back when their boxes lose the focus.
    QString Fileter_ProcessName;
    QString Fileter_ProductName;
    QString Fileter_PartsName;
    std::map<int, QString> Fileter_PropertyType;

    /// Copies the filters into their boxes.
    void UpdateBindings();
    /// Hides the dialog through the pane; the cells were written as their edits ended.
    void CloseWindow();
    /// Fills the dialog for the pane's active production process and shows the tab.
    void Show(TabType tab);

    void ProductIndividualDialog_Loaded() {}
    void TabView_ProductIndividualDialog_SelectionChanged();
    void DataGrid_Parts_Loaded();
    void DataGrid_Parts_PointerPressed();
    void DataGrid_Parts_CellEditEnded();
    void DataGrid_Parts_RightTapped(QPoint position);
    void DataGrid_Property_Loaded();
    void DataGrid_Property_PointerPressed();
    void DataGrid_Property_CellEditEnded();
    void DataGrid_Property_RightTapped(QPoint position);
    void TextBox_Process_PreviewKeyUp(int key);
    void TextBox_Process_LostFocus();
    void TextBox_Parts_PreviewKeyUp(int key);
    void TextBox_Parts_LostFocus();
    void CBox_Property_SelectionChanged();
    void TextBox_Product_PreviewKeyUp(int key);
    void TextBox_Product_LostFocus();
    void SetDefaultPartsColor();
    void SetDefaultPropertyColor();

    QTabWidget* TabView_ProductIndividualDialog = nullptr;
    QTableWidget* DataGrid_Parts = nullptr;
    QTableWidget* DataGrid_Property = nullptr;
    QWidget* Grid_ProductionProcess = nullptr;
    QWidget* Grid_Product = nullptr;
    QWidget* Grid_Property = nullptr;
    QWidget* Grid_Parts = nullptr;
    QWidget* Grid_Process = nullptr;
    QLineEdit* TextBox_Process = nullptr;
    QLineEdit* TextBox_Parts = nullptr;
    QFrame* Border_Label_Property = nullptr;
    QFrame* Border_Property = nullptr;
    QComboBox* CBox_Property = nullptr;
    QLineEdit* TextBox_Product = nullptr;
    QLabel* TextBlock_ProductionProcess = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void connectElements();
    QLineEdit* addFilter(QWidget*& place, const char* label, const char* name);

    bool _loaded = false;
    bool _gridsLoaded = false;
};

} // namespace quorvik::app
