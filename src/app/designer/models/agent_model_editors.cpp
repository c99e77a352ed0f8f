/*
 * Supplies what differs between kinds of agent model in the designer: the blank function units on
 * offer, the icon names, the filling of grid rows, column widths and value checks.
 * CreateAgentModelEditor picks a class by model name, and the constructors here store that kind's
 * blank units in FunctionUnitBaseList. The column methods copy property values into the row field
 * of the same name, and FunctionUnitParameterReflection later carries the selected row's text back
 * into the parameter. Both directions are limited by lists of names, so a name missing from a list
 * is silently skipped. The base class bodies do nothing or accept everything, which lets a kind
 * override just the steps it needs.
 */
#include "app/designer/models/agent_model_editors.h"

#include <initializer_list>

namespace quorvik::app {
namespace {

using Item = AbstractAgentModel::FunctionUnitItem;
using Names = std::initializer_list<std::string_view>;
using Widths = std::initializer_list<std::pair<std::string_view, int>>;

// The seven names of WORKER_ICON_NAMES followed by the two of TOW_TRACTOR_ICON_NAMES, nine in all.
// The three lists are written out separately, so a new icon name has to be added to both the long
// list and the short one it belongs to.
const List<std::string> LONG_ICON_NAMES = {
    "作業者アイコン", "作業者アイコン２", "台車アイコン", "w0", "w1", "w2", "w3", "d1", "d0"};
const List<std::string> WORKER_ICON_NAMES = {
    "作業者アイコン", "作業者アイコン２", "台車アイコン", "w0", "w1", "w2", "w3"};
const List<std::string> TOW_TRACTOR_ICON_NAMES = {"d1", "d0"};

/// The blank choices of the function-unit kinds that a model offers; the designer fills them.
AbstractAgentModel::Collection<AbstractAgentModel::FunctionUnitItemInfo>
blankUnitKinds(std::initializer_list<Item> kinds)
{
    // A new list with new items is built on each call, so two editors of the same kind do not
    // share blank units. With no kinds the result is an empty list, not a null reference.
    auto list = MakeRef<ObservableList<Ref<AbstractAgentModel::FunctionUnitItemInfo>>>();
    // Items are added in the order of the braces, so that order is the order of the choices in the
    // list.
    for (const Item kind : kinds)
        list->Add(MakeRef<AbstractAgentModel::FunctionUnitItemInfo>(kind));
    return list;
}

// Tells whether a name is in the list by exact, case-sensitive comparison: "PartId" does not match
// "PartID". A property without a name matches nothing, and this is what lets the callers
// dereference the name after a successful test.
bool isListed(Names names, const models::OptionalText& name)
{
    if (!name)
        return false;
    for (const std::string_view listed : names)
        if (listed == *name)
            return true;
    return false;
}

/// Copies a parameter's or cell's value into the row text of its name, for the listed names.
void copyValue(AbstractAgentModel::FunctionUnitParameterItemInfo& row, const models::AgentProperty& property,
               Names names)
{
    // The list decides which names may be copied, and Field then finds the member to write; a null
    // result means the row has no such field and nothing is written. The optional is assigned as a
    // whole, so a property without a value clears the row's text instead of leaving the old one.
    if (isListed(names, property.Name))
        if (models::OptionalText* field = row.Field(*property.Name))
            *field = property.Value;
}

/// Writes the selected row's text of the parameter's name back into the parameter, for the listed names.
void reflectValue(const AbstractAgentModel& model, models::AgentProperty& parameter, Names names)
{
    // Without a selected row, or for a name outside the list, the parameter keeps its present
    // value.
    const auto& selected = model.SelectedParameterItemInfo;
    if (!selected || !isListed(names, parameter.Name))
        return;
    // The reverse of copyValue: if the selected row holds "5" in its WaitNumber field, the
    // parameter named WaitNumber receives "5". An absent text in the row likewise makes the
    // parameter's value absent.
    if (models::OptionalText* field = selected->Field(*parameter.Name))
        parameter.Value = *field;
}

// Looks the name up in pairs of name and width. A name that is not listed leaves the width as the
// caller passed it in, so callers must set a default beforehand.
void setWidth(Widths widths, std::string_view name, int& width)
{
    for (const auto& [listed, listedWidth] : widths)
        if (listed == name) {
            width = listedWidth;
            // The first match ends the search, so of two pairs with the same name the earlier one
            // would count.
            return;
        }
}

/// Conveyors and off-line setup: numbers by their type, choices by the selected passage row's pattern.
bool numberOrChoice(const AbstractAgentModel& model, const models::AgentProperty& property,
                    const models::OptionalText& value, bool regexByPattern)
{
    // The value passed in has priority; the property's stored value is checked only when none is
    // passed. A present but empty text counts as passed and does not fall back.
    const models::OptionalText& checked = value ? value : property.Value;
    // The pattern is looked up by property name and may be absent, which the later branches test
    // before using it.
    const models::OptionalText pattern = model.GetSelectPattern(models::OrEmpty(property.Name));
    const std::string& type = models::OrEmpty(property.Type);
    // Number types are decided before the pattern is considered, so an integer or double property
    // is checked as a number even when a pattern exists for its name.
    if (type == AbstractAgentModel::AGENT_PROPERTY_TYPE_INTEGER)
        return AbstractAgentModel::ValidateInteger(checked);
    if (type == AbstractAgentModel::AGENT_PROPERTY_TYPE_DOUBLE)
        return AbstractAgentModel::ValidateDouble(checked);
    // Must stand before the general pattern test, which would otherwise take regex properties too.
    // With regexByPattern false, a regex property that has a pattern is checked by ValidateSelect
    // instead.
    if (regexByPattern && pattern && type == AbstractAgentModel::AGENT_PROPERTY_TYPE_REGEX)
        return AbstractAgentModel::ValidateRegex(checked, pattern);
    if (pattern)
        return AbstractAgentModel::ValidateSelect(checked, pattern);
    // Neither a number type nor a pattern applies, so there is nothing to check against and the
    // value passes, even if it is absent.
    return true;
}

// These names serve the table cells. The list object refers to a backing array that lives as long
// as the constant itself, so passing Names by value copies no strings and stays valid.
const Names AGV_TABLE_NAMES = {"Unfix_unit_LoadUnload", "Unfix_unit_PartId",   "Unfix_unit_MinNumber",
                               "Unfix_unit_MaxNumber",  "Unfix_unit_Worktime", "Fix_unit_LoadUnload",
                               "Fix_unit_PartId",       "Fix_unit_PartNumber", "Fix_unit_Worktime"};
// The nine table names plus WaitNumber, which reaches the row through the properties column
// instead. Reflection handles both sources, so a name added for display must also be added here or
// its edits will not be written back.
const Names AGV_REFLECTED_NAMES = {
    "Unfix_unit_LoadUnload", "Unfix_unit_PartId", "Unfix_unit_MinNumber", "Unfix_unit_MaxNumber", "Unfix_unit_Worktime",
    "Fix_unit_LoadUnload",   "Fix_unit_PartId",   "Fix_unit_PartNumber",  "Fix_unit_Worktime",    "WaitNumber"};
// PartId and PartID are both listed because names are compared with their case.
const Names BELT_TABLE_NAMES = {"LoadUnload", "Worktime", "BufferCondition", "PartId", "PartID", "ArcID"};
// One list serves both copying into the row and reflecting back, so the two directions cannot
// drift apart.
const Names CONSUMER_NAMES = {"GROUP", "UNIT_PARAMETER", "PART", "TYPE", "THRESHOLD"};
const Names FIFO_TABLE_NAMES = {"ArcID", "PartID", "BufferCondition"};
const Names INSPECTOR_NAMES = {"GROUP", "SWITCH_CAUTION_MODE", "PROBABILITY_OF_OCCURRENCE", "AVERAGE_TIME",
                               "AVERAGE_COUNT"};
const Names KANBAN_TABLE_NAMES = {"Day", "Time", "Product", "Number"};
const Names KANBAN_PARAMETER_NAMES = {"INITIAL_INVENTORY_ON_WKU", "INITIAL_INVENTORY_ON_PKU",
                                      "INITIAL_INVENTORY_OF_PK_ON_STU", "INITIAL_INVENTORY_OF_WK_ON_STU",
                                      "WAITBEHAVIOR"};
// The union of the four table names and the five parameter names above; keep it in step with both
// lists.
const Names KANBAN_REFLECTED_NAMES = {"Day",
                                      "Time",
                                      "Product",
                                      "Number",
                                      "INITIAL_INVENTORY_ON_WKU",
                                      "INITIAL_INVENTORY_ON_PKU",
                                      "INITIAL_INVENTORY_OF_PK_ON_STU",
                                      "INITIAL_INVENTORY_OF_WK_ON_STU",
                                      "WAITBEHAVIOR"};
const Names SETUP_TABLE_NAMES = {"PARTID", "SETUPTIME"};

constexpr int PASSAGE_ARC_ID_WIDTH = 80;

} // namespace

// ---- What a kind leaves as it is

void AgentModelEditor::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo&,
                                                                            const models::AgentProperty&, int&)
{
}

// The width stays at the value the caller supplied.
void AgentModelEditor::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string&, int&) {}

void AgentModelEditor::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo&,
                                                                        const models::AgentProperty&)
{
}

void AgentModelEditor::SetInteractivePassageTableDataGrid_ColumnWidth(const std::string&, int&) {}

// The parameter keeps its value for kinds that have nothing to write back.
void AgentModelEditor::FunctionUnitParameterReflection(models::AgentProperty&) {}

// Accepts every value unless a kind overrides it with its own check.
bool AgentModelEditor::ValidateCustom(const models::AgentProperty&, const models::OptionalText&)
{
    return true;
}

// ---- AGVScheduled

AGVScheduled::AGVScheduled()
{
    FunctionUnitBaseList =
        blankUnitKinds({Item::WAIT_UNIT, Item::FIX_LOAD__UNLOAD_UNIT, Item::UNFIX_LOAD__UNLOAD_UNIT});
}

List<std::string> AGVScheduled::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void AGVScheduled::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                        const models::AgentProperty& parameter,
                                                                        int& width)
{
    // WaitNumber is the one parameter this kind shows in a properties column. For another name
    // both calls do nothing, so the row and the width stay unchanged.
    copyValue(row, parameter, {"WaitNumber"});
    setWidth({{"WaitNumber", 100}}, models::OrEmpty(parameter.Name), width);
}

void AGVScheduled::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width)
{
    // Covers all nine names of AGV_TABLE_NAMES: the two part id columns get 80 and the other seven
    // 100. A new table name without a pair here would keep the caller's width.
    setWidth({{"Unfix_unit_LoadUnload", 100},
              {"Unfix_unit_MinNumber", 100},
              {"Unfix_unit_MaxNumber", 100},
              {"Unfix_unit_Worktime", 100},
              {"Fix_unit_LoadUnload", 100},
              {"Fix_unit_PartNumber", 100},
              {"Fix_unit_Worktime", 100},
              {"Unfix_unit_PartId", 80},
              {"Fix_unit_PartId", 80}},
             columnName, width);
}

void AGVScheduled::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                    const models::AgentProperty& cell)
{
    copyValue(row, cell, AGV_TABLE_NAMES);
}

void AGVScheduled::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, AGV_REFLECTED_NAMES);
}

// ---- BeltConveyor

BeltConveyor::BeltConveyor()
{
    FunctionUnitBaseList = blankUnitKinds({Item::LOAD_UNLOAD_UNIT, Item::BRANCH_UNIT, Item::SELECT_PATH_UNIT});
}

List<std::string> BeltConveyor::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void BeltConveyor::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width)
{
    // Both spellings of the part id column need their own pair, since the lookup respects case.
    setWidth({{"LoadUnload", 120},
              {"Worktime", 120},
              {"BufferCondition", 120},
              {"PartId", 70},
              {"PartID", 70},
              {"ArcID", 100}},
             columnName, width);
}

void BeltConveyor::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                    const models::AgentProperty& cell)
{
    copyValue(row, cell, BELT_TABLE_NAMES);
}

void BeltConveyor::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, BELT_TABLE_NAMES);
}

// ---- ConsumerModel

ConsumerModel::ConsumerModel()
{
    FunctionUnitBaseList = blankUnitKinds({Item::PARAMETER_SET_UNIT, Item::CONDITION_UNIT});
}

List<std::string> ConsumerModel::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void ConsumerModel::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                         const models::AgentProperty& parameter,
                                                                         int& width)
{
    copyValue(row, parameter, CONSUMER_NAMES);
    // OrEmpty turns a missing name into an empty string, which matches no pair, so the width is
    // left alone.
    setWidth({{"GROUP", 80}, {"UNIT_PARAMETER", 120}, {"PART", 70}, {"TYPE", 90}, {"THRESHOLD", 100}},
             models::OrEmpty(parameter.Name), width);
}

void ConsumerModel::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, CONSUMER_NAMES);
}

bool ConsumerModel::ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value)
{
    // Only the type property is restricted here; other properties pass unchecked.
    if (property.Name != PROPERTY_NAME_TYPE)
        return true;
    const models::OptionalText& checked = value ? value : property.Value;
    // Accepts exactly "new" or "old" in lower case, so "New" fails. A type that is absent both as
    // passed value and as stored value fails too.
    return checked && (*checked == "new" || *checked == "old");
}

// ---- ConveyorAsyncFifo

ConveyorAsyncFifo::ConveyorAsyncFifo()
{
    // The first three kinds are those of BeltConveyor; the three FIFO kinds follow them.
    FunctionUnitBaseList = blankUnitKinds({Item::LOAD_UNLOAD_UNIT, Item::BRANCH_UNIT, Item::SELECT_PATH_UNIT,
                                           Item::INPUT_FIFO_UNIT, Item::WAIT_FIFO_UNIT, Item::OUTPUT_FIFO_UNIT});
}

List<std::string> ConveyorAsyncFifo::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void ConveyorAsyncFifo::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width)
{
    setWidth({{"ArcID", 100}, {"PartID", 70}, {"BufferCondition", 120}}, columnName, width);
}

void ConveyorAsyncFifo::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                         const models::AgentProperty& cell)
{
    copyValue(row, cell, FIFO_TABLE_NAMES);
}

void ConveyorAsyncFifo::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, FIFO_TABLE_NAMES);
}

bool ConveyorAsyncFifo::ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value)
{
    // The false flag sends regex properties with a pattern to the choice check, unlike
    // KanbanSystem.
    return numberOrChoice(*this, property, value, false);
}

// ---- DefectInspector

DefectInspector::DefectInspector()
{
    FunctionUnitBaseList = blankUnitKinds({Item::GOOD_UNIT, Item::DEFECT_UNIT, Item::UNIFORM_DIST_UNIT,
                                           Item::EXPONENTIAL_DIST_UNIT, Item::POISSON_DIST_UNIT});
}

List<std::string> DefectInspector::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void DefectInspector::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                           const models::AgentProperty& parameter,
                                                                           int& width)
{
    copyValue(row, parameter, INSPECTOR_NAMES);
    setWidth({{"GROUP", 80},
              {"SWITCH_CAUTION_MODE", 180},
              {"PROBABILITY_OF_OCCURRENCE", 160},
              {"AVERAGE_TIME", 160},
              {"AVERAGE_COUNT", 180}},
             models::OrEmpty(parameter.Name), width);
}

void DefectInspector::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, INSPECTOR_NAMES);
}

// ---- KanbanSystem

KanbanSystem::KanbanSystem()
{
    FunctionUnitBaseList =
        blankUnitKinds({Item::WAIT_UNIT_Kanban_System, Item::LEVELING_WITHDRAWAL_KANBAN_POST_UNIT,
                        Item::WITHDRAWAL_KANBAN_POST_UNIT, Item::PRODUCTION_KANBAN_POST_UNIT, Item::STORE_KANBAN_UNIT});
}

List<std::string> KanbanSystem::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void KanbanSystem::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                        const models::AgentProperty& parameter,
                                                                        int& width)
{
    copyValue(row, parameter, KANBAN_PARAMETER_NAMES);
    // All five parameters share one width, so a membership test replaces the table of pairs;
    // unlisted names keep the caller's width.
    if (isListed(KANBAN_PARAMETER_NAMES, parameter.Name))
        width = 100;
}

void KanbanSystem::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width)
{
    setWidth({{"Day", 60}, {"Time", 60}, {"Product", 60}, {"Number", 60}}, columnName, width);
}

void KanbanSystem::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                    const models::AgentProperty& cell)
{
    copyValue(row, cell, KANBAN_TABLE_NAMES);
}

void KanbanSystem::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    reflectValue(*this, parameter, KANBAN_REFLECTED_NAMES);
}

bool KanbanSystem::ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value)
{
    // The true flag makes regex properties match against their pattern; the number and choice
    // checks work as for the conveyors.
    return numberOrChoice(*this, property, value, true);
}

// ---- SelectAgentModel

List<std::string> SelectAgentModel::GetMemberIconNames() const
{
    return {""};
}

void SelectAgentModel::CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                                            const models::AgentProperty& parameter,
                                                                            int& width)
{
    // No name is tested here: whichever parameter arrives sets the width to 100 and goes into the
    // same row field, so a later call on the same row replaces the earlier value.
    width = 100;
    row.INITIAL_INVENTORY_ON_WKU = parameter.Value;
}

// ---- The models without function-unit grids

TowTractor::TowTractor()
{
    // Stores an empty list, so code that walks the blank units finds a valid collection with
    // nothing in it.
    FunctionUnitBaseList = blankUnitKinds({});
}

List<std::string> TowTractor::GetMemberIconNames() const
{
    return TOW_TRACTOR_ICON_NAMES;
}

PassageKeepingModel::PassageKeepingModel()
{
    FunctionUnitBaseList = blankUnitKinds({Item::TURNOUT_UNIT});
}

List<std::string> PassageKeepingModel::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void PassageKeepingModel::SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width)
{
    // Widens or narrows the arc id column alone; other columns keep the width passed in.
    if (columnName == AGENT_PROPERTY_COLUMN_NAME_ArcID)
        width = PASSAGE_ARC_ID_WIDTH;
}

WorkerOffLineSetup::WorkerOffLineSetup()
{
    FunctionUnitBaseList = blankUnitKinds({Item::SET_RELEASE_PART_UNIT});
}

List<std::string> WorkerOffLineSetup::GetMemberIconNames() const
{
    return LONG_ICON_NAMES;
}

void WorkerOffLineSetup::CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName,
                                                                               int& width)
{
    setWidth({{"PARTID", 70}, {"SETUPTIME", 150}}, columnName, width);
}

void WorkerOffLineSetup::CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                                          const models::AgentProperty& cell)
{
    copyValue(row, cell, SETUP_TABLE_NAMES);
}

void WorkerOffLineSetup::FunctionUnitParameterReflection(models::AgentProperty& parameter)
{
    // Uses the same two names as the table cells, so whatever the grid shows from this list can be
    // written back.
    reflectValue(*this, parameter, SETUP_TABLE_NAMES);
}

bool WorkerOffLineSetup::ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value)
{
    return numberOrChoice(*this, property, value, false);
}

WorkerStandard::WorkerStandard()
{
    FunctionUnitBaseList = blankUnitKinds({});
}

List<std::string> WorkerStandard::GetMemberIconNames() const
{
    // The worker names without "d1" and "d0", which belong to the tow tractor.
    return WORKER_ICON_NAMES;
}

// ---- Choosing the editor

std::unique_ptr<AbstractAgentModel> CreateAgentModelEditor(const models::OptionalText& modelName)
{
    // A missing model name becomes an empty string, matches no branch and ends at the fallback.
    const std::string& name = models::OrEmpty(modelName);
    // Names must match exactly, including underscores, which some have and others do not:
    // "Kanban_System" finds its editor, "KanbanSystem" does not. A new kind needs its own branch
    // here to be reachable by name.
    if (name == "AGV_Scheduled")
        return std::make_unique<AGVScheduled>();
    if (name == "AGV_Unscheduled")
        return std::make_unique<AGVUnscheduled>();
    if (name == "BeltConveyor")
        return std::make_unique<BeltConveyor>();
    if (name == "ConsumerModel")
        return std::make_unique<ConsumerModel>();
    if (name == "ConveyorAsyncFifo")
        return std::make_unique<ConveyorAsyncFifo>();
    if (name == "DefectInspector")
        return std::make_unique<DefectInspector>();
    if (name == "Kanban_System")
        return std::make_unique<KanbanSystem>();
    if (name == "TowTractor")
        return std::make_unique<TowTractor>();
    if (name == "TowTractorWithPassage")
        return std::make_unique<TowTractorWithPassage>();
    if (name == "WorkerOffLineSetup")
        return std::make_unique<WorkerOffLineSetup>();
    if (name == "Worker_Standard")
        return std::make_unique<WorkerStandard>();
    if (name == "WorkerWithPassage")
        return std::make_unique<WorkerWithPassage>();
    // Unknown names get this editor, so the function does not return null. The caller owns the
    // result and each call creates a new one.
    return std::make_unique<SelectAgentModel>();
}

} // namespace quorvik::app
