#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/kernel/cpn_arc.h"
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
    KanbanParts()
        : saw(floor.AddStation("Saw", 0, 0)), drill(floor.AddStation("Drill", 10, 0)),
          controller(*floor.Model().Make<KsController>("Loop"_sym, "Loop"_sym, "Loop"_sym, ""_sym, floor.Model())),
          place(*floor.Model().Make<CpnPlace>("waiting"_sym, MakeRef<CpnLocation>(), UNBOUNDED))
    {
    }

    KsKanban& kanban(std::string_view id, int number, KsKanbanCode type = KsKanbanCode::WithdrawalKanban)
    {
        KsKanban& made = *floor.Model().Make<KsKanban>(Symbol(id), type, number, "board"_sym, false, &saw, &drill);
        controller.AddKanban(made);
        return made;
    }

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
            part->SetPartItem(MakeRef<PartInfo>(Symbol(name), Symbol(), Symbol()));
            place.Add(part, false);
            parts.push_back(part);
        }
        return parts;
    }

    Ref<CpnToken> kanbanToken(const KsKanban& of) const
    {
        return MakeRef<CpnToken>(of.Id(), CpnToken::NO_ID, CpnTokenType::Kanban);
    }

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
    ASSERT_TRUE(three.GetTargetPartTokens(*second));
    EXPECT_TRUE(three.GetTargetPartTokens(*second)->IsEmpty());
    EXPECT_FALSE(three.GetTargetPartTokens(*kanbanToken(three)));

    three.ClearTargetParts(*card);
    EXPECT_TRUE(three.GetTargetPartTokens(*card)->IsEmpty());
}

TEST_F(KanbanParts, AGroupOfAnotherPartOrAKanbanWithoutABatchBindsNothing)
{
    KsKanban& two = kanban("K", 2);
    addParts("a", 1, "plank");
    addParts("a", 3);
    EXPECT_FALSE(two.TryAddTargetTokens(*kanbanToken(two), place));

    KsKanban& none = kanban("Z", 0);
    addParts("c", 4);
    EXPECT_FALSE(none.TryAddTargetTokens(*kanbanToken(none), place));
}

TEST_F(KanbanParts, TheControllerFindsNoKanbanForATransportWithoutChains)
{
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
    const std::unique_ptr<CpnModel> run = floor.Model().Clone(result);
    const Ptr<KsController> copy = controller.CloneKsController(*run);
    controller.TakeOver(*run, *copy);
    const Ptr<KsPostUnit> copiedPost = copy->GetKsPostUnit(run->GetStation("Drill"_sym));
    ASSERT_TRUE(copiedPost);
    EXPECT_EQ(copiedPost->KsController(), copy);
    ASSERT_EQ(copiedPost->GenerateEvents().Count(), 1);
    EXPECT_EQ(copiedPost->GenerateEvents()[0].Kanban, copy->GetKanban("L"_sym));
    EXPECT_NE(copy->GetKanban("L"_sym).Get(), &leveled);
    EXPECT_EQ(copy->GetKanban("L"_sym)->ToStation(), run->GetStation("Drill"_sym));
    EXPECT_EQ(unit.KsController().Get(), &controller);
}

/// At the consuming station, kanbans go back for more as soon as the stock falls short of what they stand for.
TEST(KanbanPost, ReleasesAsManyWithdrawalKanbansAsTheStockFallsShort)
{
    struct Case
    {
        int Stock;
        int Released;
    };
    for (const Case c : {Case{10, 0}, Case{9, 1}, Case{5, 1}, Case{4, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.Stock);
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
            drill.ReceivedPlace()->Add(part, false);
        }

        CpnTransition& release = post.TransitionAt(KsPostUnit::TRANS_OUTPUT_KANBAN);
        const CpnGuardCode code = post.StartWaitTransportGuard(release, 0.0);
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
