#pragma once

#include "engine/elements/production/bom/process_definition.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"

#include <string>
#include <string_view>

namespace quorvik::engine {

/// The buffer sizes and the number of work units of a station.
struct StationShape
{
    int Total = Buffer::UNLIMITED;
    int Front = Buffer::UNLIMITED;
    int Back = Buffer::UNLIMITED;
    int Units = 1;
};

/// A hand-built factory whose parts go from station to station in no time, watched second by second.
class Workshop
{
public:
    CpnModel& Model() { return _model; }
    static Symbol LayoutId() { return "Hall"_sym; }

    WorkStation& AddStation(std::string_view name, StationShape shape = {}, std::string mtbf = {},
                            std::string mttr = {});
    StationSet& AddStationSet(std::string_view name, StationShape shape = {});
    /// A tact line, to which synchronised stations are added.
    SynchronizeController& AddLine(std::string_view name, double tactTime);
    SyncStation& AddSyncStation(std::string_view name, SynchronizeController& line, StationShape shape = {});
    /// A product with a single order, made from the part "Blank" by one process that has the product's name.
    Placement& AddProduct(std::string_view name, Station& station, double cycleTime, int goal);
    /// A further process of a product. Without `outputs` it finishes the product.
    Placement& AddProcess(std::string_view product, std::string_view id, Station& station, double cycleTime,
                          PartList inputs, PartList outputs = {});
    /// With a `toolingId` it handles one tooling of that master.
    void AddSetup(Placement& main, std::string_view id, double time, IncProcessKey trigger,
                  OperateCode operation = OperateCode::NA, std::string_view toolingId = {});
    /// The life is in seconds; 0 is unlimited.
    void AddToolMaster(std::string_view id, int quantity, double life = 0.0);
    void AddGoal(std::string_view product, int goal);

    /// Has `action` done during the run.
    void At(double time, std::function<void()> action) { _actions.emplace_back(time, std::move(action)); }

    /// Connects what has been added. Simulate does so if the test has not.
    void Prepare();
    /// Runs a clone of the model, as every real run does.
    void Simulate();

    /// The copy of the station in the run.
    template <class Kind>
    Kind& InRun(const Kind& station) const
    {
        return *_run->GetStation(station.Id()).template Cast<Kind>();
    }
    /// When each unit of the product was finished.
    List<double> Finishes(std::string_view product) const { return _finishes.ValueOr(Symbol(product)); }
    /// What the first unit of the station did from which second on, as in "0 P, 25 Repairing, 30 NoTooling".
    std::string Timeline(const WorkStation& station) const { return _timelines.ValueOr(station.Id()).Text; }

    static WorkUnit& UnitOf(const WorkStation& station) { return *station.WorkUnits().front(); }
    /// So many pieces that go from one process to another.
    static Ref<Part> Link(std::string_view partId, std::string_view from, std::string_view to, int quantity = 1);

private:
    struct Record
    {
        std::string Text;
        std::string Last;
    };

    Ref<Placement> makePlacement(Station& station, double cycleTime);
    void connectStations();
    void look(double second);

    static constexpr double PERIOD = 400.0;

    CpnModel _model{{.Period = PERIOD}};
    models::RenderingResult _result{models::ExecMode::Minimum};
    std::unique_ptr<CpnModel> _run;
    bool _isPrepared = false;
    List<ProcessDefinition> _processes;
    SlotMap<Ptr<Placement>, Symbol> _processIds;
    List<std::pair<double, std::function<void()>>> _actions;
    SlotMap<Symbol, List<double>> _finishes;
    SlotMap<Symbol, Record> _timelines;
};

} // namespace quorvik::engine
