#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvik::engine {
namespace {

bool isPartFor(const CpnToken& token, Symbol partId, Symbol processId)
{
    return token.Name() == partId && token.PartItem()->PostProcess() == processId;
}

/// Moves the parts `partId` of `from` that are made for the partner process `processId` to the end of `to`, in their
/// order, at most `count` of them.
void moveParts(List<Ref<CpnToken>>& from, List<Ref<CpnToken>>& to, Symbol partId, Symbol processId,
               int count = std::numeric_limits<int>::max())
{
    for (int index = 0; index < from.Count() && count > 0;) {
        if (!isPartFor(*from[index], partId, processId)) {
            ++index;
            continue;
        }
        to.push_back(from[index]);
        from.RemoveAt(index);
        --count;
    }
}

Ptr<const ParallelWorkInfo> findPartner(const Placement& placement, Symbol processId)
{
    const auto& partners = placement.NextParallelWorkInfos;
    const auto found = std::ranges::find(partners, processId, &ParallelWorkInfo::ProcessId);
    return found != partners.end() ? &*found : nullptr;
}

} // namespace

/// How many units the selected process must have together before it starts; 0 or less for ordinary work.
int WorkUnit::parallelWorkCount() const
{
    return bom().InquireParallelWorkCount(CurrentProcess());
}

/// Joins or opens the parallel work of the selected process, and calls for the next partners.
void WorkUnit::trySetParallelWorkInfo()
{
    if (parallelWorkCount() <= 0)
        return;
    if (_workInfo.ParallelWorkIndex >= 0)
        Model().SetParallelWorKUnits(*this, _workInfo.ParallelWorkIndex);
    else if (const int need = openedParallelWorkNeed(); need >= 2)
        _workInfo.ParallelWorkIndex = Model().OpenParallelWork(*this, need);
    else
        return;

    if (const auto opener = _workInfo.ParallelWorkUnit) {
        _takesLaterShare = opener->_answeredPartners.Contains(CurrentProcess());
        opener->_answeredPartners.Add(CurrentProcess());
    }

    if (!_workInfo.Place->NextParallelWorkInfos.IsEmpty())
        _answeredPartners.Clear();
    for (const ParallelWorkInfo& partner : _workInfo.Place->NextParallelWorkInfos) {
        for (const auto& [station, delay] : partner.DelaytimeTable) {
            station->ReservedParallelWorkUnits.Add(this);
            station->addSetProcTransToEvaluateTrans();
        }
    }
    if (!_takesLaterShare)
        Model().ReEvaluateParallelWorkTransition(_workInfo.ParallelWorkIndex, parallelWorkNeed(), *this);
}

/// The units that a parallel work opened by this unit waits for. One opened further down a linked line, on parts that
/// lie at the unit's station as a starting stock does, holds only the machines from its own on: those before it make
/// nothing for it and would never join. At the last machine of the line that is the unit alone, which then works
/// without a parallel work.
int WorkUnit::openedParallelWorkNeed() const
{
    const int line = parallelWorkCount();
    const int fromHere = _workInfo.Place->ParallelWorkCount;
    if (fromHere >= line)
        return line;
    const Symbol processId = CurrentProcess();
    WaitReasonCode reason = WaitReasonCode::NA;
    const bool hasParts = _owner->IsSatisfiedRequiredInputParts(
        processId, _index, _workInfo.OrderIndex, Model().GetProductionRate(processId, _workInfo.OrderIndex), reason);
    return hasParts ? fromHere : line;
}

/// The units that the current parallel work waits for before it begins.
int WorkUnit::parallelWorkNeed() const
{
    return Model().ParallelWorkNeed(_workInfo.ParallelWorkIndex).value_or(parallelWorkCount());
}

/// Once a partner work has taken its parts: the stations that the call no longer needs are free of it, and an opening
/// unit that waited for its partners to take what it made for them may go on.
void WorkUnit::endAnsweredCalls(Symbol processId)
{
    if (const auto request = findPartner(*WorkTargetPlacement(), processId)) {
        for (const auto& [station, delay] : request->DelaytimeTable) {
            if (!callsStationStill(station))
                station->ReservedParallelWorkUnits.Remove(this);
        }
    }
    if (!_partsLeftForPartners.IsEmpty())
        return;
    if (_heldParallelWork >= 0) {
        Model().RemoveParallelWorkTable(std::exchange(_heldParallelWork, -1), *this);
        // Its partners go on with their next work once this unit has left, as they would once it had worked.
        WorkingTransition()->ReleaseRestartTransitions(
            [this](CpnTransition& waiter) { Model().QueueTransition(waiter); });
    }
    if (_waitsForPartnerParts)
        Model().QueueEvaluateTransition(*SetProcessTransition());
}

/// A unit that has ended its work leaves its parallel work, unless parts it made for its partners are still to be
/// taken: the parallel work is not over before its partners have worked them, and its units, which go on to their
/// next work together, must not begin the next one while a partner still needs a worker or a place for this one.
void WorkUnit::endParallelWork(int parallelWork)
{
    _isSatisfiedParallelCount = false;
    _takesLaterShare = false;
    if (_partsLeftForPartners.IsEmpty()) {
        Model().RemoveParallelWorkTable(parallelWork, *this);
        return;
    }
    _heldParallelWork = parallelWork;
}

/// A linked work taken up again after the steps of its interruption calls the partners that still have parts of it to
/// take: while the steps ran, its call was not to be seen, and a partner that looked then found nothing.
void WorkUnit::callPartnersAgain()
{
    for (const ParallelWorkInfo& partner : _workInfo.Place->NextParallelWorkInfos) {
        if (!HasPartsLeftFor(partner.ProcessId))
            continue;
        for (const auto& [station, delay] : partner.DelaytimeTable)
            station->addSetProcTransToEvaluateTrans();
    }
}

/// Whether the unit works in its parallel work still, rather than having left it or staying only for its partners'
/// parts.
bool WorkUnit::worksInParallelWork()
{
    return _heldParallelWork < 0 && Model().ContainsParallelWorkUnit(CurrentParallelWorkIndex(), *this);
}

/// The parts that a linked work made for its partners are theirs alone. When its partner works take fewer than it
/// made, the rest is taken by further works of the same partners, and the unit begins nothing new before they have
/// taken all: its next work would call them again while they still have parts of this one to work.
bool WorkUnit::waitsForPartnersToTakeTheirParts()
{
    _waitsForPartnerParts = _reservedOutputParts.IsEmpty() && !_partsLeftForPartners.IsEmpty();
    return _waitsForPartnerParts;
}

/// Whether the unit's parallel work holds, or once held, all the units that begin it. A later share of the parts joins
/// a linked work that has begun.
bool WorkUnit::holdsAllItsUnits() const
{
    const int parallelWork = _workInfo.ParallelWorkIndex;
    const auto opener = _workInfo.ParallelWorkUnit;
    return _isSatisfiedParallelCount || Model().CountParallelWorkStarters(parallelWork) == parallelWorkNeed() ||
           (opener && opener->_gatheredParallelWork == parallelWork);
}

bool WorkUnit::WaitsForItsPartners() const
{
    return _workInfo.Place && _workInfo.ParallelWorkIndex >= 0 && parallelWorkCount() > 0 && !holdsAllItsUnits();
}

List<Ptr<WorkStation>> WorkUnit::PartnerStationsToJoin() const
{
    List<Ptr<WorkStation>> stations;
    const int group = _workInfo.ParallelWorkIndex;
    if (!WaitsForItsPartners())
        return stations;
    // The line is followed from the unit that opened the linked work, through the partners that have joined.
    const WorkUnit* opener = this;
    while (opener->_workInfo.ParallelWorkUnit && opener->_workInfo.ParallelWorkUnit.Get() != this &&
           opener->_workInfo.ParallelWorkUnit->_workInfo.ParallelWorkIndex == group)
        opener = opener->_workInfo.ParallelWorkUnit.Get();
    List<Ptr<const Placement>> line{opener->_workInfo.Place};
    for (int next = 0; next < line.Count() && next < 64; ++next) {
        for (const ParallelWorkInfo& partner : line[next]->NextParallelWorkInfos) {
            Ptr<const Placement> joinedAt;
            for (const auto& [station, delay] : partner.DelaytimeTable)
                for (const Ptr<WorkUnit>& unit : station->WorkUnits())
                    if (unit->_workInfo.Place && unit->CurrentProcess() == partner.ProcessId &&
                        Model().ContainsParallelWorkUnit(group, *unit))
                        joinedAt = unit->_workInfo.Place;
            if (joinedAt) {
                line.push_back(joinedAt);
                continue;
            }
            // A partner still to come is followed through its first placement at its first station.
            const Ptr<PbomNode> node = bom().Item(partner.ProcessId);
            bool isFirst = true;
            for (const auto& [station, delay] : partner.DelaytimeTable) {
                if (!stations.Contains(station))
                    stations.push_back(station);
                const Ptr<const PlacementList> placements = node ? node->GetPlacements(station) : nullptr;
                if (std::exchange(isFirst, false) && placements && !placements->IsEmpty())
                    line.push_back((*placements)[0].Get());
            }
        }
    }
    return stations;
}

List<Ptr<WorkStation>> WorkUnit::PartnerStationsToFinish() const
{
    List<Ptr<WorkStation>> stations;
    const int parallelWork = CurrentParallelWorkIndex();
    if (IsSelectedProcess() || parallelWork < 0 || _isParallelReSetProcessWaiting || openerSetUpToJoin() ||
        goesOnToTheNextShare())
        return stations;
    // As the unit waits before its next work: one that stays only for parts that this unit is to take holds it not.
    const Symbol processId = _workInfo.PreviousProcessId;
    Model().ForEachParallelWorkUnit(parallelWork, [&](const Ptr<WorkUnit>& unit) {
        if (unit.Get() == this || (unit->StaysForPartnerParts() && unit->HasPartsLeftFor(processId)))
            return;
        if (!stations.Contains(unit->Owner()))
            stations.push_back(unit->Owner());
    });
    return stations;
}

bool WorkUnit::canStartParallelWork(CpnTransition& working, double now)
{
    if (parallelWorkCount() <= 0 || _workInfo.ParallelWorkIndex < 0)
        return true;
    // The last unit to join wakes the others.
    if (!holdsAllItsUnits())
        return false;
    const int parallelWork = _workInfo.ParallelWorkIndex;
    const auto opener = _workInfo.ParallelWorkUnit;
    _isSatisfiedParallelCount = true;
    _gatheredParallelWork = parallelWork;

    double startTime = 0.0;
    if (!opener || opener->IsSatisfiedParallelWorkCondition(CurrentProcess(), *_owner, now, startTime))
        return true;
    if (startTime >= 0.0)
        Model().WaitUntil(working, startTime);
    else
        opener->WorkingTransition()->EvaluateAfterFiring(working);
    return false;
}

/// A unit that set up for a partner process before joining is not yet one of the parallel work's units, and the link
/// waits in its work info, through the set-up and into the Previous fields when the set-up is done, until it takes up
/// the work. This is the unit that it set up to join, if any, the partner process that it set up for and the parallel
/// work that called for it.
Ptr<WorkUnit> WorkUnit::openerSetUpToJoin(Symbol* partnerProcess, int* parallelWork) const
{
    const bool isChosen = _workInfo.HasCurrentProcess();
    const auto setup = incidentalProcess(isChosen ? _workInfo.ProcessId : _workInfo.PreviousProcessId);
    if (!setup || !setup->IsStartOrChangeStartup())
        return nullptr;
    if (partnerProcess)
        *partnerProcess = setup->ParentProcess;
    if (parallelWork)
        *parallelWork = isChosen ? _workInfo.ParallelWorkIndex : _workInfo.PreviousParaWorkIndex;
    return isChosen ? _workInfo.ParallelWorkUnit : _workInfo.PreviousParaWorkUnit;
}

/// A unit joins a call for each partner process, and a further one for each share of the parts made for it that is
/// still to be taken; one set-up does: a unit has joined for it already, or another place of the station has set up
/// for it. A place that set up for an earlier call of the same unit, which another station answered, takes its next
/// call in the same way.
bool WorkUnit::isPartnerTaken(const WorkUnit& opener, Symbol processId) const
{
    if (opener._answeredPartners.Contains(processId) && !opener.HasPartsLeftFor(processId))
        return true;
    return std::ranges::any_of(_owner->WorkUnits(), [&](const Ptr<WorkUnit>& unit) {
        Symbol partnerProcess;
        return unit.Get() != this && unit->openerSetUpToJoin(&partnerProcess).Get() == &opener &&
               partnerProcess == processId;
    });
}

/// A work may call a station for several partner processes, as when one profile is cut twice at a saw of two places:
/// the call stands until a unit has joined for each of them, and has taken all the parts made for it.
bool WorkUnit::callsStationStill(Ptr<WorkStation> station) const
{
    return std::ranges::any_of(WorkTargetPlacement()->NextParallelWorkInfos, [&](const ParallelWorkInfo& partner) {
        return partner.DelaytimeTable.Contains(station) &&
               (!_answeredPartners.Contains(partner.ProcessId) || HasPartsLeftFor(partner.ProcessId));
    });
}

bool WorkUnit::HasPartsLeftFor(Symbol processId) const
{
    return std::ranges::any_of(_partsLeftForPartners, [&](const Ref<CpnToken>& token) {
        return token->PartItem()->PostProcess() == processId;
    });
}

/// After a set-up for a partner process: the unit it was set up to join, while that one still calls this station for
/// the process. Its call may be a later one than the unit set up for, if another station answered that one; the
/// unit is set up for this one as well.
Ptr<WorkUnit> WorkUnit::openerStillToJoin(Symbol processId)
{
    const Ptr<WorkUnit> opener = _workInfo.PreviousParaWorkUnit;
    if (!opener || !_owner->ReservedParallelWorkUnits.Contains(opener) ||
        !(Model().ContainsParallelWorkUnit(opener->CurrentParallelWorkIndex(), *opener) ||
          opener->HasPartsLeftFor(processId)))
        return nullptr;
    const auto placement = opener->WorkTargetPlacement();
    return placement && findPartner(*placement, processId) ? opener : nullptr;
}

bool WorkUnit::IsSatisfiedParallelWorkCondition(Symbol processId, WorkStation& station, double now, double& eventTime)
{
    const auto placement = WorkTargetPlacement();
    if (!placement)
        return true;
    for (const ParallelWorkInfo& partner : placement->NextParallelWorkInfos) {
        const double delay = partner.ProcessId == processId ? partner.GetDelaytime(station) : 0.0;
        if (delay < 0.0 && worksInParallelWork()) {
            eventTime = delay;
            return false;
        }
        if (delay <= 0.0)
            continue;
        // A rest that the clock cannot tell from nothing would never be waited out.
        const double worked = workedTimeOfOpeningWork(now);
        if (delay > worked && delay + now - worked > now) {
            eventTime = delay + now - worked;
            return false;
        }
    }
    return true;
}

/// How long the opening unit has worked at its linked work. A work taken up again counts its earlier stretches, but
/// not the running one twice: its placement books a stretch as it begins. A work that a break or a failure has cut,
/// and that waits to go on, has worked what its stretches booked.
double WorkUnit::workedTimeOfOpeningWork(double now)
{
    Placement& placement = *WorkTargetPlacement();
    if (!worksInParallelWork())
        return now - placement.EndTime.value_or(0.0) + _workInfo.PreviousCycleTime;
    if (_startTime >= 0.0)
        return now - _startTime + _workedBeforeStretch;
    if (_workInfo.Place && resumesCycle(CurrentProcess()))
        return executedTime(*_workInfo.Place);
    const auto setup = incidentalProcess(CurrentProcess());
    const auto parked = setup ? _processor.GetPlacement(setup->ParentProcess) : nullptr;
    return parked ? executedTime(*parked) : 0.0;
}

/// The partners start before this work ends, so the parts they consume are made now and the others at the end.
void WorkUnit::createOutputPartTokensIfParallelWork(double now)
{
    const Placement& placement = *_workInfo.Place;
    if (placement.NextParallelWorkInfos.IsEmpty() || !_workInfo.OutputParts)
        return;
    for (const Ref<Part>& part : *_workInfo.OutputParts) {
        if (!part->IsFinal && findPartner(placement, part->ProcessId))
            createOutputPartTokensForParallelWork(*part, now);
        else
            _outputParts.push_back(part);
    }
}

void WorkUnit::createOutputPartTokensForParallelWork(const Part& part, double now)
{
    moveParts(_partsCarriedForPartners, _partsLeftForPartners, part.Id, part.ProcessId);
    const int orderIndex = _workInfo.OrderIndex;
    const Symbol orderId = orderBook().Plan().InquireOrderId(orderIndex);
    const bool isRush = orderBook().IsRushProduct(CurrentProcess(), orderIndex);
    const int pieces = CeilingToInt(part.Quantity * _workInfo.ProcessRate);
    const bool isBatch = Model().IsBatchProcessingForEachOrder();

    for (int left = isBatch ? 1 : pieces; left > 0; --left) {
        auto token =
            MakeRef<CpnToken>(part.Id, Model().NextTokenCount(), _owner->Location()->Clone(), CpnTokenType::Part);
        token->SetTime(now);
        token->StartWork();
        token->SetPartItem(MakeRef<PartInfo>(part.Name, Id(), CurrentProcess(), part.ProcessId, isBatch ? pieces : 1,
                                             orderId, orderIndex, isRush, false));
        _reservedOutputParts.push_back(token);
        _partsLeftForPartners.push_back(token);
        Model().AddPartToken(*token);
    }
}

/// Where fewer are left than the partner takes at a time, it takes them all. What is left after a whole share, too few
/// for a work of their own, is carried over to the unit's next linked work, whose first share takes them with its own.
void WorkUnit::GetReservedInputTokens(const Part& input, int pieces, engine::WorkInfo& partnerWork)
{
    const auto isFor = [&](const Ref<CpnToken>& token) { return isPartFor(*token, input.Id, partnerWork.ProcessId); };
    const int left = static_cast<int>(std::ranges::count_if(_partsLeftForPartners, isFor));
    const int taken = pieces <= 0 || left < pieces ? left : pieces;
    TokenList share;
    moveParts(_partsLeftForPartners, share, input.Id, partnerWork.ProcessId, taken);
    for (const Ref<CpnToken>& token : share) {
        partnerWork.InputPartTokens.Add(token);
        token->SetPlace(_owner->ReceivedPlace());
    }
    if (const int rest = left - taken; rest > 0 && rest < pieces)
        moveParts(_partsLeftForPartners, _partsCarriedForPartners, input.Id, partnerWork.ProcessId);
}

void WorkUnit::AddToAttachedPartTokens(const engine::WorkInfo& workInfo)
{
    for (const Ref<CpnToken>& token : workInfo.InputPartTokens) {
        token->SetIsAttached(true);
        _attachedPartTokens.Add(token);
    }
}

void WorkUnit::TryUpdateAttachedPartTokens()
{
    if (_attachedPartTokens.IsEmpty() ||
        (!_incProcesses.IsEmpty() && _incProcesses.front()->PartStatusCode == PartStatusCode::Attach))
        return;
    for (const Ref<CpnToken>& token : _attachedPartTokens)
        token->SetIsAttached(false);
    _attachedPartTokens.Clear();
}

} // namespace quorvik::engine
