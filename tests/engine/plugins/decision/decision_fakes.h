#pragma once

#include "engine/plugins/contracts/i_activity.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_token.h"

#include <map>
#include <string>
#include <tuple>

// Hand-made views of a run, set up field by field, for the decision plug-ins' tests.

namespace quorvik::engine::testing {

// Most station figures are looked up by station alone; the process and part arguments are ignored.
// One entry therefore answers for every process at that station.
class FakeModel : public IModel
{
public:
    double SystemClock() const override { return Now; }
    int Seed() const override { return SeedValue; }
    double CurrentTime() const override { return Now; }
    Symbol GetStationName(Symbol stationId) const override { return stationId; }
    Symbol GetProcessName(Symbol processId) const override { return processId; }
    void AddStatisticalResult(Symbol /*key*/, const std::string& /*text*/) override {}
    // A station without an entry has stock 0, so it looks empty to a rule that compares stocks.
    int GetSummaryStockSize(Symbol stationId) override { return value(Stock, stationId); }
    double GetToolingLife(Symbol stationId, Symbol /*processId*/) override { return value(ToolingLife, stationId); }
    double GetSummaryOperationTime(Symbol stationId) override { return value(OperationTime, stationId); }
    double GetWorkTime(Symbol stationId, Symbol /*processId*/) override { return value(WorkTime, stationId); }
    double GetRequiredSummarySetupTime(Symbol stationId, Symbol /*processId*/) override
    {
        return value(SetupTime, stationId);
    }
    bool HasFreeSpaceInBuffer(Symbol stationId, Symbol /*partId*/) override
    {
        // Only the presence of the key counts, not the bool stored with it. An entry set to false
        // still makes the station full; erase the key to free it.
        return !FullStations.contains(stationId);
    }
    bool IsSatisfiedPartConditionStation(Symbol stationId, Symbol /*processId*/, Symbol /*partId*/, int& lot) override
    {
        // `lot` is written on each call, also when the result is false, and becomes 0 for a
        // station without an entry. As with the full stations, the key alone makes the result
        // true.
        lot = value(ExtraSets, stationId);
        return IncompleteSets.contains(stationId);
    }

    double Now = 0;
    int SeedValue = 1;
    std::map<Symbol, int> Stock;
    std::map<Symbol, double> ToolingLife;
    std::map<Symbol, double> OperationTime;
    std::map<Symbol, double> WorkTime;
    std::map<Symbol, double> SetupTime;
    std::map<Symbol, int> ExtraSets;
    std::map<Symbol, bool> IncompleteSets;
    std::map<Symbol, bool> FullStations;

private:
    template <class T>
    static T value(const std::map<Symbol, T>& table, Symbol key)
    {
        // Uses find rather than the index operator, since the table is const and a lookup must not
        // add an entry.
        const auto found = table.find(key);
        return found == table.end() ? T() : found->second;
    }
};

// The part id doubles as the part name, and the optional data is absent: no history, inner tokens,
// work time, option or user parameters. The setters discard their argument, so a value set through
// them can't be read back.
class FakeToken : public IToken
{
public:
    FakeToken(Symbol part, Symbol process, int order) : Part(part), Process(process), Order(order) {}

    int Id() const override { return 1; }
    Symbol PartId() const override { return Part; }
    Symbol PartName() const override { return Part; }
    Symbol ProcessId() const override { return Process; }
    int OrderIndex() const override { return Order; }
    Ptr<IHistory> History() const override { return nullptr; }
    std::optional<List<Ref<IToken>>> Tokens() const override { return std::nullopt; }
    std::optional<double> Worktime() const override { return std::nullopt; }
    void SetWorktime(std::optional<double> /*worktime*/) override {}
    Ref<IPartOption> Option() const override { return nullptr; }
    void SetOption(Ref<IPartOption> /*option*/) override {}
    Ref<UserParamTable> UserParams() const override { return nullptr; }
    void SetUserParams(Ref<UserParamTable> /*params*/) override {}

    Symbol Part;
    Symbol Process;
    int Order;
};

// A transport from one station to the next. Whether it can start is decided by `CanStart` at any
// time, so a test can block it after it was added.
class FakeActivity : public IActivity
{
public:
    FakeActivity(Symbol station, Symbol nextStation, Symbol nextProcess)
        : Station(station), NextStation(nextStation), NextProcess(nextProcess)
    {
    }

    Symbol StationId() const override { return Station; }
    Symbol ProcessId() const override { return "Before"_sym; }
    Symbol NextStationId() const override { return NextStation; }
    Symbol NextProcessId() const override { return NextProcess; }
    bool IsSatisfiedCauseCondition(double /*time*/) override { return CanStart; }

    Symbol Station;
    Symbol NextStation;
    Symbol NextProcess;
    bool CanStart = true;
};

// Parameters are held in two tables, one for the whole agent and one keyed by station, unit type
// and name. The typed parameter tables return null and the list of agent units is empty, so code
// under test has to take its settings from the two single-value getters.
class FakeAgent : public IAgent
{
public:
    List<std::pair<Symbol, Symbol>> GetPartProcTable(Symbol /*partId*/, Symbol /*stationId*/) const override
    {
        // The same pairs are returned for every part and station.
        return ProcessPairs;
    }
    List<Symbol> GetProcessRelatedPlaceIDs(Symbol processId) const override
    {
        const auto found = Destinations.find(processId);
        return found == Destinations.end() ? List<Symbol>() : found->second;
    }
    bool HasAgentUnit(Symbol stationId, Symbol unitType) const override
    {
        // A unit exists as soon as one parameter is set for its station and type, so tests needn't
        // also list it in `Units`. That table is for units without parameters, and there too the
        // key decides, not the bool.
        for (const auto& [key, value] : UnitParams)
            if (std::get<0>(key) == stationId && std::get<1>(key) == unitType)
                return true;
        return Units.contains({stationId, unitType});
    }
    std::optional<ParameterValue> GetAgentParam(Symbol name) const override
    {
        const auto found = Params.find(name);
        return found == Params.end() ? std::nullopt : std::optional<ParameterValue>(found->second);
    }
    std::optional<ParameterValue> GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const override
    {
        const auto found = UnitParams.find({stationId, unitType, name});
        return found == UnitParams.end() ? std::nullopt : std::optional<ParameterValue>(found->second);
    }
    Ptr<const ParameterTable<std::string>> GetAgentStringParamTable(Symbol /*name*/) const override { return nullptr; }
    Ptr<const ParameterTable<double>> GetAgentDoubleParamTable(Symbol /*name*/) const override { return nullptr; }
    Ptr<const ParameterTable<int>> GetAgentIntegerParamTable(Symbol /*name*/) const override { return nullptr; }
    Ptr<const ParameterTable<bool>> GetAgentBoolParamTable(Symbol /*name*/) const override { return nullptr; }
    List<Ptr<IAgentUnit>> GetAgentUnits(Symbol /*unitType*/) const override { return {}; }
    List<Ptr<IActivity>> GetTransportActivities(Symbol /*stationId*/, Symbol /*partId*/) const override
    {
        // The list holds plain pointers to objects kept alive by `Activities`, in the order they
        // were added. It ignores station and part, so clearing `Activities` while such a list is
        // in use would leave it dangling.
        List<Ptr<IActivity>> activities;
        for (const Ref<FakeActivity>& activity : Activities)
            activities.push_back(activity.Get());
        return activities;
    }
    void AddToDisableTransportParts(Symbol partId, int orderIndex) override
    {
        // Repeated calls are all kept, in call order, so a test can compare the exact sequence.
        Disabled.push_back({partId, orderIndex});
    }

    List<std::pair<Symbol, Symbol>> ProcessPairs;
    std::map<Symbol, List<Symbol>> Destinations;
    std::map<std::pair<Symbol, Symbol>, bool> Units;
    std::map<Symbol, ParameterValue> Params;
    std::map<std::tuple<Symbol, Symbol, Symbol>, ParameterValue> UnitParams;
    List<Ref<FakeActivity>> Activities;
    List<std::pair<Symbol, int>> Disabled;
};

} // namespace quorvik::engine::testing
