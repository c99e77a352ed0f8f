#pragma once

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"

#include <functional>
#include <string>

namespace quorvik::engine {

/// An element whose net a test draws by hand, and whose guards are the test's own lambdas.
class ScriptedElement : public PremiseElement
{
public:
    using Guard = std::function<CpnGuardCode(CpnTransition&, double)>;

    ScriptedElement(Symbol id, CpnModel& model) : PremiseElement(id, id, id, ElementType::Any, model) {}

    CpnPlace& Place(int capacity = UNBOUNDED) { return AddPlace(MakeRef<CpnLocation>(), capacity); }

    CpnPlace& Sink()
    {
        CpnPlace& sink = Place();
        sink.SetTypeCode(CpnPlaceTypeCode::SinkPlace);
        return sink;
    }

    /// A guard that is left out is the built-in one. The post-guard may fail as a pre-guard does, as some kinds' do.
    CpnTransition& Transition(double firingTime, Guard pre = {}, Guard post = {}, bool postFailsAsPre = false)
    {
        const char* postName = !post ? "" : postFailsAsPre ? "PostScriptGuardAsPre" : "PostScriptGuard";
        CpnTransition& transition = AddTransition(pre ? "ScriptGuard" : "", postName);
        transition.SetFiringTime(firingTime);
        _scripts.Add(transition, {std::move(pre), std::move(post)});
        return transition;
    }

    /// A transition whose pre-guard says that it refuses, and changes nothing, while its first input place is empty.
    CpnTransition& IdleWhileFirstInputEmpty(double firingTime, Guard pre)
    {
        CpnTransition& transition = AddTransition("IdleScriptGuard", "");
        transition.SetFiringTime(firingTime);
        _scripts.Add(transition, {std::move(pre), {}});
        return transition;
    }

    /// A transition that starts with the run.
    CpnTransition& Starter(double firingTime, Guard pre = {}, Guard post = {}, bool postFailsAsPre = false)
    {
        CpnTransition& transition = Transition(firingTime, std::move(pre), std::move(post), postFailsAsPre);
        transition.SetInitialTarget();
        return transition;
    }

    void Join(CpnPlace& from, CpnTransition& transition, CpnPlace& to)
    {
        Model().ConnectInputArc(transition, from);
        Model().ConnectOutputArc(transition, to);
    }

protected:
    const GuardTable& Guards() const override
    {
        static const GuardTable guards{
            {"ScriptGuard", &ScriptedElement::scriptGuard},
            {"PostScriptGuard", &ScriptedElement::postScriptGuard},
            {"PostScriptGuardAsPre", &ScriptedElement::postScriptGuard, true},
            {"IdleScriptGuard", &ScriptedElement::scriptGuard, NamedGuard::IdleWhileFirstInputEmpty()}};
        return guards;
    }

private:
    CpnGuardCode scriptGuard(CpnTransition& transition, double now)
    {
        return _scripts.At(transition).first(transition, now);
    }
    CpnGuardCode postScriptGuard(CpnTransition& transition, double now)
    {
        return _scripts.At(transition).second(transition, now);
    }

    SlotMap<Ptr<CpnTransition>, std::pair<Guard, Guard>> _scripts;
};

/// A model with one scripted element, named "net", and a product that is never finished.
struct TestNet
{
    explicit TestNet(double period = 1000.0, bool hasProduct = true) : Model({.Seed = 5, .Period = period})
    {
        Model.SetResult(Result);
        if (hasProduct)
            Model.Pbom().InsertMasterProduct("Shelf"_sym, 1, 0, false);
    }

    /// A registered part, named by its part id, that lies in no place yet.
    Ref<CpnToken> NewPart(std::string_view partId, double inputTime = 0.0, int quantity = 1, bool isRush = false)
    {
        const auto token = MakeRef<CpnToken>(Symbol(partId), Model.NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(
            MakeRef<PartInfo>(Symbol(partId), Symbol(), Symbol(), Symbol(), quantity, "ANY"_sym, -1, isRush, false));
        token->SetInputTime(inputTime);
        Model.AddPartToken(*token);
        return token;
    }

    Ref<CpnToken> Stock(CpnPlace& place, std::string_view partId, double inputTime = 0.0, int quantity = 1,
                        bool isRush = false)
    {
        const Ref<CpnToken> token = NewPart(partId, inputTime, quantity, isRush);
        place.Add(token, false);
        return token;
    }

    /// Files the nets as the converter does at its end.
    void Complete()
    {
        Model.RegisterCpnElements(Net);
        Model.RegisterCpnElements(Model.DevController());
        Model.RegisterCpnElements(Model.TransTunnel());
        Model.Initialize();
    }

    /// Completes and simulates the model itself, and returns the final clock.
    double Run(const std::stop_token& cancellation = {})
    {
        Complete();
        CpnKernel kernel(Model, 0.0);
        kernel.SetWatchdogLimit(1000);
        kernel.Simulate(cancellation, [](double) {});
        return kernel.SystemClock();
    }

    models::RenderingResult Result{models::ExecMode::Minimum};
    CpnModel Model;
    ScriptedElement& Net = *Model.Make<ScriptedElement>("net"_sym, Model);
};

/// The names of some tokens in a row.
template <class Tokens>
std::string NamesOf(const Tokens& tokens)
{
    std::string names;
    for (const auto& token : tokens)
        names += token->Name().Text();
    return names;
}

} // namespace quorvik::engine
