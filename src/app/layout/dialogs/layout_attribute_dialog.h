#pragma once

#include "app/controls/dialog_bases.h"
#include "base/ref.h"

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;

namespace quorvik::models {
class Layout;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// The property dialog of the floor: its name, description, size in grid cells, unit of length, grid step and
/// font height. Every valid text goes into the layout at once; an invalid one turns pink and keeps the last valid
/// value, and the dialog does not close until all are valid. Closing rebuilds the floor plan.
class LayoutAttributeDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    static constexpr const char* GRID_SIZE = "gridSize";
    static constexpr const char* FONT_HEIGHT = "fontHeight";

    explicit LayoutAttributeDialog(QWidget* pane);

    void Show(Ptr<models::Layout> layout);
    /// Closes through the pane when every box is valid; otherwise does nothing.
    void CloseWindow();

    bool AllVerified() const;
    int SelectedUnit() const { return _selectedUnit; }
    /// Unit number to unit name.
    const std::map<int, QString>& UnitList() const { return _unitList; }

private:
    QLineEdit* Layout_Name = nullptr;
    QLineEdit* Layout_Description = nullptr;
    QLineEdit* Layout_Size1 = nullptr;
    QLineEdit* Layout_Size2 = nullptr;
    QComboBox* Layout_Unit = nullptr;
    QLineEdit* Layout_GridSize = nullptr;
    QLabel* Layout_GridSizeUnit = nullptr;
    QLineEdit* Layout_FontHeight = nullptr;

    void Layout_Name_TextChanged(const QString& text);
    void Layout_Description_TextChanged(const QString& text);
    void Layout_Size_TextChanged(QLineEdit* changed, bool& verified);
    void Layout_Number_TextChanged(QLineEdit* box, const char* member, bool& verified);
    void Layout_Unit_SelectionChanged(int index);

    Ref<models::Project> _project;
    Ptr<models::Layout> _layout;
    bool _nameVerified = true;
    bool _size1Verified = true;
    bool _size2Verified = true;
    bool _gridSizeVerified = true;
    bool _fontHeightVerified = true;
    std::map<int, QString> _unitList;
    int _selectedUnit = 2;
    bool _centred = false;
};

} // namespace quorvik::app
