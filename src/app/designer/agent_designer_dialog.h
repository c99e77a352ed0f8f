#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/row_table.h"
#include "app/designer/designer_rules.h"
#include "app/designer/models/abstract_agent_model.h"
#include "app/designer/models/scope_arcs_info.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTableView;
class QTabWidget;
class QVBoxLayout;

namespace quorvik::models {
class Agent;
class Arc;
class Member;
class Project;
} // namespace quorvik::models

namespace quorvik::app::agent_designer {
class MemberInfo;
} // namespace quorvik::app::agent_designer

namespace quorvik::app {

class ArcLinkElement;
class LayoutPane;
class NodeElement;
class PortElement;
class DesignerGrid;
class ProjectPane;

/// The grid in which a validation error is shown.
enum class ErrorMessageType
{
    Agent = 0,
    Asset = 1,
    FunctionUnit_Parameter = 2,
    CarrierStartTime = 3,
    InteractivePassageTable = 4,
};

/// The balloon beside a cell whose text is refused.
class ErrorMessage : public QFrame
{
    Q_OBJECT

public:
    explicit ErrorMessage(QWidget* parent);

    /// Places the balloon at (x, y) of the dialog with the message, or the generic one when there is none.
    void SetErrorMessage(double x, double y, const std::optional<QString>& message);
    /// The text the balloon shows.
    QString Message() const;

    double X = 0;
    double Y = 0;

private:
    QLabel* TBlock_ErrorMessage = nullptr;
};

/// The agent designer: the project's agents with their models from the catalogue, the members of each agent by
/// working-hour group, their property values, their scope of application and function units on the floor plan,
/// and the tables of their parameters. Every edit goes straight into the project; there is nothing to apply.
class AgentDesignerDialog : public AbstractDialog
{
    Q_OBJECT

public:
    static constexpr int MAX_SCOPE_ARCS_NUMBER = 10;
    static constexpr int SCOPE_ARCS_WIDTH_MINUS = 350;
    static constexpr int ASSET_TAB_WIDTH = 1000;
    static constexpr int PARAMETER_TAB_WIDTH = 1200;

    struct AgentInfo;

    /// One model choice of an agent row.
    struct AgentModelInfo
    {
        AgentInfo* agentInfo = nullptr;
        /// The catalogue name, the key of the model.
        QString value;
        /// The catalogue header, which the choice shows.
        QString name;
    };

    /// A row of the agent list.
    struct AgentInfo
    {
        std::vector<AgentModelInfo> agentModelInfoList;
        Ref<models::Agent> agent;
        /// The name of the agent's current model.
        QString name() const;
    };

    /// The members of one working-hour group name.
    struct MemberInfoCollection
    {
        QString Key;
        Ptr<models::WorkingHourGroup> WorkingHourGroup;
        std::vector<std::unique_ptr<agent_designer::MemberInfo>> rows;
    };

    /// A row of the member grid: a group header or a member.
    struct AssetRow
    {
        MemberInfoCollection* group = nullptr;
        agent_designer::MemberInfo* member = nullptr;
        bool operator==(const AssetRow&) const = default;
    };

    /// A row of the property grid.
    struct AgentPropertyInfo
    {
        /// Type and header of the model property, with the agent's stored value.
        Ref<models::AgentProperty> agentProperty;
        models::OptionalText Defvalue;
    };

    using FunctionUnitItemInfo = AbstractAgentModel::FunctionUnitItemInfo;
    using FunctionUnitParameterItemInfo = AbstractAgentModel::FunctionUnitParameterItemInfo;
    using InteractivePassageTableItemInfo = AbstractAgentModel::InteractivePassageTableItemInfo;

    /// A row of the function-unit grid: a port or node that the scope reaches and the unit kind chosen there.
    struct FunctionUnitInfo : FunctionUnitPlace
    {
        FunctionUnitInfo(Ptr<models::PathPoint> place, QString name, const std::optional<QString>& unit,
                         Ref<models::AgentUnit> record);

        std::vector<Ref<FunctionUnitItemInfo>> FunctionUnitItemInfoList;
        QString elementName;
        QPointer<PortElement> portElement;
        QPointer<NodeElement> nodeElement;
        QString unitName;

        /// A missing name leaves the unit kind as it was.
        void SetUnitName(const std::optional<QString>& name);
        void SetPortElement(PortElement* view);
        void SetNodeElement(NodeElement* view);
    };

    explicit AgentDesignerDialog(QWidget* pane);
    ~AgentDesignerDialog() override;

    // The frame and the agent list

    QCoro::Task<> AgentDesignerDialog_Loaded();
    void DrawAgent(bool initial);
    QString GenerateAgentName(int n);
    void Agent_Add_Click();
    void Agent_Delete_Click();
    void Agent_MoveUp_Click();
    void Agent_MoveDown_Click();
    void AgentMoveUpOrDown(int delta);
    /// Fills the agent list's menu for a row (-1: outside the rows).
    void ScrollViewer_Agent_RightTapped(QMenu& menu, int row);
    void DGrid_Agent_SelectionChanged();
    void OnAgentSelectionChanged();
    QCoro::Task<> CBox_AgentModel_SelectionChanged(AgentInfo* row, QString newName);
    /// Asks whether the data of the function units may go, one question at a time. True to go on; false when a
    /// question is open already, when the dialog has closed meanwhile, or when the user keeps the data, after `keep`.
    QCoro::Task<bool> confirmFunctionUnitChange(bool& busy, std::function<void()> keep);
    static bool IsChangeAgent(const models::Agent& agent) { return DesignerRules::IsChangeAgent(agent); }
    /// After an edit of the name column: records or clears an agent-name error.
    void DGrid_Agent_CellEditEnded();
    void ViewErrorMessage(QWidget* grid, int column, ErrorMessageType type, std::optional<QRect> cell,
                          const std::optional<QString>& message);
    void ClearErrorMessage(QWidget* grid);
    void SetupReadOnly(QWidget* grid, int column, ErrorMessageType type, bool lock);
    void AgentDesignerDialog_TabView_SelectionChanged();
    void CloseWindow();

    // Members

    void DrawAsset();
    void DGrid_Asset_RightTapped(QMenu& menu, const AssetRow* row);
    void Asset_Add_Click();
    void Asset_MoveUp_Click();
    void Asset_MoveDown_Click();
    void Asset_MoveForwardToGroup_Click();
    void Asset_MoveToBackwardGroup_Click();
    void Asset_Delete_Click();
    void AssetMoveUpOrDown(int direction);
    void AssetMoveGroupForwardOrBackward(int direction);
    void DeleteAgentMembers(const models::Agent& agent);
    Ptr<models::IconData> GetFirstIconData() const;
    Ptr<models::IconData> GetNextIconData(std::optional<int> current) const;
    void Image_Asset_Icon_PointerPressed(agent_designer::MemberInfo& row);
    /// A personnel number typed into its cell: refused texts show the balloon and keep the cell open.
    bool DGrid_Asset_PreviewKeyDown(const QString& text);
    void DGrid_Asset_CellEditEnded(int column);

    // Property values

    void SetAgentProperty(Ptr<models::Agent> agent);
    void DrawAgentProperty();
    static bool AgentPropertyValidate(const QString& type, const QString& value)
    {
        return DesignerRules::AgentPropertyValidate(type, value);
    }
    void DGrid_AgentProperty_Value_TextChanged(QLineEdit& box, AgentPropertyInfo* row);
    bool DGrid_AgentProperty_Value_KeyDown(QLineEdit& box, AgentPropertyInfo* row, int key);
    void DGrid_AgentProperty_Value_GotFocus(AgentPropertyInfo* row);
    void DGrid_AgentProperty_Value_LostFocus(QLineEdit& box, AgentPropertyInfo* row);
    void DataTemplate_AgentProperty_Value_PointerCaptureLost(QLineEdit& box, AgentPropertyInfo* row);
    static bool IsInputProperty(const models::OptionalArray<Ref<models::AgentProperty>>& properties)
    {
        return DesignerRules::IsInputProperty(properties);
    }

    // Scope of application

    void DrawParameter();
    void DrawScopeArcs();
    void ClearArcNodeList(LayoutPane* layoutPane);
    void ClearArcList(LayoutPane* layoutPane);
    int GetSelectedArcNumber() const;
    void Border_AllRouteAddBtn_PointerPressed();
    void Border_SelectRouteAddBtn_PointerPressed();
    void Border_SelectRouteDeleteBtn_PointerPressed();
    int MaxScopeArcsTotalWidth() const;

    // Function units

    void DrawFunctionUnit();
    Ref<FunctionUnitItemInfo> GetFunctionUnitItemInfo() const;
    void DGrid_FunctionUnit_SelectionChanged();
    void CBox_FunctionUnit_Unit_GotFocus(FunctionUnitInfo& row);
    QCoro::Task<> CBox_FunctionUnit_Unit_SelectionChanged(FunctionUnitInfo* row, QString newValue);
    /// What the floor shows of the path network, for the reach of the scope.
    DesignerRules::FloorPlaces FloorPlaces() const;

    // Function-unit parameter tables

    void DrawFunctionUnit_Parameter(Ref<FunctionUnitItemInfo> choice);
    bool UseAddFunctionUnit_Parameter(const QString& gridName);
    void AddFunctionUnit_Parameter(int position);
    void FunctionUnit_Parameter_Add_Click();
    void FunctionUnit_Parameter_MoveUp_Click();
    void FunctionUnit_Parameter_MoveDown_Click();
    void FunctionUnit_Parameter_Delete_Click();
    void DGrid_FunctionUnit_Parameter_SelectionChanged(DesignerGrid& grid);
    void DGrid_FunctionUnit_Parameter_GotFocus(DesignerGrid& grid);
    /// A key released in a cell editor; true when the key is to be swallowed.
    bool DGrid_FunctionUnit_Parameter_PreviewKeyUp(DesignerGrid& grid, int key, const QString& text);
    void DGrid_FunctionUnit_Parameter_CellEditEnded(DesignerGrid& grid);
    void DGrid_FunctionUnit_Parameter_RightTapped(DesignerGrid& grid, QMenu& menu, int row);

    // Passage tables

    void DrawInteractivePassageTable();
    bool UseAddInteractivePassageTable(const QString& tableName);
    void AddInteractivePassageTable(const QString& tableName, int position);
    void InteractivePassageTableMoveUpOrDown(int direction);
    void SetSelectedInteractivePassageTableItemInfo(DesignerGrid& grid);
    void DGrid_InteractivePassageTable_RightTapped(DesignerGrid& grid, QMenu& menu, int row);
    void InteractivePassageTable_Add_Click();
    void InteractivePassageTable_MoveUp_Click();
    void InteractivePassageTable_MoveDown_Click();
    void InteractivePassageTable_Delete_Click();
    void DGrid_InteractivePassageTable_GotFocus(DesignerGrid& grid);
    void DGrid_InteractivePassageTable_CellEditEnding(DesignerGrid& grid, const QString& text);
    void DGrid_InteractivePassageTable_CellEditEnded(DesignerGrid& grid, int column);

    // Table rows of the parameter being edited (SelectedProperty)

    void AddAgentProperty(int position, const models::OptionalText& tableName, Ptr<models::Agent> agent,
                          Ptr<models::AgentUnit> unit);
    void DeleteAgentProperty(int& position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                             const models::OptionalText& tableName);
    void MoveAgentProperty(int direction, int position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                           const models::OptionalText& tableName);

    // State

    std::optional<List<Ref<models::IconData>>> IconList;
    std::vector<AgentModelInfo> AgentModelInfoList;
    QStringList AgentNameList;
    std::vector<std::unique_ptr<AgentInfo>> AgentInfoList;
    std::vector<std::unique_ptr<ScopeArcsInfo>> ScopeArcsInfoList;
    ScopeArcsRowDefinitionInfo* ActiveRowDefinitionInfo = nullptr;
    bool TopAddAgent = false;
    int SelectedAgentIndex = 0;
    Ptr<models::Agent> SelectedAgent;
    std::optional<std::string> SelectAgentItemName;
    bool IsBusyMsgDialogCBox_AgentModel_SelectionChanged = false;
    int ErrorAgentRowIndex = -1;
    AgentInfo* ErrorAgentInfo = nullptr;
    bool ErrorAgent = false;
    bool InitErrorAgentState = false;
    bool ValidateError = false;
    int ErrorDataGridColumn = -1;
    int ErrorRowIndex = -1;
    std::optional<QString> NowEditText;
    int SelectedFunctionUnitIndex = -1;
    FunctionUnitInfo* SelectedFunctionUnitInfo = nullptr;
    int SelectedFunctionUnitTypeIndex = -1;
    bool IsBusyMsgDialogCBox_FunctionUnit_SelectionChanged = false;
    std::vector<std::unique_ptr<FunctionUnitInfo>> FunctionUnitInfoList;
    std::unique_ptr<AbstractAgentModel> SelectedAgentModel;
    std::unique_ptr<AbstractAgentModel> OldAgentModel;
    Ref<FunctionUnitParameterItemInfo> ErrorParameterItemInfo;
    Ref<InteractivePassageTableItemInfo> ErrorInteractivePassageTableItemInfo;
    /// The table parameter whose rows the row operations work on.
    Ref<AgentPropertys> SelectedProperty;
    int SelectedFunctionUnitParameterIndex = -1;
    bool TopAddFunctionUnitParameter = false;
    bool TopAddInteractivePassageTable = false;
    std::optional<QString> SelectedInteractivePassageTableName;
    int SelectedInteractivePassageTableIndex = 0;

    // Members
    std::vector<std::unique_ptr<MemberInfoCollection>> MemberInfoCollections;
    int SelectedMemberIndex = 0;
    Ptr<models::Member> SelectedMember;
    bool TopAddAsset = false;
    bool ViewWorkingHourGroupSelectDialog = false;
    QString TargetWorkingHourGroupName;
    bool GroupMoveAsset = false;
    int ErrorAssetRowIndex = -1;
    agent_designer::MemberInfo* ErrorMemberInfo = nullptr;
    bool ErrorAsset = false;
    bool InitErrorAssetState = false;

    // Property values
    std::vector<std::unique_ptr<AgentPropertyInfo>> AgentPropertyInfoList;
    bool AgentPropertyValidated = false;
    std::optional<QString> AgentPropertyOldValue;
    AgentPropertyInfo* SelectedAgentPropertyInfo = nullptr;

    // Controls

    /// The member grid's rows as shown: a header per group, then its members.
    const std::vector<AssetRow>& AssetRows() const;
    /// The property value box of a row of the property grid.
    QLineEdit* PropertyValueBox(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// The columns of the agent list.
    static constexpr int AGENT_COLUMN_NAME = 0;
    static constexpr int AGENT_COLUMN_MODEL = 1;

    QFrame* AgentBorder = nullptr;
    ErrorMessage* MyErrorMessage = nullptr;
    QTabWidget* AgentDesignerDialog_TabView = nullptr;
    QWidget* TabView_Asset = nullptr;
    QWidget* TabView_Parameter = nullptr;
    ExDataGridTemplateControl* DGrid_Agent = nullptr;
    QWidget* Grid_Agent_Error = nullptr;
    QLabel* TBlock_Agent_Error = nullptr;
    ExDataGridTemplateControl* DGrid_AgentProperty = nullptr;
    ExDataGridTemplateControl* DGrid_Asset = nullptr;
    QWidget* Grid_Asset_Error = nullptr;
    QLabel* TBlock_Asset_ItemName = nullptr;
    QLabel* TBlock_Asset_Error = nullptr;
    QLabel* Border_ScopeArcs_Text = nullptr;
    QLabel* FunctionUnit_Text = nullptr;
    QLabel* Scope_AddAll_Text = nullptr;
    QLabel* Scope_AddSelect_Text = nullptr;
    QLabel* Scope_Delete_Text = nullptr;
    QFrame* Border_AllRouteAddBtn = nullptr;
    QFrame* Border_SelectRouteAddBtn = nullptr;
    QFrame* Border_SelectRouteDeleteBtn = nullptr;
    QFrame* Border_ScopeArcs = nullptr;
    QWidget* Grid_RowsScopeArcs = nullptr;
    QWidget* Grid_FunctionUnit_None = nullptr;
    QWidget* Grid_FunctionUnit_Border = nullptr;
    ExDataGridTemplateControl* DGrid_FunctionUnit = nullptr;
    QWidget* StackPanel_FunctionUnit_Parameter = nullptr;
    QWidget* StackPanel_InteractivePassageTable = nullptr;

    class AssetTable;
    using Click = void (AgentDesignerDialog::*)();

    /// Appends an item with the text of `key` that runs `click`.
    void addMenuItem(QMenu& menu, const QString& key, Click click, bool enabled = true);
    /// One item of a row menu: the id of its text and what it runs.
    struct MenuItem
    {
        const char* key;
        Click click;
    };
    /// The menu of a list's row: Add, Move up, Move down and Delete, the moves and the deletion as `state` allows.
    void addRowMenu(QMenu& menu, const std::array<MenuItem, 4>& items, const DesignerRules::RowMenuState& state);

    void buildForm();
    QWidget* buildAgentColumn();
    QWidget* buildAssetTab();
    QWidget* buildParameterTab();
    void bindAgentTable();
    void bindAssetTable();
    void bindPropertyTable();
    ProjectPane* pane() const;
    LayoutPane* layoutPane() const;
    /// A key pressed in a cell editor of the member grid; true when it is to be swallowed.
    bool memberEditorKey(const QLineEdit& editor, int key);
    void showAssetRows();
    void selectMemberRow(int memberIndex);
    /// The number of a member row among the member rows shown.
    int memberPosition(int gridRow) const;
    void selectMember(const models::Member& member);
    Ptr<models::WorkingHourGroup> groupNamed(const QString& name) const;
    models::Member& newMember(Ptr<models::WorkingHourGroup> group);
    void fillPropertyBoxes();
    void setBoxText(QLineEdit& box, const QString& text);
    void selectGridRow(ExDataGridBase& grid, int row);
    int selectedGridRow(const ExDataGridBase& grid) const;
    std::vector<DesignerRules::MemberGroup> memberGroups() const;
    void redrawLater(bool agents);
    void bindFunctionUnitTable();
    bool scopeEvent(QObject* watched, QEvent* event);
    /// The agent at the selected position of the project's list, as the table menus read it.
    Ptr<models::Agent> agentAtSelectedIndex() const;
    Ptr<models::Unit> selectedUnitDefinition() const;
    void storeParameterValue(DesignerGrid& grid, const std::string& key, const std::string& value);
    bool checkParameterCell(DesignerGrid& grid, const QString& text, bool keyRelease, int key);
    void writePassageCell(DesignerGrid& grid, const std::string& column, const std::string& value);
    static DesignerRules::TableShape shapeOf(const AgentPropertys& property);
    /// Records or forgets the parameter and passage rows in error.
    void recordErrorRow(ErrorMessageType type);
    void forgetErrorRows();
    /// Takes the selection mark off the place of the selected function unit.
    void unmarkSelectedPlace();
    /// Widens a column to its longest name, within the bounds, so that station and agent names can be read.
    static void fitColumn(QTableView& view, int column, int least, int most);
    /// Gives the agent column the width of its names, until the user moves the splitter.
    void fitAgentColumn();

    RowTable<AgentInfo*>* _agents = nullptr;
    AssetTable* _assets = nullptr;
    RowTable<AgentPropertyInfo*>* _properties = nullptr;
    RowTable<FunctionUnitInfo*>* _units = nullptr;
    std::vector<QPointer<QLineEdit>> _propertyBoxes;
    QGridLayout* _scopeLines = nullptr;
    std::vector<std::unique_ptr<ScopeArcsRowDefinitionInfo>> _scopeRows;
    /// The handler of a value box runs only while the box has the focus, so that texts the program sets run none.
    QPointer<QLineEdit> _editingBox;
    /// The member being added, until it is in the project's list.
    Ref<models::Member> _newMember;
    QSplitter* _columns = nullptr;
    bool _columnsMoved = false;
    bool _loadedOnce = false;
    bool _drawing = false;
};

} // namespace quorvik::app
