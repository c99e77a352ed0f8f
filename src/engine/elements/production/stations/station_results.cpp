/*
 * Reports a station in three forms: sums and charts of a run, quoted text rows describing the
 * station and its processes, and snapshots of its stock while the run goes on. The run summary
 * reads its statuses through statusHistories(), so a station with work units is judged by its
 * units and one without by its own history. Both snapshot writers, CreateLogIfRequired and
 * OutputStatus, get their data from takeChangedState, which compares the present state with
 * _preStatus and then stores it there. They share that memory, so whichever asks first about a new
 * state uses it up and the other then writes nothing.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/model/layout_desc.h"
#include "models/results/logs.h"
#include "models/results/summary_result.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

using models::ExecMode;

/// What a station's line begins with in the status text.
constexpr int STATION_LINE_KIND = 3;
constexpr std::string_view LINE_MARK = "@LINE:";

// Any one of these flags is enough for CreateStatusInfo to build the status series.
constexpr ExecMode STATUS_OUTPUTS = ExecMode::WorkLoadChartOfStation | ExecMode::WorkLoadChartOfStationWithLot |
                                    ExecMode::DetailRateOfStationOperation | ExecMode::RateOfStationOperation;

} // namespace

/// What the status log shows of a station at one moment.
struct Station::StockState
{
    // takeChangedState fills these first four by position, so their order here must match its
    // initialiser.
    int InputStock;
    int InWork;
    int OutputStock;
    int Production;
    int Status = 0;
    StatusWork Work = {};
    /// The work as the status text gives it: the product and the process, with a tab between them.
    std::string Text = {};
};

namespace {

/// Nothing where the station tells nothing of its work.
std::string statusText(const Station::StatusWork& work)
{
    if (!work.IsTold)
        return {};
    // Told work with two empty names still yields the tab, so it differs from untold work, which
    // yields nothing.
    std::string text = work.Product.Text();
    text += '\t';
    text += work.Process.Text();
    return text;
}

/// The empty symbol for an absent one, as the log has always read back what the status text held.
Symbol presentOrEmpty(Symbol symbol)
{
    return symbol.IsPresent() ? symbol : ""_sym;
}

} // namespace

// ---- The summary of a run

/// The histories that hold the statuses: one for each work unit, or the station's own.
List<Ptr<HistoricalData>> Station::statusHistories() const
{
    if (WorkUnits().IsEmpty())
        return {History()};
    List<Ptr<HistoricalData>> histories;
    for (const Ptr<WorkUnit> unit : WorkUnits())
        histories.push_back(unit->History());
    return histories;
}

// Adds to the sums without resetting them, so one OpRateSums can gather several stations. Each
// history counts as one unit: a station with three work units raises UnitCount by 3, one without
// any raises it by 1.
void Station::CalculateBaseResultOpRate(double endTime, OpRateSums& sums) const
{
    for (const Ptr<HistoricalData> history : statusHistories()) {
        const List<double> times =
            history->GetStatusSumTime(STATION_STATUS_COUNT, static_cast<int>(StationStatusCode::OutOfHours), endTime);
        sums.WorkTime += times[static_cast<int>(StationStatusCode::Working)];
        sums.SetupTime += times[static_cast<int>(StationStatusCode::Maintenance)];
        sums.SetupCount += history->SumSetupCount();
        sums.UnitCount += 1;
    }
}

models::StationInfo Station::CreateStatusInfo(ExecMode mode, models::StatusNames statusNames)
{
    models::StationInfo info(OutputId(), Name());
    info.LayoutId = _layoutId;

    if (HasFlag(mode, ExecMode::Stations)) {
        // The layout is dereferenced unchecked, so _layoutId must name a layout the model knows
        // whenever the Stations flag is set.
        const LayoutDesc& layout = *Model().GetLayoutDescription(_layoutId);
        // The position is taken relative to the layout's origin before scaling: X 30 in a layout
        // at X 10 with Alignment 2 gives 40. The size is scaled only.
        info.Position = {layout.Alignment * (_loc->X() - layout.X), layout.Alignment * (_loc->Y() - layout.Y)};
        info.Size = {layout.Alignment * _size[0], layout.Alignment * _size[1]};
        info.Ports = CreatePortIds();
        info.ProcessBaseInfos = createProcessBaseInfos();
    }
    if (HasFlag(mode, ExecMode::Inventories)) {
        info.FrontInventories = History().InStocks();
        info.BackInventories = History().OutStocks();
    }
    if (HasAnyFlag(mode, STATUS_OUTPUTS)) {
        // When both charts are asked for, the one without lots wins. Lots are included only if the
        // lot chart is requested alone.
        const bool withLot =
            HasFlag(mode, ExecMode::WorkLoadChartOfStationWithLot) && !HasFlag(mode, ExecMode::WorkLoadChartOfStation);
        for (const Ptr<HistoricalData> history : statusHistories())
            info.Statuses.push_back(history->CreateStatuses(Model(), statusNames, withLot));
    }
    return info;
}

List<models::ProcessBaseInfo> Station::createProcessBaseInfos() const
{
    List<models::ProcessBaseInfo> infos;
    for (const Symbol id : relatedProcesses()) {
        infos.emplace_back(bom().InquireProcessProductName(id), bom().InquireProductionProcessId(id),
                           bom().InquireName(id));
        infos.back().Worktimes = bom().CrewateWorkTimes(id, AsStation());
    }
    return infos;
}

// Appends one row for each related process and repeats the station's columns in each. The rows are
// sorted by process id, so the output does not depend on the order in which processes were
// related.
void Station::SetString(std::string& text) const
{
    const std::string station =
        fmt::format(R"("{}","{}",{},{},{},{},"{}")", Id(), Name(), RoundTripText(_loc->X()), RoundTripText(_loc->Y()),
                    RoundTripText(_size[0]), RoundTripText(_size[1]), fmt::join(sortedPortIds(), "&"));
    List<Symbol> processIds = relatedProcesses();
    // The four commas match the four separators of the process columns below, which keeps the
    // column count equal. The loop then has nothing to add.
    if (processIds.IsEmpty())
        text += station + ",,,,\r\n";

    std::sort(processIds.begin(), processIds.end());
    for (const Symbol id : processIds) {
        text += fmt::format("{},\"{}\",\"{}\",\"{}\",{}\r\n", station, bom().InquireProductionProcessId(id),
                            bom().InquireName(id), bom().InquireProcessProductName(id),
                            bom().CrewateWorkTimesString(id, AsStation()));
    }
}

bool Station::IsLineMember(std::string_view lineName) const
{
    // The first piece is the name proper and is never matched: "Press@LINE:A@LINE:B" splits into
    // Press, A and B, and only A and B count as lines. The check for emptiness keeps begin() + 1
    // within the list.
    const List<std::string> pieces = Split(Name().Text(), LINE_MARK, EmptyPieces::Drop);
    return !pieces.IsEmpty() && std::find(pieces.begin() + 1, pieces.end(), lineName) != pieces.end();
}

// ---- Snapshots during a run

/// The present state, unless it has been written already. From now on it counts as written.
std::optional<Station::StockState> Station::takeChangedState()
{
    // A drawn lot's pieces that no station has taken in yet stand in front of the first of its stations.
    StockState state{CountInStockInPlaceParts(Symbol()) + Model().CountPiecesToDraw(*this),
                     ReceivedPlace()->CountInProgress(), CountOutStockParts(), std::max(0, History().Production())};
    // GetCurrentStatus fills state.Work as well as returning the status, so it must run before the
    // text is made from that work.
    state.Status = GetCurrentStatus(state.Work);
    state.Text = statusText(state.Work);
    // The work is compared only through its text. Where the work is not told, a change of product
    // or process alone is therefore no change.
    if (IsSamePreviousStatus(state.Status, state.InputStock, state.InWork, state.OutputStock, state.Production,
                             state.Text))
        return std::nullopt;
    _preStatus.Update(state.Status, state.InputStock, state.InWork, state.OutputStock, state.Production, state.Text);
    return state;
}

bool Station::IsSamePreviousStatus(int state, int inputStock, int inWork, int outputStock, int outcome,
                                   std::string_view text) const
{
    return _preStatus.IsSameStatus(state, inputStock, inWork, outputStock, outcome, text);
}

std::optional<models::StaticItemLog> Station::CreateLogIfRequired()
{
    const std::optional<StockState> changed = takeChangedState();
    if (!changed)
        return std::nullopt;

    const StockState& state = changed.value();
    models::StaticItemLog log;
    log.Id = OutputId();
    log.Name = Name();
    log.FrontBufInventory = state.InputStock;
    log.WorkInBufInventory = state.InWork;
    log.BackBufInventory = state.OutputStock;
    log.Production = state.Production;
    log.Status = state.Status;
    log.Product = presentOrEmpty(state.Work.Product);
    log.Process = presentOrEmpty(state.Work.Process);
    return log;
}

void Station::OutputStatus(std::string& text)
{
    const std::optional<StockState> changed = takeChangedState();
    if (!changed)
        return;
    const StockState& state = changed.value();
    // state.Text brings its own tab when the work is told, so the eight values here then make nine
    // columns.
    text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\r\n", STATION_LINE_KIND, Id(), state.InputStock, state.InWork,
                        state.OutputStock, state.Text, state.Status, state.Production);
}

// Adds one sample to each series the history already holds and never starts a new one. The front
// count includes pieces still to be drawn, as the snapshot does, while the back count adds
// CountAgentParts, which the snapshot's OutputStock leaves out.
void Station::SetInventory()
{
    for (auto& [partId, samples] : History().InStocks())
        samples.push_back(CountInStockParts(partId) + Model().CountPiecesToDraw(*this, partId));
    for (auto& [partId, samples] : History().OutStocks())
        samples.push_back(CountOutStockParts(partId) + CountAgentParts(partId));
}

} // namespace quorvik::engine
