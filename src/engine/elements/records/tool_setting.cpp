/*
 * Moves tools between three places: the store behind the tool manager, one list of mounted tools
 * per master id, and a single reserve. A tool change first fills the reserve, from the store or
 * from the front of a mounted list, and then either mounts it under a key or gives it back to the
 * store. The counting methods work out how many tools to fetch and whether worn ones call for a
 * change. Keys are registered with empty lists beforehand, because mounting the reserve looks a
 * key up and does not create it.
 */
#include "engine/elements/records/tool_setting.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/tooling.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

bool anyTool(const Tooling&)
{
    return true;
}

} // namespace

const ToolSetting::Tools& ToolSetting::mounted(Symbol key) const
{
    // One shared empty list stands in for an unknown key, so callers can count and loop without a
    // null check.
    static const Tools NONE;
    const Ptr<const Tools> tools = _settedTools.Find(key);
    return tools ? *tools : NONE;
}

// Tools without a life value are skipped, so the result is absent when nothing is mounted or
// nothing is accepted. Lives of 50, 20 and 35 give 20.
template <typename Filter>
std::optional<double> ToolSetting::minLife(Symbol key, Filter accepts) const
{
    std::optional<double> shortest;
    for (const Ptr<Tooling> tool : mounted(key))
        if (const auto life = tool->Life(); life && accepts(*tool) && (!shortest || *life < *shortest))
            shortest = life;
    return shortest;
}

// Takes from the front and stops at the first tool refused, even if later ones would be accepted.
// With A, B and C mounted and a quantity of 2, A and B move to the reserve and C stays. A list
// shorter than the quantity is simply emptied.
template <typename Filter>
void ToolSetting::reserveLeading(const Part& tooling, Filter accepts)
{
    const Ptr<Tools> tools = _settedTools.Find(tooling.Id);
    for (int taken = 0; tools && taken < tooling.Quantity && !tools->empty() && accepts(*tools->front()); ++taken) {
        _reservedTools.push_back(tools->front());
        tools->RemoveAt(0);
    }
}

void ToolSetting::AddToolingKey(Symbol key)
{
    _settedTools.GetOrAdd(key);
}

void ToolSetting::InitializeSetting(Symbol stationOutputId, Symbol masterId, int count, double time)
{
    Tools& tools = _settedTools.At(masterId);
    // Tools already mounted count towards the target: with one mounted and a `count` of 3, two are
    // fetched.
    while (tools.Count() < count) {
        const Ptr<Tooling> tool = _tlManager->GetFreeToolMember(masterId, 0, time);
        if (!tool)
            return;
        tools.push_back(tool);
        tool->StartMaintenance(stationOutputId, 0);
    }
}

int ToolSetting::CountSettedToolings() const
{
    int count = 0;
    for (const auto& [key, tools] : _settedTools)
        count += tools.Count();
    return count;
}

int ToolSetting::CountSettedToolingTypes() const
{
    // A key keeps its entry after its last tool has gone, so the size of the map would count too
    // many types.
    return static_cast<int>(std::count_if(_settedTools.begin(), _settedTools.end(),
                                          [](const auto& entry) { return !entry.second.empty(); }));
}

int ToolSetting::CountEnableLifeToolings(Symbol key, double requiredTime) const
{
    const Tools& tools = mounted(key);
    return static_cast<int>(
        std::count_if(tools.begin(), tools.end(), [&](auto tool) { return !tool->IsShortageLife(requiredTime); }));
}

void ToolSetting::CollectSettedToolingIds(SlotSet<Symbol>& keys) const
{
    for (const auto& [key, tools] : _settedTools)
        if (!tools.empty())
            keys.Add(key);
}

std::optional<double> ToolSetting::GetMinLifeTime(Symbol key) const
{
    return minLife(key, [](const Tooling& tool) { return tool.UnitOfLife() == LifeUnit::TIME; });
}

std::optional<double> ToolSetting::GetMinLife(Symbol key) const
{
    return minLife(key, anyTool);
}

bool ToolSetting::HasSettedShortageTooling(const Tools& tools, double requiredTime)
{
    return std::any_of(tools.begin(), tools.end(), [&](auto tool) { return tool->IsShortageLife(requiredTime); });
}

bool ToolSetting::HasSettedShortageTooling(const Part& tooling, double requiredTime) const
{
    return HasSettedShortageTooling(mounted(tooling.Id), requiredTime);
}

bool ToolSetting::HasSettedShortageTooling(double requiredTime) const
{
    return std::any_of(_settedTools.begin(), _settedTools.end(),
                       [&](const auto& entry) { return HasSettedShortageTooling(entry.second, requiredTime); });
}

bool ToolSetting::IsSatisfyToolingCondition(Symbol key, int count, double requiredTime) const
{
    const Tools& tools = mounted(key);
    // One short tool fails the condition even when enough good ones remain: three mounted, one of
    // them short, does not satisfy a `count` of 2.
    return tools.Count() >= count && !HasSettedShortageTooling(tools, requiredTime);
}

int ToolSetting::CalcToolingRequirement(Ptr<const Part> tooling, OperateCode operation) const
{
    // A temporal need ignores what is mounted and asks for the full quantity.
    if (tooling && operation == OperateCode::TEMPORAL)
        return tooling->Quantity;
    // A quantity of 3 with one tool mounted gives 2. More tools than needed give a negative
    // number, for which `ReserveFreeTooling` fetches nothing.
    if (tooling && operation == OperateCode::SET)
        return tooling->Quantity - CountSettedToolings(tooling->Id);
    return 0;
}

int ToolSetting::CountRequiredSatisfyLiftTooling(const Part& tooling, double requiredTime) const
{
    // Counts down from the quantity and stops once it is covered. For tools that wear by time, a
    // quantity of 3, remaining lives of 50, 5 and 80 and a required time of 10 leave 1 missing.
    int missing = tooling.Quantity;
    for (const Ptr<Tooling> tool : mounted(tooling.Id))
        if (!tool->IsShortageLife(requiredTime) && --missing <= 0)
            break;
    return missing;
}

int ToolSetting::CountRequireTooling(Ptr<const Part> tooling, OperateCode operation, double requiredTime) const
{
    // `SET` dereferences the part, so it must not be null there; for other operations a null part
    // gives 0.
    return operation == OperateCode::SET ? CountRequiredSatisfyLiftTooling(*tooling, requiredTime)
                                         : CalcToolingRequirement(tooling, operation);
}

int ToolSetting::GetRequireToolingCount(Ptr<const Part> tooling, StartupCode startCode, OperateCode operation,
                                        double requiredTime) const
{
    if (startCode == StartupCode::LifeIsShort || startCode == StartupCode::LifeIsUsedup)
        return CountRequireTooling(tooling, operation, requiredTime);
    return CalcToolingRequirement(tooling, operation);
}

bool ToolSetting::IsRequiredLifeIncProcess(BRBOM& bom, Symbol processId, const IncidentalProcess& process,
                                           double requiredTime) const
{
    // `SET` and `RELEASE` need a process with a part, while `TEMPORAL` can do without one: it
    // checks the mounted tools under all keys, not just one.
    switch (process.Operation) {
    case OperateCode::TEMPORAL:
        return HasSettedShortageTooling(requiredTime) || (process.Tooling && process.Tooling->Quantity > 0) ||
               bom.IsSameConditionIncProcess(processId, process.StartCode);
    case OperateCode::SET:
        return CountRequiredSatisfyLiftTooling(*process.Tooling, requiredTime) > 0;
    case OperateCode::RELEASE:
        return HasSettedShortageTooling(*process.Tooling, requiredTime);
    default:
        return false;
    }
}

void ToolSetting::ReserveFreeTooling(Ptr<const Part> tooling, int count, Symbol stationOutputId, double requiredTime,
                                     double time)
{
    for (int fetched = 0; tooling && fetched < count; ++fetched) {
        const Ptr<Tooling> tool = _tlManager->GetFreeToolMember(tooling->Id, requiredTime, time);
        // When the store has no more to give, the tools fetched so far stay reserved, so the
        // reserve can hold fewer than `count`.
        if (!tool)
            return;
        // The tool's stay at the station begins when it is reserved; mounting it later adds no
        // entry to its timeline.
        tool->StartMaintenance(stationOutputId, time);
        _reservedTools.push_back(tool);
    }
}

void ToolSetting::ReserveSettingTooling(const Part& tooling)
{
    reserveLeading(tooling, anyTool);
}

void ToolSetting::ReserveShortageSettingTooling(const Part& tooling, double requiredTime)
{
    reserveLeading(tooling, [&](const Tooling& tool) { return tool.IsShortageLife(requiredTime); });
}

void ToolSetting::SetReserveTooling(Symbol key)
{
    // Appending at the back keeps the longest mounted tools in front, which `reserveLeading`
    // relies on.
    if (const Ptr<Tools> tools = _settedTools.Find(key))
        tools->Append(_reservedTools);
    _reservedTools.Clear();
}

void ToolSetting::ReleaseReserveTooling(double time)
{
    for (const Ptr<Tooling> tool : _reservedTools)
        _tlManager->SetUsableTooling(*tool, time);
    _reservedTools.Clear();
}

void ToolSetting::ReleaseAllSettedToolings(double time)
{
    // Going through the reserve lets one release step return these tools together with any
    // reserved earlier. The keys stay, with empty lists.
    for (auto& [key, tools] : _settedTools) {
        _reservedTools.Append(tools);
        tools.Clear();
    }
    ReleaseReserveTooling(time);
}

void ToolSetting::UpdateWorkTime(Symbol key, double time, bool count)
{
    ToolManager::AddToolingWorkTime(mounted(key), time, count);
}

void ToolSetting::SetClonedTooling(Symbol key, Tooling& tooling)
{
    _settedTools.GetOrAdd(key).push_back(tooling);
}

ToolSetting ToolSetting::Clone(CpnModel& model) const
{
    ToolSetting clone;
    // This has to come first, because the tools are looked up through the copy's manager below.
    clone.SetToolManager(model.ToolManager());
    for (const auto& [key, tools] : _settedTools) {
        // Registering the key separately also carries over keys that have no tools.
        clone.AddToolingKey(key);
        // Copying the pointers would tie the copy to this setting's own tools, so each one is
        // found again by master id and tool id. The store of `model` must therefore already hold
        // them; `GetMember` throws for an unknown id.
        for (const Ptr<Tooling> tool : tools)
            clone.SetClonedTooling(key, *clone._tlManager->GetToolMaster(tool->MasterId())->GetMember(tool->Id()));
    }
    return clone;
}

} // namespace quorvik::engine
