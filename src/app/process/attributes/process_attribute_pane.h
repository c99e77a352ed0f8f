#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "base/ref.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvik::models {
class InOut;
class Material;
class Part;
class Process;
class ProductionProcess;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBox;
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
    QPointer<ExTextBox> IdControl;
    QPointer<ExTextBox> NameControl;
    QPointer<ExTextBox> QuantityControl;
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
    /// Chooses the group and row under a point of a grid's viewport and builds the menu for them; none when
    /// nothing there may be edited.
    QMenu* BuildGridMenu(bool output, QPoint viewportPoint);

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

    ExTextBoxControl* Process_Name = nullptr;
    ExTextBoxControl* Process_Worktime = nullptr;
    ExTextBoxControl* Process_Setup = nullptr;
    ExTextBoxControl* Process_Frequency = nullptr;
    QCheckBox* Process_Final = nullptr;
    QTreeWidget* Process_InputGrid = nullptr;
    QTreeWidget* Process_OutputGrid = nullptr;

Q_SIGNALS:
    /// After an edit of the name, work time, set-up time or frequency.
    void ParameterUpdated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    QTreeWidget* buildGrid(bool output);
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
    /// Shows the groups as they stand now, making the cell boxes anew.
    void fillGrid(bool output);
    void addRowItem(bool output, QTreeWidget& grid, QTreeWidgetItem& header, const std::shared_ptr<IOPart>& row);
    std::optional<Groups>& groupsOf(bool output) { return output ? OutputParts : InputParts; }
    const std::optional<Groups>& groupsOf(bool output) const { return output ? OutputParts : InputParts; }
    QTreeWidget& gridOf(bool output) const { return output ? *Process_OutputGrid : *Process_InputGrid; }

    // Row edits.
    void quantityEdited(IOPart& row, ExTextBoxControl& box);
    void nameEdited(bool output, IOPart& row, ExTextBoxControl& box);
    void nameLostFocus(bool output, IOPart& row);
    void idLostFocus(bool output, IOPart& row, ExTextBoxControl& box);
    void attachMaterial(bool output, IOPart& row);
    void addRow(bool output);
    void deleteRow(bool output);
    void clearStationStock(const QString& partId, bool output);
    std::shared_ptr<GroupInfoCollection> groupNamed(bool output, const QString& key) const;

    // Keyboard.
    enum class Cell
    {
        Id,
        Name,
        Quantity,
    };
    /// Moves the focus for Tab or Shift+Tab in a cell; false leaves the key to the default order.
    bool cellTab(bool output, Cell cell, IOPart& row, bool back);
    bool nameBoxBackTab();
    bool focusBefore(bool output, const GroupInfoCollection& group, int rowIndex);
    static ExTextBox* lastQuantityBox(const Groups& groups, std::size_t end);
    static ExTextBox* firstEntryBox(const Groups& groups, std::size_t start);
    static bool focus(QWidget* box);
    std::shared_ptr<GroupInfoCollection> groupOfRow(bool output, const IOPart& row, int& rowIndex,
                                                    std::size_t& groupIndex) const;

    /// The group that the last right tap chose, so that a new row joins that very group.
    std::weak_ptr<GroupInfoCollection> _menuGroup;
};

} // namespace quorvik::app
