#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/work_codes.h"

#include <optional>

namespace quorvik::engine {

class BRBOM;
class CpnModel;
class IncidentalProcess;
class Part;
class Tooling;
class ToolManager;

/// The tools mounted ("setted") on one work unit, and those that its running tool change holds in reserve.
///
/// A key is the id of a tool master. A process says what it needs with a `Part`: its id is the key and its quantity
/// the number of tools.
class ToolSetting
{
public:
    using Tools = List<Ptr<Tooling>>;

    bool HasToolMaster() const { return static_cast<bool>(_tlManager); }
    void SetToolManager(Ptr<ToolManager> manager) { _tlManager = manager; }
    Ptr<ToolManager> GetToolManager() const { return _tlManager; }
    void AddToolingKey(Symbol key);
    /// Mounts tools before the run until there are `count`, or as many as the store has.
    void InitializeSetting(Symbol stationOutputId, Symbol masterId, int count, double time);

    // What is mounted

    /// Longest mounted first; empty for an unknown key.
    Ptr<const Tools> GetSettedToolMembers(Symbol key) const { return _settedTools.Find(key); }
    int CountSettedToolings() const;
    int CountSettedToolings(Symbol key) const { return mounted(key).Count(); }
    int CountSettedToolingTypes() const;
    int CountEnableLifeToolings(Symbol key, double requiredTime) const;
    int CountReserveTooling() const { return _reservedTools.Count(); }
    void CollectSettedToolingIds(SlotSet<Symbol>& keys) const;
    /// The shortest life left among the mounted tools that wear by time.
    std::optional<double> GetMinLifeTime(Symbol key) const;
    /// The shortest life left, whatever its unit.
    std::optional<double> GetMinLife(Symbol key) const;
    static bool HasSettedShortageTooling(const Tools& tools, double requiredTime);
    bool HasSettedShortageTooling(const Part& tooling, double requiredTime) const;
    bool HasSettedShortageTooling(double requiredTime) const;
    /// Whether `count` tools are mounted and all that are mounted last `requiredTime`.
    bool IsSatisfyToolingCondition(Symbol key, int count, double requiredTime) const;

    // How many tools a tool change must fetch

    /// Counting every mounted tool as good.
    int CalcToolingRequirement(Ptr<const Part> tooling, OperateCode operation) const;
    /// How many are missing when only the mounted tools that last `requiredTime` count.
    int CountRequiredSatisfyLiftTooling(const Part& tooling, double requiredTime) const;
    /// Counting only the mounted tools that last `requiredTime`.
    int CountRequireTooling(Ptr<const Part> tooling, OperateCode operation, double requiredTime) const;
    /// One or the other, as tool life does or does not call for the change.
    int GetRequireToolingCount(Ptr<const Part> tooling, StartupCode startCode, OperateCode operation,
                               double requiredTime) const;
    /// Whether a tool change that tool life calls for is due.
    bool IsRequiredLifeIncProcess(BRBOM& bom, Symbol processId, const IncidentalProcess& process,
                                  double requiredTime) const;

    // The start of a tool change

    /// Fetches up to `count` tools from the store.
    void ReserveFreeTooling(Ptr<const Part> tooling, int count, Symbol stationOutputId, double requiredTime,
                            double time);
    /// Takes off the longest mounted tools.
    void ReserveSettingTooling(const Part& tooling);
    /// The same, but stops at the first tool that lasts `requiredTime`.
    void ReserveShortageSettingTooling(const Part& tooling, double requiredTime);

    // Its end

    /// Mounts the reserved tools.
    void SetReserveTooling(Symbol key);
    /// Returns the reserved tools to the store.
    void ReleaseReserveTooling(double time);
    void ReleaseAllSettedToolings(double time);

    /// Wears the tools mounted under `key`; `count` says that the work was completed.
    void UpdateWorkTime(Symbol key, double time, bool count);

    void SetClonedTooling(Symbol key, Tooling& tooling);
    /// The copy mounts the same tools from the store of `model`, and reserves none.
    ToolSetting Clone(CpnModel& model) const;

private:
    const Tools& mounted(Symbol key) const;
    template <typename Filter>
    std::optional<double> minLife(Symbol key, Filter accepts) const;
    template <typename Filter>
    void reserveLeading(const Part& tooling, Filter accepts);

    SlotMap<Symbol, Tools> _settedTools;
    Tools _reservedTools;
    Ptr<ToolManager> _tlManager;
};

} // namespace quorvik::engine
