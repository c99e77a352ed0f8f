#include "app/controls/texts.h"
#include "app/run/parameter_check.h"
#include "app/run/plan_models.h"
#include "app/run/rendering_mode.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

using No = ParameterCheckMessageNo;

/// Texts that show their arguments, so that a test can read what was filled in.
std::string lookup(std::string_view key)
{
    return std::string(key) + " {0}|{1}";
}

std::vector<No> numbers(const models::Project& project, const ParameterEntryState& entries = {})
{
    std::vector<No> found;
    for (const ParameterCheckMessage& message : ParameterCheck::Run(project, entries, lookup))
        found.push_back(message.MessageNo);
    return found;
}

/// One station doing the only process, which is not final, and no product at all.
Ref<models::Project> unfinishedCell(test::FactoryBuilder& factory)
{
    factory.Product("Part").Step("Only", "ST", 10);
    const auto project = factory.Build();
    factory.ProcessNamed("Only").SetIsFinal(false);
    project->ProductionProcesses().front()->Products().Clear();
    project->Masters().Products().Clear();
    return project;
}

TEST(ParameterCheckTest, ACellWithoutProductGetsDefaultsAndOnlyTheFinalProcessWarning)
{
    test::FactoryBuilder factory;
    const auto project = unfinishedCell(factory);
    PlanRules::AddDefaults(*project);
    ASSERT_EQ(project->Masters().Products().Count(), 1);
    EXPECT_EQ(project->Masters().Products().front()->Name(), "Product Default");
    ASSERT_EQ(project->RenderingCondition().ProductionSchedules().Count(), 1);
    EXPECT_EQ(project->RenderingCondition().ProductionScheduleIndex(), 0);
    EXPECT_EQ(numbers(*project), std::vector<No>{No::W08});

    // The run gets the process made final; the project keeps its own.
    const std::optional<std::string> patch =
        RenderingMode::ApplyRenderingMode(*project, {}, [](models::Project& source) { return source.Clone(); });
    ASSERT_TRUE(patch);
    const auto patched = project->Patch(patch, false);
    EXPECT_TRUE(patched->ProductionProcesses().front()->Processes().front()->IsFinal());
    EXPECT_FALSE(factory.ProcessNamed("Only").IsFinal());
}

TEST(ParameterCheckTest, ErrorsFollowTheProjectAndThePlanToRun)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
    const auto project = factory.Build();
    project->RenderingCondition().SetProductionScheduleIndex(0);
    EXPECT_TRUE(numbers(*project).empty());

    // Without a plan to run there is E03, and no goal or order is looked for.
    project->RenderingCondition().ProductionSchedules().front()->Goals().front()->SetProduction(0);
    EXPECT_EQ(numbers(*project), (std::vector<No>{No::E03, No::W02}));
    project->RenderingCondition().ProductionSchedules().Clear();
    EXPECT_EQ(numbers(*project), std::vector<No>{No::E03});

    // A wrong period, stored or only typed, is one E07.
    factory.Period(0);
    EXPECT_EQ(numbers(*project), (std::vector<No>{No::E03, No::E07}));
    factory.Period(3600);
    EXPECT_EQ(numbers(*project, {.Period = false}), (std::vector<No>{No::E03, No::E07}));
    EXPECT_TRUE(ParameterCheck::HasError(ParameterCheck::Run(*project, {}, lookup)));
}

TEST(ParameterCheckTest, FinalProcessesAndActivitiesAreJudgedPerFlow)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
    const auto project = factory.Build();
    factory.ProcessNamed("Bore").SetIsFinal(false);
    EXPECT_EQ(numbers(*project), std::vector<No>{No::E02});
    // Without station activities, an enabled transport activity is still something to do.
    test::FactoryBuilder carried;
    carried.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Transport("Cut", "Bore", 5.0);
    const auto moved = carried.Build();
    moved->StationActivities().Clear();
    EXPECT_NE(numbers(*moved).front(), No::E01);
    moved->TransportActivities().front()->SetEnabled(false);
    EXPECT_EQ(numbers(*moved).front(), No::E01);
}

TEST(ParameterCheckTest, WithoutAPlanThePageSaysWhatIsMissing)
{
    const auto whyNot = [](const models::Project& project) {
        std::vector<std::string> texts;
        for (const ParameterCheckMessage& message : ParameterCheck::WhyNoPlan(project, lookup))
            texts.push_back(message.Message);
        return texts;
    };
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
    const auto project = factory.Build();
    // Nothing is missing but a plan with a goal.
    EXPECT_EQ(whyNot(*project),
              std::vector<std::string>{"ProductionRenderingPage__NotSpecifyGoalOfProduction {0}|{1}"});

    // A flow that makes nothing is named; stations without any process say there is none.
    project->ProductionProcesses().front()->Products().Clear();
    EXPECT_EQ(whyNot(*project), std::vector<std::string>{"ProductionRenderingPage__NotSetProductionProcess Flow|{1}"});
    project->StationActivities().Clear();
    project->ProductionProcesses().Clear();
    ASSERT_FALSE(project->Layouts().front()->Stations().IsEmpty());
    EXPECT_EQ(whyNot(*project),
              std::vector<std::string>{"ProductionRenderingPage__NotExistElementallyProcess {0}|{1}"});
    project->Layouts().Clear();
    EXPECT_EQ(whyNot(*project), (std::vector<std::string>{"ProductionRenderingPage__NotExistElementallyProcess {0}|{1}",
                                                          "ProductionRenderingPage__NotExistStation {0}|{1}"}));
}

/// A count below 0 takes, hands on or makes none of the part, as 0 does, and is warned of alike.
TEST(ParameterCheckTest, ACountOfZeroOrLessWarnsOfThePartItCountsNoneOf)
{
    for (const int count : {0, -1, 1}) {
        SCOPED_TRACE(count);
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
        const auto project = factory.Build();
        models::Process& cut = factory.ProcessNamed("Cut");
        cut.Inputs().front()->Materials().front()->SetQuantity(count);
        const Ref<models::Material>& handedOn = cut.Outputs().front()->Materials().front();
        handedOn->SetQuantity(count);
        handedOn->SetProduction(count);

        List<std::string> texts;
        for (const auto& message : ParameterCheck::Run(*project, {}, lookup))
            if (message.MessageNo == No::W03 || message.MessageNo == No::W07)
                texts.push_back(message.Message);
        const List<std::string> warned = {
            "ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess Cut|Cut-raw",
            "ProductionRenderingPage__NotDefinedOutputQuantityInElementallyProcess Cut|Cut-out",
            "ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess Bore|Cut-out",
        };
        EXPECT_EQ(texts, count > 0 ? List<std::string>() : warned);
    }
}

/// A frequency that the run cannot read wholly is warned of before the run, as the run warns of it; one that reads, or
/// none, is not. A refused entry of the plan to run is an error, since the run would take the plan's own figure.
TEST(ParameterCheckTest, AFrequencyThatDoesNotReadWarnsAndARefusedPlanEntryStopsTheRun)
{
    const struct
    {
        std::optional<std::string> frequency;
        bool warned;
    } cases[] = {{std::nullopt, false}, {"10:60,100:600", false}, {"every banana", true},
                 {"10:60,ten:5", true}, {"10:0", true},           {"3", true}};
    for (const auto& [frequency, warned] : cases) {
        SCOPED_TRACE(frequency.value_or("none"));
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 13).Order("Shelf", 7);
        const auto project = factory.Build();
        factory.ProcessNamed("Cut").SetFrequency(frequency);
        List<std::string> texts;
        for (const auto& message : ParameterCheck::Run(*project, {}, lookup))
            if (message.MessageNo == No::I02) {
                EXPECT_EQ(message.MessageType, ParameterCheckMessageType::Warning);
                texts.push_back(message.Message);
            }
        EXPECT_EQ(texts, warned ? List<std::string>{"ProductionRenderingPage__FrequencyNotRead Cut|" + *frequency}
                                : List<std::string>());
    }

    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Order("Shelf", 7);
    const auto project = factory.Build();
    ParameterEntryState entries;
    EXPECT_FALSE(ParameterCheck::HasError(ParameterCheck::Run(*project, entries, lookup)));
    entries.PlanWithRefusedEntry = "Default Plan";
    const auto messages = ParameterCheck::Run(*project, entries, lookup);
    EXPECT_TRUE(ParameterCheck::HasError(messages));
    EXPECT_TRUE(std::ranges::any_of(messages, [](const ParameterCheckMessage& message) {
        return message.Message == "ProductionRenderingPage__PlanEntryNotTaken Default Plan|{1}";
    }));
}

/// A behaviour text of an activity that the run cannot read wholly is warned of before the run, where the run warns of
/// it: the steps of a station's sequence, the finish mode and selection of its workers or vehicles, and what decides
/// when a transport sets off. A word that a behaviour only falls back on ("S:banana" is the largest amount of work
/// first) is no warning, nor is an empty text.
TEST(ParameterCheckTest, ABehaviourThatDoesNotReadWarnsWhereTheRunWouldWarn)
{
    enum class Field
    {
        Station,
        StationWorkers,
        ToolingWorkers,
        Transport,
        TransportVehicles,
        StaticTransport,
        StaticTransportVehicles,
    };
    const struct
    {
        Field field;
        std::string text;
        std::optional<No> warned;
    } cases[] = {
        {Field::Station, "S:sh+sp2+po+lo;D:ga;T:TI,08:00", std::nullopt},
        {Field::Station, "S:SQ,1,Press.Blank.INSTOCK * 2", std::nullopt},
        {Field::Station, "S:banana", std::nullopt},
        {Field::Station, "", std::nullopt},
        {Field::Station, "S:SQ,one,4", No::I04},
        {Field::Station, "SQ", No::I04},
        {Field::StationWorkers, "S:ND+LS;F:TBE", std::nullopt},
        {Field::StationWorkers, "JOB,Shift,1,2,WAIT;S:PR,1,5,3", std::nullopt},
        {Field::StationWorkers, "F:NEVER", No::I05},
        {Field::StationWorkers, "S:PR,1", No::I05},
        {Field::ToolingWorkers, "F:CUC", std::nullopt},
        {Field::ToolingWorkers, "S:SQ,x", No::I05},
        {Field::Transport, "FQ,PULL,2", std::nullopt},
        {Field::Transport, "TC:TTWS;FT,8:00,30,17:00", std::nullopt},
        {Field::Transport, "FT,8:00,thirty", No::I04},
        {Field::Transport, "ST,2", No::I04},
        {Field::TransportVehicles, "F:SOON", No::I05},
        {Field::StaticTransport, "INV,4,FALSE", std::nullopt},
        {Field::StaticTransport, "C:FT,8:00", No::I04},
        {Field::StaticTransportVehicles, "S:SW;F:TAE", std::nullopt},
        {Field::StaticTransportVehicles, "S:PR,a,b", No::I05},
    };
    for (const auto& [field, text, warned] : cases) {
        SCOPED_TRACE(text);
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Transport("Cut", "Bore", 5.0);
        factory.Order("Shelf", 7);
        const auto project = factory.Build();
        models::StationActivity& cut = factory.ActivityOf("Cut");
        auto tooling = MakeRef<models::ToolingActivity>();
        cut.ToolingActivities().Add(tooling);
        models::StaticTransportActivity& tour = *factory.Hall().StaticTransportActivities().AddNew();
        models::TransportActivity& transport = *project->TransportActivities().front();
        switch (field) {
        case Field::Station:
            cut.SetBehavior(text);
            break;
        case Field::StationWorkers:
            cut.SetWorkerBehavior(text);
            break;
        case Field::ToolingWorkers:
            tooling->SetWorkerBehavior(text);
            break;
        case Field::Transport:
            transport.SetBehavior(text);
            break;
        case Field::TransportVehicles:
            transport.SetWorkerBehavior(text);
            break;
        case Field::StaticTransport:
            tour.SetBehavior(text);
            break;
        case Field::StaticTransportVehicles:
            tour.SetWorkerBehavior(text);
            break;
        }
        using Warnings = List<std::pair<No, std::string>>;
        Warnings found;
        for (const auto& message : ParameterCheck::Run(*project, {}, lookup))
            if (message.MessageNo == No::I04 || message.MessageNo == No::I05) {
                EXPECT_EQ(message.MessageType, ParameterCheckMessageType::Warning);
                // The text itself is the second argument, after the activity it belongs to.
                found.push_back({message.MessageNo, message.Message.substr(message.Message.rfind('|') + 1)});
            }
        EXPECT_EQ(found, (warned ? Warnings{{*warned, text}} : Warnings()));
    }
}

/// The warning names the activity by its kind, in the interface language, and its process and station.
TEST(ParameterCheckTest, ABehaviourWarningNamesTheActivity)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Order("Shelf", 7);
    const auto project = factory.Build();
    factory.ActivityOf("Cut").SetBehavior("SQ,x");
    const auto texts = [](std::string_view key) -> std::string {
        if (key == "ProductionRenderingPage__StationActivity")
            return "the station activity";
        return key == "ProductionRenderingPage__BehaviorNotRead" ? "{0} reads not: {1}" : "";
    };
    List<std::string> found;
    for (const auto& message : ParameterCheck::Run(*project, {}, texts))
        if (message.MessageNo == No::I04)
            found.push_back(message.Message);
    EXPECT_EQ(found, List<std::string>{"the station activity Cut / Saw reads not: SQ,x"});
}

/// In Japanese too a count below 0 is told as none of the part, never as a count of 0: a final process whose product is
/// made -1 times makes nothing, and the drill gets none of the boards that the saw makes -1 times of, which may be
/// mended at either end, the drill's quantity or the saw's number made.
TEST(ParameterCheckTest, ACountBelowZeroIsToldInJapaneseAsNoneOfThePart)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
    const auto project = factory.Build();
    factory.ProcessNamed("Cut").Outputs().front()->Materials().front()->SetProduction(-1);
    for (const auto& output : factory.ProcessNamed("Bore").Outputs())
        if (!output->Destination())
            output->Materials().front()->SetProduction(-1);

    Texts::Install(QStringLiteral("ja"));
    List<std::string> texts;
    const auto japanese = [](std::string_view key) { return Texts::Get(QString::fromUtf8(key)).toStdString(); };
    for (const auto& message : ParameterCheck::Run(*project, {}, japanese))
        if (message.MessageNo == No::W03 || message.MessageNo == No::W06)
            texts.push_back(message.Message);
    Texts::Install(QStringLiteral("en"));
    const std::string flow = project->ProductionProcesses().front()->Name().value_or("");
    EXPECT_EQ(texts,
              List<std::string>({
                  flow + " の最終工程 Bore は何も生産しません。「払出部品」で最終製品の生産数を入力してください。",
                  "工程 Bore には部品 Cut-out が一つも投入されません。「投入部品」の数量と、前の工程の「払出部品」の"
                  "生産数を 0 より大きくするか、部品を外してください。",
              }));
}

TEST(ParameterCheckTest, MessagesFillTheirArgumentsByPlainReplacement)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
    const auto project = factory.Build();
    // Two links to the same destination with the same part made 0 times give one warning.
    models::Process& cut = factory.ProcessNamed("Cut");
    for (const auto& output : cut.Outputs())
        for (const auto& material : output->Materials())
            material->SetProduction(0);
    const Ref<models::Material> again = MakeRef<models::Material>(cut.Outputs().front()->Materials().front()->Part());
    again->SetProduction(0);
    cut.Outputs().AddNew()->Materials().Add(again);
    cut.Outputs().back()->SetDestination(factory.ProcessNamed("Bore"));

    List<std::string> texts;
    for (const auto& message : ParameterCheck::Run(*project, {}, lookup))
        if (message.MessageNo == No::W03)
            texts.push_back(message.Message);
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.front(), "ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess Bore|Cut-out");

    const ParameterCheckMessage unnamed([](std::string_view) { return std::string("{0} and {1} {x}"); },
                                        ParameterCheckMessageType::Warning, No::W02, std::nullopt, "B");
    EXPECT_EQ(unnamed.Message, "{0} and B {x}");
    EXPECT_EQ(unnamed.MessageTypeMark(), "\xEF\xBC\x81");
}

} // namespace
} // namespace quorvik::app
