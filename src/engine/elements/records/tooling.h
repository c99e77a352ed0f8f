#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/elements/records/tool_codes.h"
#include "models/results/status_info.h"

#include <optional>
#include <string>

namespace quorvik::engine {

class ToolMaster;

/// One physical tool: its wear, and where it was mounted when.
class Tooling
{
public:
    /// A new tool, free from `time` on.
    Tooling(Symbol id, Symbol outputId, double time, ToolMaster& master);

    Symbol Id() const { return _id; }
    void SetId(Symbol id) { _id = id; }
    Symbol OutputId() const { return _outputId; }
    Symbol MasterId() const;
    LifeUnit UnitOfLife() const;
    /// The seconds or uses that are left; absent when the master's life is negative.
    std::optional<double> Life() const;
    /// Whether the tool is used up or, if it wears by time, would not last `requiredTime`.
    bool IsShortageLife(double requiredTime) const;
    /// Wears the tool by `time` seconds or, if it wears by uses and `count` is set, by one use.
    void AddWorkTime(double time, bool count);

    /// From `time` on the tool is at the station with this output id; an empty one means free.
    void SetChangeStatus(Symbol station, double time);
    /// The tool is mounted.
    void StartMaintenance(Symbol station, double time) { SetChangeStatus(station, time); }
    /// The tool becomes free.
    void StartBreakDown(double time);
    void StartFailure(double time);

    /// One record per stay; absent for a tool that was never used.
    std::optional<List<models::StatusInfo>> CreateStatusInfos() const;
    /// Appends the two chart rows; false, with nothing appended, for a tool that was never used.
    bool AppendStatusString(std::string& text) const;

    Tooling Clone(ToolMaster& master) const;

private:
    struct Stay
    {
        double Time;
        Symbol Station;
    };

    Symbol _id;
    Symbol _outputId;
    Ptr<ToolMaster> _master;
    double _workTime = 0;
    List<Stay> _stays;
};

} // namespace quorvik::engine
