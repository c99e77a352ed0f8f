/*
 * Hands out tools and takes them back, drawing on two sources: new tools that a master creates
 * from its stock, and the free used tools listed per master. Each used list is kept in ascending
 * order of remaining life, and the searches from either end depend on that. A tool that is handed
 * out leaves its list and returns through InsertToUsableToolings, which finds its place anew,
 * since work has changed its life. A master has to be entered before its tools can be handed out,
 * because that also creates its used list.
 */
#include "engine/elements/records/tool_manager.h"

#include "base/errors.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/tooling.h"
#include "engine/support/collection_tools.h"
#include "models/reports/report_text.h"

#include <limits>

namespace quorvik::engine {

namespace {

Ptr<Tooling> takeAt(List<Ptr<Tooling>>& toolings, int index)
{
    // Taken before RemoveAt, which would leave a reference to the slot pointing at another tool or
    // at none.
    const Ptr<Tooling> tooling = toolings[index];
    toolings.RemoveAt(index);
    return tooling;
}

} // namespace

void ToolManager::InputMaster(Ref<ToolMaster> master)
{
    // Creates the empty list that later calls reach through At, which expects the id to be there.
    _usedList.GetOrAdd(master->Id());
    _masters.Add(master->Id(), master);
}

Ptr<ToolMaster> ToolManager::GetToolMaster(Symbol id) const
{
    if (id.IsAbsent())
        throw ArgumentError("A tooling was asked for without an id.");
    return _masters.ValueOr(id);
}

Symbol ToolManager::GetToolingName(Symbol id) const
{
    const auto master = _masters.Find(id);
    return master ? (*master)->Name() : ""_sym;
}

Ptr<const List<Ptr<Tooling>>> ToolManager::GetUsedToolings(Symbol id) const
{
    return _usedList.Find(id);
}

Ptr<Tooling> ToolManager::GetFreeToolMember(Symbol masterId, double requiredTime, double time)
{
    ToolMaster& master = *_masters.At(masterId);
    if (master.Policy() == UsePolicy::USED) {
        const Ptr<Tooling> used = GetFreeUsedMinLifeTooling(masterId, requiredTime);
        return used ? used : master.CreateUnusedTooling(time);
    }
    // New tools go first under this policy. Once the stock is used up, the used tool with the most
    // life is taken without a comparison with requiredTime.
    const Ptr<Tooling> unused = master.CreateUnusedTooling(time);
    return unused ? unused : GetFreeUsedMaxLifeTooling(masterId);
}

Ptr<Tooling> ToolManager::GetFreeUsedMaxLifeTooling(Symbol masterId)
{
    List<Ptr<Tooling>>& used = _usedList.At(masterId);
    return used.empty() ? nullptr : takeAt(used, used.Count() - 1);
}

Ptr<Tooling> ToolManager::GetFreeUsedMinLifeTooling(Symbol masterId, double requiredTime)
{
    const auto used = _usedList.Find(masterId);
    // The list ascends by life, so the first tool that lasts is also the one with the least life
    // to spare: of 10, 40 and 90, a required 30 takes 40.
    for (int index = 0; used && index < used->Count(); ++index)
        if (!(*used)[index]->IsShortageLife(requiredTime))
            return takeAt(*used, index);
    return nullptr;
}

void ToolManager::InsertToUsableToolings(Tooling& tooling)
{
    // A tool with no life left is kept out of the free list, but its master still holds it, so its
    // timeline stays in the report.
    if (tooling.IsShortageLife(0))
        return;
    List<Ptr<Tooling>>& used = _usedList.At(tooling.MasterId());
    used.InsertAt(BinarySearch(used, tooling), tooling);
}

void ToolManager::SetUsableTooling(Tooling& tooling, double time)
{
    tooling.StartBreakDown(time);
    InsertToUsableToolings(tooling);
}

int ToolManager::BinarySearch(const List<Ptr<Tooling>>& toolings, const Tooling& tooling)
{
    // A tool without a life ties with every other.
    const auto lifeOf = [](Ptr<const Tooling> tool) {
        // Every ordering comparison with NaN is false, so a tool without a life is neither shorter
        // nor longer than another.
        return tool->Life().value_or(std::numeric_limits<double>::quiet_NaN());
    };
    return Tools::InsertionIndex(toolings, lifeOf(tooling), lifeOf);
}

bool ToolManager::IsExistFreeTooling(Symbol masterId, int count, double requiredTime) const
{
    const int stock = _masters.At(masterId)->UnusedToolingCount();
    // Used tools only have to cover what the stock cannot: for 5 tools with 3 in stock, 2 used
    // ones must last.
    return count <= stock || HasUsedToolingRequireCount(masterId, count - stock, requiredTime);
}

bool ToolManager::HasUsedToolingRequireCount(Symbol masterId, int count, double requiredTime) const
{
    const auto used = _usedList.Find(masterId);
    if (!used)
        return false;
    // Starts at the longest life and stops at the first tool that falls short, as those before it
    // have no more. With lives of 10, 40 and 90 and a required 30, a count of 2 succeeds and a
    // count of 3 fails at 10.
    for (auto tool = used->rbegin(); tool != used->rend() && !(*tool)->IsShortageLife(requiredTime); ++tool)
        if (--count <= 0)
            return true;
    return false;
}

bool ToolManager::HasLongerLifeToolings(Symbol masterId, int count, double time) const
{
    const auto master = _masters.Find(masterId);
    return master && (*master)->HasLongerLife(count, time);
}

void ToolManager::AddToolingWorkTime(const List<Ptr<Tooling>>& toolings, double time, bool count)
{
    for (const Ptr<Tooling> tooling : toolings)
        tooling->AddWorkTime(time, count);
}

void ToolManager::SetLastStatus(double time)
{
    for (const auto& [id, master] : _masters)
        master->SetLastStatusToMembers(time);
}

void ToolManager::CreateString(std::string& text)
{
    models::AppendLine(text, "$$Setted Station Chart of Tooling");
    // Goes by sorted id, so the order of the report does not depend on the order in which masters
    // were entered.
    for (const Symbol id : _masters.SortedKeys())
        _masters.At(id)->AppendMemberStatusString(text);
    models::AppendLine(text);
}

ToolManager ToolManager::Clone() const
{
    ToolManager clone;
    for (const auto& [id, master] : _masters) {
        const Ref<ToolMaster> clonedMaster = master->Clone();
        clone.InputMaster(clonedMaster);
        // Looks each free tool up by id in the cloned master, so that the copy's lists refer to
        // its own tools. Appending in the old order also keeps the order among equal lives. Tools
        // in use are cloned with their master but stay out of the free list.
        for (const Ptr<Tooling> used : _usedList.At(id))
            clone._usedList.At(id).push_back(clonedMaster->GetMember(used->Id()));
    }
    return clone;
}

} // namespace quorvik::engine
