/*
 * Tests a kanban loop from the binding of part batches, through the controller's choice of kanbans
 * for a transport, to the guards of the posts that pass kanban tokens on. Guards are called
 * directly, with no simulation run, so a test reads the outcome from the targets they leave on the
 * output arcs and from the marks on the tokens. A kanban token refers to its kanban by id, while a
 * bound batch belongs to the single token it was bound for. Stations, controller, kanbans and
 * posts live in one floor model; kanbans and posts are added to the controller, through which
 * posts find each other.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/process_definition.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "shop_floor.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

/// A kanban system of two stations, put together by hand.
class KanbanParts : public testing::Test
{
protected:
    // The extra place has no bound, so a test can put in as many parts as it likes without a
    // capacity getting in the way of the binding.
    KanbanParts()
        : saw(floor.AddStation("Saw", 0, 0)), drill(floor.AddStation("Drill", 10, 0)),
          controller(*floor.Model().Make<KsController>("Loop"_sym, "Loop"_sym, "Loop"_sym, ""_sym, floor.Model())),
          place(*floor.Model().Make<CpnPlace>("waiting"_sym, MakeRef<CpnLocation>(), UNBOUNDED))
    {
    }

    // `number` is the batch size. The kanban runs from the saw to the drill, stands for "board"
    // and is not electrical; tests that need another part, route or kind build theirs by hand.
    // Adding it to the controller also fixes its rank, since kanbans are served in the order of
    // registration.
    KsKanban& kanban(std::string_view id, int number, KsKanbanCode type = KsKanbanCode::WithdrawalKanban)
    {
        KsKanban& made = *floor.Model().Make<KsKanban>(Symbol(id), type, number, "board"_sym, false, &saw, &drill);
        controller.AddKanban(made);
        return made;
    }

    // The post's id is the station's id plus ".post", and the names of arcs it ties to the station
    // are built on that id. It is entered with the controller, for lookups by station, and its
    // places and transitions are registered with the model.
    KsPostUnit& post(WorkStation& station)
    {
        KsPostUnit& made = *floor.Model().Make<KsPostUnit>(Symbol(station.Id().Text() + ".post"), station.Name(),
                                                           station.Id(), station, &controller, floor.Model());
        controller.AddKstPostUnit(station, made);
        floor.Model().RegisterCpnElements(made);
        return made;
    }

    /// Parts of one id, in a group of the place; `name` is the part name they stand for.
    List<Ref<CpnToken>> addParts(std::string_view id, int count, std::string_view name = "board")
    {
        List<Ref<CpnToken>> parts;
        for (int i = 0; i < count; ++i) {
            const auto part = MakeRef<CpnToken>(Symbol(id), floor.Model().NextTokenCount(), CpnTokenType::Part);
            // The token id decides the group a part falls into, but a kanban is matched by the
            // part name held here. The two are independent: groups "a" and "b" can both stand for
            // "board".
            part->SetPartItem(MakeRef<PartInfo>(Symbol(name), Symbol(), Symbol()));
            place.Add(part, false);
            parts.push_back(part);
        }
        return parts;
    }

    /// Parts that the station has made, ready to leave; `name` is the part name they stand for.
    void routeParts(Station& station, int count, std::string_view name)
    {
        // These parts share one token id whatever their name, so boards and planks can be told
        // apart by the part item alone. The routed place is an input of the post's releasing
        // transition.
        for (int i = 0; i < count; ++i) {
            const auto part = MakeRef<CpnToken>(ShopFloor::PART, floor.Model().NextTokenCount(), CpnTokenType::Part);
            part->SetPartItem(MakeRef<PartInfo>(Symbol(name), Symbol(), Symbol()));
            station.RoutedPlace()->Add(part, false);
        }
    }

    // Each call gives a new token with the same kanban id. Keep the reference if the batch is to
    // be looked up again: a second token of the same kanban has no part in the first one's batch.
    Ref<CpnToken> kanbanToken(const KsKanban& of) const
    {
        return MakeRef<CpnToken>(of.Id(), CpnToken::NO_ID, CpnTokenType::Kanban);
    }

    /// A process whose every execution gives so many pieces of each part name.
    PbomNode& process(std::string_view id, const List<std::pair<std::string_view, int>>& outputs = {})
    {
        // The quantity is the number of pieces per execution. A part name may occur more than once
        // in the list, and its quantities then count together.
        PartList parts;
        for (const auto& [name, quantity] : outputs)
            parts.push_back(MakeRef<Part>(Symbol(name), Symbol(name), quantity, "next"_sym, false));
        return *floor.Model().Make<PbomNode>(ProcessDefinition{.Id = Symbol(id), .Outputs = std::move(parts)});
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // stations, the controller and the place are all obtained from the floor.
    ShopFloor floor;
    WorkStation& saw;
    WorkStation& drill;
    KsController& controller;
    CpnPlace& place;
};

TEST_F(KanbanParts, ABatchIsBoundWholeFromTheFirstGroupThatHoldsItFree)
{
    KsKanban& three = kanban("K", 3);
    const List<Ref<CpnToken>> few = addParts("a", 2);
    const List<Ref<CpnToken>> many = addParts("b", 5);
    const Ref<CpnToken> card = kanbanToken(three);

    // Group "a" comes first but has 2 parts for a batch of 3, so it is passed over whole and none
    // of its parts is marked. Group "b" gives its first three. A bound part is recognised by its
    // option being set.
    ASSERT_TRUE(three.TryAddTargetTokens(*card, place));
    const auto bound = three.GetTargetPartTokens(*card);
    ASSERT_TRUE(bound);
    EXPECT_THAT(List<Ref<CpnToken>>(bound->begin(), bound->end()), ElementsAre(many[0], many[1], many[2]));
    EXPECT_FALSE(few[0]->Option());
    EXPECT_TRUE(many[2]->Option());
    EXPECT_FALSE(many[3]->Option());

    // Bound parts are neither counted nor taken again: two are left free, too few for another batch.
    const Ref<CpnToken> second = kanbanToken(three);
    EXPECT_FALSE(three.TryAddTargetTokens(*second, place));
    // A failed attempt leaves an empty batch for its token, while a token that was never tried
    // gives null. Callers have to tell the two apart before they read the batch.
    ASSERT_TRUE(three.GetTargetPartTokens(*second));
    EXPECT_TRUE(three.GetTargetPartTokens(*second)->IsEmpty());
    EXPECT_FALSE(three.GetTargetPartTokens(*kanbanToken(three)));

    // Clearing empties the batch but keeps the token's entry, so the lookup gives an empty list
    // and not null.
    three.ClearTargetParts(*card);
    EXPECT_TRUE(three.GetTargetPartTokens(*card)->IsEmpty());
}

TEST_F(KanbanParts, AGroupOfAnotherPartOrAKanbanWithoutABatchBindsNothing)
{
    KsKanban& two = kanban("K", 2);
    // Both calls use the id "a", so the plank lies in front of three boards in one group. Two
    // boards would do for the batch, yet the group as a whole is turned down.
    addParts("a", 1, "plank");
    addParts("a", 3);
    EXPECT_FALSE(two.TryAddTargetTokens(*kanbanToken(two), place));

    // A batch of 0 would be met by any group at all, so it has to be refused outright, even with
    // four matching parts free.
    KsKanban& none = kanban("Z", 0);
    addParts("c", 4);
    EXPECT_FALSE(none.TryAddTargetTokens(*kanbanToken(none), place));
}

TEST_F(KanbanParts, PartsAlreadyBoundOrOnTheirWayAreNotFree)
{
    KsKanban& three = kanban("K", 3);
    const List<Ref<CpnToken>> group = addParts("a", 4);
    // Two of the four parts carry a mark, which leaves 2 free for a batch of 3.
    group[0]->SetOption(MakeRef<KsKanbanMark>(three));
    group[1]->SetOption(MakeRef<KsKanbanMark>(three));
    EXPECT_FALSE(three.TryAddTargetTokens(*kanbanToken(three), place));

    // A worker is taking two of five free parts out of the place: the three others make the batch.
    const List<Ref<CpnToken>> others = addParts("b", 5);
    others[0]->StartMove();
    others[2]->StartMove();
    const Ref<CpnToken> card = kanbanToken(three);
    ASSERT_TRUE(three.TryAddTargetTokens(*card, place));
    const auto bound = three.GetTargetPartTokens(*card);
    // The batch need not be contiguous: parts 1, 3 and 4 are taken around the moving 0 and 2. A
    // moving part is skipped for its movement alone, as it carries no option.
    EXPECT_THAT(List<Ref<CpnToken>>(bound->begin(), bound->end()), ElementsAre(others[1], others[3], others[4]));
    EXPECT_FALSE(others[0]->Option());
}

/// A kanban of 10 orders as many executions as make up its batch, and remembers the figure for the process.
TEST_F(KanbanParts, AProductionKanbanOrdersTheExecutionsThatMakeUpItsBatch)
{
    struct Case
    {
        List<std::pair<std::string_view, int>> Outputs;
        int Executions;
    };
    KsKanban& ten = kanban("P", 10, KsKanbanCode::ProductionKanban);
    // The executions are the batch of 10 divided by the boards per execution, rounded up: 10 / 3
    // gives 4, and 11 boards at once still need 1. Boards listed twice add up, 1 + 2 = 3, so 4
    // again. A process that yields no boards counts as one per execution, hence 10.
    const List<Case> cases{{{{"board", 3}}, 4},
                           {{{"board", 1}}, 10},
                           {{{"plank", 4}}, 10},
                           {{{"board", 5}}, 2},
                           {{{"board", 1}, {"plank", 7}, {"board", 2}}, 4},
                           {{{"board", 11}}, 1}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(number);
        // Each case gets a process id of its own, because the figure is remembered per process and
        // a reused one would answer with the result of an earlier case.
        EXPECT_EQ(ten.CalculateRequireNumber(process("p" + std::to_string(number++), c.Outputs)), c.Executions);
    }

    PbomNode& cut = process("cut", {{"board", 3}});
    ASSERT_EQ(ten.CalculateRequireNumber(cut), 4);
    // With 3 + 7 = 10 boards per execution a fresh calculation would give 1. The answer stays 4,
    // so outputs have to be complete before the first call for a process.
    cut.AppendOutputParts({MakeRef<Part>("board"_sym, "board"_sym, 7, "next"_sym, false)}, "next"_sym);
    EXPECT_EQ(ten.CalculateRequireNumber(cut), 4);
}

TEST_F(KanbanParts, AWithdrawalKanbanServesTheFirstPairOfAChainBetweenItsStations)
{
    WorkStation& sander = floor.AddStation("Sander", 20, 0);
    KsKanban& withdrawal = kanban("W", 2);
    // Only A to B is served, from saw to drill. B to C fails although the stations match, and the
    // right pair fails when the stations are swapped or the consumer is another one. The
    // production query says no to a withdrawal kanban in any case.
    withdrawal.AddRelatedProcesses({&process("A"), &process("B"), &process("C")});

    EXPECT_TRUE(withdrawal.IsTargetWithdrawalKanban("A"_sym, "B"_sym, &saw, &drill));
    EXPECT_FALSE(withdrawal.IsTargetWithdrawalKanban("B"_sym, "C"_sym, &saw, &drill));
    EXPECT_FALSE(withdrawal.IsTargetWithdrawalKanban("A"_sym, "B"_sym, &drill, &saw));
    EXPECT_FALSE(withdrawal.IsTargetWithdrawalKanban("A"_sym, "B"_sym, &saw, &sander));
    EXPECT_FALSE(withdrawal.IsTargetProductionKanban("A"_sym, "B"_sym, &saw, &drill));
}

/// The chain cut at the saw, bored at the drill, sanded at the sander: its ends are tied to the kanban's stations,
/// the boring to where it is placed.
TEST_F(KanbanParts, AProductionKanbanServesEachStepOfItsChainAtTheStationsOfTheStep)
{
    WorkStation& sander = floor.AddStation("Sander", 20, 0);
    KsKanban& production =
        *floor.Model().Make<KsKanban>("P"_sym, KsKanbanCode::ProductionKanban, 2, "board"_sym, false, &saw, &sander);
    controller.AddKanban(production);
    PbomNode& bore = process("Bore");
    // Bore is a middle step, so neither station of the kanban says where it is done; this
    // placement is what ties it to the drill.
    bore.AddPlacements(&drill, {});
    production.AddRelatedProcesses({&process("Cut"), &bore, &process("Sand")});

    struct Case
    {
        std::string_view From;
        std::string_view To;
        Ptr<Station> FromStation;
        Ptr<Station> ToStation;
        bool Served;
    };
    // A pair is served if its steps are neighbours in the chain and both stations fit. Cut to Bore
    // needs saw and drill; the drill in place of the saw fails, since Cut belongs to the kanban's
    // own first station. Cut to Sand fails even with the right end stations, because it leaps over
    // Bore.
    for (const Case c : {Case{"Cut", "Bore", &saw, &drill, true}, Case{"Bore", "Sand", &drill, &sander, true},
                         Case{"Cut", "Bore", &drill, &drill, false}, Case{"Bore", "Sand", &saw, &sander, false},
                         Case{"Bore", "Sand", &drill, &drill, false}, Case{"Cut", "Sand", &saw, &sander, false}}) {
        SCOPED_TRACE(std::string(c.From) + "-" + std::string(c.To));
        EXPECT_EQ(production.IsTargetProductionKanban(Symbol(c.From), Symbol(c.To), c.FromStation, c.ToStation),
                  c.Served);
    }
    EXPECT_FALSE(production.IsTargetWithdrawalKanban("Cut"_sym, "Bore"_sym, &saw, &drill));

    // Transports serve the kanbans in the order they were registered; a withdrawal kanban of the same pair comes
    // after the production kanban registered before it.
    KsKanban& withdrawal =
        *floor.Model().Make<KsKanban>("W"_sym, KsKanbanCode::WithdrawalKanban, 2, "board"_sym, false, &drill, &sander);
    // Tied to Sand2 at first, so the pair Bore to Sand2 finds this kanban alone, the production
    // chain ending in Sand. Once it is tied to Bore and Sand as well, both kanbans answer for that
    // pair.
    withdrawal.AddRelatedProcesses({&bore, &process("Sand2")});
    controller.AddKanban(withdrawal);
    const auto served = controller.GetTargetKanbans("Bore"_sym, drill.Id(), "Sand2"_sym, sander.Id());
    ASSERT_TRUE(served);
    EXPECT_THAT(*served, ElementsAre(&withdrawal));
    withdrawal.AddRelatedProcesses({&bore, &process("Sand")});
    EXPECT_THAT(*controller.GetTargetKanbans("Bore"_sym, drill.Id(), "Sand"_sym, sander.Id()),
                ElementsAre(&production, &withdrawal));
}

TEST_F(KanbanParts, TheControllerFindsNoKanbanForATransportWithoutChains)
{
    // A kanban registered without related processes matches no transport, although its stations
    // fit. The result is null and not an empty list, and the lookups by station likewise give null
    // while the saw has no post.
    kanban("K", 2);
    EXPECT_FALSE(controller.GetTargetKanbans("p1"_sym, saw.Id(), "p2"_sym, drill.Id()));
    EXPECT_FALSE(controller.GetKsPostUnit(&saw));
    EXPECT_FALSE(controller.GetWaitTransportKanbanPlace(&saw));
    EXPECT_FALSE(controller.GetReceiveKanbanTransition(&saw));
}

TEST_F(KanbanParts, APostStandsBesideItsStationAndFeedsItsWork)
{
    const KsPostUnit& unit = post(saw);
    EXPECT_EQ(unit.Type(), ElementType::AgentUnit);
    ASSERT_EQ(unit.Places().Count(), 5);
    ASSERT_EQ(unit.Transitions().Count(), 4);
    EXPECT_EQ(unit.PlaceAt(KsPostUnit::PLACE_SINK_KANBAN).TypeCode(), CpnPlaceTypeCode::SinkPlace);
    EXPECT_EQ(controller.GetWaitTransportKanbanPlace(&saw).Get(), &unit.WaitTransportKanbanPlace());

    List<Symbol> releaseInputs;
    // The releasing transition draws on two places of the post and on the routed and worked places
    // of the station. The order of the arcs is checked too, since ElementsAre compares position by
    // position.
    for (const Ptr<CpnInpArc> arc : unit.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN).InpArcs())
        releaseInputs.push_back(arc->Tail()->Name());
    EXPECT_THAT(releaseInputs, ElementsAre(unit.PlaceAt(1).Name(), unit.PlaceAt(2).Name(), saw.RoutedPlace()->Name(),
                                           saw.WorkedPlace()->Name()));
    // The issued kanban has each work unit look again at what it may start.
    const Ptr<WorkUnit> first = saw.WorkUnits().front();
    const CpnTransition& setProcess = first->TransitionAt(0);
    EXPECT_EQ(setProcess.InpArcs().back()->Name(), Symbol("Saw.post." + first->Id().Text() + "_0inparc.setproc"));
}

TEST_F(KanbanParts, ALevelingScheduleKeepsItsValidEntriesInOrderOfTime)
{
    KsPostUnit& unit = post(drill);
    KsKanban& leveled = kanban("L", 5, KsKanbanCode::LevelingWithdrawalKanban);
    // An entry reads day:hour:minute+count. Those without a day, a count or readable digits, and
    // those with a count of 0, give no event and do not stop the rest. "1:0:30+4" becomes 86,400 +
    // 1,800 = 88,200 s with four kanbans, and "0:0:0+1" is valid at time 0.
    unit.RegisterLwKanbanSchedule("port"_sym, leveled,
                                  {"IGNORED", "", "LEVELING", "0:8:00+2", "8:00+2", "0:8:xx+2", "0:8:00", "0:8:00+0",
                                   "1:0:30+4", "0:8:00+1", "0:0:0+1"});
    List<std::pair<int, double>> events;
    for (const KsPostUnit::GenerateEvent& event : unit.GenerateEvents())
        events.emplace_back(event.Count, event.Time);
    // Of two events at one time, the later registered goes first.
    EXPECT_THAT(events,
                ElementsAre(std::pair(1, 0.0), std::pair(1, 28800.0), std::pair(2, 28800.0), std::pair(4, 88200.0)));
    EXPECT_TRUE(unit.TransitionAt(KsPostUnit::TRANS_OUTPUT_LWTH_KANBAN).IsInitTarget());
}

TEST_F(KanbanParts, ACopyKeepsThePendingEventsWithTheCopiesOfTheirKanbans)
{
    KsPostUnit& unit = post(drill);
    KsKanban& leveled = kanban("L", 5, KsKanbanCode::LevelingWithdrawalKanban);
    unit.AddGenerateEvent(&leveled, 2, 30600.0);

    models::RenderingResult result(models::ExecMode::Minimum);
    // The model is copied first, because the controller's copy is made inside it and its kanbans
    // must point to the stations of the run. `run` owns the copied model, so it has to outlive the
    // pointers taken from it below.
    const std::unique_ptr<CpnModel> run = floor.Model().Clone(result);
    const Ptr<KsController> copy = controller.CloneKsController(*run);
    controller.TakeOver(*run, *copy);
    const Ptr<KsPostUnit> copiedPost = copy->GetKsPostUnit(run->GetStation("Drill"_sym));
    ASSERT_TRUE(copiedPost);
    EXPECT_EQ(copiedPost->KsController(), copy);
    ASSERT_EQ(copiedPost->GenerateEvents().Count(), 1);
    // An event refers to its kanban by pointer. The copy's event has to lead to the kanban of the
    // same id in the copied controller, and that kanban to the copied drill; otherwise the run
    // would work on objects of the source model.
    EXPECT_EQ(copiedPost->GenerateEvents()[0].Kanban, copy->GetKanban("L"_sym));
    EXPECT_NE(copy->GetKanban("L"_sym).Get(), &leveled);
    EXPECT_EQ(copy->GetKanban("L"_sym)->ToStation(), run->GetStation("Drill"_sym));
    EXPECT_EQ(unit.KsController().Get(), &controller);
}

/// A post takes in only the kanbans sent to it; the rest of what lies before it stays where it is.
TEST_F(KanbanParts, APostTakesInTheKanbansRoutedToItBySort)
{
    KsPostUnit& atSaw = post(saw);
    KsPostUnit& atDrill = post(drill);
    KsKanban& production = kanban("P", 2, KsKanbanCode::ProductionKanban);
    KsKanban& withdrawal = kanban("W", 2);
    CpnTransition& receive = atSaw.ReceiveKanbanTransition();
    CpnPlace& sent = atDrill.WaitTransportKanbanPlace();
    // The saw's receiving transition sees the kanbans waiting at the drill's post only through
    // this arc.
    floor.Model().CreateInputArc("Drill.Saw.transkanban"_sym, receive, sent);
    EXPECT_EQ(atSaw.ReceiveKanbanGuard(receive, 0.0), CpnGuardCode::DisableStartFiring);

    const Ref<CpnToken> forDrill = kanbanToken(withdrawal);
    // A token routed to another transition does not enable the guard, even though it lies in the
    // input place.
    forDrill->SetRoutedTo(&atDrill.ReceiveKanbanTransition());
    sent.Add(forDrill, false);
    EXPECT_EQ(atSaw.ReceiveKanbanGuard(receive, 0.0), CpnGuardCode::DisableStartFiring);

    const Ref<CpnToken> card = kanbanToken(withdrawal);
    const Ref<CpnToken> order = kanbanToken(production);
    for (const Ref<CpnToken>& token : {card, order}) {
        token->SetRoutedTo(&receive);
        sent.Add(token, false);
    }
    ASSERT_EQ(atSaw.ReceiveKanbanGuard(receive, 0.0), CpnGuardCode::EnableStartFiring);
    // Production kanbans go to output arc 0 and withdrawal kanbans to arc 1, whatever their order
    // in the place: the card was added before the order.
    EXPECT_THAT(receive.OutArc(0).Target(), ElementsAre(order));
    EXPECT_THAT(receive.OutArc(1).Target(), ElementsAre(card));
    // Taking a kanban in marks it as moving and clears its route, so it cannot be taken a second
    // time by that route. The one for the drill keeps both its route and its rest.
    EXPECT_TRUE(card->IsMoving() && !card->RoutedTo());
    EXPECT_FALSE(forDrill->IsMoving());
    EXPECT_EQ(forDrill->RoutedTo().Get(), &atDrill.ReceiveKanbanTransition());
}

/// "0:8:00+2" and "0:8:00+1": three kanbans in one firing at 28,800 s, on their way to the supplying post.
TEST_F(KanbanParts, DueLevelingEventsMakeTheirKanbansInOneFiring)
{
    KsPostUnit& atSaw = post(saw);
    KsPostUnit& atDrill = post(drill);
    KsKanban& leveled = kanban("L", 5, KsKanbanCode::LevelingWithdrawalKanban);
    atDrill.RegisterLwKanbanSchedule("port"_sym, leveled, {"LEVELING", "0:8:00+2", "0:8:00+1", "0:9:00+1"});
    CpnTransition& generate = atDrill.TransitionAt(KsPostUnit::TRANS_OUTPUT_LWTH_KANBAN);
    const CpnKernel kernel(floor.Model(), 0.0); // for the wake-ups at the next events

    EXPECT_EQ(atDrill.GenerateLWthKanbanGuard(generate, 28799.0), CpnGuardCode::DisableStartFiring);
    // The start guard fires at the exact due time, and not one second earlier. The finishing guard
    // follows at the same clock time, and the tokens are read after both have run.
    ASSERT_EQ(atDrill.GenerateLWthKanbanGuard(generate, 28800.0), CpnGuardCode::EnableStartFiring);
    ASSERT_EQ(atDrill.PostGenerateLWthKanbanGuard(generate, 28800.0), CpnGuardCode::EnableFinishFiring);

    const List<Ref<CpnToken>>& made = generate.OutArc(0).Target();
    ASSERT_EQ(made.Count(), 3);
    // The new tokens are also entered in the model's own list of kanban tokens, in the same order
    // as on the arc.
    EXPECT_EQ(floor.Model().KanbanTokens(), made);
    for (const Ref<CpnToken>& token : made) {
        EXPECT_EQ(token->Name(), "L"_sym);
        EXPECT_EQ(token->Type(), CpnTokenType::Kanban);
        EXPECT_TRUE(token->IsMoving());
        // The kanban runs from saw to drill, so the demand goes back to the saw's post, while the
        // part item records the drill as the place it comes from.
        EXPECT_EQ(token->RoutedTo().Get(), &atSaw.ReceiveKanbanTransition());
        EXPECT_EQ(token->PartItem()->PrePlace(), drill.Id());
    }
    // Events that have fired are removed, so they cannot fire again. What is left is 9:00, at 9 *
    // 3,600 = 32,400 s.
    ASSERT_EQ(atDrill.GenerateEvents().Count(), 1);
    EXPECT_EQ(atDrill.GenerateEvents()[0].Time, 32400.0);
}

/// The saw still works on an order: its production kanban waits, while a withdrawal kanban takes a batch at once.
TEST_F(KanbanParts, AProductionKanbanLeavesOnlyOnceItsOrderIsWorkedOff)
{
    KsPostUnit& atSaw = post(saw);
    KsKanban& production = kanban("P", 2, KsKanbanCode::ProductionKanban);
    KsKanban& withdrawal = kanban("W", 2);
    PbomNode& cut = process("cut", {{"board", 1}});
    atSaw.AddRequireOrderProcess(production, cut);
    // The post links the kanban to the process, and the station holds the open executions of that
    // process; it takes both to make the order wait.
    saw.AddRequireOrderProcess(cut, 1);
    const Ref<CpnToken> order = kanbanToken(production);
    const Ref<CpnToken> card = kanbanToken(withdrawal);
    atSaw.SelectPrdKanbanPlace().Add(order, false);
    atSaw.InputedWithKanbanPlace().Add(card, false);
    // Four boards are enough for both batches of 2, so a lack of parts cannot be what holds the
    // production kanban back.
    routeParts(saw, 4, "board");

    CpnTransition& release = atSaw.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN);
    ASSERT_EQ(atSaw.StartWaitTransportGuard(release, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(release.OutArc(0).Target(), ElementsAre(card));
    EXPECT_EQ(withdrawal.GetTargetPartTokens(*card)->Count(), 2);
    // Null and not an empty batch: no binding was even tried for the waiting order, so it holds no
    // parts that others could use.
    EXPECT_FALSE(production.GetTargetPartTokens(*order));

    // No kernel completes the firing here, so the card has to be taken off the arc by hand before
    // the guard is called again.
    release.OutArc(0).ClearTarget();
    // The number replaces the open figure and is not added to it: 0 ends the order of 1. The order
    // then binds the two boards that the withdrawal kanban left.
    saw.AddRequireOrderProcess(cut, 0);
    ASSERT_EQ(atSaw.StartWaitTransportGuard(release, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(release.OutArc(0).Target(), ElementsAre(order));
    EXPECT_TRUE(order->IsMoving());
    EXPECT_EQ(production.GetTargetPartTokens(*order)->Count(), 2);
}

/// The executions that a production kanban orders of a station count down by those each work makes: one at a time,
/// or a whole batch of them where orders are worked in batches.
TEST_F(KanbanParts, AStationsKanbanOrderCountsDownByTheExecutionsOfEachWork)
{
    // The countdown names the process by id alone, so the process is entered in the model's bill
    // under that id.
    ASSERT_TRUE(floor.Model().Pbom().Insert({.Id = "cut"_sym}));
    PbomNode& cut = *floor.Model().Pbom().Item("cut"_sym);
    saw.AddRequireOrderProcess(cut, 2);
    // Without a count one execution is taken off: 2, then 1, then 0, and only at 0 is there no
    // order left. The batch form takes off all 5 in a single call.
    saw.UpdateKanbanSystemUnitOrder("cut"_sym);
    EXPECT_TRUE(saw.HasProductionOrder());
    saw.UpdateKanbanSystemUnitOrder("cut"_sym);
    EXPECT_FALSE(saw.HasProductionOrder());

    saw.AddRequireOrderProcess(cut, 5);
    saw.UpdateKanbanSystemUnitOrder("cut"_sym, 5);
    EXPECT_FALSE(saw.HasProductionOrder());
}

/// The saw starts with the kanbans of boards and of planks issued; only planks are ready, and they go with the
/// plank kanban, not with whichever kanban came first.
TEST_F(KanbanParts, EachIssuedProductionKanbanLeavesWithABatchOfItsOwnPart)
{
    KsPostUnit& atSaw = post(saw);
    KsKanban& boards = kanban("P1", 2, KsKanbanCode::ProductionKanban);
    KsKanban& planks =
        *floor.Model().Make<KsKanban>("P2"_sym, KsKanbanCode::ProductionKanban, 2, "plank"_sym, false, &saw, &drill);
    controller.AddKanban(planks);
    const Ref<CpnToken> boardCard = kanbanToken(boards);
    const Ref<CpnToken> plankCard = kanbanToken(planks);
    // The board kanban lies first in the place but has no parts to go with. The guard has to look
    // past it, or it would block the plank kanban behind it.
    atSaw.SelectPrdKanbanPlace().Add(boardCard, false);
    atSaw.SelectPrdKanbanPlace().Add(plankCard, false);
    routeParts(saw, 2, "plank");

    CpnTransition& release = atSaw.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN);
    ASSERT_EQ(atSaw.StartWaitTransportGuard(release, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(release.OutArc(0).Target(), ElementsAre(plankCard));
    EXPECT_EQ(planks.GetTargetPartTokens(*plankCard)->Count(), 2);
    EXPECT_FALSE(boardCard->IsMoving());
    EXPECT_FALSE(planks.GetTargetPartTokens(*boardCard));
}

/// At the consuming post a used-up leveling kanban leaves the model, and an electrical one is sent straight back.
TEST_F(KanbanParts, AtTheConsumingPostLevelingKanbansSinkAndElectricalOnesGoBack)
{
    KsPostUnit& atSaw = post(saw);
    KsPostUnit& atDrill = post(drill);
    KsKanban& leveled = kanban("L", 5, KsKanbanCode::LevelingWithdrawalKanban);
    KsKanban& electrical =
        *floor.Model().Make<KsKanban>("E"_sym, KsKanbanCode::WithdrawalKanban, 5, "board"_sym, true, &saw, &drill);
    controller.AddKanban(electrical);
    // Links the part name on the kanbans to the token id of the parts on the floor, which is what
    // lets stock be set against a kanban.
    controller.AddPartTable("board"_sym, {ShopFloor::PART});
    const Ref<CpnToken> used = kanbanToken(leveled);
    const Ref<CpnToken> card = kanbanToken(electrical);
    atDrill.InputedWithKanbanPlace().Add(used, false);
    atDrill.InputedWithKanbanPlace().Add(card, false);

    CpnTransition& release = atDrill.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN);
    ASSERT_EQ(atDrill.StartWaitTransportGuard(release, 0.0), CpnGuardCode::EnableStartFiring);
    // Output arc 1 takes the kanbans that leave the model, and arc 0 those that go on. The
    // electrical one has its route to the saw's post set in the same step; the used one needs
    // none.
    EXPECT_THAT(release.OutArc(1).Target(), ElementsAre(used));
    EXPECT_THAT(release.OutArc(0).Target(), ElementsAre(card));
    EXPECT_EQ(card->RoutedTo().Get(), &atSaw.ReceiveKanbanTransition());
    EXPECT_FALSE(used->RoutedTo());
}

/// At the consuming station, kanbans go back for more as soon as the stock falls short of what they stand for.
TEST(KanbanPost, ReleasesAsManyWithdrawalKanbansAsTheStockFallsShort)
{
    struct Case
    {
        int Stock;
        int Released;
    };
    // Two kanbans of 5 stand for 10 parts, and the shortage is rounded up to whole kanbans. A
    // stock of 9 is short by 1 and releases one, 5 still releases one, and 4 is short by 6 and
    // releases both.
    for (const Case c : {Case{10, 0}, Case{9, 1}, Case{5, 1}, Case{4, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.Stock);
        // Each case builds its own floor, so neither stock nor released kanbans carry over from
        // the case before.
        ShopFloor floor;
        WorkStation& saw = floor.AddStation("Saw", 0, 0);
        WorkStation& drill = floor.AddStation("Drill", 10, 0);
        CpnModel& model = floor.Model();
        KsController& controller = *model.Make<KsController>("Loop"_sym, "Loop"_sym, "Loop"_sym, ""_sym, model);
        KsKanban& five =
            *model.Make<KsKanban>("K"_sym, KsKanbanCode::WithdrawalKanban, 5, "board"_sym, false, &saw, &drill);
        controller.AddKanban(five);
        controller.AddPartTable("board"_sym, {ShopFloor::PART});
        KsPostUnit& post = *model.Make<KsPostUnit>("post"_sym, "post"_sym, "post"_sym, drill, &controller, model);
        controller.AddKstPostUnit(drill, post);
        for (int i = 0; i < 2; ++i)
            post.InputedWithKanbanPlace().Add(MakeRef<CpnToken>("K"_sym, CpnToken::NO_ID, CpnTokenType::Kanban), false);
        for (int i = 0; i < c.Stock; ++i) {
            const auto part = MakeRef<CpnToken>(ShopFloor::PART, model.NextTokenCount(), CpnTokenType::Part);
            part->SetPartItem(MakeRef<PartInfo>("board"_sym, Symbol(), Symbol()));
            // Stock is counted at the consuming station, in the place where parts arrive, not at
            // the post.
            drill.ReceivedPlace()->Add(part, false);
        }

        CpnTransition& release = post.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN);
        const CpnGuardCode code = post.StartWaitTransportGuard(release, 0.0);
        // With nothing to release the guard must refuse the firing, not start one with an empty
        // arc.
        EXPECT_EQ(code == CpnGuardCode::EnableStartFiring, c.Released > 0);
        EXPECT_EQ(release.OutArc(0).Target().Count(), c.Released);
    }
}

TEST_F(KanbanParts, AKanbanWorkerHasTwoPlacesMoreAndTiesToThePostsOfItsStations)
{
    post(saw);
    KsWorker& worker =
        *floor.Model().Make<KsWorker>("w"_sym, "w"_sym, "w"_sym, 1.0, 1.0, 1.0, nullptr, controller, floor.Model());
    ASSERT_EQ(worker.Places().Count(), 15);
    // The worker may carry any number of parts but only one kanban at a time. The single tokens in
    // the ready and idling places make it available from the start.
    EXPECT_EQ(worker.PlaceAt(Device::PLACE_HOLD).Capacity(), UNBOUNDED);
    EXPECT_EQ(worker.PlaceAt(KsWorker::PLACE_HOLD_KANBAN).Capacity(), 1);
    EXPECT_EQ(worker.PlaceAt(Device::PLACE_READY).Count(), 1);
    EXPECT_EQ(worker.PlaceAt(Device::PLACE_IDLING).Count(), 1);

    const auto names = [](const auto& arcs) {
        List<Symbol> found;
        for (const auto arc : arcs)
            found.push_back(arc->Name());
        return found;
    };
    EXPECT_THAT(names(worker.TransitionAt(Device::TRANS_UNLOAD).InpArcs()),
                ElementsAre("w.inarc.8"_sym, "w.inarc.9"_sym, "w.inarc.12"_sym));
    EXPECT_THAT(names(worker.TransitionAt(Device::TRANS_UNLOAD).OutArcs()),
                ElementsAre("w.outarc.15"_sym, "w.outarc.16"_sym, "w.outarc.20"_sym));
    EXPECT_THAT(names(worker.TransitionAt(Device::TRANS_FIN_UNLOAD).InpArcs()),
                ElementsAre("w.inarc.11"_sym, "w.inarc.13"_sym, "w.ctrlarc.0"_sym, "w.ctrlarc.1"_sym));

    // The drill has no post, so it adds just the loading arc. The saw adds that and a kanban arc
    // from its post, and the post's receiving transition gains an arc from the worker. A post has
    // to be with the controller before its station is connected, as here.
    worker.ConnectToStation(drill);
    worker.ConnectToStation(saw);
    EXPECT_THAT(names(worker.TransitionAt(Device::TRANS_LOAD).InpArcs()),
                ElementsAre("w.inarc.7"_sym, "w.Drill.inarc.loadfrom"_sym, "w.Saw.inarc.loadfrom"_sym,
                            "Saw.w.outarc.Kanban"_sym));
    EXPECT_THAT(names(worker.TransitionAt(Device::TRANS_LOAD).OutArcs()),
                ElementsAre("w.outarc.13"_sym, "w.outarc.14"_sym, "w.outarc.19"_sym));
    EXPECT_EQ(controller.GetReceiveKanbanTransition(&saw)->InpArcs().back()->Name(), "w.Saw.inarc.Kanban"_sym);
}

} // namespace
} // namespace quorvik::engine
