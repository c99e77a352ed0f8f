#pragma once

#include "app/controls/dialog_bases.h"
#include "app/layout/dialogs/station_parts.h"
#include "base/ref.h"

#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

namespace quorvik::models {
class Layout;
class Project;
class Station;
class StationStatus;
} // namespace quorvik::models

namespace quorvik::app {

class ComboBoxColorPicker;
class ExTextBoxControl;
class StationElement;

/// The property pane of one station: name, description, parallel count, team, colour and buffer sizes, the parts
/// that enter and leave it with their initial stocks and buffers, and the toolings set up at the start of a run.
///
/// Every accepted edit goes into the station at once and redraws its view; filling the pane writes nothing. An
/// entry that is refused turns pink (a grid column shows its header in the error colour), and while one is refused
/// the pane neither closes nor switches to another station.
class StationAttributePane : public FloatingDialogBase
{
    Q_OBJECT

public:
    /// The alpha of a colour text that has none.
    static inline const QString DefaultAlphaColor = QStringLiteral("160");

    /// The columns of the two part grids.
    enum PartColumn
    {
        ColumnId = 0,
        ColumnName = 1,
        ColumnInitial = 2,
        ColumnBufferSize = 3,
    };

    explicit StationAttributePane(QWidget* pane);
    ~StationAttributePane() override;

    /// Fills the pane for the element's station; does nothing outside a project pane.
    void Show(StationElement* element);
    /// False while any entry is refused.
    bool CheckAllVerified() const;
    /// Hides the pane unless an entry is refused.
    void CloseWindow();

    Ptr<models::Station> MyStation() const;
    Ptr<models::StationStatus> MyStationStatus() const { return Ptr<models::StationStatus>(_status); }
    const std::vector<IOPart>& InputParts() const { return _inputParts; }
    const std::vector<IOPart>& OutputParts() const { return _outputParts; }
    const std::vector<InitialToolings>& Toolings() const { return _toolings; }
    bool InputInitialError() const { return _inputInitialError; }
    bool InputBufferSizeError() const { return _inputBufferSizeError; }
    bool OutputInitialError() const { return _outputInitialError; }
    bool OutputBufferSizeError() const { return _outputBufferSizeError; }
    QString AlphaColor() const { return _alphaColor; }

    /// The validated box of a part grid's cell (ColumnInitial or ColumnBufferSize), by shown row.
    ExTextBoxControl* CellBox(QTableWidget* grid, int row, PartColumn column) const;

Q_SIGNALS:
    /// After every accepted change.
    void ParameterUpdated();

private:
    ExTextBoxControl* Station_Name = nullptr;
    ExTextBoxControl* Station_Desc = nullptr;
    ExTextBoxControl* Station_Parallel = nullptr;
    QComboBox* Station_WorkingHourGroup = nullptr;
    ComboBoxColorPicker* Station_Color = nullptr;
    ExTextBoxControl* Station_TotalBufferSize = nullptr;
    ExTextBoxControl* Station_InputBufferSize = nullptr;
    ExTextBoxControl* Station_OutputBufferSize = nullptr;
    QTableWidget* Station_InputGrid = nullptr;
    QTableWidget* Station_OutputGrid = nullptr;
    QTableWidget* Station_Tooling = nullptr;
    QWidget* Grid_Column_Right = nullptr;
    QWidget* Stack_Tooling = nullptr;

    struct Side;

    void buildForm();
    QTableWidget* makePartGrid(const char* objectName);
    void OnParameterUpdated();
    void fillStationBoxes();
    void fillWorkingHourGroups();
    void fillColor();
    void applyParallelRule();
    void drawParts(bool inputSide);
    void DrawInitialTooling();

    void Station_Name_TextChanged(const QString& text);
    void Station_Desc_TextChanged(const QString& text);
    void Station_Parallel_TextChanged(const QString& text);
    void Station_WorkingHourGroup_SelectionChanged(int index);
    void Station_Color_SelectionChanged(int index);
    void Station_BufferSize_TextChanged(ExTextBoxControl* box);
    void Cell_TextChanged(bool inputSide, PartColumn column, int rowIndex, ExTextBoxControl* cell);
    void Tooling_Set_Click();

    /// Checks every capacity together and, when all fit, writes the station's sizes and all inventories.
    bool AllBufferSizeCheck();
    void setColumnError(bool inputSide, PartColumn column, bool error);

    QPointer<StationElement> _element;
    Ref<models::Project> _project;
    Ptr<models::Layout> _layout;
    Ref<models::Station> _station;
    Ref<models::StationStatus> _status;
    QString _alphaColor;
    std::vector<IOPart> _inputParts;
    std::vector<IOPart> _outputParts;
    std::vector<InitialToolings> _toolings;
    bool _filled = false;
    bool _inputInitialError = false;
    bool _inputBufferSizeError = false;
    bool _outputInitialError = false;
    bool _outputBufferSizeError = false;
    QLabel* _parallelLabel = nullptr;
};

} // namespace quorvik::app
