#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <string>

namespace quorvik::engine {

class Tooling;
class ToolMaster;

/// A model's tool store: it hands out tools by their master's policy and takes back those that have life left.
class ToolManager
{
public:
    ToolManager() = default;
    ToolManager(ToolManager&&) = default;
    ToolManager& operator=(ToolManager&&) = default;

    /// Throws when the id is taken.
    void InputMaster(Ref<ToolMaster> master);
    const SlotMap<Symbol, Ref<ToolMaster>>& Masters() const { return _masters; }
    /// Empty for an unknown id; throws for an absent one.
    Ptr<ToolMaster> GetToolMaster(Symbol id) const;
    /// The empty symbol for an unknown id.
    Symbol GetToolingName(Symbol id) const;
    /// The free used tools, shortest life first; empty for an unknown id.
    Ptr<const List<Ptr<Tooling>>> GetUsedToolings(Symbol id) const;

    /// Hands out a tool, if there is one.
    Ptr<Tooling> GetFreeToolMember(Symbol masterId, double requiredTime, double time);
    /// Hands out the free used tool with the most life left.
    Ptr<Tooling> GetFreeUsedMaxLifeTooling(Symbol masterId);
    /// Hands out the free used tool with the least life that lasts `requiredTime`.
    Ptr<Tooling> GetFreeUsedMinLifeTooling(Symbol masterId, double requiredTime);
    /// Takes a tool back; one that is used up leaves circulation.
    void InsertToUsableToolings(Tooling& tooling);
    /// The same, after noting that the tool is free from `time` on.
    void SetUsableTooling(Tooling& tooling, double time);
    /// Where a tool belongs in a free list. Among equal lives, the position decides which tool goes out next.
    static int BinarySearch(const List<Ptr<Tooling>>& toolings, const Tooling& tooling);

    /// Whether the stock and the used tools that last `requiredTime` together come to `count`.
    bool IsExistFreeTooling(Symbol masterId, int count, double requiredTime) const;
    bool HasUsedToolingRequireCount(Symbol masterId, int count, double requiredTime) const;
    bool HasLongerLifeToolings(Symbol masterId, int count, double time) const;
    static void AddToolingWorkTime(const List<Ptr<Tooling>>& toolings, double time, bool count);

    /// Closes every tool's timeline.
    void SetLastStatus(double time);
    /// Appends the report section that charts where each tool was mounted.
    void CreateString(std::string& text);

    ToolManager Clone() const;

private:
    SlotMap<Symbol, Ref<ToolMaster>> _masters;
    SlotMap<Symbol, List<Ptr<Tooling>>> _usedList;
};

} // namespace quorvik::engine
