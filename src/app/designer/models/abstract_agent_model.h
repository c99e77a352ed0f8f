#pragma once

#include "app/designer/models/agent_model_mirrors.h"
#include "base/observable_list.h"
#include "models/document/assets/agent.h"
#include "models/document/core/icon_data.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace quorvik::models {
class PathPoint;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class DesignerGrid;

/// What the function-unit grid needs of the designer's record of a layout element that carries a function unit:
/// the port or node, and the agent's unit record bound to it. The designer's own record derives from it.
struct FunctionUnitPlace
{
    /// The project's port or node.
    Ptr<models::PathPoint> element;
    /// The agent's unit record bound to the element, or none.
    Ref<models::AgentUnit> agentUnit;
};

/// The editor of one kind of agent model in the agent designer: it checks and normalises the texts typed for typed
/// values, cycles the icons of an agent's members, and builds the function-unit parameter grids and the passage
/// grids of an agent. Each kind of model is a subclass that differs only by the virtual operations.
class AbstractAgentModel
{
public:
    static constexpr std::string_view UNDEFINED_UNIT_NAME = "UNDEFINED";
    static constexpr std::string_view TARGET_PORT = "port";
    static constexpr std::string_view TARGET_NODE = "node";
    static constexpr std::string_view TARGET_ALL = "all";

    static constexpr std::string_view AGENT_PROPERTY_TYPE_STRING = "string";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_BOOL = "bool";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_INTEGER = "integer";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_DOUBLE = "double";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_REGEX = "regex";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_SELECT = "select";
    static constexpr std::string_view AGENT_PROPERTY_TYPE_TABLE = "table";

    static constexpr std::string_view AGENT_PROPERTY_NAME_SPEED = "Speed";
    static constexpr std::string_view AGENT_PROPERTY_NAME_WIDTH = "Width";
    static constexpr std::string_view AGENT_PROPERTY_NAME_LENGTH = "Length";
    static constexpr std::string_view AGENT_PROPERTY_NAME_RATING = "Rating";
    static constexpr std::string_view AGENT_PROPERTY_NAME_SKILL = "Skill";
    static constexpr std::string_view AGENT_PROPERTY_NAME_PITCH = "Pitch";
    static constexpr std::string_view AGENT_PROPERTY_NAME_MAXLOADAGE = "MaxLoadage";
    static constexpr std::string_view AGENT_PROPERTY_NAME_ALLTWOWAY = "AllTwoWay";
    static constexpr std::string_view AGENT_PROPERTY_NAME_NUMBEROFWITHDRAWALPRODUCT = "NumberOfWithdrawalProduct";
    static constexpr std::string_view AGENT_PROPERTY_NAME_NUMBEROFPRODUCTIONPRODUCT = "NumberOfProductionProduct";
    static constexpr std::string_view AGENT_PROPERTY_NAME_INPUT_COUNT = "INPUT_COUNT";
    static constexpr std::string_view AGENT_PROPERTY_NAME_CAUTION_PORT = "CAUTION_PORT";
    static constexpr std::string_view AGENT_PROPERTY_NAME_CAUTION_COUNT = "CAUTION_COUNT";
    /// Misspelt, as the stored models have it.
    static constexpr std::string_view AGENT_PROPERTY_NAME_AGNET_PARAMETER = "AGNET_PARAMETER";
    static constexpr std::string_view AGENT_PROPERTY_NAME_NUMBER_OF_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view AGENT_PROPERTY_NAME_NUMBER_OF_VISITORS = "NUMBER_OF_VISITORS";
    static constexpr std::string_view AGENT_PROPERTY_NAME_VISIT_TIME_INTERVAL = "VISIT_TIME_INTERVAL";

    static constexpr std::string_view AGENT_PROPERTY_NAME_TransportTable = "TransportTable";
    static constexpr std::string_view AGENT_PROPERTY_NAME_TwoWayArcTable = "TwoWayArcTable";
    static constexpr std::string_view AGENT_PROPERTY_COLUMN_NAME_Time = "Time";
    static constexpr std::string_view AGENT_PROPERTY_COLUMN_NAME_ArcID = "ArcID";

    static constexpr std::string_view PROPERTY_NAME_GROUP = "GROUP";
    static constexpr std::string_view PROPERTY_NAME_SWITCH_CAUTION_MODE = "SWITCH_CAUTION_MODE";
    static constexpr std::string_view PROPERTY_NAME_UNIT_PARAMETER = "UNIT_PARAMETER";
    static constexpr std::string_view PROPERTY_NAME_TYPE = "TYPE";
    static constexpr std::string_view PROPERTY_NAME_PART = "PART";
    static constexpr std::string_view PROPERTY_NAME_THRESHOLD = "THRESHOLD";
    static constexpr std::string_view PROPERTY_NAME_Unfix_unit_LU = "Unfix_unit_LU";
    static constexpr std::string_view PROPERTY_NAME_Fix_unit_LU = "Fix_unit_LU";
    static constexpr std::string_view PROPERTY_NAME_WaitNumber = "WaitNumber";
    static constexpr std::string_view PROPERTY_NAME_PROBABILITY_OF_OCCURRENCE = "PROBABILITY_OF_OCCURRENCE";
    static constexpr std::string_view PROPERTY_NAME_AVERAGE_TIME = "AVERAGE_TIME";
    static constexpr std::string_view PROPERTY_NAME_AVERAGE_COUNT = "AVERAGE_COUNT";
    static constexpr std::string_view PROPERTY_NAME_LW_KANBAN_TABLE = "LW_KANBAN_TABLE";
    static constexpr std::string_view PROPERTY_NAME_INITIAL_INVENTORY_ON_WKU = "INITIAL_INVENTORY_ON_WKU";
    static constexpr std::string_view PROPERTY_NAME_INITIAL_INVENTORY_ON_PKU = "INITIAL_INVENTORY_ON_PKU";
    static constexpr std::string_view PROPERTY_NAME_INITIAL_INVENTORY_OF_PK_ON_STU = "INITIAL_INVENTORY_OF_PK_ON_STU";
    static constexpr std::string_view PROPERTY_NAME_INITIAL_INVENTORY_OF_WK_ON_STU = "INITIAL_INVENTORY_OF_WK_ON_STU";
    static constexpr std::string_view PROPERTY_NAME_WAITBEHAVIOR = "WAITBEHAVIOR";
    static constexpr std::string_view PROPERTY_NAME_LU = "LU";
    static constexpr std::string_view PROPERTY_NAME_BRANCH = "BRANCH";
    static constexpr std::string_view PROPERTY_NAME_OFF_LINE_SETUP_INFO = "OFF_LINE_SETUP_INFO";

    // "PartID", "PartId" and "PARTID" are three different columns of different unit tables.
    static constexpr std::string_view PROPERTY_COLUMN_NAME_ArcID = "ArcID";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_PartID = "PartID";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_BufferCondition = "BufferCondition";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Unfix_unit_LoadUnload = "Unfix_unit_LoadUnload";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Unfix_unit_PartId = "Unfix_unit_PartId";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Unfix_unit_MinNumber = "Unfix_unit_MinNumber";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Unfix_unit_MaxNumber = "Unfix_unit_MaxNumber";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Unfix_unit_Worktime = "Unfix_unit_Worktime";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Fix_unit_LoadUnload = "Fix_unit_LoadUnload";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Fix_unit_PartId = "Fix_unit_PartId";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Fix_unit_PartNumber = "Fix_unit_PartNumber";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Fix_unit_Worktime = "Fix_unit_Worktime";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Day = "Day";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Time = "Time";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Product = "Product";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Number = "Number";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_LoadUnload = "LoadUnload";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_PartId = "PartId";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_Worktime = "Worktime";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_PARTID = "PARTID";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_SETUPTIME = "SETUPTIME";
    static constexpr std::string_view PROPERTY_COLUMN_NAME_CONDITION = "CONDITION";

    /// Fixed ordered lookups from a name to a Japanese text.
    using TextTable = std::vector<std::pair<std::string_view, std::string_view>>;
    /// The names that the agent property grid shows for agent properties.
    static const TextTable& AgentPropertyNameDic();
    /// The Japanese titles of the unit tables, by their English titles.
    static const TextTable& FunctionUnitPropertyTitleDic();

    /// The kinds of function units.
    enum class FunctionUnitItem : std::int32_t
    {
        UNDEFINED_UNIT = 0,
        PARAMETER_SET_UNIT = 1,
        CONDITION_UNIT = 2,
        UNFIX_LOAD__UNLOAD_UNIT = 3,
        FIX_LOAD__UNLOAD_UNIT = 4,
        WAIT_UNIT = 5,
        UNIFORM_DIST_UNIT = 6,
        EXPONENTIAL_DIST_UNIT = 7,
        POISSON_DIST_UNIT = 8,
        GOOD_UNIT = 9,
        DEFECT_UNIT = 10,
        WAIT_UNIT_AGV_Unscheduled = 11,
        LEVELING_WITHDRAWAL_KANBAN_POST_UNIT = 12,
        WITHDRAWAL_KANBAN_POST_UNIT = 13,
        PRODUCTION_KANBAN_POST_UNIT = 14,
        STORE_KANBAN_UNIT = 15,
        WAIT_UNIT_Kanban_System = 16,
        LOAD_UNLOAD_UNIT = 17,
        BRANCH_UNIT = 18,
        SET_RELEASE_PART_UNIT = 19,
        INPUT_FIFO_UNIT = 20,
        WAIT_FIFO_UNIT = 21,
        OUTPUT_FIFO_UNIT = 22,
        SELECT_PATH_UNIT = 23,
        TURNOUT_UNIT = 24,
    };

    /// A row of the agent property grid.
    class AgentPropertyInfo
    {
    public:
        explicit AgentPropertyInfo(Ref<models::AgentProperty> property = nullptr) : agentProperty(std::move(property))
        {
        }

        Ref<models::AgentProperty> agentProperty;

        /// The Japanese name of the property where there is one, else its own name.
        std::string name() const;
    };

    /// A kind of function unit offered for a layout element.
    class FunctionUnitItemInfo
    {
    public:
        FunctionUnitItemInfo();
        /// The kind is not kept: the designer fills the choice.
        explicit FunctionUnitItemInfo(FunctionUnitItem kind);

        /// The designer's copy of the unit description.
        Ref<AgentUnits> unit;
        /// The text shown for the kind.
        models::OptionalText unitName;
        /// The unit's name, which the agent's unit record takes.
        models::OptionalText unitValue;
        FunctionUnitItem itemKey = FunctionUnitItem::UNDEFINED_UNIT;
        /// The unit's parameters are plain values, shown as a one-row table.
        bool unitSingleTable = false;

        const Ref<AgentUnits>& GetUnit() const { return unit; }
        const models::OptionalText& GetUnitTarget() const { return unit->Target; }
        Ref<models::Column> GetColumn_ArcID() const;
        Ref<models::Column> GetColumn_PartID() const;
        Ref<models::Column> GetColumn_BufferCondition() const;
        Ref<models::Property> GetGroupID() const;
        Ref<models::Property> GetChangeCautionMode() const;

        void DefineUndefinedUnit();
        void DefineParameterSetUnit();
        void DefineConditionUnit();
        void DefineUnfixLoad_UnloadUnit();
        void DefineFixLoad_UnloadUnit();
        /// The flag is not read.
        void DefineWaitUnit(bool flag = false);
        void DefineUniformDistUnit();
        void DefineExponentialDistUnit();
        void DefinePoissonDistUnit();
        void DefineGoodUnit();
        void DefineDefectUnit();
        void DefineLevelingWithdrawalKanbanPostUnit();
        void DefineWithdrawalKanbanPostUnit();
        void DefineProductionKanbanPostUnit();
        void DefineStoreKanbanUnit();
        void DefineWaitUnit_kanbanSystem();
        void DefineLoadUnloadUnit();
        void DefineBranchUnit();
        void DefineSetReleasePartUnit();
        void DefineInputFifoUnit();
        void DefineWaitFifoUnit();
        void DefineOutputFifoUnit();
        void DefineSelectPathUnit();
        void DefineTurnoutUnit();

    private:
        void define(std::string_view value, std::string_view name);
    };

    /// A row of a function-unit parameter grid: the cells by name, and one text per unit parameter or column name
    /// that the per-model copies fill and read.
    class FunctionUnitParameterItemInfo
    {
    public:
        explicit FunctionUnitParameterItemInfo(Ptr<AbstractAgentModel> model) : agentModel(model) {}

        Ptr<AbstractAgentModel> agentModel;
        std::map<std::string, Ref<models::AgentProperty>> agentPropertyDic;

        models::OptionalText GROUP;
        models::OptionalText SWITCH_CAUTION_MODE;
        models::OptionalText ArcID;
        models::OptionalText PartID;
        models::OptionalText BufferCondition;
        models::OptionalText UNIT_PARAMETER;
        models::OptionalText TYPE;
        models::OptionalText PART;
        models::OptionalText THRESHOLD;
        models::OptionalText Unfix_unit_LoadUnload;
        models::OptionalText Unfix_unit_PartId;
        models::OptionalText Unfix_unit_MinNumber;
        models::OptionalText Unfix_unit_MaxNumber;
        models::OptionalText Unfix_unit_Worktime;
        models::OptionalText Fix_unit_LoadUnload;
        models::OptionalText Fix_unit_PartId;
        models::OptionalText Fix_unit_PartNumber;
        models::OptionalText Fix_unit_Worktime;
        models::OptionalText WaitNumber;
        models::OptionalText PROBABILITY_OF_OCCURRENCE;
        models::OptionalText AVERAGE_TIME;
        models::OptionalText AVERAGE_COUNT;
        models::OptionalText Day;
        models::OptionalText Time;
        models::OptionalText Product;
        models::OptionalText Number;
        models::OptionalText INITIAL_INVENTORY_ON_WKU;
        models::OptionalText INITIAL_INVENTORY_ON_PKU;
        models::OptionalText INITIAL_INVENTORY_OF_PK_ON_STU;
        models::OptionalText INITIAL_INVENTORY_OF_WK_ON_STU;
        models::OptionalText WAITBEHAVIOR;
        models::OptionalText LoadUnload;
        models::OptionalText PartId;
        models::OptionalText Worktime;
        models::OptionalText PARTID;
        models::OptionalText SETUPTIME;

        /// The text of that name; null for a name that is none of the above.
        models::OptionalText* Field(std::string_view name);
    };

    /// The row of a passage grid that is selected.
    class InteractivePassageTableItemInfo
    {
    public:
        InteractivePassageTableItemInfo(Ref<models::AgentTable> table, Ref<AgentPropertys> parameter)
            : agentTable(std::move(table)), property(std::move(parameter))
        {
        }

        Ref<models::AgentTable> agentTable;
        /// The table parameter with its column descriptions.
        Ref<AgentPropertys> property;
        /// The cells of the row by column name.
        std::map<std::string, Ref<models::AgentProperty>> agentPropertyDic;
        models::OptionalText ArcID;
    };

    template <class T>
    using Collection = Ref<ObservableList<Ref<T>>>;

    AbstractAgentModel() = default;
    AbstractAgentModel(const AbstractAgentModel&) = delete;
    AbstractAgentModel& operator=(const AbstractAgentModel&) = delete;
    virtual ~AbstractAgentModel() = default;

    // Every field stays empty until the operation that fills it.

    /// The rows of the agent property grid; the designer fills them.
    Collection<AgentPropertyInfo> AgentPropertyInfoList;
    /// The function-unit kinds that the model offers.
    Collection<FunctionUnitItemInfo> FunctionUnitBaseList;
    /// The agent's unit record that the function-unit grid shows.
    Ref<models::AgentUnit> TargetAgentUnit;
    Ref<FunctionUnitParameterItemInfo> SelectedParameterItemInfo;
    Collection<FunctionUnitParameterItemInfo> ParameterItemInfoList;
    QPointer<QWidget> FunctionUnitGrid;
    Ref<models::AgentTable> TargetAgentTable_TransportTable;
    /// The agent table that the passage grid shows.
    Ref<models::AgentTable> TargetAgentTable_TwoWayArcTable;
    Ref<InteractivePassageTableItemInfo> SelectedInteractivePassageTableItemInfo;
    Collection<InteractivePassageTableItemInfo> InteractivePassageTableItemInfoList;
    /// The columns of the unit table being edited; validation takes its patterns from here.
    Collection<AgentColumns> AgentColumnsList;

    // Checking and storing typed values.

    /// Whether a typed text (or, without one, the property's stored value) is acceptable for the property, read as
    /// the given type (or the property's own).
    bool Validate(const models::AgentProperty& property, const models::OptionalText& value,
                  const models::OptionalText& type);
    /// The text to store for a typed text, or "" when it is not acceptable. Numbers are written back in their plain
    /// form; without `normalizeDouble` a double is kept as it was typed.
    std::string GetAgentPropertyValue(const models::AgentProperty& property, const models::OptionalText& value,
                                      const models::OptionalText& type, bool normalizeDouble = true) const;

    static bool ValidateBool(const models::OptionalText& value);
    /// A 32-bit integer of 0 or more.
    static bool ValidateInteger(const models::OptionalText& value);
    /// A number of 0 or more.
    static bool ValidateDouble(const models::OptionalText& value);
    /// Whether the pattern matches anywhere in the value.
    static bool ValidateRegex(const models::OptionalText& value, const models::OptionalText& pattern);
    /// Whether the value is one of the choices of a pattern such as "A|B|C".
    static bool ValidateSelect(const models::OptionalText& value, const models::OptionalText& pattern);

    /// The pattern of the "select" or "regex" column of that name of the selected passage row.
    models::OptionalText GetSelectPattern(const std::string& name) const;

    // Icons of an agent's members.

    static Ptr<models::IconData> GetIconData(const models::Project& project, const models::OptionalText& name);
    /// The icon after the current one in the model's cycle.
    Ptr<models::IconData> GetNextIconData(const models::Project& project, const models::OptionalText& current) const;
    static Ptr<models::IconData> GetFirstIconData(const models::Project& project);

    // The passage grids.

    /// Fills the grid for the agent's table that the grid is named after, with the parameters of the named
    /// catalogue model (or of the agent's own model).
    void SetInteractivePassageTable(DesignerGrid& grid, Ptr<models::Agent> agent,
                                    const models::OptionalText& modelName);
    void CreateInteractivePassageTableDataGrid(DesignerGrid& grid, const models::Property& parameter);
    /// The cell of the selected passage row for that column.
    Ref<models::AgentProperty> GetInteractivePassageTableItemInfoAgentProperty(const std::string& name) const;

    // The function-unit parameter grids.

    /// Brings the agent's unit record of the element in line with the chosen kind, and fills the grid and its
    /// title for the parameter or table that they are named after.
    void SetFunctionUnit_ParameterColumn(DesignerGrid& grid, QLabel& title, models::Agent& agent,
                                         FunctionUnitPlace* info, const FunctionUnitItemInfo& kind);
    void CreateFunctionUnitParameterDataGrid(DesignerGrid& grid, Ptr<const AgentPropertys> property,
                                             bool replacedEmptyUnit, const List<Ref<models::Unit>>& definitions);
    /// The cell of that name of the selected parameter row.
    Ref<models::AgentProperty> GetParameterItemInfoAgentProperty(const std::string& name) const;

    /// The Japanese header of a unit parameter or table column; the name itself for any other name.
    static std::string GetFunctionUnitPropertyHeaderName(const std::string& name);
    /// The Japanese title of the unit's first table parameter, or "".
    static std::string GetFunctionUnitPropertyTitle(const AgentUnits& unit);

    // Accessors of the designer.

    const Collection<InteractivePassageTableItemInfo>& GetInteractivePassageTableItemInfoList() const
    {
        return InteractivePassageTableItemInfoList;
    }
    const Ref<InteractivePassageTableItemInfo>& GetSelectedInteractivePassageTableItemInfo() const
    {
        return SelectedInteractivePassageTableItemInfo;
    }
    void SetSelectedInteractivePassageTableItemInfo(Ref<InteractivePassageTableItemInfo> row)
    {
        SelectedInteractivePassageTableItemInfo = std::move(row);
    }
    const Collection<FunctionUnitParameterItemInfo>& GetParameterItemInfoList() const { return ParameterItemInfoList; }
    const Ref<FunctionUnitParameterItemInfo>& GetSelectedParameterItemInfo() const { return SelectedParameterItemInfo; }
    void SetSelectedParameterItemInfo(Ref<FunctionUnitParameterItemInfo> row)
    {
        SelectedParameterItemInfo = std::move(row);
    }
    const Ref<models::AgentUnit>& GetAgentUnit() const { return TargetAgentUnit; }

    // What each kind of model does its own way.

    /// The icon names of the members, in cycling order.
    virtual List<std::string> GetMemberIconNames() const = 0;
    /// Copies a plain parameter's value into the row and may set the column width.
    virtual void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                      const models::AgentProperty& parameter,
                                                                      int& width) = 0;
    /// May change the width number of a unit-table column.
    virtual void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) = 0;
    /// Copies a table cell's value into the row.
    virtual void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                  const models::AgentProperty& cell) = 0;
    /// May change the width number of a carrier start-time column; left as it is unless a model says otherwise.
    virtual void SetCarrierStartTimeDataGrid_ColumnWidth(const std::string& /*columnName*/, int& /*width*/) {}
    /// May change the width number of a passage-grid column.
    virtual void SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width) = 0;
    /// May add a model's own columns to a carrier start-time grid or a passage grid; none by default.
    virtual void CreateCarrierStartTimeDataGridColumn(DesignerGrid& /*grid*/) {}
    virtual void CreateInteractivePassageTableDataGridColumn(DesignerGrid& /*grid*/) {}
    /// Writes the selected row's text of the parameter's name back into the parameter.
    virtual void FunctionUnitParameterReflection(models::AgentProperty& parameter) = 0;
    /// The same for a cell of a carrier start-time or passage row; nothing by default.
    virtual void CarrierStartTimeReflection(models::AgentProperty& /*cell*/) {}
    virtual void InteractivePassageTableReflection(models::AgentProperty& /*cell*/) {}
    /// The model's own rule for values that the type and pattern rules leave open.
    virtual bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) = 0;

protected:
    /// The first column of AgentColumnsList named like the property; its pattern is the property's.
    models::OptionalText columnPattern(const models::AgentProperty& property) const;
};

} // namespace quorvik::app
