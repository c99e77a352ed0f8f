/*
 * Names agents, binds them to catalogue models, checks and tidies typed property values, and edits
 * the rows of parameter tables. A typed value goes through NormalisePropertyText, whose cleared
 * flag has its counterpart in StoreAgentProperty, where it removes the stored entry. Row
 * operations take either an agent or a unit, with the agent winning when both are given. They copy
 * the table's rows to the shape's columns, change the copy and then put it back as a whole. The
 * functions keep no state of their own; what they change belongs to the agent, the unit or the
 * caller.
 */
#include "app/designer/designer_rules.h"

#include "base/number_text.h"
#include "models/document/document.h"

#include <algorithm>
#include <cmath>

namespace quorvik::app::DesignerRules {

namespace {

const std::string TYPE_INTEGER = "integer";
const std::string TYPE_DOUBLE = "double";
const std::string TYPE_BOOL = "bool";
const std::string TYPE_STRING = "string";

bool isBlank(const QString& value)
{
    return value.trimmed().isEmpty();
}

std::optional<int> wholeNumber(const QString& value)
{
    return TryParseInt(value.toStdString());
}

// NaN is turned away here because it compares false with everything: a later test such as *read <
// 0 would let it through as a valid number.
std::optional<double> number(const QString& value)
{
    const std::optional<double> read = TryParseDouble(value.toStdString());
    if (!read || std::isnan(*read))
        return std::nullopt;
    return read;
}

/// A double as the value box writes it.
QString defaultText(double value)
{
    return QString::fromStdString(NumberText(value));
}

// One shared empty list, static so that modelProperties can return a reference to it that outlives
// the call.
const List<Ref<models::Property>>& NO_PROPERTIES()
{
    static const List<Ref<models::Property>> none;
    return none;
}

// Gives an empty list when the model, its parameters or their properties are missing, so callers
// can loop without checks of their own.
const List<Ref<models::Property>>& modelProperties(const models::Agent& agent)
{
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return NO_PROPERTIES();
    return *model->Parameters()->Properties;
}

Ref<models::AgentProperty> cell(const models::OptionalText& type, const models::OptionalText& name,
                                const models::OptionalText& value)
{
    auto made = MakeRef<models::AgentProperty>();
    made->Type = type;
    made->Name = name;
    made->Value = value;
    return made;
}

/// A row copied cell by cell, as many cells as the shape has columns (fewer when the row is shorter).
List<Ref<models::AgentProperty>> copyRow(const List<Ref<models::AgentProperty>>& row, const TableShape& shape)
{
    List<Ref<models::AgentProperty>> copy;
    // With three columns in the shape, a row of five cells is cut to three and a row of two stays
    // at two; missing cells are not filled in.
    const int cells = std::min(row.Count(), static_cast<int>(shape.columns.size()));
    for (int at = 0; at < cells; ++at)
        copy.push_back(row[at] ? cell(row[at]->Type, row[at]->Name, row[at]->Value) : cell({}, {}, {}));
    return copy;
}

using Rows = List<List<Ref<models::AgentProperty>>>;

Rows copyRows(const models::AgentTable& table, const TableShape& shape)
{
    Rows rows;
    if (table.Rows)
        for (const List<Ref<models::AgentProperty>>& row : *table.Rows)
            rows.push_back(copyRow(row, shape));
    return rows;
}

// Fills the caller's scratch and returns a reference to it, so scratch must live as long as the
// result is used. The entries still refer to the owner's own table objects, so a change to a table
// shows in the document, while a change to the list needs storeTables.
models::OptionalArray<Ref<models::AgentTable>>& tablesOf(Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                                                         models::OptionalArray<Ref<models::AgentTable>>& scratch)
{
    scratch = agent ? agent->Tables() : unit ? unit->Tables() : std::nullopt;
    return scratch;
}

void storeTables(Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                 models::OptionalArray<Ref<models::AgentTable>> tables)
{
    if (agent)
        agent->SetTables(std::move(tables));
    else if (unit)
        unit->SetTables(std::move(tables));
}

} // namespace

// Agents

QString GenerateAgentName(QStringList& generated, int n)
{
    // With Default1 and Default2 already handed out and n at 1, the loop passes both and returns
    // Default3.
    for (;; ++n) {
        const QString candidate = QStringLiteral("Default") + QString::number(n);
        if (!generated.contains(candidate)) {
            generated.append(candidate);
            return candidate;
        }
    }
}

bool IsChangeAgent(const models::Agent& agent)
{
    // An absent list and an empty one both count as nothing to lose.
    const auto filled = [](const auto& array) { return array && !array->IsEmpty(); };
    return filled(agent.OperationArea()) || filled(agent.Tables()) || filled(agent.Units());
}

Ref<models::AgentModel> CatalogueModel(const std::optional<std::string>& name)
{
    // Without this exit an absent name would equal the absent name of an unnamed catalogue entry
    // and pick that model.
    if (!name)
        return {};
    for (const Ref<models::AgentModel>& model : models::AgentModel::Items())
        if (model && model->Name() == name)
            return model;
    return {};
}

std::optional<std::string> CatalogueNameOf(const models::Agent& agent)
{
    if (!agent.AgentModel())
        return std::nullopt;
    const models::OptionalText name = agent.AgentModel()->Name();
    // The own name is tried before the header, so that of two entries sharing a header the agent's
    // own one is found and not simply the first.
    if (CatalogueModel(name))
        return name;
    const models::OptionalText header = agent.AgentModel()->Header();
    for (const Ref<models::AgentModel>& model : models::AgentModel::Items())
        if (model && model->Header() == header)
            return model->Name();
    return name;
}

void BindAgentModel(models::Agent& agent, const std::optional<std::string>& modelName)
{
    // Read before the model is replaced, since afterwards the agent would report the new name and
    // the comparison below could not see a change.
    const models::OptionalText previous = agent.AgentModel() ? agent.AgentModel()->Name() : std::nullopt;
    // A name that the catalogue lacks leaves the agent its model, so that the grids still have one to show.
    if (Ref<models::AgentModel> model = CatalogueModel(modelName))
        agent.SetAgentModel(std::move(model));
    // Choosing the same name again keeps what was entered for the agent.
    if (previous != modelName) {
        agent.SetOperationArea(std::nullopt);
        agent.SetProperties(std::nullopt);
        agent.SetTables(std::nullopt);
        agent.SetUnits(std::nullopt);
    }
}

RowMenuState AgentMenuState(int selectedRow, int rowCount, int agentCount)
{
    RowMenuState state;
    // A selection of -1 allows neither move. In three rows, row 0 can go down, row 1 both ways and
    // row 2 up.
    state.canUp = selectedRow > 0;
    state.canDown = selectedRow >= 0 && selectedRow < rowCount - 1 && rowCount > 1;
    state.canDelete = agentCount > 1;
    return state;
}

// Plain property values

bool AgentPropertyValidate(const QString& type, const QString& value)
{
    const std::string kind = type.toStdString();
    if (kind == TYPE_INTEGER) {
        const std::optional<int> read = wholeNumber(value);
        return !value.isEmpty() && read && *read >= 0;
    }
    if (kind == TYPE_DOUBLE) {
        const std::optional<double> read = number(value);
        return !value.isEmpty() && read && *read >= 0;
    }
    if (kind == TYPE_BOOL)
        return value == QLatin1String("true") || value == QLatin1String("false");
    return true;
}

TypedText NormalisePropertyText(const QString& type, const QString& value)
{
    // Starts from the text as typed; types without a branch below, such as "bool", come back
    // unchanged and neither cleared nor refused.
    TypedText result{value, false, false};
    const std::string kind = type.toStdString();
    if (kind == TYPE_INTEGER) {
        if (isBlank(value))
            return {QString(), true, false};
        const std::optional<int> read = wholeNumber(value);
        // An accepted number is written back from its value, so "007" becomes "7"; a negative or
        // unreadable one stays as typed and is marked refused.
        if (read && *read >= 0)
            result.text = QString::number(*read);
        else
            result.refused = true;
    } else if (kind == TYPE_DOUBLE) {
        if (isBlank(value))
            return {QString(), true, false};
        const std::optional<double> read = number(value);
        if (!read || *read < 0) {
            result.refused = true;
            return result;
        }
        // While typing, a point and the zeros after it stay, so that 5. and 5.00 can grow into 5.05.
        const QString shown = defaultText(*read);
        // The number's own text would lose an unfinished fraction, so the typed text decides what
        // is put back: "5." reads as 5 and gets its point again, giving "5.".
        const int point = value.indexOf(QLatin1Char('.'));
        if (point < 0) {
            result.text = shown;
        } else if (point == value.size() - 1) {
            result.text = shown + QLatin1Char('.');
        } else {
            const QString digits = value.mid(point + 1);
            // "5.00" has just zeros after the point and is shown as "5", so ".00" is added back.
            // "5.05" has another digit there and takes the number's text.
            const bool zeros = std::ranges::all_of(digits, [](QChar c) { return c == QLatin1Char('0'); });
            result.text = zeros && !shown.contains(QLatin1Char('.')) ? shown + QLatin1Char('.') + digits : shown;
        }
    } else if (kind == TYPE_STRING) {
        // A string that reads as the number 0, such as "0", counts as emptied, just like a blank
        // one; other strings pass unchanged.
        const std::optional<int> read = wholeNumber(value);
        if (isBlank(value) || (read && *read == 0))
            return {QString(), true, false};
    }
    return result;
}

QString TidyDoubleText(const QString& value)
{
    if (!value.contains(QLatin1Char('.')))
        return value;
    const std::optional<double> read = number(value);
    if (!read)
        return value;
    // Tested before the whole-number case so that a negative zero also becomes "0" and cannot
    // bring a sign along.
    if (*read == 0)
        return QStringLiteral("0");
    // "12." and "3.000" are whole and get the number's text, while "3.50" has a fraction and stays
    // as typed, trailing zero included.
    if (value.endsWith(QLatin1Char('.')) || std::fmod(*read, 1.0) == 0)
        return defaultText(*read);
    return value;
}

// Null entries are skipped and the first match wins, here as in the search by name; null means
// that the agent's model has no such property.
Ptr<models::Property> ModelPropertyByHeader(const models::Agent& agent, const std::string& header)
{
    for (const Ref<models::Property>& property : modelProperties(agent))
        if (property && property->Header == header)
            return property;
    return nullptr;
}

Ptr<models::Property> ModelPropertyByName(const models::Agent& agent, const std::string& name)
{
    for (const Ref<models::Property>& property : modelProperties(agent))
        if (property && property->Name == name)
            return property;
    return nullptr;
}

void StoreAgentProperty(models::Agent& agent, const models::Property& property, const QString& value, bool cleared)
{
    // Works on a copy of the stored list; the agent sees the change when SetProperties is called
    // at the end.
    List<Ref<models::AgentProperty>> stored = agent.Properties().value_or(List<Ref<models::AgentProperty>>());
    int at = -1;
    for (int position = 0; position < stored.Count(); ++position)
        if (stored[position] && stored[position]->Name == property.Name) {
            at = position;
            break;
        }
    // Clearing a value that was never stored returns early and leaves the agent untouched.
    if (at < 0) {
        if (cleared)
            return;
        stored.push_back(cell(property.Type, property.Name, value.toStdString()));
    } else if (!cleared) {
        // The cell is replaced by a new one that keeps the stored type and name; the model
        // property's type is used just for a newly appended value.
        stored[at] = cell(stored[at]->Type, stored[at]->Name, value.toStdString());
    } else {
        stored.RemoveAt(at);
    }
    // Clearing the single stored value leaves an empty list, which is stored as no list.
    agent.SetProperties(stored.IsEmpty() ? models::OptionalArray<Ref<models::AgentProperty>>()
                                         : models::OptionalArray<Ref<models::AgentProperty>>(std::move(stored)));
}

bool IsInputProperty(const models::OptionalArray<Ref<models::AgentProperty>>& properties)
{
    if (!properties)
        return false;
    return std::ranges::any_of(*properties, [](const Ref<models::AgentProperty>& property) {
        if (!property || !property->Value)
            return false;
        const QString value = QString::fromStdString(*property->Value);
        // Compared as text, so "0.0" counts as entered although its value is zero.
        return !isBlank(value) && value != QLatin1String("0");
    });
}

// Table rows

Ptr<models::AgentTable> FindRowTable(const models::OptionalArray<Ref<models::AgentTable>>& tables,
                                     const models::OptionalText& tableName)
{
    if (!tables || tables->IsEmpty())
        return nullptr;
    if (!tableName)
        return tables->front();
    // The search by name runs through the whole list before unnamed tables are considered. With an
    // unnamed table ahead of "B", asking for "B" finds "B", and asking for "C" falls back to the
    // unnamed one.
    for (const Ref<models::AgentTable>& table : *tables)
        if (table && table->Name == tableName)
            return table;
    for (const Ref<models::AgentTable>& table : *tables)
        if (table && !table->Name)
            return table;
    return nullptr;
}

void AddAgentProperty(const TableShape& shape, int position, const models::OptionalText& tableName,
                      Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit)
{
    if (!agent && !unit)
        return;
    // The name the table will carry after the insertion: the one asked for, else that of the
    // shape.
    const models::OptionalText name = tableName ? tableName : shape.name;
    models::OptionalArray<Ref<models::AgentTable>> scratch;
    models::OptionalArray<Ref<models::AgentTable>> tables = tablesOf(agent, unit, scratch);
    Ref<models::AgentTable> table;
    bool append = false;
    // The new table is already in the new list here, so append stays false and it is not added a
    // second time below.
    if (!tables) {
        table = MakeRef<models::AgentTable>();
        tables = List<Ref<models::AgentTable>>{table};
    } else {
        // A unit that holds one unnamed table takes it for the table asked for.
        if (!agent && tables->Count() == 1 && tables->front() && !tables->front()->Name)
            tables->front()->Name = name;
        for (const Ref<models::AgentTable>& candidate : *tables)
            if (candidate && candidate->Name == (agent ? tableName : name)) {
                table = candidate;
                break;
            }
        if (!table) {
            table = MakeRef<models::AgentTable>();
            append = true;
        }
    }
    Rows rows = copyRows(*table, shape);
    // A position equal to the row count appends. With three rows, 7 becomes 3 and -1 becomes 0.
    position = std::clamp(position, 0, rows.Count());
    List<Ref<models::AgentProperty>> added;
    // A numeric table without a default starts its new rows at zero.
    const bool zeros =
        models::OrEmpty(shape.defvalue).empty() && (shape.type == TYPE_INTEGER || shape.type == TYPE_DOUBLE);
    for (const TableShape::ColumnShape& column : shape.columns)
        added.push_back(cell(column.type, column.name, zeros ? models::OptionalText("0") : column.defvalue));
    rows.InsertAt(position, std::move(added));
    table->Name = name;
    table->Rows = std::move(rows);
    if (append)
        tables->push_back(table);
    // Hands the list back to its owner; a table created above reaches the agent or unit through
    // this call.
    storeTables(agent, unit, std::move(tables));
}

void DeleteAgentProperty(const TableShape& shape, int& position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                         const models::OptionalText& tableName)
{
    models::OptionalArray<Ref<models::AgentTable>> scratch;
    const Ptr<models::AgentTable> table = FindRowTable(tablesOf(agent, unit, scratch), tableName);
    // Without a table the caller's position keeps its value; it is reset to -1 once a table was
    // found, even if the position was out of range and no row was removed.
    if (!table)
        return;
    Rows rows = copyRows(*table, shape);
    if (position >= 0 && position < rows.Count())
        rows.RemoveAt(position);
    // Writing to the table is enough, as it is the owner's own object and the list of tables has
    // not changed. Deleting the last row leaves the table in place with an empty row list.
    table->Rows = std::move(rows);
    position = -1;
}

void MoveAgentProperty(const TableShape& shape, int direction, int position, Ptr<models::Agent> agent,
                       Ptr<models::AgentUnit> unit, const models::OptionalText& tableName)
{
    models::OptionalArray<Ref<models::AgentTable>> scratch;
    const Ptr<models::AgentTable> table = FindRowTable(tablesOf(agent, unit, scratch), tableName);
    if (!table)
        return;
    Rows rows = copyRows(*table, shape);
    const int other = position + direction;
    // Both ends must lie in the table, so moving the first row up or the last one down swaps
    // nothing. The position comes by value, so a caller that follows the moved row has to add the
    // direction itself.
    if (position >= 0 && position < rows.Count() && other >= 0 && other < rows.Count())
        std::swap(rows[position], rows[other]);
    // The rows are replaced by their copies even when nothing was swapped, so references to
    // earlier cells no longer point into the table.
    table->Rows = std::move(rows);
}

} // namespace quorvik::app::DesignerRules
