#include "base/errors.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/agents/plug_in_agents.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/support/resources.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/project.h"

#include <fmt/format.h>

#include <array>

namespace quorvik::engine::convert {

namespace {

/// The models whose members are built only when some activity of the run assigns them or their team.
constexpr std::array<std::string_view, 12> MODELS_NEEDING_ASSIGNMENT{
    "Worker_Standard", "WorkerWithPassage", "TowTractor",    "TowTractorWithPassage",
    "DefectInspector", "ConsumerModel",     "AGV_Scheduled", "AGV_Unscheduled",
    "Kanban_System",   "Kanban_System2",    "BeltConveyor",  "ConveyorAsyncFifo"};

/// The rules by which a "Select_Condition_Set_Agent" chooses; the stock rule is known by both its names.
constexpr std::array<std::string_view, 8> SELECT_CONDITION_CODES{"MNOP", "MXTL", "MNSK", "MNSS",
                                                                 "LSSZ", "PRTY", "MNWT", "MNST"};

/// More of one member than any factory employs or owns; a count beyond it is a slip, and its devices would take so
/// long to build that a cancellation could not stop it.
constexpr int MOST_INSTANCES_OF_A_MEMBER = 1'000;

bool needsAssignment(std::string_view agentModel)
{
    return std::ranges::find(MODELS_NEEDING_ASSIGNMENT, agentModel) != MODELS_NEEDING_ASSIGNMENT.end();
}

bool isAssigned(const SlotSet<Ptr<models::Assignee>>& assigned, models::Member& member)
{
    const Ptr<models::WorkingHourGroup> group = member.WorkingHourGroup();
    return assigned.Contains(&member) || (group && assigned.Contains(group.Get()));
}

/// The manager that an earlier instance of the agent made; none for the first.
Ptr<AgentDeviceManager> agentDeviceManagerOf(const CpnModel& model, std::string_view agentModel, const AgentInfo& info)
{
    if (agentModel == "Kanban_System")
        return model.GetKanbanManager(info.Id());
    return model.GetAgentDeviceManager(info.Id());
}

/// Files what was built for one instance with its member.
void addToMemberTable(Conversion& conversion, Symbol id, models::Member& member)
{
    CpnModel& model = conversion.Model;
    if (const Ptr<Device> device = model.GetDevice(id)) {
        conversion.Assets.DeviceTable.GetOrAdd(&member).Add(device);
        return;
    }
    if (const Ptr<BasePlugInAgent> agent = model.GetBasePlugInAgent(id))
        conversion.Assets.BasePlugInAgentTable.GetOrAdd(&member).Add(agent);
}

/// Hands the agents of the second life-cycle design to their controller, all that are registered so far.
void createBaseAgentTableInController(CpnModel& model)
{
    if (model.BaseAgents().IsEmpty())
        return;
    const Ptr<BaseAgentController> controller = model.GetBaseAgentController("LCS_VC2_AGENT"_sym);
    if (!controller)
        return;
    List<Ptr<BaseAgent>> agents;
    for (const auto& [id, agent] : model.BaseAgents())
        if (agent->AgentModel() == "LCS_VC2_AGENT"_sym)
            agents.push_back(agent);
    if (!agents.IsEmpty())
        controller->Initialize(agents);
}

/// The plug-in of one instance of a decision agent. The first of each model is kept, to be copied on request.
Ref<IAgentPlugIn> newDecisionPlugIn(Conversion& conversion, const std::string& agentModel)
{
    Ref<IAgentPlugIn> plugIn = createDecisionPlugIn(conversion, agentModel);
    conversion.Assets.AgentPlugIns.TryAdd(Symbol(agentModel), plugIn);
    return plugIn;
}

/// The first rule list of a setter that holds no rule the setter knows: its default list where it has no units of
/// its own, else the list of the first unit at fault.
std::string ruleListAtFault(const models::Agent& agent)
{
    const auto listOf = [](const AgentProperties& properties, std::string_view name) {
        if (properties)
            for (const Ref<models::AgentProperty>& property : *properties)
                if (property->Name == name)
                    return fmt::format("{}=\"{}\"", name, property->Value.value_or(""));
        return fmt::format("{}=\"\"", name);
    };
    if (agent.Units())
        for (const Ref<models::AgentUnit>& unit : *agent.Units())
            if (unit->Name() == "SET_SELECT_CONDITION_UNIT" &&
                !hasValidSelectCondition(unit->Properties(), "SELECT_CONDITION"))
                return listOf(unit->Properties(), "SELECT_CONDITION");
    return listOf(agent.Properties(), "DEFAULT_SELECT_CONDITION");
}

/// A setter without a rule is left out of the run, and the parts go where they would without it; the user must
/// hear of it, since the rules were meant to decide. The rules are compared in capitals only.
void warnOfSetterWithoutRule(CpnModel& model, const models::Member& member, const Ptr<WorkingHourGroup>& group)
{
    model.TellWarnning("WarnSetterWithoutRule"_sym,
                       FormatMessage(ErrorResources::WarnSetterWithoutRule, ruleListAtFault(*member.Agent()),
                                     models::OrEmpty(member.Agent()->Model()), group ? group->Name().Text() : "",
                                     models::OrEmpty(member.Name())));
}

void exportMembers(Conversion& conversion, const models::Project& project, Symbol layoutKey, std::string_view position,
                   const std::string& agentModel, models::Member& member)
{
    const Ptr<WorkingHourGroup> group =
        createWorkingHourGroupIfNA(conversion, project, layoutKey, member.WorkingHourGroup());
    const Ptr<AgentInfo> info = createAgentInfoIfNA(conversion, project, layoutKey, *member.Agent());
    const bool isValid = agentModel != "Select_Condition_Set_Agent" || isValidSetSelectConditionAgent(*member.Agent());
    if (!isValid)
        warnOfSetterWithoutRule(conversion.Model, member, group);
    for (int instance = 0; instance < member.Count(); ++instance) {
        const Symbol outputId(fmt::format("{}.{}", position, instance));
        const Symbol id = createUniqueId(layoutKey, outputId.Text());
        if (agentModel == "Worker_Standard" || agentModel == "WorkerWithPassage")
            exportWorker(conversion, member, info, group, id, outputId);
        else if (agentModel == "TowTractor" || agentModel == "TowTractorWithPassage")
            exportTowTractor(conversion, member, info, group, id, outputId);
        else if (agentModel == "BeltConveyor" || agentModel == "ConveyorAsyncFifo")
            exportConveyor(conversion, layoutKey, group, member, info, id, outputId);
        else if (agentModel == "AGV_Scheduled" || agentModel == "AGV_Unscheduled" || agentModel == "Kanban_System")
            exportKanbanSystem(conversion, layoutKey, agentDeviceManagerOf(conversion.Model, agentModel, *info), group,
                               member, *info, ""_sym, id, outputId);
        else if (agentModel == "Kanban_System2")
            exporKanbanSystem2(conversion, project, layoutKey, member, info, group, id, outputId);
        else if (agentModel == "DefectInspector" || agentModel == "ConsumerModel" || agentModel == "LCS_VC_AGENT" ||
                 agentModel == "LCS_VC2_AGENT")
            exportPlugInAgent(conversion, layoutKey, member, *info, group, ""_sym,
                              newDecisionPlugIn(conversion, agentModel));
        else if (agentModel == "Select_Condition_Set_Agent") {
            if (isValid)
                exportPlugInAgent(conversion, layoutKey, member, *info, group, ""_sym,
                                  newDecisionPlugIn(conversion, agentModel));
        } else
            exportBasePlugInAgent(conversion, group, member, info, id, outputId);
        addToMemberTable(conversion, id, member);
    }

    if (const Ptr<const SlotSet<Ptr<Device>>> devices = getDevices(conversion, &member); devices && !devices->IsEmpty())
        conversion.Assets.GroupDevicesTable.GetOrAdd(member.WorkingHourGroup())
            .push_back(List<Ptr<Device>>(devices->begin(), devices->end()));
}

} // namespace

void exportMemberAssets(Conversion& conversion, models::Project& project, Symbol layoutKey, models::Assets& assets)
{
    const SlotSet<Ptr<models::Assignee>> assigned = createAssignedActivityAssets(conversion, project);
    int position = 0;
    for (const Ref<models::Member>& member : assets.Members()) {
        const std::string memberPosition = std::to_string(position++);
        if (member->Count() < 1 || !member->Agent())
            continue;
        const std::string agentModel = getAgentModel(*member);
        if (needsAssignment(agentModel) && !isAssigned(assigned, *member))
            continue;
        // The document refuses such a member when it is added; a stored one is refused here, since its results
        // could not be reported by team.
        member->RequireComplete();
        if (member->Count() > MOST_INSTANCES_OF_A_MEMBER)
            throw Error(fmt::format("The member {} counts {} instances; at most {} can be.",
                                    models::OrEmpty(member->Name()), member->Count(), MOST_INSTANCES_OF_A_MEMBER));
        if (agentModel == "ConnectPipeMachine") {
            conversion.ParallelWorkAgents.GetOrAdd(member->WorkingHourGroup()).Add(member.Get());
            continue;
        }
        exportMembers(conversion, project, layoutKey, memberPosition, agentModel, *member);
    }
    createBaseAgentTableInController(conversion.Model);
    conversion.Model.RegisterCpnElements(conversion.Model.DevController());
}

Ptr<AgentInfo> createAgentInfoIfNA(Conversion& conversion, const models::Project& project, Symbol layoutKey,
                                   models::Agent& agent)
{
    if (const Ptr<AgentInfo> known = conversion.Assets.AgentInfos.ValueOr(&agent))
        return known;
    const models::ObjectList<models::Agent>& agents = project.Assets().Agents();
    int position = -1;
    for (int index = 0; index < agents.Count(); ++index)
        if (agents[index].Get() == &agent) {
            position = index;
            break;
        }
    const std::string number = std::to_string(position);
    CpnModel& model = conversion.Model;
    const Ptr<AgentInfo> info =
        model.Make<AgentInfo>(createUniqueId(layoutKey, number), ToSymbol(agent.Name()), Symbol(number),
                              ToSymbol(agent.Model()), ""_sym, model, ElementType::Agent);
    conversion.Assets.AgentInfos.Set(&agent, info);
    return info;
}

Ref<IAgentPlugIn> getAgentPlugIn(const Conversion& conversion, Symbol agentModel)
{
    const Ptr<const Ref<IAgentPlugIn>> prototype = conversion.Assets.AgentPlugIns.Find(agentModel);
    return prototype ? (*prototype)->Clone() : nullptr;
}

std::string getAgentModel(const models::Member& member)
{
    const Ptr<models::WorkingHourGroup> group = member.WorkingHourGroup();
    if (group && models::OrEmpty(group->Name()).ends_with("@CM"))
        return "TowTractor";
    const Ptr<models::Agent> agent = member.Agent();
    return agent ? models::OrEmpty(agent->Model()) : std::string();
}

bool hasValidSelectCondition(const AgentProperties& properties, std::string_view name)
{
    if (!properties)
        return false;
    for (const Ref<models::AgentProperty>& property : *properties) {
        if (property->Name != name)
            continue;
        if (!property->Value)
            return false;
        for (const std::string& code : Split(*property->Value, ','))
            if (std::ranges::find(SELECT_CONDITION_CODES, Trim(code)) != SELECT_CONDITION_CODES.end())
                return true;
        return false;
    }
    return false;
}

bool isValidSetSelectConditionAgent(const models::Agent& agent)
{
    if (hasValidSelectCondition(agent.Properties(), "DEFAULT_SELECT_CONDITION"))
        return true;
    bool hasUnits = false;
    if (agent.Units())
        for (const Ref<models::AgentUnit>& unit : *agent.Units()) {
            if (unit->Name() != "SET_SELECT_CONDITION_UNIT")
                continue;
            hasUnits = true;
            if (!hasValidSelectCondition(unit->Properties(), "SELECT_CONDITION"))
                return false;
        }
    return hasUnits;
}

} // namespace quorvik::engine::convert
