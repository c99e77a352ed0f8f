#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_poly_line.h"

namespace quorvik::engine {

class CpnToken;
class GraphArc;
struct Work;

/// One thing that a device does at a stretch. A command becomes a move to its place and then its own operation.
struct Operation
{
    explicit Operation(engine::TaskCode task) : TaskCode(task) {}
    virtual ~Operation() = default;

    engine::TaskCode TaskCode;
};

/// Master or slave work, for which the device lends itself to a station.
struct WorkOperation : Operation
{
    WorkOperation(engine::TaskCode task, Symbol processId, Symbol workPlace, int unitIndex);

    Symbol ProcessId;
    Symbol WorkPlace;
    int UnitIndex;
};

/// Loading or unloading the parts of a command, one at a time.
struct LoadOperation : Operation
{
    /// `loadParts` belong to the command, which outlives the operation.
    LoadOperation(engine::TaskCode task, Symbol preProcId, Symbol postProcId, Symbol loadPlace,
                  const List<Ref<Work>>& loadParts);

    /// 0 without a part, and for a part that no work names.
    double GetLoadingTime(Ptr<const CpnToken> part) const;
    /// Whether every work has its quantity. One without a limit never has.
    bool IsFinished(const SlotMap<Symbol, int>& handledCounts) const;

    Symbol PreProcId;
    Symbol PostProcId;
    Symbol LoadPlace;
    const List<Ref<Work>>& LoadParts;
};

/// A walk or a drive along a poly-line.
struct MoveViaOperation : Operation
{
    MoveViaOperation(int viaPoint, Symbol goalPlaceId);

    Symbol GetCurrViaPoint() const { return Polyline.ViaPoints(ViaPoint); }
    bool IsAtLastPoint() const { return ViaPoint >= Polyline.Count() - 1; }

    // The segment that begins at the point last reached. A poly-line files it under the point where it ends.
    Ptr<GraphArc> GetPathArc() const { return Polyline.CurrentArc(ViaPoint + 1); }
    double GetAngle() const { return Polyline.Angle(ViaPoint + 1); }
    double GetDistance() const { return Polyline.Distance(ViaPoint + 1); }
    double MovingDelay() const { return Polyline.TravelTime(ViaPoint + 1); }

    CpnPolyLine Polyline;
    /// The index of the point last reached.
    int ViaPoint;
    double EnterSegTime = 0.0;
    /// Absent when the command dictates the via points.
    Symbol GoalPlaceId;
};

} // namespace quorvik::engine
