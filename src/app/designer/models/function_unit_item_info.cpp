/*
 * Supplies the designer's function unit items with their fixed texts: the Define methods each give
 * an item one pair of stored value and Japanese display name, and the pair always passes through
 * define. The later part serves parameter rows, where Field turns a parameter's name into a
 * pointer to the text field of that row, so that a field can be reached by a name known only at
 * run time. The column and property getters share no state with either, as they build a new object
 * on each call.
 */
#include "app/designer/models/abstract_agent_model.h"

namespace quorvik::app {

// ---- FunctionUnitItemInfo

AbstractAgentModel::FunctionUnitItemInfo::FunctionUnitItemInfo() : unit(MakeRef<AgentUnits>()) {}

// Delegates so that unit is allocated here too. The argument does not choose a value or name;
// those come from the Define methods.
AbstractAgentModel::FunctionUnitItemInfo::FunctionUnitItemInfo(FunctionUnitItem) : FunctionUnitItemInfo() {}

// Each call builds another column, so a change made to one returned object does not show in the
// next. The four getters below work the same way.
Ref<models::Column> AbstractAgentModel::FunctionUnitItemInfo::GetColumn_ArcID() const
{
    return MakeRef<models::Column>();
}

Ref<models::Column> AbstractAgentModel::FunctionUnitItemInfo::GetColumn_PartID() const
{
    return MakeRef<models::Column>();
}

Ref<models::Column> AbstractAgentModel::FunctionUnitItemInfo::GetColumn_BufferCondition() const
{
    return MakeRef<models::Column>();
}

Ref<models::Property> AbstractAgentModel::FunctionUnitItemInfo::GetGroupID() const
{
    return MakeRef<models::Property>();
}

Ref<models::Property> AbstractAgentModel::FunctionUnitItemInfo::GetChangeCautionMode() const
{
    return MakeRef<models::Property>();
}

// Copies both texts, because a string_view does not own its characters. Both fields are replaced
// together, so the last Define call on an item wins. The stored value comes first and the display
// name second; swapped arguments would still compile.
void AbstractAgentModel::FunctionUnitItemInfo::define(std::string_view value, std::string_view name)
{
    unitValue = std::string(value);
    unitName = std::string(name);
}

// The constant is passed as the stored value, in spite of the NAME in its own name; the display
// name is the literal beside it.
void AbstractAgentModel::FunctionUnitItemInfo::DefineUndefinedUnit()
{
    define(UNDEFINED_UNIT_NAME, "＜未定義＞");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineParameterSetUnit()
{
    define("PARAMETER_SET_UNIT", "パラメタ設定ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineConditionUnit()
{
    define("CONDITION_UNIT", "搬送条件ユニット");
}

// The stored value has a slash where the method name has an underscore, so a value cannot be
// derived from a method's name.
void AbstractAgentModel::FunctionUnitItemInfo::DefineUnfixLoad_UnloadUnit()
{
    define("UNFIX_LOAD/UNLOAD_UNIT", "変量荷積み・荷卸しユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineFixLoad_UnloadUnit()
{
    define("FIX_LOAD/UNLOAD_UNIT", "定量荷積み・荷卸しユニット");
}

// The flag does not affect the outcome: true and false both give the item "WAIT_UNIT".
void AbstractAgentModel::FunctionUnitItemInfo::DefineWaitUnit(bool)
{
    DefineWaitUnit_kanbanSystem();
}

// The three distribution units share the display name up to the bracket and differ only in the
// distribution named inside it.
void AbstractAgentModel::FunctionUnitItemInfo::DefineUniformDistUnit()
{
    define("UNIFORM_DIST_UNIT", "不良品発生ユニット（一様分布）");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineExponentialDistUnit()
{
    define("EXPONENTIAL_DIST_UNIT", "不良品発生ユニット（指数分布）");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefinePoissonDistUnit()
{
    define("POISSON_DIST_UNIT", "不良品発生ユニット（ポアソン分布）");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineGoodUnit()
{
    define("GOOD_UNIT", "良品ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineDefectUnit()
{
    define("DEFECT_UNIT", "不良品ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineLevelingWithdrawalKanbanPostUnit()
{
    // The display name says 取引, as the stored projects show it.
    define("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT", "平準化取引かんばんポストユニット");
}

// This name is written with 引取, while the levelling post above has 取引, so a text search for one
// spelling does not find the other.
void AbstractAgentModel::FunctionUnitItemInfo::DefineWithdrawalKanbanPostUnit()
{
    define("WITHDRAWAL_KANBAN_POST_UNIT", "引取かんばんポストユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineProductionKanbanPostUnit()
{
    define("PRODUCTION_KANBAN_POST_UNIT", "生産指示かんばんポストユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineStoreKanbanUnit()
{
    define("STORE_KANBAN_UNIT", "ストアユニット");
}

// The display name is the same as that of DefineWaitFifoUnit. Only the stored value, "WAIT_UNIT"
// against "WAIT_FIFO_UNIT", tells the two apart, so code must compare unitValue and not unitName.
void AbstractAgentModel::FunctionUnitItemInfo::DefineWaitUnit_kanbanSystem()
{
    define("WAIT_UNIT", "待機ユニット");
}

// This value is also the tail of "FIX_LOAD/UNLOAD_UNIT", which in turn is the tail of
// "UNFIX_LOAD/UNLOAD_UNIT". The three must be compared as whole strings, since a substring test
// would mix them up.
void AbstractAgentModel::FunctionUnitItemInfo::DefineLoadUnloadUnit()
{
    define("LOAD/UNLOAD_UNIT", "荷積み・荷卸しユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineBranchUnit()
{
    define("BRANCH_UNIT", "分岐ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineSetReleasePartUnit()
{
    define("SET_RELEASE_PART_UNIT", "取付け・取外しユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineInputFifoUnit()
{
    define("INPUT_FIFO_UNIT", "入力ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineWaitFifoUnit()
{
    define("WAIT_FIFO_UNIT", "待機ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineOutputFifoUnit()
{
    define("OUTPUT_FIFO_UNIT", "出力ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineSelectPathUnit()
{
    define("SELECT_PATH_UNIT", "経路選択ユニット");
}

void AbstractAgentModel::FunctionUnitItemInfo::DefineTurnoutUnit()
{
    define("TURNOUT_UNIT", "退避ユニット");
}

// ---- FunctionUnitParameterItemInfo

models::OptionalText* AbstractAgentModel::FunctionUnitParameterItemInfo::Field(std::string_view name)
{
    using Row = FunctionUnitParameterItemInfo;
    // The table is built once, on the first call, and holds pointers to members rather than
    // addresses, so it serves every row object. The spelling of a key matters: "PartID", "PartId"
    // and "PARTID" lead to three different fields. A field added to the row cannot be reached by
    // name until it has an entry here.
    static const std::pair<std::string_view, models::OptionalText Row::*> fields[] = {
        {"GROUP", &Row::GROUP},
        {"SWITCH_CAUTION_MODE", &Row::SWITCH_CAUTION_MODE},
        {"ArcID", &Row::ArcID},
        {"PartID", &Row::PartID},
        {"BufferCondition", &Row::BufferCondition},
        {"UNIT_PARAMETER", &Row::UNIT_PARAMETER},
        {"TYPE", &Row::TYPE},
        {"PART", &Row::PART},
        {"THRESHOLD", &Row::THRESHOLD},
        {"Unfix_unit_LoadUnload", &Row::Unfix_unit_LoadUnload},
        {"Unfix_unit_PartId", &Row::Unfix_unit_PartId},
        {"Unfix_unit_MinNumber", &Row::Unfix_unit_MinNumber},
        {"Unfix_unit_MaxNumber", &Row::Unfix_unit_MaxNumber},
        {"Unfix_unit_Worktime", &Row::Unfix_unit_Worktime},
        {"Fix_unit_LoadUnload", &Row::Fix_unit_LoadUnload},
        {"Fix_unit_PartId", &Row::Fix_unit_PartId},
        {"Fix_unit_PartNumber", &Row::Fix_unit_PartNumber},
        {"Fix_unit_Worktime", &Row::Fix_unit_Worktime},
        {"WaitNumber", &Row::WaitNumber},
        {"PROBABILITY_OF_OCCURRENCE", &Row::PROBABILITY_OF_OCCURRENCE},
        {"AVERAGE_TIME", &Row::AVERAGE_TIME},
        {"AVERAGE_COUNT", &Row::AVERAGE_COUNT},
        {"Day", &Row::Day},
        {"Time", &Row::Time},
        {"Product", &Row::Product},
        {"Number", &Row::Number},
        {"INITIAL_INVENTORY_ON_WKU", &Row::INITIAL_INVENTORY_ON_WKU},
        {"INITIAL_INVENTORY_ON_PKU", &Row::INITIAL_INVENTORY_ON_PKU},
        {"INITIAL_INVENTORY_OF_PK_ON_STU", &Row::INITIAL_INVENTORY_OF_PK_ON_STU},
        {"INITIAL_INVENTORY_OF_WK_ON_STU", &Row::INITIAL_INVENTORY_OF_WK_ON_STU},
        {"WAITBEHAVIOR", &Row::WAITBEHAVIOR},
        {"LoadUnload", &Row::LoadUnload},
        {"PartId", &Row::PartId},
        {"Worktime", &Row::Worktime},
        {"PARTID", &Row::PARTID},
        {"SETUPTIME", &Row::SETUPTIME},
    };
    // Compares exactly and in order, binding the member pointer to this row on a match. The result
    // points into the row itself: writing through it changes the row, and it must not be used
    // after the row is gone.
    for (const auto& [fieldName, member] : fields)
        if (fieldName == name)
            return &(this->*member);
    // An unknown name, or a known one in another case such as "partid", ends here, so callers have
    // to check for null before they use the result.
    return nullptr;
}

} // namespace quorvik::app
