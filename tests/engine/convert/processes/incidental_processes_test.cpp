/*
 * Checks the incidental processes, such as tooling work, set-up and recurring work, that making
 * the order book attaches to a production step. Each test changes the process a0 or its activity,
 * runs convert(), and looks the results up by ids such as "P.0.incP1", which number the incidental
 * work of the node "P.0" from zero. The numbers follow the order in which the work is converted,
 * so a test that adds work shifts the ids after it.
 */
#include "converted_flow.h"
#include "engine/convert/orders/order_book.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/records/tool_master.h"

namespace quorvik::engine::convert {

namespace {

/// P is made in two steps, a0 at S1 and a1 at S2.
class IncidentalProcessTest : public ConvertedFlow
{
protected:
    IncidentalProcessTest() { factory.Product("P").Step("a0", "S1", 10).Step("a1", "S2", 20).Order("P", 3); }

    models::ToolingActivity& addToolingWork(models::ToolingOperation operation, int quantity)
    {
        models::ToolingActivity& work = *factory.ActivityOf("a0").ToolingActivities().AddNew();
        work.SetTooling(jig);
        work.SetOperation(operation);
        work.SetQuantity(quantity);
        return work;
    }

    // prepare() starts with a new conversion, so the jig has to be entered after it, and before
    // createBRBOM() looks for the tooling.
    void convert()
    {
        prepare();
        cv().ToolingTable.Add(jig, &jigMaster);
        createBRBOM(cv(), *project);
    }

    IncidentalProcess& incidental(std::string_view id) { return *book().Pbom().InquireIncProcess(Symbol(id)); }

    Ref<models::Tooling> jig = MakeRef<models::Tooling>("Jig");
    ToolMaster jigMaster{"T1"_sym, "Jig"_sym, "T1"_sym, "0"_sym, 5, 0.0, 0, 0};
};

TEST_F(IncidentalProcessTest, ToolingWorkThenSetUpThenRecurringWork)
{
    addToolingWork(models::ToolingOperation::Set, 1);
    models::Process& a0 = factory.ProcessNamed("a0");
    a0.SetSetup(30);
    // Only "10:60" becomes recurring work, with the condition 10 and the time 60. The entry "x:5"
    // has no number to go by and "20:0" takes no time, so there is no "P.0.incP3".
    a0.SetFrequency("10:60,x:5,20:0");
    convert();

    const IncProcessTable& table = *(*node("P.0").GetPlacements(stationOf("S1")))[0]->IncProcTable;
    List<Symbol> filed;
    for (const auto& [key, processes] : table.Table()) {
        for (const Ptr<IncidentalProcess> process : processes)
            filed.push_back(process->Id);
    }
    EXPECT_EQ(filed.Count(), 3);
    EXPECT_TRUE(filed.Contains("P.0.incP0"_sym));

    EXPECT_EQ(incidental("P.0.incP0").Operation, OperateCode::SET);
    EXPECT_EQ(incidental("P.0.incP0").Place->Cycletime->Mean, 0);
    EXPECT_EQ(incidental("P.0.incP1").StartCode, StartupCode::ProductChanged);
    EXPECT_EQ(incidental("P.0.incP1").Place->Cycletime->Mean, 30);
    EXPECT_EQ(incidental("P.0.incP2").StartCode, StartupCode::Frequency);
    EXPECT_EQ(incidental("P.0.incP2").ConditionValue, 10);
    EXPECT_EQ(incidental("P.0.incP2").Place->Cycletime->Mean, 60);
    EXPECT_FALSE(book().Pbom().InquireIncProcess("P.0.incP3"_sym));
}

TEST_F(IncidentalProcessTest, WorkTimeComesFromTheToolingUnlessGiven)
{
    jig->SetSetTime(45);
    addToolingWork(models::ToolingOperation::Set, 2);
    addToolingWork(models::ToolingOperation::Set, 3).SetWorktime(10);
    convert();

    EXPECT_EQ(incidental("P.0.incP0").Place->Cycletime->Mean, 45);
    EXPECT_EQ(incidental("P.0.incP1").Place->Cycletime->Mean, 10);
    EXPECT_EQ(incidental("P.0.incP1").Tooling->Quantity, 3);
    // The two works set 2 and 3 jigs, and the station's use is filed as 3, not as the sum of 5.
    const ToolUse& use = cv().UseToolingTable.At({stationOf("S1"), "T1"_sym});
    EXPECT_EQ(use.Set, 3);
    EXPECT_EQ(use.Release, 0);
}

TEST_F(IncidentalProcessTest, PartStaysOnlyForWorkAfterTheProcess)
{
    addToolingWork(models::ToolingOperation::Set, 1).SetCondition(models::ToolingCondition::StartedWork);
    addToolingWork(models::ToolingOperation::Set, 1).SetCondition(models::ToolingCondition::CompletedWork);
    addToolingWork(models::ToolingOperation::Release, 1).SetBehavior("OR:ATH");
    for (models::ToolingActivity* work :
         {&*factory.ActivityOf("a0").ToolingActivities()[0], &*factory.ActivityOf("a0").ToolingActivities()[1]})
        work->SetBehavior("SO:PAA");
    convert();

    EXPECT_EQ(incidental("P.0.incP0").StartCode, StartupCode::StartWork);
    EXPECT_EQ(incidental("P.0.incP0").PartStatusCode, PartStatusCode::Release);
    EXPECT_EQ(incidental("P.0.incP1").StartCode, StartupCode::EndWork);
    EXPECT_EQ(incidental("P.0.incP1").PartStatusCode, PartStatusCode::Attach);
    EXPECT_EQ(incidental("P.0.incP2").StartCode, StartupCode::AfterTheHoliday);
}

TEST_F(IncidentalProcessTest, EveryConversionNumbersFromZero)
{
    addToolingWork(models::ToolingOperation::NA, 0);
    convert();
    const Ptr<IncidentalProcess> first = book().Pbom().InquireIncProcess("P.0.incP0"_sym);
    ASSERT_TRUE(first);
    // Work with the operation NA and a quantity of 0 still becomes an incidental process, but one
    // without tooling.
    EXPECT_FALSE(first->Tooling);
    convert();
    // If the count ran on from the first conversion, this work would be "P.0.incP1" and the lookup
    // would find nothing.
    EXPECT_TRUE(book().Pbom().InquireIncProcess("P.0.incP0"_sym));
}

} // namespace

} // namespace quorvik::engine::convert
