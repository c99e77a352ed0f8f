#include "engine/run/carrier_account.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine::carrier_account {

namespace {

using Hold = models::Standstill::Hold;

/// The largest number of free parts of the kanban's part that lie together at the station, of which a bin is
/// filled.
int partsForABin(const KsController& controller, const KsKanban& kanban, const Station& station)
{
    const Ptr<const List<Symbol>> partIds = controller.GetPartIds(kanban.PartName());
    if (!partIds || !station.RoutedPlace())
        return 0;
    // Where orders go in batches a token holds a whole batch, and the bin counts pieces.
    const bool countsPieces = station.Model().IsBatchProcessingForEachOrder();
    int most = 0;
    for (const Symbol partId : *partIds) {
        const Ptr<TokenList> tokens = station.RoutedPlace()->GetKeyTokens(partId);
        if (!tokens)
            continue;
        int free = 0;
        for (const Ref<CpnToken>& token : *tokens)
            if (!KsKanban::IsBound(*token))
                free += countsPieces ? token->BatchCount() : 1;
        most = std::max(most, free);
    }
    return most;
}

/// A full bin that waits at the post of a station to be carried where its kanban leads, which has no room for the
/// whole of it: no worker sets off with it until there is. A production kanban travels with the bin it ordered. The
/// other full bins of the kanban there wait for the same room behind the first, so the kanban is told once.
void addBinWaitingForRoom(models::Standstill& standstill, const KsController& controller, const KsPostUnit& post)
{
    SlotSet<Ptr<const KsKanban>> told;
    for (const Ref<CpnToken>& token : post.WaitTransportKanbanPlace().Tokens()) {
        const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
        if (!kanban || !kanban->ToStation() || token->IsMoving() || token->RoutedTo() || told.Contains(kanban))
            continue;
        const Ptr<const KsKanban::TokenSet> bin = kanban->GetTargetPartTokens(*token);
        if (!bin || bin->IsEmpty())
            continue;
        const Station& to = *kanban->ToStation();
        // Where orders go in batches a token holds a whole batch, and the room is for its pieces.
        const bool countsPieces = to.Model().IsBatchProcessingForEachOrder();
        SlotMap<Symbol, int> byPart;
        int pieces = 0;
        for (const Ref<CpnToken>& part : *bin) {
            const int count = countsPieces ? part->BatchCount() : 1;
            byPart.GetOrAdd(part->PartId()) += count;
            pieces += count;
        }
        const bool fits = std::ranges::all_of(
            byPart, [&](const auto& entry) { return to.Buffer().HasFreeSpace(entry.first, entry.second, pieces); });
        if (fits)
            continue;
        told.Add(kanban);
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::RoomForLoad;
        held.Detail = kanban->Id().Text();
        held.At = to.Name().Text();
        held.Wanted = pieces;
    }
}

/// Whether a bin of the kanban is larger than the station's room behind for each of its parts, so that it never fills
/// there. Where orders go in batches a token holds a whole batch, which is put behind where one place is free.
bool binBeyondRoomBehind(const KsController& controller, const KsKanban& kanban, const Station& station)
{
    const Ptr<const List<Symbol>> partIds = controller.GetPartIds(kanban.PartName());
    return partIds && !station.Model().IsBatchProcessingForEachOrder() &&
           std::ranges::all_of(*partIds, [&](Symbol partId) {
               const int room = station.Buffer().GetBackCapacity(partId);
               return room >= 0 && room < kanban.Number();
           });
}

/// A kanban that waits at the station until a full bin of its parts lies there, if one does not; at a period's end,
/// only one whose bin never fills there. Its other cards there wait behind the first, which takes the parts that lie
/// there; the kanban is told once, as the parts are.
void addUnfilledBin(models::Standstill& standstill, const KsController& controller, const KsKanban& kanban,
                    const Station& station, SlotSet<Ptr<const KsKanban>>& told, bool periodEnd)
{
    if (!told.Add(&kanban))
        return;
    // A kanban of no parts is full as it is, yet its bin never takes a part, nor does its order make one.
    if (kanban.Number() < 1) {
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::KanbanOfNoParts;
        held.Detail = kanban.Id().Text();
        held.Wanted = kanban.Number();
        return;
    }
    const int there = partsForABin(controller, kanban, station);
    if (there >= kanban.Number() || (periodEnd && !binBeyondRoomBehind(controller, kanban, station)))
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = controller.Name().Text();
    held.Hold = Hold::FullBin;
    held.Detail = kanban.Id().Text();
    held.At = station.Name().Text();
    held.Wanted = kanban.Number();
    held.Held = there;
}

/// The parts that lie free at the station a withdrawal kanban takes them from, where the kanban system has no card of
/// it at all, none set out at a post at the start: no bin of them is ever carried, and the station that makes them
/// stops once its room behind is full. A leveling kanban's cards are made as its timetable calls for them,
/// until it has none left.
void addPartsWithoutWithdrawalKanban(models::Standstill& standstill, const CpnModel& model,
                                     const KsController& controller)
{
    // A leveling kanban has none once its timetable has no card of it left to make.
    const auto timetabled = [&](const KsKanban& kanban) {
        return std::ranges::any_of(controller.PostUnits(), [&](const auto& entry) {
            return std::ranges::any_of(entry.second->GenerateEvents(), [&](const KsPostUnit::GenerateEvent& event) {
                return event.Kanban.Get() == &kanban;
            });
        });
    };
    for (const auto& [id, kanban] : controller.Kanbans()) {
        if (kanban->IsProduction() || (kanban->IsLeveling() && timetabled(*kanban)) || !kanban->FromStation() ||
            std::ranges::any_of(model.KanbanTokens(), [&](const Ref<CpnToken>& card) { return card->Name() == id; }))
            continue;
        const int parts = partsForABin(controller, *kanban, *kanban->FromStation());
        if (parts == 0)
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::NoWithdrawalKanban;
        held.At = kanban->FromStation()->Name().Text();
        held.Wanted = parts;
    }
}

/// The kanbans that are not electrical and lie empty at the post of the station where their bins were taken, to go
/// back for the next: a worker carries a kanban only with the bin bound to it, so that none of them ever goes. An
/// electrical kanban goes back by itself, and a leveling kanban ends where its bin is used.
void addKanbansLeftBehind(models::Standstill& standstill, const KsController& controller, const Station& station,
                          const KsPostUnit& post)
{
    SlotSet<Ptr<const KsKanban>> told;
    for (const Ref<CpnToken>& token : post.WaitTransportKanbanPlace().Tokens()) {
        const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
        if (!kanban || kanban->IsElectrical() || kanban->IsLeveling() || kanban->ToStation().Get() != &station ||
            !kanban->FromStation() || token->IsMoving() || told.Contains(kanban))
            continue;
        const Ptr<const KsKanban::TokenSet> bin = kanban->GetTargetPartTokens(*token);
        if (bin && !bin->IsEmpty())
            continue;
        told.Add(kanban);
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::KanbanLeftBehind;
        held.Detail = kanban->Id().Text();
        held.At = station.Name().Text();
        held.Towards = kanban->FromStation()->Name().Text();
    }
}

} // namespace

/// The kanbans that wait at the station they take parts from, or where a production kanban's are made, until a full
/// bin of them lies there; a bin that is not full never goes. A full one that waits there to be carried away may
/// find no room where it is to go. At a period's end, only the bins that never fill, as the room behind is smaller,
/// and the parts kept for a withdrawal kanban that the system lacks, which never go either. Kanbans that are not
/// electrical and lie empty where their bins were taken never go back for the next, and are told at both.
void addUnfilledBins(models::Standstill& standstill, CpnModel& model, bool periodEnd)
{
    SlotSet<Ptr<const KsController>> systems;
    for (const auto& [id, worker] : model.Workers()) {
        const auto* carrier = dynamic_cast<const KsWorker*>(&*worker);
        if (!carrier || !systems.Add(&carrier->KsController()))
            continue;
        const KsController& controller = carrier->KsController();
        addPartsWithoutWithdrawalKanban(standstill, model, controller);
        for (const auto& [station, post] : controller.PostUnits()) {
            SlotSet<Ptr<const KsKanban>> told;
            for (const Ref<CpnToken>& token : post->InputedWithKanbanPlace().Tokens()) {
                const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
                if (kanban && kanban->FromStation() == station)
                    addUnfilledBin(standstill, controller, *kanban, *station, told, periodEnd);
            }
            // A production kanban orders the batch of its bin at the station that makes it, where it waits, issued
            // to the station's work or behind the one that is, until the whole batch lies there; at the station it
            // brings the bin to, it only waits to go back for more.
            for (const CpnPlace* place : {&post->SelectPrdKanbanPlace(), &post->InputedPrdKanbanPlace()}) {
                for (const Ref<CpnToken>& token : place->Tokens()) {
                    const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
                    if (kanban && kanban->IsProduction() && kanban->ToStation() != station && !token->IsMoving())
                        addUnfilledBin(standstill, controller, *kanban, *station, told, periodEnd);
                }
            }
            if (!periodEnd)
                addBinWaitingForRoom(standstill, controller, *post);
            addKanbansLeftBehind(standstill, controller, *station, *post);
        }
    }
}

} // namespace quorvik::engine::carrier_account
