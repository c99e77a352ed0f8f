// The second kanban design's agents: one controller with the agent's kanban table, and a kanban worker for every
// member instance.
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/member.h"
#include "models/document/processes/in_out.h"
#include "models/document/processes/part.h"
#include "models/document/processes/process.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

// Turns each member that reaches exporKanbanSystem2 into a kanban worker, under a controller
// shared by the members with the same agent info id. The first such member has the controller
// built: the active rows of the agent's table are checked against the project's part names and the
// model's stations, and those that pass become kanbans. Part names, controllers and the agents
// behind them are kept in the conversion's assets, where the later routes step finds the
// controllers and agents again. Stations must therefore be in the model before the first member
// arrives, since a row whose station is not found is dropped with a warning.
constexpr std::string_view KANBAN_TABLE = "KanbanTable";
constexpr std::string_view WITHDRAWAL_TYPE = "Withdrawal";
constexpr std::string_view KANBAN_POST_UNIT = "KANBAN_POST_UNIT";
constexpr std::string_view KANBAN_POST_TABLE = "KanbanPostTable";
// The comma belongs to the prefix: "Leveling,A" counts once upper-cased, while a bare "Leveling"
// does not.
constexpr std::string_view LEVELING_PREFIX = "LEVELING,";

using PartNameTable = SlotMap<Symbol, SlotSet<Symbol>>;

/// The columns of an agent's kanban table, a value for each row.
struct KanbanRows
{
    // The length of this column sets how many rows are read. The other columns are indexed by the
    // same row number, so they must be at least as long.
    List<bool> Activation;
    List<std::optional<std::string>> Id;
    List<std::optional<std::string>> Type;
    List<std::optional<std::string>> PartName;
    List<int> Number;
    List<bool> IsElectrical;
    List<std::optional<std::string>> FromStation;
    List<std::optional<std::string>> ToStation;
};

/// An agent without the table, or with an empty one, has no kanbans.
KanbanRows readKanbanRows(const AgentTables& tables)
{
    // The element type of the list passed in decides how the cells are read, so changing a field's
    // type above also changes the conversion. A column that yields nothing becomes an empty list.
    const auto column = [&]<class T>(std::string_view name, List<T>& values) {
        values = getPropertiesOnTable<T>(tables, KANBAN_TABLE, name).value_or(List<T>());
    };
    KanbanRows rows;
    column("Activation", rows.Activation);
    column("Id", rows.Id);
    column("Type", rows.Type);
    column("PartName", rows.PartName);
    column("Number", rows.Number);
    column("IsElectrical", rows.IsElectrical);
    column("FromStation", rows.FromStation);
    column("ToStation", rows.ToStation);
    return rows;
}

// Groups part ids by part name. The same name on several materials gathers all its ids in one set:
// "Bolt" with id a in one process and id b in another gives Bolt with a and b, and meeting a again
// adds nothing.
void addToPartTable(const models::ObjectList<models::InOut>& lines, PartNameTable& table)
{
    for (const Ref<models::InOut>& line : lines) {
        for (const Ref<models::Material>& material : line->Materials()) {
            const Ptr<models::Part> part = material->Part();
            if (!part || !part->Name() || part->Name()->empty())
                continue;
            // A product's part has no id; its name stands for it, and its set holds the absent id.
            table.GetOrAdd(Symbol(*part->Name())).Add(ToSymbol(part->Id()));
        }
    }
}

void createPartNameTable(Conversion& conversion, const models::Project& project)
{
    // The table is put in place before it is filled, so a project without any named part still
    // counts as done and is not walked again for the next controller.
    PartNameTable& table = conversion.Assets.PartNameTable.emplace();
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        for (const Ref<models::Process>& process : flow->Processes()) {
            addToPartTable(process->Inputs(), table);
            addToPartTable(process->Outputs(), table);
        }
    }
}

/// Whether a post table at one of the to-station's ports gives the kanban a leveling schedule.
bool hasKsLevelWithKanbanBehavior(const models::Agent& agent, Symbol kanbanId, const Station& station)
{
    for (const Symbol portId : station.PortIds()) {
        const Ptr<models::AgentUnit> unit = getAgentUnit(agent.Units(), portId.Text());
        if (!unit || unit->Name() != KANBAN_POST_UNIT)
            continue;
        const auto ids =
            getPropertiesOnTable<std::optional<std::string>>(unit->Tables(), KANBAN_POST_TABLE, "KanbanId");
        const auto behaviors =
            getPropertiesOnTable<std::optional<std::string>>(unit->Tables(), KANBAN_POST_TABLE, "Behavior");
        if (!ids || !behaviors)
            continue;
        for (int row = 0; row < ids->Count(); ++row) {
            const std::optional<std::string>& behavior = (*behaviors)[row];
            // The kanban id must match exactly, whereas the behavior is matched in any letter
            // case. An absent id cell equals no text, not even an empty id.
            if ((*ids)[row] == kanbanId.Text() && behavior && !behavior->empty() &&
                ToUpper(*behavior).starts_with(LEVELING_PREFIX))
                return true;
        }
    }
    return false;
}

// An absent cell becomes the absent symbol, so that ids, part names and stations can all be looked
// up without a separate test for a missing value.
Symbol kanbanCell(const std::optional<std::string>& text)
{
    return text ? Symbol(*text) : Symbol();
}

KsController& createKsController(Conversion& conversion, const models::Project& project, Symbol layoutId,
                                 AgentInfo& agentInfo, models::Agent& agent)
{
    if (!conversion.Assets.PartNameTable)
        createPartNameTable(conversion, project);
    CpnModel& model = conversion.Model;
    KsController& controller =
        *model.Make<KsController>(agentInfo.Id(), agentInfo.Name(), agentInfo.Id(), layoutId, model);
    // Once registered here, the controller is found by the agent's later members, which then do
    // not read the table again. The agent is kept beside it because the routes step takes the post
    // tables, with their schedules and initial inventories, from that agent.
    conversion.Assets.KsControllers.Set(agentInfo.Id(), &controller);
    conversion.Assets.KsQvkAgents.Set(&controller, &agent);

    const KanbanRows rows = readKanbanRows(agent.Tables());
    const PartNameTable& partNames = *conversion.Assets.PartNameTable;
    // A row passed over leaves its loop short of cards, which the user should hear of.
    const auto warn = [&](Symbol key, std::string_view pattern, const std::optional<std::string>& value) {
        model.TellWarnning(key,
                           FormatMessage(pattern, models::OrEmpty(value), agentInfo.Name(), agentInfo.AgentModel()));
    };
    for (int row = 0; row < rows.Activation.Count(); ++row) {
        if (!rows.Activation[row])
            continue;
        const Symbol id = kanbanCell(rows.Id[row]);
        // The first accepted row with an id keeps it. Inactive rows and rows dropped below add no
        // kanban and so do not use up their id: if K1 first names an unknown station and a later
        // K1 row is sound, the later one makes the kanban.
        if (controller.GetKanban(id)) {
            warn("WarnInvalidKanbanIdInKanbanSystem2"_sym, ErrorResources::WarnInvalidKanbanIdInKanbanSystem2,
                 rows.Id[row]);
            continue;
        }
        const Symbol partName = kanbanCell(rows.PartName[row]);
        // A part name is known only if some process of the project has it on an input or output
        // material.
        const Ptr<const SlotSet<Symbol>> partIds = partNames.Find(partName);
        if (!partIds) {
            warn("WarnInvalidPartNameInKanbanSystem2"_sym, ErrorResources::WarnInvalidPartNameInKanbanSystem2,
                 rows.PartName[row]);
            continue;
        }
        const Ptr<Station> from = model.GetStation(kanbanCell(rows.FromStation[row]));
        if (!from) {
            warn("WarnInvalidFromStationInKanbanSystem2"_sym, ErrorResources::WarnInvalidFromStationInKanbanSystem2,
                 rows.FromStation[row]);
            continue;
        }
        const Ptr<Station> to = model.GetStation(kanbanCell(rows.ToStation[row]));
        if (!to) {
            warn("WarnInvalidToStationInKanbanSystem2"_sym, ErrorResources::WarnInvalidToStationInKanbanSystem2,
                 rows.ToStation[row]);
            continue;
        }
        // Any type other than the exact text "Withdrawal", an absent cell included, gives a
        // production kanban. The post tables are searched for a leveling schedule only for
        // withdrawal rows, and only at the to-station.
        KsKanbanCode type = KsKanbanCode::ProductionKanban;
        if (rows.Type[row] == WITHDRAWAL_TYPE)
            type = hasKsLevelWithKanbanBehavior(agent, id, *to) ? KsKanbanCode::LevelingWithdrawalKanban
                                                                : KsKanbanCode::WithdrawalKanban;
        KsKanban& kanban =
            *model.Make<KsKanban>(id, type, rows.Number[row], partName, rows.IsElectrical[row], from, to);
        controller.AddKanban(kanban);
        // Kanbans that carry the same part name hand over the same list of ids, since the name
        // table no longer changes while the rows are read.
        controller.AddPartTable(partName, List<Symbol>(partIds->begin(), partIds->end()));
    }
    return controller;
}

void exportKsWorker(Conversion& conversion, KsController& controller, models::Member& member, Ptr<AgentInfo> agentInfo,
                    Ptr<WorkingHourGroup> group, Symbol id, Symbol outputId)
{
    const models::Agent& agent = *member.Agent();
    const PropertyDefinitions declared = getPropertyDefinitions(agent);
    double length = getProperty<double>(agent.Properties(), declared, "Length");
    double width = getProperty<double>(agent.Properties(), declared, "Width");
    double speed = getProperty<double>(agent.Properties(), declared, "Speed");
    const Symbol agentModel = agentInfo ? agentInfo->AgentModel() : Symbol();
    const Symbol groupId = group ? group->Id() : Symbol();
    const std::string& name = models::OrEmpty(member.Name());
    // The checks come before the worker is made, which takes the three values as they stand
    // afterwards. Without a group the absent id is passed.
    checkDeviceWarnnings(conversion.Model, agentModel, groupId, name, "Length", 1, length);
    checkDeviceWarnnings(conversion.Model, agentModel, groupId, name, "Width", 1, width);
    checkDeviceWarnnings(conversion.Model, agentModel, groupId, name, "Speed", 1, speed);

    CpnModel& model = conversion.Model;
    KsWorker& worker = *model.Make<KsWorker>(id, ToSymbol(member.Name()), outputId, width, length, speed, agentInfo,
                                             controller, model);
    worker.SetGroup(group);
    worker.FinishWorkTime(conversion.SystemClock);
    registerNet(model, worker);
    // The worker is entered twice, in the model's table under its id and with the device
    // controller as a member.
    model.Workers().Add(id, &worker);
    model.DevController().AddMember(worker);
    if (agentInfo)
        createPersonalPathIfNA(conversion, agent, *agentInfo);
}

} // namespace

// Called once for each member, with agent info that must not be null, as its id is the key to the
// controller. Three members sharing that id give one controller and three workers, and the kanbans
// come from the first member's agent.
void exporKanbanSystem2(Conversion& conversion, const models::Project& project, Symbol layoutId, models::Member& member,
                        Ptr<AgentInfo> agentInfo, Ptr<WorkingHourGroup> group, Symbol id, Symbol outputId)
{
    Ptr<KsController> controller = conversion.Assets.KsControllers.ValueOr(agentInfo->Id());
    if (!controller)
        controller = &createKsController(conversion, project, layoutId, *agentInfo, *member.Agent());
    exportKsWorker(conversion, *controller, member, agentInfo, group, id, outputId);
}

Ptr<KsController> getKsCotnroller(Ptr<const Assignment> assignment)
{
    if (!assignment || assignment->MemberTable.IsEmpty())
        return nullptr;
    // Only the first entry of the member table is looked at, so a kanban worker further on is not
    // noticed when the first member is of another kind. The result is then null, as it is for no
    // assignment or an empty table.
    const Ptr<KsWorker> worker = assignment->MemberTable.begin()->first.As<KsWorker>();
    return worker ? &worker->KsController() : nullptr;
}

} // namespace quorvik::engine::convert
