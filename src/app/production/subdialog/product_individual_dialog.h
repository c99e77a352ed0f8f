#pragma once

#include "app/controls/dialog_bases.h"
#include "app/production/subdialog/product_individual_rows.h"

#include <QString>

#include <functional>
#include <map>

class QComboBox;
class QMenu;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace quorvik::app {

class ProjectPane;

/// Which tab of the product variant dialog to show.
enum class TabType
{
    None = 0,
    Property = 1,
    Parts = 2,
};

/// The product variant dialog of one production process: a Parts tab with each product's input and output parts
/// and a Property tab with each product's work time, setup time and frequency. This is its frame: the tabs, grids
/// and filter boxes, what they are wired to and the filter texts they show. The rows and what their cells write are
/// the rows' own (ProductIndividualRows); the dialog shows them and hands on the user's edits.
class ProductIndividualDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit ProductIndividualDialog(QWidget* pane);
    ~ProductIndividualDialog() override;

    /// The production process shown, its rows, and what their cells write.
    ProductIndividualRows Rows;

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
    /// Sets the filter row and the title for a tab, with every filter emptied and work time chosen.
    void ShowFilter(TabType tab);
    /// Rebuilds a tab's rows and grid from the project, with the filters as they are typed now.
    void ShowData(TabType tab);
    /// Rebuilds the tab that is shown.
    void ShowDataOnTabType();
    /// The tab that the tab view shows.
    TabType SelectedTabType() const;
    void CreatePropertyDataGrid(const QString& productFilter, int type);
    void CreatePartsDataGrid(const QString& productFilter);
    /// The reset entry for a cell, or null when the cell shows no product's own value.
    QMenu* PropertyMenu(int row, int column);
    QMenu* PartsMenu(int row, int column);
    void Property_Default_Click(const std::shared_ptr<PropertyItem>& item);
    void Parts_Default_Click(const ParamProperty& param);
    /// The tag of a grid's column, which tells what its cells hold.
    static QString ColumnTag(const QTableWidget& grid, int column);

    void ProductIndividualDialog_Loaded() {}
    void TabView_ProductIndividualDialog_SelectionChanged();
    void DataGrid_Parts_Loaded();
    /// Writes what was typed into a cell, as the editor closes.
    void DataGrid_Parts_CellEditEnded(int row, int column);
    void DataGrid_Parts_RightTapped(QPoint position);
    void DataGrid_Property_Loaded();
    void DataGrid_Property_CellEditEnded(int row, int column);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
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

    void buildForm();
    void connectElements();
    QLineEdit* addFilter(QWidget*& place, const char* label, const char* name);
    /// Puts columns and rows into a grid; `editable` says which cells take typing.
    static void fillGrid(QTableWidget& grid, const std::vector<VariantColumn>& columns,
                         const std::vector<VariantRecord>& records, const std::function<bool(int, int)>& editable);
    void paintPropertyCells(bool enabled);

    bool _loaded = false;
    bool _gridsLoaded = false;
    bool _placed = false;
};

} // namespace quorvik::app
