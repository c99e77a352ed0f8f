/*
 * Simulates copies of a model and compares them with the template they came from. The fixture
 * draws a net by hand, completes the model, clones it and then looks the copied places and
 * transitions up by name, or prints both nets with Describe and compares the texts. Oven covers
 * elements with a net and a random draw of their own: a clone's oven is made from the template's
 * oven, and its start times show which random numbers the run used. The last tests cover clones
 * and guard lookups that must be refused.
 */
#include "engine/kernel/test_net.h"
#include "engine/support/randomizer.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include <future>

namespace quorvik::engine {
namespace {

/// Bakes its loaves one at a time, each for a random while.
class Oven : public PremiseElement
{
public:
    // These indexes follow the order in which BuildNet adds the places, so the two must change
    // together.
    static constexpr int PLACE_COLD = 0;
    static constexpr int PLACE_BAKED = 1;

    explicit Oven(CpnModel& model) : PremiseElement("oven"_sym, "oven"_sym, "oven"_sym, ElementType::Any, model) {}
    // Starts is not taken over from the source, so a copied oven begins with an empty record.
    Oven(const Oven& source, CpnModel& model) : PremiseElement(source, model, MakeRef<CpnLocation>(3, 4)) {}

    std::vector<double> Starts;

protected:
    const GuardTable& Guards() const override
    {
        static const GuardTable guards{{"BakeGuard", &Oven::bakeGuard}};
        return guards;
    }

    void BuildNet() override
    {
        CpnTransition& bake = AddTransition("BakeGuard");
        bake.SetInitialTarget();
        // Each place is added while its arc is being made, so the cold place gets index 0 and the
        // baked one index 1.
        AddInputArc(0, AddPlace(nullptr), bake);
        AddOutputArc(0, bake, AddPlace(nullptr));
    }

private:
    CpnGuardCode bakeGuard(CpnTransition& transition, double now)
    {
        // Refusing while a loaf bakes keeps the oven to one loaf at a time, and the emptiness
        // check must come before front() is called on the tokens.
        if (transition.IsFiring() || PlaceAt(PLACE_COLD).IsEmpty())
            return CpnGuardCode::DisableStartFiring;
        const Ref<CpnToken>& loaf = PlaceAt(PLACE_COLD).Tokens().front();
        transition.InpArc(0).AddTarget(loaf);
        transition.OutArc(0).AddTarget(loaf);
        // The draw comes after the refusals, so a refused call uses up no random number and the
        // n-th draw belongs to the n-th loaf.
        transition.SetFiringTime(now, Randomizer::Instance().NextDouble());
        Starts.push_back(now);
        return CpnGuardCode::EnableStartFiring;
    }
};

/// Every list of the net by name, in the order of the registries and of each list.
std::string Describe(CpnModel& model)
{
    std::string text;
    // The closing semicolon marks where a list ends, so an empty list still shows and a name that
    // moved into the neighbouring list changes the text.
    const auto names = [&](const auto& items, auto nameOf) {
        for (const auto& item : items)
            text += " " + nameOf(item).Text();
        text += ";";
    };
    const auto placeName = [](const auto& arc) { return arc->Place()->Name(); };
    // Takes both arcs, which are named by their transition, and transitions themselves; only the
    // branch that fits the item's type is compiled.
    const auto transitionName = [](const auto& item) {
        if constexpr (requires { item->Transition(); })
            return item->Transition()->Name();
        else
            return item->Name();
    };
    for (const auto& [name, transition] : model.Transitions()) {
        text += "\n" + name.Text() + " in";
        names(transition->InpArcs(), placeName);
        names(transition->OutArcs(), placeName);
        // A transition without target arcs writes nothing here, while one with an empty list
        // writes a semicolon, so the two cases stay distinct.
        if (const auto targets = transition->TargetArcs())
            names(*targets, placeName);
        text += transition->WaitingTrans() ? transition->WaitingTrans()->Name().Text() : "-";
        names(transition->ResumeTransitions(), transitionName);
    }
    for (const auto& [name, place] : model.Places()) {
        text += "\n" + name.Text() + " takers";
        names(place->Takers(), transitionName);
        for (const CpnFeeder& feeder : place->Feeders())
            text += " " + feeder.Transition->Name().Text();
        names(place->Watchers(), transitionName);
        // Both the key and the name of the arc's own transition are written, so an arc filed under
        // the wrong key shows up.
        for (const auto& [transitionName, arc] : place->OutArcs())
            text += " " + transitionName.Text() + ">" + arc->Transition()->Name().Text();
        for (const auto& [transitionName, arc] : place->InArcs())
            text += " " + transitionName.Text() + "<" + arc->Transition()->Name().Text();
        text += " " + NamesOf(place->Tokens());
        for (const Ref<CpnToken>& token : place->Tokens())
            text += token->RoutedTo() ? token->RoutedTo()->Name().Text() : "";
    }
    return text;
}

struct CpnModelCloneTest : testing::Test, TestNet
{
    // Completes the template first, so a test must have drawn its net and stocked its parts before
    // it calls this.
    std::unique_ptr<CpnModel> Clone()
    {
        Complete();
        return Model.Clone(CopyResult);
    }

    models::RenderingResult CopyResult{models::ExecMode::Minimum};
};

TEST_F(CpnModelCloneTest, EveryRunOfATemplateIsTheSameAndLeavesItUntouched)
{
    constexpr int LOAVES = 50;
    Oven& oven = *Model.Make<Oven>(Model);
    for (int loaf = 0; loaf < LOAVES; ++loaf)
        Stock(oven.PlaceAt(Oven::PLACE_COLD), "loaf");
    // Complete files only Net, the device controller and the transport tunnel, so any further
    // element has to be registered by the test.
    Model.RegisterCpnElements(oven);
    Complete();

    // Each call builds its own result, copy and kernel and shares only the template, which lets
    // the same lambda run on several threads at once.
    const auto run = [&] {
        models::RenderingResult result(models::ExecMode::Minimum);
        const auto copy = Model.Clone(result);
        const Oven& clone = *copy->Make<Oven>(oven, *copy);
        // Another model with another seed is alive during the run; the start times must still
        // follow the template's seed.
        const CpnModel bystander({.Seed = 7});
        CpnKernel(*copy, 0).Simulate({}, [](double) {});
        EXPECT_EQ(clone.PlaceAt(Oven::PLACE_BAKED).Count(), LOAVES);
        EXPECT_EQ(clone.PlaceAt(Oven::PLACE_COLD).Location(), clone.PlaceAt(Oven::PLACE_BAKED).Location());
        return clone.Starts;
    };
    const std::vector<double> starts = run();
    ASSERT_EQ(starts.size(), LOAVES);
    // The first loaf starts at 0 and the second when it is done, so the second start equals the
    // first number drawn from the template's seed.
    EXPECT_EQ(starts[1], Randomizer(Model.Seed()).NextDouble());
    // The async policy forces a thread of its own; the default policy could put the call off until
    // get() and run it on this thread.
    auto onOneThread = std::async(std::launch::async, run);
    auto onAnother = std::async(std::launch::async, run);
    EXPECT_EQ(onOneThread.get(), starts);
    EXPECT_EQ(onAnother.get(), starts);
    EXPECT_EQ(oven.PlaceAt(Oven::PLACE_COLD).Count(), LOAVES);
    EXPECT_TRUE(oven.Starts.empty());
}

TEST_F(CpnModelCloneTest, ANumberedArcIsNamedAfterItsElementInTheTemplateAndInTheCopy)
{
    Oven& oven = *Model.Make<Oven>(Model);
    Model.RegisterCpnElements(oven);
    const auto copy = Clone();
    const Oven& clone = *copy->Make<Oven>(oven, *copy);
    // The cast gives both pointers one type, without which the braced list could not be deduced.
    for (const Oven* element : {static_cast<const Oven*>(&oven), &clone}) {
        const CpnTransition& bake = element->TransitionAt(0);
        EXPECT_EQ(bake.InpArc(0).Name(), "oven.inarc.0");
        EXPECT_EQ(bake.OutArc(0).Name(), "oven.outarc.0");
        EXPECT_EQ(bake.InpArc(0).Name(), Symbol("oven.inarc.0"));
    }
}

TEST_F(CpnModelCloneTest, TheCopyRefersOnlyToItsOwnNet)
{
    CpnPlace& store = Net.Place();
    CpnTransition& taker = Net.Transition(5);
    CpnTransition& watcher = Net.Transition(0);
    Net.Join(store, taker, Net.Sink());
    // The watcher is tied to the store by a control arc alone, so its copy must have no input arcs
    // and no target arcs.
    store.AddControl(*Model.Make<CpnInpArc>("watch"_sym, store, watcher));
    taker.CreateTargetArcs();
    taker.SetInitialTarget(taker.InpArcs()[0]);
    watcher.WaitFor(taker);
    Stock(store, "a")->SetRoutedTo(taker);
    Stock(store, "r", 0, 1, true);
    Stock(store, "s", 0, 1, true);

    const auto copy = Clone();
    const CpnPlace& storeCopy = *copy->GetCpnPlace(store.Name());
    CpnTransition& takerCopy = *copy->GetCpnTransition(taker.Name());
    CpnTransition& watcherCopy = *copy->GetCpnTransition(watcher.Name());
    // Rush parts go ahead of ordinary ones but keep their own order: "a", then "ra", then "rsa".
    // The routed part "a" is therefore the last token.
    EXPECT_EQ(NamesOf(storeCopy.Tokens()), "rsa");
    EXPECT_EQ(storeCopy.Tokens().back()->RoutedTo(), &takerCopy);
    EXPECT_NE(storeCopy.Tokens().back()->PartItem(), store.Tokens().back()->PartItem());
    EXPECT_TRUE(copy->PartTokens().Contains(storeCopy.Tokens().back()));
    // The place and the transition must hold the same arc object, not two equal ones.
    EXPECT_EQ(storeCopy.GetOutArc(taker.Name()), takerCopy.InpArcs()[0]);
    EXPECT_EQ(takerCopy.TargetArcs()->First(), takerCopy.InpArcs()[0]);
    EXPECT_EQ(storeCopy.CtrlArcs()[0]->Transition(), &watcherCopy);
    EXPECT_TRUE(watcherCopy.InpArcs().empty());
    EXPECT_FALSE(watcherCopy.TargetArcs());
    EXPECT_EQ(watcherCopy.WaitingTrans(), &takerCopy);
    EXPECT_EQ(takerCopy.ResumeTransitions()[0], &watcherCopy);
    EXPECT_EQ(copy->NextTokenCount(), Model.NextTokenCount());
}

// Whatever order the copy makes its objects in, what it files and lists follows the template, as the run's results
// do.
TEST_F(CpnModelCloneTest, TheCopyListsItsNetInTheTemplatesOrderWhereverItsElementsJoin)
{
    ScriptedElement& other = *Model.Make<ScriptedElement>("other"_sym, Model);
    CpnPlace& shared = Net.Place();
    CpnPlace& mine = Net.Place(3);
    CpnTransition& first = Net.Transition(1);
    CpnTransition& second = Net.Transition(2);
    CpnPlace& theirs = other.Place();
    CpnTransition& theirFirst = other.Transition(3);
    CpnTransition& theirSecond = other.Transition(4);
    CpnPlace& theirSink = other.Sink();
    // A place with takers and feeders of both elements, the later element's first.
    Net.Join(shared, theirSecond, theirSink);
    Net.Join(theirs, first, shared);
    // The takers of the shared place join as theirSecond, second, first, which is not the order
    // the transitions were made in, so a copy that connects them in that order would be caught.
    Net.Join(shared, second, mine);
    Net.Join(mine, theirFirst, shared);
    Net.Join(shared, first, theirs);
    shared.AddControl(*Model.Make<CpnInpArc>("watch"_sym, shared, theirFirst));
    first.CreateTargetArcs();
    // The targets are added against the order of the input arcs, so the copy cannot pass by
    // rebuilding them from the arcs.
    first.AddTarget(*first.InpArcs()[1]);
    first.AddTarget(*first.InpArcs()[0]);
    second.WaitFor(theirSecond);
    Stock(mine, "m")->SetRoutedTo(theirSecond);
    Stock(shared, "b");
    Stock(shared, "a")->SetRoutedTo(second);
    Stock(theirs, "t");
    Model.RegisterCpnElements(other);

    const auto copy = Clone();
    EXPECT_EQ(Describe(*copy), Describe(Model));
    EXPECT_EQ(NamesOf(copy->PartTokens()), NamesOf(Model.PartTokens()));
}

TEST_F(CpnModelCloneTest, APartThatLiesInNoPlaceFailsTheClone)
{
    // The part is registered with the model but stocked nowhere, so no copied place can supply its
    // copy.
    NewPart("lost");
    EXPECT_THROW(Clone(), KeyError);
}

TEST_F(CpnModelCloneTest, AModelThatGaveItsOrdersToItsOnlyRunIsClonedNoMore)
{
    // Complete is called directly because the fixture's Clone would also make an ordinary copy.
    Complete();
    models::RenderingResult result(models::ExecMode::Minimum);
    EXPECT_TRUE(Model.CloneForItsOnlyRun(result));
    EXPECT_THROW(Model.Clone(CopyResult), InvalidOperationError);
    EXPECT_THROW(Model.CloneForItsOnlyRun(CopyResult), InvalidOperationError);
}

TEST_F(CpnModelCloneTest, AModelWhoseCopyForItsOnlyRunFailedIsClonedNoMore)
{
    // A copy that fails part way may have taken some of the orders, and another would run short of them.
    NewPart("lost");
    EXPECT_THROW(Model.CloneForItsOnlyRun(CopyResult), KeyError);
    // The lost part is still there, yet the error is no longer KeyError: the refusal comes before
    // the parts are looked at.
    EXPECT_THROW(Model.Clone(CopyResult), InvalidOperationError);
}

TEST_F(CpnModelCloneTest, AGuardThatTheKindLacksIsRefused)
{
    EXPECT_FALSE(Net.GetGuardLogic(""));
    // Oven has a guard of this name but ScriptedElement does not, so names are looked up per kind
    // of element. The empty name above is no error and gives no guard.
    EXPECT_EQ(test::ErrorOf([&] { Net.GetGuardLogic("BakeGuard"); }), "対象のGuardLogicがコーディングされていません。");
}

} // namespace
} // namespace quorvik::engine
