/*
 * Keeps the running state of one production order: the pieces credited to its process outputs, its
 * finished units and times, and its ties to product and stations. Changes to credits and lot size
 * stamp the order with the order book's count of changes, and those that may leave more work open
 * also rewind the book's selection cursors, so that stations look at the order again. Questions
 * about remaining work compare the plan's requirement for the lot size with the credits, and the
 * last completion answer is kept in the plan. Before a run, an order is either cloned or handed
 * over, and both ways bind it to the copied model.
 */
#include "engine/elements/production/orders/prd_instruction.h"

#include "base/date_time.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/prd_plan.h"
#include "engine/elements/production/orders/selection_cursors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvik::engine {
namespace {

constexpr double SECONDS_PER_DAY = 86'400;
/// An output that is off its requirement by less counts as fulfilled.
constexpr double NEGLIGIBLE_REMAINDER = 0.0001;

// A credit is kept per producing process, receiving process and part, so one part sent to two
// processes has two separate counts.
OrderCredits::Key keyOf(Symbol processId, const Part& output)
{
    return {processId, output.ProcessId, output.Id};
}

/// Whether the credits that the last answer read still hold the same counts: an entry keeps its slot, so the answer
/// stands, whatever else was credited to the order.
bool creditsReadStand(const PrdPlan::Completion& last, const OrderCredits& credits)
{
    // Zero means that no reads were kept, so there is nothing here that could prove the answer
    // still good.
    if (last.CreditsRead == 0)
        return false;
    for (int index = 0; index < last.CreditsRead; ++index) {
        if (credits.PiecesAt(last.Slots[index]) != last.Pieces[index])
            return false;
    }
    return true;
}

} // namespace

PrdInstruction::PrdInstruction(OrderTerms terms, OrderCredits credits)
    : _terms(std::move(terms)), _credits(std::move(credits))
{
}

void PrdInstruction::PlaceInBook(int position, Ref<SelectionCursors> cursors)
{
    _position = position;
    _cursors = std::move(cursors);
    // With a shared table the positions of the other users are not known here, so 0 is taken as
    // the bound that no position in the book can undercut.
    if (_charges)
        _charges->FirstPosition = _charges.IsSoleOwner() ? position : 0;
    noteChange();
}

void PrdInstruction::noteChange()
{
    // Outside a book there is no count to take, and the largest value makes the order look newer
    // than any count a reader has noted.
    _changedAt = _cursors ? _cursors->NoteOrderChange(_position) : UINT64_MAX;
}

void PrdInstruction::noteChargeChange()
{
    if (_cursors)
        _cursors->NoteChargeChange();
}

/// Whatever may make a station select an order that it has passed over must end in this call.
void PrdInstruction::reopenFrom(int position)
{
    if (_cursors)
        _cursors->RewindTo(position);
}

Symbol PrdInstruction::ProductName() const
{
    return _terms.Product->Name();
}

void PrdInstruction::SetInputSize(int size)
{
    _terms.InputSize = size;
    noteChange();
    // The cursors are rewound for a smaller lot too, as the old and new sizes are not compared.
    reopenFrom(_position);
}

Symbol PrdInstruction::DefinedStationId() const
{
    return _terms.DefinedStation ? _terms.DefinedStation->Id() : Symbol();
}

void PrdInstruction::SetProcessId(Symbol processId, const PartList& parts)
{
    // Entries have to exist before work is credited: AddProcOutputCount and
    // UpdateProcOutputedCount pass over an output that has no slot.
    for (const Ref<Part>& part : parts)
        _credits.AddEntry(keyOf(processId, *part));
    noteChange();
}

void PrdInstruction::AddRequirementInfo(Symbol processId, Symbol nextProcessId, Symbol partId,
                                        const RequirementInfo& info)
{
    // The given count replaces the one in the entry; it is not added to it.
    setCredit(_credits.AddEntry({processId, nextProcessId, partId}), info.ActualCount);
}

std::optional<RequirementInfo> PrdInstruction::GetPartRequirementInfo(Symbol processId, Symbol nextProcessId,
                                                                      Symbol partId) const
{
    if (const std::optional<double> pieces = _credits.Get({processId, nextProcessId, partId}))
        return RequirementInfo{.ActualCount = pieces.value()};
    return std::nullopt;
}

void PrdInstruction::setCredit(int slot, double pieces)
{
    // This has to come before SetAt, which overwrites the old count. Going from 8 to 5 pieces may
    // open a finished process again, whereas a higher count can only take work away and needs no
    // rewind.
    if (pieces < _credits.PiecesAt(slot))
        reopenFrom(_position);
    _credits.SetAt(slot, pieces);
    noteChange();
}

void PrdInstruction::AddProcOutputCount(Symbol processId, double rate, const PartList& parts)
{
    for (const Ref<Part>& part : parts) {
        const int slot = _credits.SlotOf(keyOf(processId, *part));
        // The share is rounded up to whole pieces: a quantity of 3 at rate 0.5 gives 1.5 and is
        // credited as 2.
        if (slot >= 0 && part->Quantity > 0)
            setCredit(slot, _credits.PiecesAt(slot) + TolerantCeiling(part->Quantity * rate));
    }
}

void PrdInstruction::UpdateProcOutputedCount(Symbol processId, const PrdPlan& plan, const PartList& parts,
                                             RequirementTable& pool)
{
    for (const Ref<Part>& part : parts) {
        const Ptr<RequirementInfo> available = Tools::GetDoubleKeyDictionaryValue(part->ProcessId, part->Id, pool);
        const std::optional<double> required = plan.GetLotRequirement(InputSize(), *part);
        if (!available || available->ActualCount <= 0 || !required)
            continue;
        const int slot = _credits.SlotOf(keyOf(processId, *part));
        if (slot < 0)
            continue;
        const double taken = std::min(required.value(), available->ActualCount);
        setCredit(slot, taken);
        // The pool shrinks in place, so the order of calls decides who gets the pieces. With 6 in
        // the pool and 10 required, this order is credited 6 and nothing is left for the next one.
        available->ActualCount -= taken;
    }
}

bool PrdInstruction::IsCompletedProcess(Symbol processId, const PartList& parts, const PrdPlan& plan) const
{
    PrdPlan::Completion& last = plan.LastCompletion();
    // The part list is compared by address, so callers must pass the same list object to profit
    // from the kept answer. The plan holds just one answer, and asking about another order or
    // process replaces it.
    if (last.Order == this && last.ProcessId == processId && last.Parts == &parts && last.InputSize == InputSize() &&
        last.RequirementChanges == plan.RequirementChanges() &&
        (last.CreditChanges == _credits.Changes() || creditsReadStand(last, _credits))) {
        // The next ask with nothing credited in between is then answered from the count alone.
        last.CreditChanges = _credits.Changes();
        return last.IsCompleted;
    }
    return isCompletedProcess(processId, parts, plan);
}

/// Works the answer out and keeps it as the plan's last, with the credits it read where it can.
bool PrdInstruction::isCompletedProcess(Symbol processId, const PartList& parts, const PrdPlan& plan) const
{
    PrdPlan::Completion& last = plan.LastCompletion();
    last.Order = this;
    last.ProcessId = processId;
    last.Parts = &parts;
    last.CreditChanges = _credits.Changes();
    last.InputSize = InputSize();
    last.RequirementChanges = plan.RequirementChanges();
    int read = 0;
    // With more parts than MOST_READ no reads are kept, and the answer then holds only as long as
    // the order's count of credit changes stays the same.
    bool readsKept = parts.Count() <= PrdPlan::Completion::MOST_READ;
    bool isAnyPartPlanned = false;
    bool isCompleted = true;
    for (const Ref<Part>& part : parts) {
        const std::optional<double> required = plan.GetLotRequirement(InputSize(), *part);
        if (!required)
            continue;
        const int slot = _credits.SlotOf(keyOf(processId, *part));
        // A planned part without an entry counts as 0 pieces here, whereas GetProcessRate and
        // GetOpenExecutions leave such a part out.
        const double credited = slot < 0 ? 0 : _credits.PiecesAt(slot);
        // A part that has no entry yet may get one, which its absence does not show.
        readsKept = readsKept && slot >= 0;
        // The credit is noted before it is tested, so the one that fails is among the reads. With
        // 10 and 4 required and 10 and 3 credited, both slots are kept, and a new piece in the
        // second voids the answer. Parts behind the failing one are not read and need not be: they
        // cannot turn the answer while that one falls short.
        if (readsKept) {
            last.Slots[read] = slot;
            last.Pieces[read] = credited;
            ++read;
        }
        if (required.value() > credited) {
            isCompleted = false;
            break;
        }
        isAnyPartPlanned = true;
    }
    last.CreditsRead = readsKept ? read : 0;
    last.IsCompleted = isCompleted && isAnyPartPlanned;
    return last.IsCompleted;
}

// The part with the least left decides. At a quantity of 4 with 10 required, 8 credited leaves 2 /
// 4 = 0.5, 4 credited leaves 1.5, which is capped at 1, and 12 credited gives -0.5. Without a plan
// the rate is 1.
double PrdInstruction::GetProcessRate(Symbol processId, const PartList& parts, Ptr<const PrdPlan> plan) const
{
    double rate = 1;
    if (!plan)
        return rate;
    for (const Ref<Part>& part : parts) {
        const std::optional<double> required = plan->GetLotRequirement(InputSize(), *part);
        const std::optional<double> credited = _credits.Get(keyOf(processId, *part));
        if (!required || !credited)
            continue;
        const double remainder = required.value() - credited.value();
        // A part that is as good as fulfilled is left out, so it does not pull the rate down to 0
        // while others still need work.
        if (std::abs(remainder) >= NEGLIGIBLE_REMAINDER)
            rate = std::min(rate, remainder / part->Quantity);
    }
    return rate;
}

double PrdInstruction::GetOpenExecutions(Symbol processId, const PartList& parts, const PrdPlan& plan) const
{
    double open = 0;
    for (const Ref<Part>& part : parts) {
        const std::optional<double> required = plan.GetLotRequirement(InputSize(), *part);
        const std::optional<double> credited = _credits.Get(keyOf(processId, *part));
        // Here the part with the most left decides: (10 - 4) / 2 = 3 and (6 - 5) / 1 = 1 give 3.
        // Starting from 0 hides parts that were credited too much, and the result may be a
        // fraction.
        if (required && credited && part->Quantity > 0)
            open = std::max(open, (required.value() - credited.value()) / part->Quantity);
    }
    return open;
}

double PrdInstruction::GetBatchProcessRate(Symbol /*processId*/, const PartList& parts, Ptr<const PrdPlan> plan) const
{
    return plan ? std::max(1.0, plan->CountExecutions(InputSize(), parts)) : 1;
}

void PrdInstruction::CountUpActuralProduction(double time, int count)
{
    _actualCount += count;
    // For a lot of 10, 6 units at time 100 leave the completion open and 4 more at 200 set it to
    // 200. Units counted after that move it on.
    if (_actualCount >= InputSize())
        _completionTime = time;
}

void PrdInstruction::SetStartTime(double time)
{
    // The test is for a negative value because 0 is a valid start.
    if (_startTime < 0)
        _startTime = time;
}

const PrdInstruction::WorkSpan& PrdInstruction::span() const
{
    // One empty span serves all orders that have none, so reading does not allocate. A reference
    // taken from it does not follow the order once AddWorkStartAndEnd gives it a span of its own.
    static const WorkSpan UNKNOWN;
    return _span ? *_span : UNKNOWN;
}

void PrdInstruction::AddWorkStartAndEnd(Ptr<PbomNode> first, Ptr<PbomNode> last, double startTime, double endTime)
{
    if (!_span)
        _span = std::make_unique<WorkSpan>();
    // A product whose start of work is not known (-1) leaves a known start alone.
    std::optional<double>& start = _span->Times[0];
    // An unknown start is stored while there is none at all, and the first known one replaces it:
    // the starts -1, 50, -1, 30 leave -1, 50, 50, 30. The process is set along with the time, so
    // the two stay a pair.
    if (!start || (startTime >= 0 && (*start < 0 || startTime < *start))) {
        start = startTime;
        _span->Processes[0] = first;
    }
    std::optional<double>& end = _span->Times[1];
    // On equal end times the process that was noted first stays.
    if (!end || endTime > *end) {
        end = endTime;
        _span->Processes[1] = last;
    }
}

List<std::pair<Symbol, RequirementInfo>> PrdInstruction::SortedOutputItems() const
{
    SlotMap<Symbol, RequirementInfo> flat;
    for (const auto& [key, pieces] : _credits.Entries()) {
        flat.Set(Symbol(fmt::format("{}_{}_{}", key.ProcessId, key.NextProcessId, key.PartId)),
                 {.ActualCount = pieces});
    }
    return Tools::SortToKeyValuePairs(flat);
}

List<Symbol> PrdInstruction::SortedStartEndProcessIds() const
{
    List<Symbol> ids;
    // The list has two entries even when no span is known, with an empty id for a missing node.
    // After sorting, the place in the list no longer tells start from end.
    for (const Ptr<PbomNode>& node : StartEndProcesses())
        ids.push_back(node ? node->Id() : Symbol());
    std::sort(ids.begin(), ids.end());
    return ids;
}

void PrdInstruction::ToString(const BRBOM& bom, std::string& text) const
{
    std::string station;
    if (const Ptr<Station> defined = DefinedStation())
        station = fmt::format("\"{}({})\"", defined->Name(), defined->Id());
    std::string process;
    if (const Ptr<PbomNode> node = bom.GetProcessbomNode(DefinedProcId()))
        process = fmt::format("\"{}({})\"", node->Name(), node->PrdProcId());
    // The comma stands for two empty fields, day and time, so that a line without an input time
    // has as many columns as the others.
    std::string dayAndTime = ",";
    // Days count from 0: 90,000 seconds / 86,400 is 1.04, which gives day 1. ClockText gets the
    // whole time, not the rest of the day.
    if (const std::optional<double> time = InputTime())
        dayAndTime = NumberText(std::floor(time.value() / SECONDS_PER_DAY)) + "," + ClockText(time.value());

    text += fmt::format("\"{}\",{},{},\"{}\",{},{},{}\r\n", ProductName(), InputSize(), _actualCount, BoolText(IsLot()),
                        station, process, dayAndTime);
}

Ref<PrdInstruction> PrdInstruction::Clone(CpnModel& copyModel, const PBOM& copyBom) const
{
    // Terms and credits go over as they are, while book position, counts and times start at their
    // defaults. Orders that share a charge-station table get copies with separate tables.
    Ref<PrdInstruction> copy = MakeRef<PrdInstruction>(_terms, _credits);
    copy->_index = _index;
    copy->rebindTo(copyModel, copyBom, TargetStations());
    return copy;
}

void PrdInstruction::HandOverTo(CpnModel& copyModel, const PBOM& copyBom)
{
    // The old table is detached first, so that rebindTo fills a new one and leaves the old one as
    // it is for other orders that share it.
    const Ref<Charges> charges = std::exchange(_charges, nullptr);
    _cursors = nullptr;
    _changedAt = UINT64_MAX;
    _position = -1;
    _actualCount = 0;
    _startTime = -1;
    _completionTime = -1;
    _span.reset();
    // Credits and creation number are kept, just as Clone carries them over.
    rebindTo(copyModel, copyBom, charges ? charges->Table : ChargeStationTable());
}

void PrdInstruction::rebindTo(CpnModel& copyModel, const PBOM& copyBom, const ChargeStationTable& stations)
{
    const auto counterpartOf = [&](Ptr<Station> station) -> Ptr<Station> {
        return station ? copyModel.GetStation(station->Id()) : nullptr;
    };

    // The name is read through the old product before the pointer is replaced, and an order
    // without a product has no name to look up.
    _terms.Product = _terms.Product ? copyBom.InquireProduct(ProductName()) : nullptr;
    _terms.DefinedStation = counterpartOf(_terms.DefinedStation);
    for (const auto& [processId, inCharge] : stations) {
        // An entry is made even for an empty set, because a process without an entry would count
        // as undecided and be open to any station. With no entries at all, charges() is not called
        // and the order stays without a table, which keeps IsChargeStation on its short path.
        ChargeStationSet& copies = *charges().Table.Add(processId, MakeRef<ChargeStationSet>());
        for (const Ptr<Station>& station : *inCharge)
            copies.Add(counterpartOf(station));
    }
}

} // namespace quorvik::engine
