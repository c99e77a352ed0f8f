#pragma once

#include "models/document/conditions/production_schedule.h"
#include "models/document/conditions/station_status.h"

namespace quorvik::models {

class Project;

/// The parameters of a run (a "rendering"). Times are seconds of simulated time; the converter has the defaults.
struct RenderingParameters : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The time from which outputs are shown.
    std::optional<int> StartTime;
    std::optional<int> Period;
    /// The interval of the logs.
    std::optional<int> Sampling;
    /// The interval of the statistics.
    std::optional<int> DataInterval;
    /// Never written, so neither a file nor a clone has it.
    std::optional<int> Seed;
    /// The clock at which the run starts.
    std::optional<int> CurrentTime;
};

/// How a run of the project is set up.
class RenderingCondition : public DocumentObject
{
public:
    RenderingCondition();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<Project> Parent() const { return _parent; }
    void SetParent(Ptr<Project> parent) { _parent = parent; }

    const Ref<models::RenderingParameters>& RenderingParameters() const { return _renderingParameters; }
    void SetRenderingParameters(Ref<models::RenderingParameters> renderingParameters)
    {
        _renderingParameters = std::move(renderingParameters);
    }
    /// The plan to run; -1 while there is none. A position outside the list is ignored.
    int ProductionScheduleIndex() const { return _productionScheduleIndex; }
    void SetProductionScheduleIndex(int productionScheduleIndex);
    ObjectList<ProductionSchedule>& ProductionSchedules() { return _productionSchedules; }
    const ObjectList<ProductionSchedule>& ProductionSchedules() const { return _productionSchedules; }
    /// At most one for each station.
    ObjectList<models::StationStatus>& StationStatus() { return _stationStatus; }
    const ObjectList<models::StationStatus>& StationStatus() const { return _stationStatus; }

    bool HasData() const;
    /// For the loader, whose states are not checked one by one as they are added.
    void RequireOneStateForEachStation() const;

private:
    void productionSchedulesChanged(const ObjectChange<ProductionSchedule>& change);
    void checkStationStatus(const ObjectChange<models::StationStatus>& change) const;

    Ptr<Project> _parent;
    Ref<models::RenderingParameters> _renderingParameters;
    int _productionScheduleIndex = -1;
    ObjectList<ProductionSchedule> _productionSchedules;
    ObjectList<models::StationStatus> _stationStatus;
};

} // namespace quorvik::models
