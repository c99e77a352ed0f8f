/*
 * Turns project toolings into tool masters, and members that are workers or tow tractors into
 * engine devices. Both device exports read the size and speed from the agent's properties, replace
 * values of 0 or less with a warning, build the device and pass it to a shared start step. That
 * step sets the working hours and hands the device to the dispatcher. A personal path is requested
 * only when agent info is given, and only after the device has been started.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/masters/tooling.h"

#include <fmt/format.h>

#include <cmath>

namespace quorvik::engine::convert {

namespace {

/// The size and speed of a device, each replaced by 1 when it is not positive.
struct DeviceSize
{
    // The zeros only hold until readDeviceSize has read the properties and checked them.
    double Length = 0;
    double Width = 0;
    double Speed = 0;
};

// The member must have an agent. Each value is read with the definitions of the agent's model at
// hand and then corrected in place, so a width of 0 gives one warning and comes back as 1.
DeviceSize readDeviceSize(CpnModel& model, const models::Member& member, Symbol agentModel, Symbol groupId)
{
    const models::Agent& agent = *member.Agent();
    const PropertyDefinitions definitions = getPropertyDefinitions(agent);
    DeviceSize size;
    size.Length = getProperty<double>(agent.Properties(), definitions, "Length");
    size.Width = getProperty<double>(agent.Properties(), definitions, "Width");
    size.Speed = getProperty<double>(agent.Properties(), definitions, "Speed");
    const std::string& name = models::OrEmpty(member.Name());
    checkDeviceWarnnings(model, agentModel, groupId, name, "Length", 1, size.Length);
    checkDeviceWarnnings(model, agentModel, groupId, name, "Width", 1, size.Width);
    checkDeviceWarnnings(model, agentModel, groupId, name, "Speed", 1, size.Speed);
    return size;
}

// Without agent info the symbol is a default one, which then stands in the warnings in place of a
// model.
Symbol agentModelOf(Ptr<AgentInfo> agentInfo)
{
    return agentInfo ? agentInfo->AgentModel() : Symbol();
}

/// The id of the device's working hours. A member filed directly under a team that has teams below it has none, and
/// would work around the clock as if it had no team: it is refused.
Symbol groupIdOf(const Conversion& conversion, const models::Member& member, Ptr<WorkingHourGroup> group)
{
    // A group that was passed in settles the matter; the hierarchy is consulted only when there is
    // none. A member without a group whose team is not in that table is accepted and gets a
    // default symbol.
    if (group)
        return group->Id();
    if (conversion.WhGroupHierarchyTable.Contains(member.WorkingHourGroup()))
        throw Error(fmt::format("The member \"{}\" belongs to a team that has teams below it; assign it to one of "
                                "those teams.",
                                models::OrEmpty(member.Name())));
    return Symbol();
}

/// Hands a new device to the dispatcher, out of hours until its group's first shift.
void startDevice(Conversion& conversion, Device& device, Ptr<WorkingHourGroup> group)
{
    // The group and the off-duty state are set before the dispatcher is given the device.
    device.SetGroup(group);
    device.FinishWorkTime(conversion.SystemClock);
    conversion.Model.DevController().AddMember(device);
    conversion.Model.RegisterCpnElements(device);
}

} // namespace

void createToolings(Conversion& conversion, Symbol layoutKey, models::Assets& assets)
{
    CpnModel& model = conversion.Model;
    int position = 0;
    for (const Ref<models::Tooling>& tooling : assets.Toolings()) {
        // The number is the tooling's position in the list, starting at 0, and serves both as part
        // of the unique id and as the master's own short id. Names play no part in the id, so
        // toolings of the same name stay apart.
        const std::string number = std::to_string(position++);
        const Symbol id = createUniqueId(layoutKey, number);
        const Ref<ToolMaster> master =
            MakeRef<ToolMaster>(id, ToSymbol(tooling->Name()), Symbol(number), layoutKey, tooling->Stock(),
                                tooling->Life(), tooling->Unit() == models::ToolingUnit::Count ? 1 : 0,
                                tooling->Policy() == models::ToolingPolicy::LongerFirst ? 1 : 0);
        model.ToolManager().InputMaster(master);
        model.SetToolingKey(id);
        // Keeps the link from the project's tooling to its engine master, so that it can be looked
        // up by the document object.
        conversion.ToolingTable.Set(tooling.Get(), master.Get());
    }
}

// Corrects the value through the reference, so callers must use it after the call, not before. A
// speed of -2 with a default of 1 is reported as -2 and leaves as 1.
void checkDeviceWarnnings(CpnModel& model, Symbol agentModel, Symbol groupId, std::string_view assetName,
                          std::string_view parameter, double defaultValue, double& value)
{
    // Not a number passes, as it is not 0 or less.
    if (!(value <= 0))
        return;
    // A tractor set to stand still would otherwise drive at the default without a word.
    model.TellWarnning("WarnInvalidAsset"_sym,
                       FormatMessage(ErrorResources::WarnInvalidAsset, parameter, NumberText(value),
                                     NumberText(defaultValue), agentModel, groupId, assetName));
    value = defaultValue;
}

void exportWorker(Conversion& conversion, models::Member& member, Ptr<AgentInfo> agentInfo, Ptr<WorkingHourGroup> group,
                  Symbol id, Symbol outputId)
{
    const Symbol agentModel = agentModelOf(agentInfo);
    // Runs before the worker is made, so a refused member leaves no worker behind in the model.
    const Symbol groupId = groupIdOf(conversion, member, group);
    const DeviceSize size = readDeviceSize(conversion.Model, member, agentModel, groupId);
    const models::Agent& agent = *member.Agent();
    double rating = getProperty<double>(agent.Properties(), getPropertyDefinitions(agent), "Rating");
    checkDeviceWarnnings(conversion.Model, agentModel, groupId, models::OrEmpty(member.Name()), "Rating", 1, rating);
    // The rate is the inverse of the rating: a rating of 2 gives 0.5, and 0.5 gives 2. The check
    // above has already raised values of 0 or less to 1, so the fallback here catches a rating
    // that is not a number.
    const double rate = rating > 0 ? 1 / rating : 1;

    CpnModel& model = conversion.Model;
    // Width goes before length, here and for the tractor. Both are doubles, so swapping them would
    // still compile.
    Worker& worker = *model.Make<Worker>(id, ToSymbol(member.Name()), outputId, 0, size.Width, size.Length, 0.0, 0.0,
                                         size.Speed, rate, agentInfo, model);
    startDevice(conversion, worker, group);
    model.Workers().Add(id, &worker);
    if (agentInfo)
        createPersonalPathIfNA(conversion, agent, *agentInfo);
}

void exportTowTractor(Conversion& conversion, models::Member& member, Ptr<AgentInfo> agentInfo,
                      Ptr<WorkingHourGroup> group, Symbol id, Symbol outputId)
{
    const DeviceSize size =
        readDeviceSize(conversion.Model, member, agentModelOf(agentInfo), groupIdOf(conversion, member, group));
    CpnModel& model = conversion.Model;
    TowTractor& tractor = *model.Make<TowTractor>(id, ToSymbol(member.Name()), outputId, size.Width, size.Length, 0.0,
                                                  0.0, size.Speed, agentInfo, model);
    startDevice(conversion, tractor, group);
    model.Tractors().Add(tractor.Id(), &tractor);
    if (agentInfo)
        createPersonalPathIfNA(conversion, *member.Agent(), *agentInfo);
}

} // namespace quorvik::engine::convert
