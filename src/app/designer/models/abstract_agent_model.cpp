/*
 * Checks the texts typed for an agent's values, turns them into the text to store, and supplies
 * Japanese labels and member icons. Validate and GetAgentPropertyValue use the same number
 * parsers, so both agree on what a number is. Both also take patterns from AgentColumnsList
 * through columnPattern, so that list must hold the edited table's columns before regex or select
 * values are handled. What the built-in rules leave open goes to the subclass through
 * ValidateCustom. The row lookups depend on the selected row and give null without one.
 */
#include "app/designer/models/abstract_agent_model.h"

#include "base/number_text.h"
#include "base/text.h"
#include "models/document/project.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace quorvik::app {
namespace {

// Null and "" are treated alike, as no value.
bool isEmpty(const models::OptionalText& text)
{
    return !text || text->empty();
}

/// A whole number of 0 or more, read as the user's number boxes read it.
std::optional<int> nonNegativeInteger(const models::OptionalText& text)
{
    if (isEmpty(text))
        return std::nullopt;
    const std::optional<int> value = TryParseInt(*text);
    // "0" passes, while "-1" parses but still gives nullopt, so callers need no range check of
    // their own.
    return value && *value >= 0 ? value : std::nullopt;
}

std::optional<double> nonNegativeDouble(const models::OptionalText& text)
{
    if (isEmpty(text))
        return std::nullopt;
    const std::optional<double> value = TryParseDouble(*text);
    // NaN is refused by name, as it is not a number that could be compared or stored.
    return value && !std::isnan(*value) && *value >= 0 ? value : std::nullopt;
}

} // namespace

// ---- Fixed texts

const AbstractAgentModel::TextTable& AbstractAgentModel::AgentPropertyNameDic()
{
    // Built on the first call and shared afterwards. The keys and texts are views of string
    // literals, so they stay valid for the whole run.
    static const TextTable table = {
        {AGENT_PROPERTY_NAME_SPEED, "移動速度[m/s]"},
        {AGENT_PROPERTY_NAME_WIDTH, "幅[m]"},
        {AGENT_PROPERTY_NAME_LENGTH, "長さ[m]"},
        {AGENT_PROPERTY_NAME_RATING, "レート値"},
        {AGENT_PROPERTY_NAME_SKILL, "技能"},
        {AGENT_PROPERTY_NAME_PITCH, "ピッチ[m]"},
        {AGENT_PROPERTY_NAME_MAXLOADAGE, "最大積載量[個]"},
        {AGENT_PROPERTY_NAME_ALLTWOWAY, "全通路を双方向に指定"},
        {AGENT_PROPERTY_NAME_NUMBEROFWITHDRAWALPRODUCT, "引取かんばん収容数[個]"},
        {AGENT_PROPERTY_NAME_NUMBEROFPRODUCTIONPRODUCT, "生産指示かんばん収容数[個]"},
        {AGENT_PROPERTY_NAME_INPUT_COUNT, "入力個数"},
        {AGENT_PROPERTY_NAME_CAUTION_PORT, "注意モード強制搬送点"},
        {AGENT_PROPERTY_NAME_CAUTION_COUNT, "注意モード搬送回数"},
        {AGENT_PROPERTY_NAME_AGNET_PARAMETER, "利用者パラメタ"},
        {AGENT_PROPERTY_NAME_NUMBER_OF_CONSUMERS, "総利用者数（人）"},
        {AGENT_PROPERTY_NAME_NUMBER_OF_VISITORS, "来店者数（人）"},
        {AGENT_PROPERTY_NAME_VISIT_TIME_INTERVAL, "来店時間間隔（日）"},
        {AGENT_PROPERTY_COLUMN_NAME_Time, "時刻"},
        {AGENT_PROPERTY_COLUMN_NAME_ArcID, "アークID"},
    };
    return table;
}

const AbstractAgentModel::TextTable& AbstractAgentModel::FunctionUnitPropertyTitleDic()
{
    // The keys must equal the titles in the unit descriptions letter for letter; an English title
    // changed there no longer finds its Japanese one.
    static const TextTable table = {
        {"Load/Unload settings", "荷積み・荷卸し作業"},
        {"Leveling Withdrawal Kanban Schedule", "平準化引取かんばんスケジュール"},
        {"Branch settings", "分岐設定"},
        {"Off-line setup time table", "外段取り時間テーブル"},
        {"Select path conditions", "経路選択条件"},
    };
    return table;
}

namespace {

// Exact, case-sensitive search in table order. The result points into the table, so the table must
// outlive it; the callers here pass static ones.
const std::string_view* lookUp(const AbstractAgentModel::TextTable& table, std::string_view key)
{
    for (const auto& [name, text] : table)
        if (name == key)
            return &text;
    return nullptr;
}

} // namespace

std::string AbstractAgentModel::AgentPropertyInfo::name() const
{
    // Needs agentProperty to be set, although the constructor accepts null. "Speed" gives
    // "移動速度[m/s]"; a name that is not in the table comes back as stored.
    const std::string& own = models::OrEmpty(agentProperty->Name);
    const std::string_view* shown = lookUp(AgentPropertyNameDic(), own);
    return shown ? std::string(*shown) : own;
}

std::string AbstractAgentModel::GetFunctionUnitPropertyHeaderName(const std::string& name)
{
    // Case matters: "PartID", "PartId" and "PARTID" each need their own entry, even though all
    // three read "部品ID".
    static const TextTable headers = {
        {PROPERTY_NAME_GROUP, "グループID"},
        {PROPERTY_NAME_SWITCH_CAUTION_MODE, "注意モード切替(true/false)"},
        {PROPERTY_COLUMN_NAME_ArcID, "アークID"},
        {PROPERTY_COLUMN_NAME_PartID, "部品ID"},
        {PROPERTY_COLUMN_NAME_BufferCondition, "バッファ条件"},
        {PROPERTY_NAME_UNIT_PARAMETER, "パラメタ"},
        {PROPERTY_NAME_TYPE, "new/old"},
        {PROPERTY_NAME_PART, "部品ID"},
        {PROPERTY_NAME_THRESHOLD, "閾値(以下)"},
        {PROPERTY_COLUMN_NAME_Unfix_unit_LoadUnload, "荷積み/荷卸し"},
        {PROPERTY_COLUMN_NAME_Unfix_unit_PartId, "部品ID"},
        {PROPERTY_COLUMN_NAME_Unfix_unit_MinNumber, "下限部品数[個]"},
        {PROPERTY_COLUMN_NAME_Unfix_unit_MaxNumber, "上限部品数[個]"},
        {PROPERTY_COLUMN_NAME_Unfix_unit_Worktime, "作業時間[個/s]"},
        {PROPERTY_COLUMN_NAME_Fix_unit_LoadUnload, "荷積み/荷卸し"},
        {PROPERTY_COLUMN_NAME_Fix_unit_PartId, "部品ID"},
        {PROPERTY_COLUMN_NAME_Fix_unit_PartNumber, "部品数[個]"},
        {PROPERTY_COLUMN_NAME_Fix_unit_Worktime, "作業時間[個/s]"},
        {PROPERTY_NAME_WaitNumber, "待機台数"},
        {PROPERTY_NAME_PROBABILITY_OF_OCCURRENCE, "発生確率（％）"},
        {PROPERTY_NAME_AVERAGE_TIME, "平均発生時間（秒）"},
        {PROPERTY_NAME_AVERAGE_COUNT, "平均発生回数（回/時間）"},
        {PROPERTY_COLUMN_NAME_Day, "日"},
        {PROPERTY_COLUMN_NAME_Time, "時刻"},
        {PROPERTY_COLUMN_NAME_Product, "製品"},
        {PROPERTY_COLUMN_NAME_Number, "枚数"},
        {PROPERTY_NAME_INITIAL_INVENTORY_ON_WKU, "在庫数"},
        {PROPERTY_NAME_INITIAL_INVENTORY_ON_PKU, "在庫数"},
        {PROPERTY_NAME_INITIAL_INVENTORY_OF_PK_ON_STU, "生産指示かんばん在庫数"},
        {PROPERTY_NAME_INITIAL_INVENTORY_OF_WK_ON_STU, "引取かんばん在庫数"},
        {PROPERTY_NAME_WAITBEHAVIOR, "ビヘイビア"},
        {PROPERTY_COLUMN_NAME_LoadUnload, "荷積み/荷卸し"},
        {PROPERTY_COLUMN_NAME_PartId, "部品ID"},
        {PROPERTY_COLUMN_NAME_Worktime, "作業時間[個/s]"},
        {PROPERTY_COLUMN_NAME_PARTID, "部品ID"},
        {PROPERTY_COLUMN_NAME_SETUPTIME, "外段取り時間[秒]"},
    };
    const std::string_view* header = lookUp(headers, name);
    return header ? std::string(*header) : name;
}

std::string AbstractAgentModel::GetFunctionUnitPropertyTitle(const AgentUnits& unit)
{
    if (!unit.Properties)
        return {};
    for (const Ref<AgentPropertys>& parameter : *unit.Properties) {
        // Plain parameters ahead of the table are passed over, so their order in the description
        // does not matter.
        if (parameter->Type != AGENT_PROPERTY_TYPE_TABLE)
            continue;
        // The first table decides; a title that has no Japanese text gives none.
        const std::string_view* title = lookUp(FunctionUnitPropertyTitleDic(), models::OrEmpty(parameter->Title));
        return title ? std::string(*title) : std::string();
    }
    return {};
}

// ---- Single rules

bool AbstractAgentModel::ValidateBool(const models::OptionalText& value)
{
    // Only the lower-case words count: "True" and "1" are refused.
    return !isEmpty(value) && (*value == "true" || *value == "false");
}

bool AbstractAgentModel::ValidateInteger(const models::OptionalText& value)
{
    return nonNegativeInteger(value).has_value();
}

bool AbstractAgentModel::ValidateDouble(const models::OptionalText& value)
{
    return nonNegativeDouble(value).has_value();
}

bool AbstractAgentModel::ValidateRegex(const models::OptionalText& value, const models::OptionalText& pattern)
{
    if (isEmpty(value))
        return false;
    // The match may lie anywhere in the text: "[0-9]" accepts "a1". A pattern meant for the whole
    // text needs its own ^ and $.
    const QRegularExpression expression(QString::fromStdString(models::OrEmpty(pattern)));
    // A pattern that does not compile matches nothing.
    return expression.isValid() && expression.match(QString::fromStdString(*value)).hasMatch();
}

// Splits the pattern at each '|' and compares whole pieces. For "A|B|C" and "B", the piece from 0
// to 1 is "A" and fails, then the piece from 2 to 3 is "B" and matches. A value that itself
// contains '|' can never match.
bool AbstractAgentModel::ValidateSelect(const models::OptionalText& value, const models::OptionalText& pattern)
{
    if (isEmpty(value))
        return false;
    const std::string& choices = models::OrEmpty(pattern);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = choices.find('|', start);
        // The last choice has no '|' after it, so npos makes the comparison run to the end of the
        // pattern.
        if (choices.compare(start, end == std::string::npos ? std::string::npos : end - start, *value) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        // After a trailing '|' this equals the pattern's length, which compare still accepts; the
        // empty piece then fails and the loop ends.
        start = end + 1;
    }
}

// ---- Checking and storing typed values

models::OptionalText AbstractAgentModel::columnPattern(const models::AgentProperty& property) const
{
    // Null can mean that no columns are loaded, that no column has this name, or that the column
    // has no pattern. Callers treat the three alike.
    if (!AgentColumnsList)
        return std::nullopt;
    for (const Ref<AgentColumns>& column : *AgentColumnsList)
        if (column->Name == property.Name)
            return column->Pattern;
    return std::nullopt;
}

namespace {

/// A type name as the checks compare it: stored tables may spell it in capitals ("INTEGER"), as the run reads it.
std::string typeName(const models::OptionalText& type)
{
    return ToLower(models::OrEmpty(type));
}

} // namespace

bool AbstractAgentModel::Validate(const models::AgentProperty& property, const models::OptionalText& value,
                                  const models::OptionalText& type)
{
    const models::OptionalText pattern = columnPattern(property);
    // Only a null value falls back to the stored one. An empty typed text is checked as it is, and
    // so fails as a number or bool.
    const models::OptionalText& checked = value ? value : property.Value;
    const std::string kind = typeName(type ? type : property.Type);
    if (kind == AGENT_PROPERTY_TYPE_INTEGER)
        return ValidateInteger(checked);
    if (kind == AGENT_PROPERTY_TYPE_DOUBLE)
        return ValidateDouble(checked);
    if (kind == AGENT_PROPERTY_TYPE_BOOL)
        return ValidateBool(checked);
    // Without a pattern, regex and select values skip these two checks and reach ValidateCustom,
    // as strings do.
    if (pattern && kind == AGENT_PROPERTY_TYPE_REGEX)
        return ValidateRegex(checked, pattern);
    if (pattern && kind == AGENT_PROPERTY_TYPE_SELECT)
        return ValidateSelect(checked, pattern);
    // Hands on the typed value, not the fallback: a subclass sees null when nothing was typed and
    // finds the stored text in the property.
    return ValidateCustom(property, value);
}

std::string AbstractAgentModel::GetAgentPropertyValue(const models::AgentProperty& property,
                                                      const models::OptionalText& value,
                                                      const models::OptionalText& type, bool normalizeDouble) const
{
    const models::OptionalText pattern = columnPattern(property);
    // Unlike Validate, this does not fall back to the property's stored value; no typed text gives
    // "".
    if (isEmpty(value))
        return {};
    const std::string kind = typeName(type ? type : property.Type);
    if (kind == AGENT_PROPERTY_TYPE_INTEGER) {
        // The number is written anew, so the stored text is the plain decimal form whatever
        // spelling the parser accepted.
        const std::optional<int> number = nonNegativeInteger(value);
        return number ? std::to_string(*number) : std::string();
    }
    if (kind == AGENT_PROPERTY_TYPE_DOUBLE) {
        const std::optional<double> number = nonNegativeDouble(value);
        if (!number)
            return {};
        // Both ways require a valid number; the flag decides only whether the typed spelling
        // survives.
        return normalizeDouble ? RoundTripText(*number) : *value;
    }
    if (kind == AGENT_PROPERTY_TYPE_BOOL)
        return ValidateBool(value) ? *value : std::string();
    if (kind == AGENT_PROPERTY_TYPE_STRING)
        return *value;
    // Only asks that the column has a pattern; the matching itself is done in Validate.
    if (pattern && (kind == AGENT_PROPERTY_TYPE_REGEX || kind == AGENT_PROPERTY_TYPE_SELECT))
        return *value;
    // Reached by types without a rule here, such as "table", and by regex or select values whose
    // column has no pattern.
    return {};
}

models::OptionalText AbstractAgentModel::GetSelectPattern(const std::string& name) const
{
    // Answers for the passage grid only: a set TargetAgentUnit means that a function unit is
    // shown, and then there is no pattern to give.
    if (TargetAgentUnit || !TargetAgentTable_TwoWayArcTable || !SelectedInteractivePassageTableItemInfo)
        return std::nullopt;
    const Ref<AgentPropertys>& parameter = SelectedInteractivePassageTableItemInfo->property;
    if (!parameter || !parameter->Columns)
        return std::nullopt;
    // A column with the right name but another type is passed over, and the search goes on.
    for (const Ref<AgentColumns>& column : *parameter->Columns)
        if (column->Name == name &&
            (column->Type == AGENT_PROPERTY_TYPE_SELECT || column->Type == AGENT_PROPERTY_TYPE_REGEX))
            return column->Pattern;
    return std::nullopt;
}

// ---- Icons

Ptr<models::IconData> AbstractAgentModel::GetIconData(const models::Project& project, const models::OptionalText& name)
{
    const Ref<models::IconCatalogue>& icons = project.IconList();
    if (!icons)
        return nullptr;
    // The first icon of that name wins if the catalogue holds several.
    for (const Ref<models::IconData>& icon : *icons)
        if (icon->Name == name)
            return icon;
    return nullptr;
}

// With member names A, B, C, the icon after B is C, after C it is A, and with no current icon it
// is A. A current name outside the list gives null, as it has no place in the cycle.
Ptr<models::IconData> AbstractAgentModel::GetNextIconData(const models::Project& project,
                                                          const models::OptionalText& current) const
{
    const List<std::string> names = GetMemberIconNames();
    if (names.empty())
        return nullptr;
    std::optional<std::string> chosen;
    if (isEmpty(current)) {
        for (const std::string& name : names)
            if (!name.empty()) {
                chosen = name;
                break;
            }
    } else {
        bool passed = false;
        for (const std::string& name : names) {
            // Repeats of the current name only set the flag again, so A, A, B moves from A to B
            // and does not stick on A.
            if (name == *current)
                passed = true;
            else if (passed) {
                chosen = name;
                break;
            }
        }
        // The last name wraps round to the first.
        if (passed && !chosen)
            chosen = names[0];
    }
    // The step after a current icon can land on an empty name, which gives null here; the search
    // without a current icon skips such names.
    if (!chosen || chosen->empty())
        return nullptr;
    return GetIconData(project, chosen);
}

// Takes the first entry of the project's catalogue, regardless of the model's member names.
Ptr<models::IconData> AbstractAgentModel::GetFirstIconData(const models::Project& project)
{
    const Ref<models::IconCatalogue>& icons = project.IconList();
    if (!icons || icons->empty())
        return nullptr;
    return (*icons)[0];
}

// ---- Looking up the selected rows' cells

Ref<models::AgentProperty>
AbstractAgentModel::GetInteractivePassageTableItemInfoAgentProperty(const std::string& name) const
{
    if (!SelectedInteractivePassageTableItemInfo)
        return nullptr;
    const auto& cells = SelectedInteractivePassageTableItemInfo->agentPropertyDic;
    // Uses find, so asking for an unknown column leaves the row's cells as they are. Null stands
    // both for no selected row and for no such cell.
    const auto cell = cells.find(name);
    return cell == cells.end() ? nullptr : cell->second;
}

Ref<models::AgentProperty> AbstractAgentModel::GetParameterItemInfoAgentProperty(const std::string& name) const
{
    // Same lookup as for passage rows, but on the selected function-unit row; the two selections
    // are held separately.
    if (!SelectedParameterItemInfo)
        return nullptr;
    const auto& cells = SelectedParameterItemInfo->agentPropertyDic;
    const auto cell = cells.find(name);
    return cell == cells.end() ? nullptr : cell->second;
}

} // namespace quorvik::app
