#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/elements/production/bom/requirement_info.h"
#include "engine/elements/production/orders/order_credits.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

class BRBOM;
class CpnModel;
class PBOM;
class PbomNode;
class PrdPlan;
class Product;
class SelectionCursors;
class Station;

/// The start of a process that is not scheduled.
inline constexpr double NO_SCHEDULED_START = std::numeric_limits<double>::max();

using ChargeStationSet = SlotSet<Ptr<Station>>;
/// Process id → the stations in charge of it.
using ChargeStationTable = SlotMap<Symbol, Ref<ChargeStationSet>>;

/// What an order asks for.
struct OrderTerms
{
    Symbol OrderId = Symbol("");
    Ptr<engine::Product> Product = nullptr;
    /// The lot size.
    int InputSize = 1;
    /// Above 0 for a rush order.
    int Level = 0;
    std::optional<double> InputTime = std::nullopt;
    std::optional<double> DeliveryTime = std::nullopt;
    bool IsLot = false;
    /// Process id → scheduled start.
    SlotMap<Symbol, double> ProcessSchedules = {};
    // The process and the station that the order was bound to when it was entered.
    Symbol DefinedProcId = {};
    Ptr<Station> DefinedStation = nullptr;
    /// When present, even if empty, each process of the order stays with the one station that took it up last.
    std::optional<List<Symbol>> DefinedStationConstraints = std::nullopt;
};

/// One production order: its terms, what has been credited to it, and which stations are in charge of it.
class PrdInstruction
{
public:
    /// `credits` lets the orders of one product share the keys of their tables.
    explicit PrdInstruction(OrderTerms terms = {}, OrderCredits credits = {});
    PrdInstruction(const PrdInstruction&) = delete;
    PrdInstruction& operator=(const PrdInstruction&) = delete;

    /// Where the order stands in the order book: the "order index" of selections, works and parts. -1 outside a book.
    int Position() const { return _position; }
    /// The order's creation number. It differs from Position when rush orders have been moved to the front.
    int OrderIndex() const { return _index; }
    void SetOrderIndex(int index) { _index = index; }
    /// For the order book, when it takes the order in.
    void PlaceInBook(int position, Ref<SelectionCursors> cursors);
    /// The book's count of changes when this order's credits, lot size or position last changed, or when a station
    /// took it up anew (`NoteTakenUp`); the largest count outside a book.
    std::uint64_t ChangedAt() const { return _changedAt; }
    void NoteTakenUp() { noteChange(); }

    const OrderTerms& Terms() const { return _terms; }
    Symbol OrderId() const { return _terms.OrderId; }
    Ptr<engine::Product> Product() const { return _terms.Product; }
    Symbol ProductName() const;
    int InputSize() const { return _terms.InputSize; }
    void SetInputSize(int size);
    int Level() const { return _terms.Level; }
    std::optional<double> InputTime() const { return _terms.InputTime; }
    void ClearInputTime() { _terms.InputTime.reset(); }
    std::optional<double> DeliveryTime() const { return _terms.DeliveryTime; }
    bool IsLot() const { return _terms.IsLot; }
    void SetIsLot(bool isLot) { _terms.IsLot = isLot; }
    Symbol DefinedProcId() const { return _terms.DefinedProcId; }
    void SetDefinedProcId(Symbol processId) { _terms.DefinedProcId = processId; }
    Ptr<Station> DefinedStation() const { return _terms.DefinedStation; }
    void SetDefinedStation(Ptr<Station> station) { _terms.DefinedStation = station; }
    Symbol DefinedStationId() const;
    const std::optional<List<Symbol>>& DefinedStationConstraints() const { return _terms.DefinedStationConstraints; }
    void SetDefinedStationConstraints(std::optional<List<Symbol>> stationIds)
    {
        _terms.DefinedStationConstraints = std::move(stationIds);
    }

    // Credited outputs. `parts` are the output parts of the process and `plan` is its plan, if it has one.
    const OrderCredits& Credits() const { return _credits; }
    /// Makes the entries of one process.
    void SetProcessId(Symbol processId, const PartList& parts);
    void AddRequirementInfo(Symbol processId, Symbol nextProcessId, Symbol partId, const RequirementInfo& info);
    std::optional<RequirementInfo> GetPartRequirementInfo(Symbol processId, Symbol nextProcessId, Symbol partId) const;
    /// Credits a work that does the given share of an execution.
    void AddProcOutputCount(Symbol processId, double rate, const PartList& parts);
    /// Takes what the order needs out of a pool of pieces, in place of what it was credited before.
    void UpdateProcOutputedCount(Symbol processId, const PrdPlan& plan, const PartList& parts, RequirementTable& pool);
    /// Does nothing: an order keeps no count of deliveries.
    void AddProcTransportedCount(Symbol /*processId*/, Symbol /*nextProcessId*/, Symbol /*partId*/) {}
    /// False when none of the parts is planned for this lot size.
    bool IsCompletedProcess(Symbol processId, const PartList& parts, const PrdPlan& plan) const;
    /// The share of the next execution that is still needed: at most 1, and negative after too much was credited.
    double GetProcessRate(Symbol processId, const PartList& parts, Ptr<const PrdPlan> plan) const;
    /// The executions of the process that the order still needs and that no work has been counted for.
    double GetOpenExecutions(Symbol processId, const PartList& parts, const PrdPlan& plan) const;
    /// The executions that the whole lot needs; at least 1.
    double GetBatchProcessRate(Symbol processId, const PartList& parts, Ptr<const PrdPlan> plan) const;

    // Finished units and times; a time is -1 until it is known.
    int ActualProductionVolume() const { return _actualCount; }
    void CountUpActuralProduction(double time, int count);
    /// Only the first start counts.
    void SetStartTime(double time);
    double StartTime() const { return _startTime; }
    double CompletionTime() const { return _completionTime; }
    /// Start and completion.
    std::array<double, 2> ProductTime() const { return {_startTime, _completionTime}; }
    /// Widens the order's span of work by one of its finished products, as the lead-time evaluation finds them: the
    /// earliest start and the latest end stand, whichever product they came from.
    void AddWorkStartAndEnd(Ptr<PbomNode> first, Ptr<PbomNode> last, double startTime, double endTime);
    const std::array<Ptr<PbomNode>, 2>& StartEndProcesses() const { return span().Processes; }
    const std::array<std::optional<double>, 2>& StartEndTimes() const { return span().Times; }

    // Scheduled starts.
    const SlotMap<Symbol, double>& ProcessSchedules() const { return _terms.ProcessSchedules; }
    void AddToScheduledProcessIds(Symbol processId, double time) { _terms.ProcessSchedules.Set(processId, time); }
    bool IsScheduledProcess(Symbol processId) const { return _terms.ProcessSchedules.Contains(processId); }
    double GetScheduledStartTime(Symbol processId) const
    {
        return _terms.ProcessSchedules.ValueOr(processId, NO_SCHEDULED_START);
    }

    // Stations in charge. A process without an entry is undecided: any station may take it up.
    const ChargeStationTable& TargetStations() const;
    /// Adds the station.
    void SetChargeStations(Symbol processId, Ptr<Station> station);
    /// Notes that the station takes the process up: it joins the others or, under station constraints, replaces them.
    void UpdateChargeStations(Symbol processId, Ptr<Station> station);
    void ClearChargeStations(Symbol processId);
    /// True also while the process is undecided, and for no station. Most orders are never charged to a station, and
    /// are asked this for every station and process, so that answer is inline.
    bool IsChargeStation(Symbol processId, Ptr<Station> station) const
    {
        return !_charges || !station || isChargeStationOfCharges(processId, station);
    }
    bool IsDecidedChargeStation(Symbol processId, Ptr<Station> station) const;
    bool HasChargeStations(Symbol processId) const { return TargetStations().Contains(processId); }
    Ref<const ChargeStationSet> GetChargeStations(Symbol processId) const;
    /// From now on this order uses the other's table, and each sees the changes of both.
    void ShareChargeStationTable(PrdInstruction& other);

    /// Keyed "process_receiving process_part".
    List<std::pair<Symbol, RequirementInfo>> SortedOutputItems() const;
    List<Symbol> SortedStartEndProcessIds() const;
    List<std::pair<Symbol, List<Symbol>>> SortedChargeStationIds() const;
    /// Appends the order's line of the production-order report.
    void ToString(const BRBOM& bom, std::string& text) const;

    /// A copy for a run, without finished units and times, and with a charge-station table of its own.
    Ref<PrdInstruction> Clone(CpnModel& copyModel, const PBOM& copyBom) const;
    /// Makes the order itself what Clone would give, for a template that serves this one run: it is not copied twice.
    void HandOverTo(CpnModel& copyModel, const PBOM& copyBom);

private:
    /// The order's span of work, found only where the lead times are evaluated.
    struct WorkSpan
    {
        std::array<Ptr<PbomNode>, 2> Processes;
        std::array<std::optional<double>, 2> Times;
    };

    struct Charges
    {
        ChargeStationTable Table;
        /// The earliest position of an order that has used the table.
        int FirstPosition = 0;
    };

    Charges& charges();
    const WorkSpan& span() const;
    /// Points the order at the copy's product and stations, with a table of the stations in charge made anew.
    void rebindTo(CpnModel& copyModel, const PBOM& copyBom, const ChargeStationTable& stations);
    /// Sets the count of the credit at `slot`; a lower count opens the order again to the stations that passed it over.
    void setCredit(int slot, double pieces);
    void reopenFrom(int position);
    void noteChange();
    void noteChargeChange();
    bool isCompletedProcess(Symbol processId, const PartList& parts, const PrdPlan& plan) const;
    bool isChargeStationOfCharges(Symbol processId, Ptr<Station> station) const;

    OrderTerms _terms;
    OrderCredits _credits;
    /// Absent until a station is charged.
    Ref<Charges> _charges;
    Ref<SelectionCursors> _cursors;
    std::uint64_t _changedAt = UINT64_MAX;
    int _index = 0;
    int _position = -1;
    int _actualCount = 0;
    double _startTime = -1;
    double _completionTime = -1;
    /// Absent until the order's span of work is widened: a run may have hundreds of thousands of orders.
    std::unique_ptr<WorkSpan> _span;
};

} // namespace quorvik::engine
