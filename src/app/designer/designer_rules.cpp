#include "app/designer/designer_rules.h"

#include "base/collation.h"
#include "base/number_text.h"
#include "models/document/document.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorvik::app::DesignerRules {

namespace {

const std::string TYPE_INTEGER = "integer";
const std::string TYPE_DOUBLE = "double";
const std::string TYPE_BOOL = "bool";
const std::string TYPE_STRING = "string";

std::string text(const models::OptionalText& value)
{
    return value.value_or(std::string());
}

bool isBlank(const QString& value)
{
    return value.trimmed().isEmpty();
}

std::optional<int> wholeNumber(const QString& value)
{
    return TryParseInt(value.toStdString());
}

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

const List<Ref<models::Property>>& NO_PROPERTIES()
{
    static const List<Ref<models::Property>> none;
    return none;
}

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

bool sameName(const Ptr<models::WorkingHourGroup>& a, const Ptr<models::WorkingHourGroup>& b)
{
    return a && b && a->Name() == b->Name();
}

} // namespace

// Agents

QString GenerateAgentName(QStringList& generated, int n)
{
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
    const auto filled = [](const auto& array) { return array && !array->IsEmpty(); };
    return filled(agent.OperationArea()) || filled(agent.Tables()) || filled(agent.Units());
}

Ref<models::AgentModel> CatalogueModel(const std::optional<std::string>& name)
{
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
    const models::OptionalText previous = agent.AgentModel() ? agent.AgentModel()->Name() : std::nullopt;
    // A name that the catalogue lacks leaves the agent its model, so that the grids still have one to show.
    if (Ref<models::AgentModel> model = CatalogueModel(modelName))
        agent.SetAgentModel(std::move(model));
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
    TypedText result{value, false, false};
    const std::string kind = type.toStdString();
    if (kind == TYPE_INTEGER) {
        if (isBlank(value))
            return {QString(), true, false};
        const std::optional<int> read = wholeNumber(value);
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
        const int point = value.indexOf(QLatin1Char('.'));
        if (point < 0) {
            result.text = shown;
        } else if (point == value.size() - 1) {
            result.text = shown + QLatin1Char('.');
        } else {
            const QString digits = value.mid(point + 1);
            const bool zeros = std::ranges::all_of(digits, [](QChar c) { return c == QLatin1Char('0'); });
            result.text = zeros && !shown.contains(QLatin1Char('.')) ? shown + QLatin1Char('.') + digits : shown;
        }
    } else if (kind == TYPE_STRING) {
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
    if (*read == 0)
        return QStringLiteral("0");
    if (value.endsWith(QLatin1Char('.')) || std::fmod(*read, 1.0) == 0)
        return defaultText(*read);
    return value;
}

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
    List<Ref<models::AgentProperty>> stored = agent.Properties().value_or(List<Ref<models::AgentProperty>>());
    int at = -1;
    for (int position = 0; position < stored.Count(); ++position)
        if (stored[position] && stored[position]->Name == property.Name) {
            at = position;
            break;
        }
    if (at < 0) {
        if (cleared)
            return;
        stored.push_back(cell(property.Type, property.Name, value.toStdString()));
    } else if (!cleared) {
        stored[at] = cell(stored[at]->Type, stored[at]->Name, value.toStdString());
    } else {
        stored.RemoveAt(at);
    }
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
    const models::OptionalText name = tableName ? tableName : shape.name;
    models::OptionalArray<Ref<models::AgentTable>> scratch;
    models::OptionalArray<Ref<models::AgentTable>> tables = tablesOf(agent, unit, scratch);
    Ref<models::AgentTable> table;
    bool append = false;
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
    position = std::clamp(position, 0, rows.Count());
    List<Ref<models::AgentProperty>> added;
    // A numeric table without a default starts its new rows at zero.
    const bool zeros = text(shape.defvalue).empty() && (shape.type == TYPE_INTEGER || shape.type == TYPE_DOUBLE);
    for (const TableShape::ColumnShape& column : shape.columns)
        added.push_back(cell(column.type, column.name, zeros ? models::OptionalText("0") : column.defvalue));
    rows.InsertAt(position, std::move(added));
    table->Name = name;
    table->Rows = std::move(rows);
    if (append)
        tables->push_back(table);
    storeTables(agent, unit, std::move(tables));
}

void DeleteAgentProperty(const TableShape& shape, int& position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                         const models::OptionalText& tableName)
{
    models::OptionalArray<Ref<models::AgentTable>> scratch;
    const Ptr<models::AgentTable> table = FindRowTable(tablesOf(agent, unit, scratch), tableName);
    if (!table)
        return;
    Rows rows = copyRows(*table, shape);
    if (position >= 0 && position < rows.Count())
        rows.RemoveAt(position);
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
    if (position >= 0 && position < rows.Count() && other >= 0 && other < rows.Count())
        std::swap(rows[position], rows[other]);
    table->Rows = std::move(rows);
}

// Members

List<Ref<models::IconData>> MemberIcons(const models::Project& project)
{
    List<Ref<models::IconData>> icons;
    if (project.IconList())
        for (const Ref<models::IconData>& icon : *project.IconList())
            if (icon && icon->Type != -1)
                icons.push_back(icon);
    return icons;
}

std::vector<MemberGroup> DrawMembers(models::Project& project, const models::Agent& agent,
                                     const std::optional<List<Ref<models::IconData>>>& icons)
{
    std::vector<MemberGroup> groups;
    int blank = 1;
    for (const Ref<models::Member>& member : project.Assets().Members()) {
        if (!member || member->Agent().Get() != &agent)
            continue;
        if (isBlank(QText(member->Name())))
            member->SetName("EMPTY" + std::to_string(blank++));
        if (icons) {
            Ptr<models::IconData> icon;
            if (member->Icon()) {
                for (const Ref<models::IconData>& candidate : *icons)
                    if (candidate->Name == member->Icon()->Name) {
                        icon = candidate;
                        break;
                    }
            } else if (!icons->IsEmpty()) {
                icon = icons->back();
            }
            member->SetIcon(icon);
        }
        const QString key = member->WorkingHourGroup() ? QText(member->WorkingHourGroup()->Name()) : QString();
        auto group = std::ranges::find(groups, key, &MemberGroup::key);
        if (group == groups.end())
            group = groups.insert(groups.end(), MemberGroup{key, member->WorkingHourGroup(), {}});
        group->members.push_back(member);
    }
    std::ranges::stable_sort(groups, [](const MemberGroup& a, const MemberGroup& b) {
        return CompareText(a.key.toStdString(), b.key.toStdString()) < 0;
    });
    return groups;
}

Ptr<models::IconData> GetNextIconData(const std::optional<List<Ref<models::IconData>>>& icons,
                                      std::optional<int> current)
{
    if (!icons || icons->IsEmpty())
        return nullptr;
    if (current)
        for (int at = 0; at + 1 < icons->Count(); ++at)
            if ((*icons)[at]->Id == *current)
                return (*icons)[at + 1];
    return icons->front();
}

MemberMenuState MemberMenu(const models::Project& project, const models::Agent& agent, const models::Member& member,
                           const std::vector<MemberGroup>& groups)
{
    MemberMenuState state;
    List<const models::Member*> sameGroup;
    for (const Ref<models::Member>& other : project.Assets().Members())
        if (other && other->Agent().Get() == &agent && other->WorkingHourGroup() == member.WorkingHourGroup())
            sameGroup.push_back(other.Get());
    state.canUp = !sameGroup.IsEmpty() && sameGroup.front() != &member;
    state.canDown = !sameGroup.IsEmpty() && sameGroup.back() != &member;
    const QString key = member.WorkingHourGroup() ? QText(member.WorkingHourGroup()->Name()) : QString();
    const auto found = std::ranges::find(groups, key, &MemberGroup::key);
    if (groups.size() > 1 && found != groups.end()) {
        state.canPreviousGroup = found != groups.begin();
        state.canNextGroup = found + 1 != groups.end();
    }
    return state;
}

void AssetMoveUpOrDown(models::Assets& assets, const models::Member& member, int direction)
{
    auto& members = assets.Members();
    const int own = members.IndexOf(&member);
    if (own < 0)
        return;
    int neighbour = -1;
    // A member of another agent is not in the grid: passing it would change nothing the user sees.
    for (int at = own + direction; at >= 0 && at < members.Count(); at += direction)
        if (members[at] && members[at]->WorkingHourGroup() == member.WorkingHourGroup() &&
            members[at]->Agent() == member.Agent()) {
            neighbour = at;
            break;
        }
    if (neighbour >= 0)
        members.Move(own, neighbour);
}

void AssetMoveGroupForwardOrBackward(models::Assets& assets, models::Member& member,
                                     const std::vector<MemberGroup>& groups, int direction)
{
    const QString key = member.WorkingHourGroup() ? QText(member.WorkingHourGroup()->Name()) : QString();
    const auto found = std::ranges::find(groups, key, &MemberGroup::key);
    if (found == groups.end())
        return;
    const auto index = (found - groups.begin()) + direction;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(groups.size()))
        return;
    const MemberGroup& target = groups[static_cast<std::size_t>(index)];
    auto& members = assets.Members();
    const int own = members.IndexOf(&member);
    int last = -1;
    for (int at = 0; at < members.Count(); ++at)
        if (members[at] && sameName(members[at]->WorkingHourGroup(), target.group))
            last = at;
    if (own < 0 || last < 0)
        return;
    if (last < own)
        ++last;
    members.Move(own, last);
    member.SetWorkingHourGroup(target.group);
}

void DeleteActivityAssignment(models::Project& project, const models::Member& member)
{
    const auto removeFirst = [&](models::Activity& activity) {
        auto& assignments = activity.Assignments();
        for (int at = 0; at < assignments.Count(); ++at)
            if (assignments[at].Get() == &member) {
                assignments.RemoveAt(at);
                return;
            }
    };
    if (!project.Layouts().IsEmpty())
        for (const Ref<models::StaticTransportActivity>& activity : project.Layouts()[0]->StaticTransportActivities())
            removeFirst(*activity);
    for (const Ref<models::TransportActivity>& activity : project.TransportActivities())
        removeFirst(*activity);
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        removeFirst(*activity);
}

void DeleteMember(models::Project& project, const models::Member& member)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!activity->Assignments().IsEmpty())
            activity->Assignments().Remove(&member);
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities())
            if (!tooling->Assignments().IsEmpty())
                tooling->Assignments().Remove(&member);
    }
    DeleteActivityAssignment(project, member);
    project.Assets().Members().Remove(&member);
}

void DeleteAgentMembers(models::Project& project, const models::Agent& agent)
{
    for (const Ref<models::Member>& member :
         project.Assets().Members().Where([&](const Ref<models::Member>& m) { return m->Agent().Get() == &agent; })) {
        DeleteActivityAssignment(project, *member);
        project.Assets().Members().Remove(member);
    }
}

std::optional<QString> PersonnelNumberError(const QString& value)
{
    const std::optional<int> read = wholeNumber(value);
    if (!read)
        return QStringLiteral("AgentDesignerDialog__Validate_ErrorMessage");
    if (*read <= 0)
        return QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage");
    return std::nullopt;
}

// Scope of application

QString ScopeTileText(const models::Arc& arc, Ptr<models::PathPoint> source, Ptr<models::PathPoint> destination)
{
    const auto nameOf = [](Ptr<models::PathPoint> point) { return point ? QText(point->Name()) : QString(); };
    return QText(arc.Name()) + QLatin1Char('(') + nameOf(source) + QStringLiteral("->") + nameOf(destination) +
           QLatin1Char(')');
}

std::vector<int> ScopeTileLines(const QStringList& texts, int maxTiles, int maxWidth)
{
    std::vector<int> lines;
    int line = -1;
    int tiles = 0;
    double width = 0;
    for (const QString& tile : texts) {
        if (line < 0 || tiles >= maxTiles || width >= maxWidth) {
            ++line;
            tiles = 0;
            width = 0;
        }
        lines.push_back(line);
        ++tiles;
        width += 10.0 * tile.size() + 6;
    }
    return lines;
}

std::optional<List<Ref<models::Arc>>> AddScopeArcs(const models::Agent& agent,
                                                   const std::vector<Ref<models::Arc>>& arcs)
{
    List<Ref<models::Arc>> scope = agent.OperationArea().value_or(List<Ref<models::Arc>>());
    bool added = false;
    for (const Ref<models::Arc>& arc : arcs)
        if (arc && !scope.Contains(arc)) {
            scope.push_back(arc);
            added = true;
        }
    if (!added)
        return std::nullopt;
    return scope;
}

List<Ref<models::Arc>> RemoveScopeArcs(const models::Agent& agent, const std::vector<const models::Arc*>& arcs)
{
    List<Ref<models::Arc>> kept;
    if (agent.OperationArea())
        for (const Ref<models::Arc>& arc : *agent.OperationArea())
            if (std::ranges::find(arcs, arc.Get()) == arcs.end())
                kept.push_back(arc);
    return kept;
}

namespace {

/// The places reached so far; names are taken once.
class Reach
{
public:
    explicit Reach(const FloorPlaces& floor) : _floor(floor) {}

    bool Taken(const models::OptionalText& name) const { return _names.contains(text(name)); }

    void TakePort(const models::OptionalText& name)
    {
        if (Taken(name))
            return;
        for (const Ptr<models::Port>& port : _floor.ports)
            if (port->Name() == name) {
                _names.insert(text(name));
                ports.push_back(port);
                return;
            }
    }
    void TakeNode(const models::OptionalText& name)
    {
        if (Taken(name))
            return;
        for (const Ptr<models::Node>& node : _floor.nodes)
            if (node->Name() == name) {
                _names.insert(text(name));
                nodes.push_back(node);
                return;
            }
    }
    /// A view found by other means than its name, taken unless its name is.
    void TakePortView(const Ptr<models::Port>& port)
    {
        if (Taken(port->Name()))
            return;
        _names.insert(text(port->Name()));
        ports.push_back(port);
    }
    void TakeNodeView(const Ptr<models::Node>& node)
    {
        if (Taken(node->Name()))
            return;
        _names.insert(text(node->Name()));
        nodes.push_back(node);
    }

    List<Ptr<models::Port>> ports;
    List<Ptr<models::Node>> nodes;

private:
    const FloorPlaces& _floor;
    std::set<std::string> _names;
};

bool holdsArcNamed(const models::PathPoint& point, const models::OptionalText& name)
{
    return std::ranges::any_of(point.Arcs(), [&](const Ref<models::Arc>& arc) { return arc && arc->Name() == name; });
}

const FloorPlaces::ArcView* viewOf(const FloorPlaces& floor, const models::Arc& arc)
{
    for (const FloorPlaces::ArcView& view : floor.arcs)
        if (view.arc.Get() == &arc)
            return &view;
    return nullptr;
}

void reachFromPortEnd(Reach& reach, const FloorPlaces& floor, const models::Arc& arc, models::Port& end)
{
    if (!reach.Taken(end.Name())) {
        reach.TakePort(end.Name());
        for (const Ptr<models::Node>& node : floor.nodes)
            if (holdsArcNamed(*node, arc.Name()))
                reach.TakeNodeView(node);
    }
    const Ptr<models::Station> station = end.Parent();
    if (!station || !station->Parent())
        return;
    for (const Ref<models::Station>& other : station->Parent()->Stations())
        for (const Ref<models::Port>& port : other->Ports())
            if (holdsArcNamed(*port, arc.Name())) {
                reach.TakePort(port->Name());
                return;
            }
}

void reachFromNodeEnd(Reach& reach, const FloorPlaces& floor, const models::Arc& arc, models::Node& end)
{
    const FloorPlaces::ArcView* view = viewOf(floor, arc);
    if (!view)
        return;
    const Ptr<models::PathPoint> start = view->source;
    const auto* startNode = dynamic_cast<const models::Node*>(start.Get());
    if (!reach.Taken(end.Name())) {
        reach.TakeNode(end.Name());
        for (const Ptr<models::Port>& port : floor.ports)
            if (holdsArcNamed(*port, arc.Name()))
                reach.TakePortView(port);
    }
    if (const Ptr<models::Layout> layout = end.Parent()) {
        for (const Ref<models::Node>& node : layout->Nodes())
            if (holdsArcNamed(*node, arc.Name())) {
                reach.TakeNode(node->Name());
                break;
            }
        const auto endsAtNamed = [&](const Ptr<models::PathPoint>& point) {
            return point && dynamic_cast<const models::Node*>(point.Get()) && point->Name() == end.Name();
        };
        for (const Ref<models::Station>& station : layout->Stations()) {
            List<Ptr<models::Port>> towards;
            for (const Ref<models::Port>& port : station->Ports())
                if (endsAtNamed(port->Destination()))
                    towards.push_back(port);
            if (!towards.IsEmpty()) {
                for (const Ptr<models::Port>& port : towards)
                    if (!port->Pn() && start && port->Source().Get() == start.Get())
                        reach.TakePort(port->Name());
            } else {
                for (const Ref<models::Port>& port : station->Ports())
                    if (std::ranges::any_of(port->Arcs(), [&](const Ref<models::Arc>& a) {
                            return a && endsAtNamed(a->Destination());
                        }))
                        reach.TakePort(port->Name());
            }
        }
    }
    for (const FloorPlaces::PortLink& link : floor.links) {
        const auto isEnd = [&](const Ptr<models::PathPoint>& point) {
            return point && (point.Get() == &end || (startNode && point.Get() == startNode));
        };
        if (!dynamic_cast<const models::Node*>(link.source.Get()) ||
            !dynamic_cast<const models::Node*>(link.destination.Get()))
            continue;
        if (!isEnd(link.source) && !isEnd(link.destination))
            continue;
        if (link.port && isEnd(link.port->Pn()) && dynamic_cast<const models::Node*>(link.port->Pn().Get()))
            reach.TakePort(link.port->Name());
    }
}

template <class T>
void sortByName(List<Ptr<T>>& places)
{
    std::ranges::stable_sort(
        places, [](const Ptr<T>& a, const Ptr<T>& b) { return CompareText(text(a->Name()), text(b->Name())) < 0; });
}

} // namespace

ReachedPlaces ReachPlaces(const models::OptionalArray<Ref<models::Arc>>& scope, const FloorPlaces& floor)
{
    Reach reach(floor);
    if (!scope)
        return {};
    // Arcs that the floor no longer shows reach nothing.
    List<Ptr<models::Arc>> effective;
    for (const Ref<models::Arc>& arc : *scope)
        if (arc && viewOf(floor, *arc))
            effective.push_back(arc);
    for (const Ptr<models::Arc>& arc : effective)
        if (auto* port = dynamic_cast<models::Port*>(arc->Destination().Get()))
            reachFromPortEnd(reach, floor, *arc, *port);
    for (const Ptr<models::Arc>& arc : effective)
        if (auto* node = dynamic_cast<models::Node*>(arc->Destination().Get()))
            reachFromNodeEnd(reach, floor, *arc, *node);
    // A port whose link runs along a scope arc is reached too.
    for (const Ptr<models::Arc>& arc : effective) {
        const FloorPlaces::ArcView* view = viewOf(floor, *arc);
        for (const FloorPlaces::PortLink& link : floor.links)
            if (link.port && link.destination.Get() == view->destination.Get() &&
                link.source.Get() == view->source.Get())
                reach.TakePortView(link.port);
    }
    ReachedPlaces reached{reach.ports, reach.nodes};
    sortByName(reached.ports);
    sortByName(reached.nodes);
    return reached;
}

Ptr<models::AgentUnit> UnitAt(const models::Agent& agent, const models::PathPoint& place)
{
    if (!agent.Units())
        return nullptr;
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target().Get() == &place && unit->Tables())
            return unit;
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target().Get() == &place)
            return unit;
    return nullptr;
}

void PruneUnits(models::Agent& agent, const List<Ptr<models::PathPoint>>& places, const FloorPlaces& floor)
{
    if (!agent.Units() || agent.Units()->IsEmpty())
        return;
    const auto shown = [&](const Ptr<models::PathPoint>& place) {
        return std::ranges::any_of(floor.ports,
                                   [&](const Ptr<models::Port>& port) { return port.Get() == place.Get(); }) ||
               std::ranges::any_of(floor.nodes,
                                   [&](const Ptr<models::Node>& node) { return node.Get() == place.Get(); });
    };
    List<Ref<models::AgentUnit>> kept;
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target() && (places.Contains(unit->Target()) || !shown(unit->Target())))
            kept.push_back(unit);
    agent.SetUnits(std::move(kept));
}

} // namespace quorvik::app::DesignerRules
