#include "agent_fixture.h"

#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/summary_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// A battery vehicle waits 20 m before the saw, takes the boards there and drops them at the drill 30 m further on.
class HostedVehicle : public testing::Test
{
protected:
    HostedVehicle()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 30, 0.5);
        factory.Node("Home", -20, 0).Port("Saw", "Saw-out").Port("Drill", "Drill-in");
        factory.Path({"Home", "Saw-out", "Drill-in"});
        factory.Member("Agv", 1, "AdvancedAgv2").Transport("Cut", "Bore", std::nullopt, "Agv");
        factory.Build()->TransportActivities().back()->SetBehavior(std::string("TW,2,10"));
        models::Agent& agv = *factory.MemberNamed("Agv").Agent();
        agv.SetProperties(fixture::makeProperties({{"double", "MoveSpeed", "2"},
                                                   {"double", "RotateSpeed", "0"},
                                                   {"double", "Length", "1"},
                                                   {"double", "PowerConsumption", "10"},
                                                   {"double", "ChargingSpeed", "1"},
                                                   {"double", "MinimumChargeRate", "0"}}));
        agv.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Home").Arcs().front(),
                                                    factory.PointNamed("Saw-out").Arcs().front()});
        const auto wait = MakeRef<models::AgentUnit>();
        wait->SetName(std::string("WAIT_UNIT"));
        wait->SetTarget(&factory.PointNamed("Home"));
        agv.SetUnits(List<Ref<models::AgentUnit>>{wait});
    }

    test::FactoryBuilder factory = test::FactoryBuilder("Hosted")
                                       .Product("Shelf")
                                       .Step("Cut", "Saw", 0)
                                       .Step("Bore", "Drill", 10)
                                       .Order("Shelf", 2);
};

/// The records of the vehicle in one run: status, span and place, and its charge at each sample.
struct VehicleRecords
{
    List<std::string> Statuses;
    List<std::string> Charge;
    int Production = 0;

    bool operator==(const VehicleRecords&) const = default;
};

VehicleRecords runOnce(QVXService& facade, models::Project* project,
                       ExecMode figures = ExecMode::ParametersOfPlugInAgent)
{
    models::RenderingResult result(ExecMode::WorkLoadChartOfWorker | ExecMode::StatusLog | figures);
    facade.Execute(project, {}, result);
    VehicleRecords records;
    if (result.RunningStatus != RunningStatus::Completed) {
        records.Statuses.push_back(result.Message.value_or("not completed"));
        return records;
    }
    records.Production = result.BaseResult->Production;
    for (const auto& [id, asset] : result.Summary.AssetStatuses) {
        if (!asset.IsPlugInAgent)
            continue;
        for (const models::StatusInfo& record : asset.Statuses)
            records.Statuses.push_back(fmt::format("{} {:.6f} {}", record.Status, record.SpanTime, record.Place));
        if (const auto charge = asset.OptionTable.Find("ChargeRate[%]"_sym))
            records.Charge = *charge;
    }
    return records;
}

/// From the wait unit 20 m to the saw at 2 m/s, loading both boards in the transport's 10 s, 30 m to the drill and
/// unloading there in 10 s. The battery spends 10 % per 100 m.
TEST_F(HostedVehicle, CarriesBothBoardsInOneTripAndSpendsItsCharge)
{
    QVXService facade(ProjectConverter());
    const VehicleRecords first = runOnce(facade, factory.Build().Get());
    EXPECT_EQ(first.Production, 2);
    const auto status = [](AgentStatusCode code) { return static_cast<int>(code); };
    ASSERT_GE(first.Statuses.Count(), 4) << fmt::format("{}", fmt::join(first.Statuses, "; "));
    EXPECT_EQ(first.Statuses[0], fmt::format("{} 10.000000 ", status(AgentStatusCode::Moving)));
    EXPECT_EQ(first.Statuses[1], fmt::format("{} 10.000000 Saw-out", status(AgentStatusCode::Loading)));
    EXPECT_EQ(first.Statuses[2], fmt::format("{} 15.000000 ", status(AgentStatusCode::Transporting)));
    EXPECT_EQ(first.Statuses[3], fmt::format("{} 10.000000 Drill-in", status(AgentStatusCode::Unloading)));
    // A figure at each data sample, 0 and 60 s, and one more at the end, 65 s.
    EXPECT_EQ(first.Charge, (List<std::string>{"100", "95", "95"}));

    // The service converts once and runs a copy each time; the second run holds nothing of the first.
    const VehicleRecords second = runOnce(facade, nullptr);
    EXPECT_EQ(second, first);

    // Without asking for them, a run collects no figures of the behaviour.
    const VehicleRecords plain = runOnce(facade, nullptr, ExecMode::Minimum);
    EXPECT_EQ(plain.Statuses, first.Statuses);
    EXPECT_TRUE(plain.Charge.IsEmpty());
}

/// Where the vehicle's battery runs flat, and what the run comes to: the same whatever it records on the way.
struct FlatBatteryRun
{
    bool StoodStill = false;
    double End = 0;
    int Production = 0;
    List<std::string> Statuses;
    /// Where the account of the standstill says the vehicle stands flat, "Saw-out" at a node, "Saw-out to Drill-in"
    /// between two; "none" if it does not say.
    std::string FlatAt = "none";

    bool operator==(const FlatBatteryRun&) const = default;
};

FlatBatteryRun runFlat(QVXService& facade, models::Project* project, ExecMode mode)
{
    models::RenderingResult result(mode);
    facade.Execute(project, {}, result);
    FlatBatteryRun run{result.CameToAStandstill, result.BaseResult->Period, result.BaseResult->Production, {}};
    for (const auto& [id, asset] : result.Summary.AssetStatuses) {
        for (const models::StatusInfo& record : asset.Statuses)
            run.Statuses.push_back(fmt::format("{} {:.6f} {}", record.Status, record.SpanTime, record.Place));
    }
    if (result.Standstill)
        for (const models::Standstill::HeldUp& held : result.Standstill->Waiting)
            if (held.Hold == models::Standstill::Hold::FlatBattery)
                run.FlatAt = held.Towards.empty() ? held.At : held.At + " to " + held.Towards;
    return run;
}

/// With 0.3 m to the per cent the full battery lasts 30 m: 20 m to the saw leaves a third, which runs out 10 m on
/// towards the drill, 5 s after the vehicle set off with both boards at 20 s. With 0.2 m it lasts just the 20 m to the
/// saw. A flat vehicle stands where it is for good; the plant then has nothing left to do, and the account says so,
/// and where it stands: at the saw's port, or between it and the drill's.
TEST_F(HostedVehicle, AFlatBatteryStopsTheVehicleWhereItRunsOutWhateverTheRunRecords)
{
    const auto status = [](AgentStatusCode code) { return static_cast<int>(code); };
    struct Case
    {
        const char* Consumption;
        FlatBatteryRun Expected;
    };
    const List<Case> cases{
        {"0.3",
         {true,
          25,
          0,
          {fmt::format("{} 10.000000 ", status(AgentStatusCode::Moving)),
           fmt::format("{} 10.000000 Saw-out", status(AgentStatusCode::Loading)),
           fmt::format("{} 5.000000 ", status(AgentStatusCode::Transporting)),
           fmt::format("{} 0.000000 ", status(AgentStatusCode::Terminated))},
          "Saw-out to Drill-in"}},
        {"0.2",
         {true,
          10,
          0,
          {fmt::format("{} 10.000000 ", status(AgentStatusCode::Moving)),
           fmt::format("{} 0.000000 Saw-out", status(AgentStatusCode::Terminated))},
          "Saw-out"}},
    };
    // The figures alone; every part and status sample; the charge at each data sample. The vehicle's records come
    // with the work load chart.
    const List<ExecMode> modes{ExecMode::Minimum, ExecMode::PartLog | ExecMode::StatusLog,
                               ExecMode::ParametersOfPlugInAgent | ExecMode::StatusLog};
    for (const Case& flat : cases) {
        factory.MemberNamed("Agv").Agent()->SetProperties(
            fixture::makeProperties({{"double", "MoveSpeed", "2"},
                                     {"double", "RotateSpeed", "0"},
                                     {"double", "Length", "1"},
                                     {"double", "PowerConsumption", flat.Consumption}}));
        QVXService facade(ProjectConverter());
        const FlatBatteryRun recorded =
            runFlat(facade, factory.Build().Get(), ExecMode::WorkLoadChartOfWorker | ExecMode::StatusLog);
        EXPECT_EQ(recorded, flat.Expected)
            << flat.Consumption << ": " << fmt::format("{}", fmt::join(recorded.Statuses, "; "));
        for (const ExecMode mode : modes) {
            const FlatBatteryRun run = runFlat(facade, nullptr, mode);
            EXPECT_EQ(
                std::tuple(run.StoodStill, run.End, run.Production, run.FlatAt),
                std::tuple(flat.Expected.StoodStill, flat.Expected.End, flat.Expected.Production, flat.Expected.FlatAt))
                << flat.Consumption << " in mode " << static_cast<int>(mode);
        }
    }
}

} // namespace
} // namespace quorvik::engine::convert
