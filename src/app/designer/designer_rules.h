#pragma once

#include "app/controls/document_text.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/assets/agent.h"
#include "models/document/core/icon_data.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace quorvik::models {
class Assets;
class Member;
class Node;
class Port;
class Project;
class WorkingHourGroup;
} // namespace quorvik::models

namespace quorvik::app {

/// The rules of the agent designer, over the document and plain texts, so that they hold without a window.
namespace DesignerRules {

/// A document text as the interface shows it; an absent text is empty.
inline QString QText(const models::OptionalText& text)
{
    return TextOf(text);
}

// Agents

/// "Default" followed by the first number from `n` on that this dialog has not handed out yet; the name is then
/// remembered in `generated`. The project's own agent names are not consulted.
QString GenerateAgentName(QStringList& generated, int n);

/// Whether changing the agent's model loses work: it has operation-area arcs, tables or units (its plain property
/// values do not count).
bool IsChangeAgent(const models::Agent& agent);

/// The catalogue's first model of that name, or none.
Ref<models::AgentModel> CatalogueModel(const std::optional<std::string>& name);

/// The catalogue name under which the agent's model is shown: that of the entry of the same name, else that of the
/// first entry with the same header, else the model's own name. An agent that is merely selected thus keeps its
/// model, and with it its scope, values, tables and units, when two entries share a header or none has it.
std::optional<std::string> CatalogueNameOf(const models::Agent& agent);

/// Gives the agent the catalogue's model of that name. A model other than the one it had takes away the agent's
/// operation area, properties, tables and units, which belong to the old model.
void BindAgentModel(models::Agent& agent, const std::optional<std::string>& modelName);

/// Which items of a list's row menu are offered: move up and down within the list, delete while more than one
/// entry would remain.
struct RowMenuState
{
    bool canUp = false;
    bool canDown = false;
    bool canDelete = false;
};
RowMenuState AgentMenuState(int selectedRow, int rowCount, int agentCount);

// Plain property values

/// Whether a typed value suits its property type: "integer" and "double" want a number of 0 or more, "bool" the
/// texts "true" or "false"; every other type takes anything.
bool AgentPropertyValidate(const QString& type, const QString& value);

/// A value box's text as it is tidied while the user types.
struct TypedText
{
    QString text;
    /// The text was emptied (blank, or a string that reads as the number 0): the stored value is removed.
    bool cleared = false;
    /// The text does not read as the number its type wants; the box turns pink and keeps it.
    bool refused = false;
};
TypedText NormalisePropertyText(const QString& type, const QString& text);

/// The text a valid "double" box shows once it is left: 0 for zero, and no point or trailing zeros for a whole
/// number (12. and 3.000 become 12 and 3). Other texts stay.
QString TidyDoubleText(const QString& text);

/// The model property whose header or name is the text given, in the model of the agent.
Ptr<models::Property> ModelPropertyByHeader(const models::Agent& agent, const std::string& header);
Ptr<models::Property> ModelPropertyByName(const models::Agent& agent, const std::string& name);

/// Writes a box's value into the agent's stored values under the model property's name: a new value is appended,
/// an existing one is replaced in place, and a cleared one is removed (none left: no list at all).
void StoreAgentProperty(models::Agent& agent, const models::Property& property, const QString& text, bool cleared);

/// Whether a list of values holds one that the user entered: not blank and not exactly "0".
bool IsInputProperty(const models::OptionalArray<Ref<models::AgentProperty>>& properties);

// Table rows

/// The shape of one table parameter, as the row operations need it.
struct TableShape
{
    struct ColumnShape
    {
        models::OptionalText type;
        models::OptionalText name;
        models::OptionalText defvalue;
    };
    models::OptionalText name;
    models::OptionalText type;
    models::OptionalText defvalue;
    std::vector<ColumnShape> columns;
};

/// The table of an agent (when given) or of a unit that a row operation works on: the one named so, else the
/// first without a name; without a name the first table.
Ptr<models::AgentTable> FindRowTable(const models::OptionalArray<Ref<models::AgentTable>>& tables,
                                     const models::OptionalText& tableName);

/// Inserts a row of column defaults at `position` into the table named `tableName` (or after the shape), creating
/// the table when it is missing. Every cell is copied anew.
void AddAgentProperty(const TableShape& shape, int position, const models::OptionalText& tableName,
                      Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit);
/// Removes the row at `position`, which then reads -1.
void DeleteAgentProperty(const TableShape& shape, int& position, Ptr<models::Agent> agent, Ptr<models::AgentUnit> unit,
                         const models::OptionalText& tableName);
/// Swaps the row at `position` with its neighbour `direction` (-1 or +1) away.
void MoveAgentProperty(const TableShape& shape, int direction, int position, Ptr<models::Agent> agent,
                       Ptr<models::AgentUnit> unit, const models::OptionalText& tableName);

// Members

/// The members of one working-hour group name, as the member grid shows them under one header.
struct MemberGroup
{
    QString key;
    Ptr<models::WorkingHourGroup> group;
    List<Ptr<models::Member>> members;
};

/// The project's icons that members may show: all but those of type -1, in project order.
List<Ref<models::IconData>> MemberIcons(const models::Project& project);

/// The agent's members grouped by working-hour group name, groups sorted by name and members in project order.
/// Drawing writes into the project: a blank name becomes EMPTY1, EMPTY2 ... and, when `icons` is given, a member's
/// icon becomes the icon of that name in it (none when missing), or the last icon when it had none.
std::vector<MemberGroup> DrawMembers(models::Project& project, const models::Agent& agent,
                                     const std::optional<List<Ref<models::IconData>>>& icons);

/// The icon after the one with id `current`; the first when there is none, it is unknown or it is the last.
Ptr<models::IconData> GetNextIconData(const std::optional<List<Ref<models::IconData>>>& icons,
                                      std::optional<int> current);

/// Which items a member row's menu offers.
struct MemberMenuState
{
    bool canUp = false;
    bool canDown = false;
    bool canPreviousGroup = false;
    bool canNextGroup = false;
};
MemberMenuState MemberMenu(const models::Project& project, const models::Agent& agent, const models::Member& member,
                           const std::vector<MemberGroup>& groups);

/// Moves the member past its nearest neighbour of the same agent and working-hour group, up or down.
void AssetMoveUpOrDown(models::Assets& assets, const models::Member& member, int direction);
/// Moves the member behind the last member of the previous or next group and into that group.
void AssetMoveGroupForwardOrBackward(models::Assets& assets, models::Member& member,
                                     const std::vector<MemberGroup>& groups, int direction);

/// Takes the member out of the first layout's static transports, the transports and the station activities.
void DeleteActivityAssignment(models::Project& project, const models::Member& member);
/// Deletes one member: out of every station and tooling activity, the other activities and the assets.
void DeleteMember(models::Project& project, const models::Member& member);
/// Deletes every member of an agent.
void DeleteAgentMembers(models::Project& project, const models::Agent& agent);

/// The key of the message for a personnel number that cannot be stored, or none when it is a positive number:
/// zero and below have their own message.
std::optional<QString> PersonnelNumberError(const QString& text);

// Scope of application

/// The text of a scope tile: the arc's name and its two ends, "A1(P1->N1)".
QString ScopeTileText(const models::Arc& arc, Ptr<models::PathPoint> source, Ptr<models::PathPoint> destination);

/// The line of every tile: a new line starts before a tile when the current one holds `maxTiles` tiles or has
/// reached `maxWidth` (10 per character and 6 per tile), so the tile that crosses the limit stays.
std::vector<int> ScopeTileLines(const QStringList& texts, int maxTiles, int maxWidth);

/// The agent's scope with the arcs appended that it lacks; none when nothing was appended.
std::optional<List<Ref<models::Arc>>> AddScopeArcs(const models::Agent& agent,
                                                   const std::vector<Ref<models::Arc>>& arcs);

/// The scope without the arcs given.
List<Ref<models::Arc>> RemoveScopeArcs(const models::Agent& agent, const std::vector<const models::Arc*>& arcs);

/// What the floor shows of the path network, in canvas order: the places' views, the arcs' views with their two
/// ends, and the dashed links from ports to the network.
struct FloorPlaces
{
    struct ArcView
    {
        Ptr<models::Arc> arc;
        Ptr<models::PathPoint> source;
        Ptr<models::PathPoint> destination;
    };
    struct PortLink
    {
        Ptr<models::Port> port;
        Ptr<models::PathPoint> source;
        Ptr<models::PathPoint> destination;
    };
    List<Ptr<models::Port>> ports;
    List<Ptr<models::Node>> nodes;
    List<ArcView> arcs;
    List<PortLink> links;
};

/// The ports and nodes that an agent's scope reaches, each list sorted by name: the arcs' ends, the ports and nodes
/// from which arcs of the same names start, the ports linked to a reached node, and the ports whose link runs along
/// a scope arc.
struct ReachedPlaces
{
    List<Ptr<models::Port>> ports;
    List<Ptr<models::Node>> nodes;
};
ReachedPlaces ReachPlaces(const models::OptionalArray<Ref<models::Arc>>& scope, const FloorPlaces& floor);

/// The agent's unit record at a place: the first there that holds tables, else the first there.
Ptr<models::AgentUnit> UnitAt(const models::Agent& agent, const models::PathPoint& place);

/// Drops the agent's unit records whose place the floor shows but is not among `places`, and those without a place.
/// A unit at a place of a floor that is not shown stays: the scope's reach there cannot be told.
void PruneUnits(models::Agent& agent, const List<Ptr<models::PathPoint>>& places, const FloorPlaces& floor);

} // namespace DesignerRules

} // namespace quorvik::app
