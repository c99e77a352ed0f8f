#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "app/controls/row_table.h"
#include "base/ref.h"

#include <QPointer>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QMenu;
class QWidget;

namespace quorvik::models {
class InOut;
class Material;
class Part;
class Process;
class ProductionProcess;
} // namespace quorvik::models

namespace quorvik::app {

class ExDataGridTemplateControl;
class ExTextBoxControl;
class ProcessElement;

namespace process_attributes {

/// One row of the process pane's part grids: one material of one input or output line. The station pane of the
/// floor plan has a row of the same name that is a different thing.
class IOPart : public Observable
{
public:
    explicit IOPart(Ptr<models::Part> part);

    Ptr<models::Part> Part;
    Ptr<models::Material> MyMaterial;
    QString Name;
    QString GroupName;
    std::optional<int> Production;
    std::optional<int> Quantity;
    bool IdVerified = true;
    bool NameVerified = true;
    bool QuantityVerified = true;
    bool IdEnabled = false;
    bool NameEnabled = true;
    std::optional<int> DispQuantity;
    bool DispProduction = true;
    /// The line that holds the row's material, so that an edit never has to guess it from the group's title.
    Ptr<models::InOut> Link;

    /// Empty without a part, absent for a product's part, otherwise the part's id.
    std::optional<QString> Id() const;
};

} // namespace process_attributes

/// The floating pane that edits one process: its name, times, frequency and final flag, and the parts it takes in
/// and gives out, in two grids grouped by the line they travel on. Every accepted entry goes straight into the
/// process; the pane stays open, and keeps its process, until every entry is valid.
class ProcessAttributePane : public FloatingDialogBase
{
    Q_OBJECT

public:
    using IOPart = process_attributes::IOPart;

    /// The rows of one line (or of the final products), under one title.
    struct GroupInfoCollection
    {
        QString Key;
        /// The other process of the group's lines; none for the own, final-production and empty groups.
        Ptr<models::Process> DestProcess;
        /// The line whose materials the group shows; none for an empty group until its first part is given.
        Ptr<models::InOut> Link;
        std::vector<std::shared_ptr<IOPart>> Items;
    };
    using Groups = std::vector<std::shared_ptr<GroupInfoCollection>>;

    /// A line of a part grid: a group's title, or one of its rows.
    struct GridLine
    {
        std::shared_ptr<GroupInfoCollection> Group;
        /// None on the title line.
        std::shared_ptr<IOPart> Row;
        bool operator==(const GridLine&) const = default;
    };
    using GridTable = RowTable<GridLine>;
    /// The columns of both part grids.
    enum GridColumn
    {
        ID_COLUMN,
        NAME_COLUMN,
        QUANTITY_COLUMN,
    };

    explicit ProcessAttributePane(QWidget* pane);
    ~ProcessAttributePane() override;

    void Show(Ptr<models::ProductionProcess> production, Ptr<models::Process> process, ProcessElement* element);
    bool CheckAllVerified() const;
    /// Hides the pane unless an entry is still invalid.
    void CloseWindow();

    // Grids.
    void DrawInputParts();
    void DrawOutputParts();
    std::shared_ptr<GroupInfoCollection> GetPartsGroup(const QString& key, Ptr<models::Process> dest,
                                                       Ptr<models::InOut> link, bool idEnabled, bool dispProduction);
    std::shared_ptr<GroupInfoCollection> GetOutPartsGroup(const QString& key, Ptr<models::Process> dest,
                                                          Ptr<models::InOut> link, bool idEnabled, bool dispProduction);
    std::shared_ptr<GroupInfoCollection> GetPartsGroupDifferentProduction(const QString& key, Ptr<models::Process> dest,
                                                                          Ptr<models::InOut> link);
    static bool IsExistGroupName(const QString& name, const Groups& groups);

    // Row edits.
    void AddInput_Click();
    void AddOutput_Click();
    void Delete_Input_Click();
    void Delete_Output_Click();
    /// Whether some material of the project refers to this very part; true for none.
    bool FindPart(Ptr<const models::Part> part) const;
    /// Chooses the group and row under a point of a grid's view and builds the menu for them; none when nothing
    /// there may be edited.
    QMenu* BuildGridMenu(bool output, QPoint viewPoint);
    /// Starts editing a row's cell, as a click or the tab order does; false when the cell cannot be edited.
    bool EditCell(bool output, const IOPart& row, GridColumn column);
    /// The grid line of a row; -1 when the grid does not show it.
    int LineOf(bool output, const IOPart& row) const;

    /// Whether the window reports Shift as held.
    static bool IsShiftKeyPressed();

    QString GroupName;
    std::shared_ptr<IOPart> SelectedIOPart;
    Ptr<models::ProductionProcess> MyProduction;
    Ptr<models::Process> MyProcess;
    /// Null until the grid is first drawn.
    std::optional<Groups> InputParts;
    std::optional<Groups> OutputParts;
    QPointer<ProcessElement> MyProcessElement;
    QString LocalInMessage;
    QString LocalOutMessage;
    QString FinalProductionMessage;
    bool IsChangedInputPartsName = false;
    QString ChangeNameInputId;
    bool IsChangedOutputPartsName = false;
    QString ChangeNameOutputId;
    /// The rows of the part grids: a title line for each group, then the group's rows.
    GridTable* InputLines = nullptr;
    GridTable* OutputLines = nullptr;

Q_SIGNALS:
    /// After an edit of the name, work time, set-up time or frequency.
    void ParameterUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExTextBoxControl* Process_Name = nullptr;
    ExTextBoxControl* Process_Worktime = nullptr;
    ExTextBoxControl* Process_Setup = nullptr;
    ExTextBoxControl* Process_Frequency = nullptr;
    QCheckBox* Process_Final = nullptr;
    /// The part grids: each shows its groups as lines of the shared row table, a title line and then the group's
    /// rows, whose cells are edited in the shared validating box.
    ExDataGridTemplateControl* Process_InputGrid = nullptr;
    ExDataGridTemplateControl* Process_OutputGrid = nullptr;

    void buildForm();
    ExDataGridTemplateControl* buildGrid(bool output);
    void addColumns(bool output, GridTable& table);
    void OnParameterUpdated();
    void Process_Name_TextChanged();
    void Process_Worktime_TextChanged();
    void Process_SetupWorkTime_TextChanged();
    void Process_Frequency_TextChanged();
    void Process_Final_Changed();

    // Grids.
    std::shared_ptr<GroupInfoCollection> partsGroup(const QString& key, Ptr<models::Process> dest,
                                                    Ptr<models::InOut> link, bool idEnabled, bool dispProduction);
    void publish(Groups groups, bool output);
    /// Shows the groups as they stand now.
    void fillGrid(bool output);
    std::optional<Groups>& groupsOf(bool output) { return output ? OutputParts : InputParts; }
    const std::optional<Groups>& groupsOf(bool output) const { return output ? OutputParts : InputParts; }
    ExDataGridTemplateControl& gridOf(bool output) const { return output ? *Process_OutputGrid : *Process_InputGrid; }
    GridTable& linesOf(bool output) const { return output ? *OutputLines : *InputLines; }
    /// Shows a row's cells anew after an edit changed more than the edited cell.
    void refreshLine(bool output, const IOPart& row);

    // Row edits; each returns whether the typed text was taken.
    bool quantityEdited(IOPart& row, const QString& text);
    bool nameEdited(bool output, IOPart& row, const QString& text);
    void nameLostFocus(bool output, IOPart& row);
    bool idLostFocus(bool output, IOPart& row, const QString& text);
    void attachMaterial(bool output, IOPart& row);
    void addRow(bool output);
    void deleteRow(bool output);
    void clearStationStock(const QString& partId, bool output);
    std::shared_ptr<GroupInfoCollection> groupNamed(bool output, const QString& key) const;

    // Keyboard.
    /// Where the tab order goes: a cell of a grid, or a box of the pane.
    struct TabTarget
    {
        bool output = false;
        const IOPart* row = nullptr;
        GridColumn column = ID_COLUMN;
        QWidget* box = nullptr;
    };
    /// Moves the focus for Tab or Shift+Tab in a cell; false leaves the key to the default order.
    bool cellTab(bool output, int line, GridColumn column, bool back, const std::function<void()>& close);
    bool nameBoxBackTab();
    std::optional<TabTarget> targetBefore(bool output, const GroupInfoCollection& group, int rowIndex) const;
    static std::optional<TabTarget> lastQuantityCell(bool output, const Groups& groups, std::size_t end);
    static std::optional<TabTarget> firstEntryCell(bool output, const Groups& groups, std::size_t start);
    bool moveTo(const std::optional<TabTarget>& target);
    std::shared_ptr<GroupInfoCollection> groupOfRow(bool output, const IOPart& row, int& rowIndex,
                                                    std::size_t& groupIndex) const;

    /// The group that the last right tap chose, so that a new row joins that very group.
    std::weak_ptr<GroupInfoCollection> _menuGroup;
};

} // namespace quorvik::app
