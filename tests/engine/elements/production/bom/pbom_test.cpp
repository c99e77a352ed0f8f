/*
 * Exercises the process graph that turns a product's goal into the number of pieces each process
 * must hand to the next, and that keeps count of what is made and delivered. A test describes
 * products and processes through the fixture, enters them with connect() or calculate(), reports
 * executions, pieces or times, and reads the answers back. Requirements run backwards from the
 * finished product to its suppliers, while production is counted forwards against them.
 * Descriptions must therefore be complete before connect(), and requirement figures exist after
 * calculate(). GoogleTest builds a new fixture, and with it a new model, for each test, so no
 * counts carry over.
 */
#include "engine/elements/production/bom/production_fixture.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "support/errors.h"

#include <utility>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

// Keeps the order of the parts, which the tests compare as well as the contents. The strings are
// copies, so a list made earlier is not changed by later work on the parts.
List<std::string> idsOf(const PartArray& parts)
{
    List<std::string> ids;
    for (const Ref<Part>& part : parts)
        ids.push_back(part->Id.Text());
    return ids;
}

// Adds the standard chain S, M, F and a shorthand for reading the requirement on one edge.
class PbomTest : public ProductionFixture
{
protected:
    /// S makes Y, M makes 4 X of 1 Y, and F makes one product of 3 X.
    void describeChain(int goal = 10)
    {
        // The product comes first, because a process takes on the product that is current when it
        // is first named.
        product("P", goal);
        creates("S", "Y");
        link("S", 1, "Y", 1, "M");
        link("M", 4, "X", 3, "F");
        finishes("F");
    }

    // The requirements are worked out over the links between processes, so those must be connected
    // first.
    void calculate()
    {
        connect();
        pbom.CalculateProductsRequirementCounts();
    }

    // Arguments follow the flow, supplier, part, receiver, whereas the inquiry takes the part
    // last. Swapping two of them still compiles, since all three are symbols.
    std::optional<double> required(std::string_view from, std::string_view partId, std::string_view to) const
    {
        return pbom.InquirePartRequirement(Symbol(from), Symbol(to), Symbol(partId));
    }

    // Executions are counted per unit and process. Any symbol serves as the unit here; no station
    // has to exist for it.
    const Symbol unit = "unit"_sym;
    const Symbol m = "M"_sym;
};

TEST_F(PbomTest, RoundsPiecesUpOnEachEdgeAndDeductsStock)
{
    describeChain();
    calculate();
    // Ten products take 10 * 3 = 30 X. M gives 4 an execution, so 30 / 4 = 7.5 is rounded up to 8
    // executions, each taking one Y.
    EXPECT_EQ(required("M", "X", "F"), 30);
    EXPECT_EQ(required("S", "Y", "M"), 8);
    EXPECT_EQ(node("F").GetInputPartRequirementInfo(m, "X"_sym)->Requirement, 30);

    // Four finished products leave 6 to make: 6 * 3 = 18 X, and 18 / 4 = 4.5 rounds up to 5 Y. The
    // new count shows in the requirements after the recalculation.
    pbom.AddProcessOutputedPartCount("F"_sym, ""_sym, "P"_sym, 4);
    bom.RecalculateProductRequirementCounts({"P"_sym});
    EXPECT_EQ(required("M", "X", "F"), 18);
    EXPECT_EQ(required("S", "Y", "M"), 5);
}

// One execution of F makes 25 P out of 25 X, and 7 are wanted. In doubles 7 / 25 * 25 comes out
// slightly above 7, so a plain rounding up would ask for an eighth piece.
TEST_F(PbomTest, RoundingNoiseAddsNoPiece)
{
    product("P", 7);
    link("S", 1, "X", 25, "F");
    finishes("F", 25);
    calculate();
    EXPECT_EQ(required("S", "X", "F"), 7);

    // The same fraction, 0.28 of an execution, is used for counting production, and must again
    // give 7 whole pieces.
    pbom.CountUpProcExecNo(unit, "F"_sym, pbom.InquireProcessRate("F"_sym), false);
    EXPECT_EQ(pbom.InquireProduction("F"_sym), 7);
}

TEST_F(PbomTest, LastExecutionMakesOnlyWhatIsMissing)
{
    describeChain();
    calculate();
    // Seven executions give 28 of the 30 X. The 2 missing are half of the 4 an execution gives,
    // hence the rate 0.5.
    pbom.SetNodeExecuteCount(m, unit, 7);
    EXPECT_EQ(pbom.InquireProcessRate(m), 0.5);
    // The first argument is the number of works still running: with none the process is
    // unfinished, with one the missing pieces are already on their way.
    EXPECT_FALSE(node("M").IsCompleted(0, false));
    EXPECT_TRUE(node("M").IsCompleted(1, false));
    // An end time is not taken while pieces are missing, so 70 leaves no trace and 80, reported
    // after the last execution, becomes the end.
    pbom.SetEndTime(m, 70);
    EXPECT_EQ(pbom.InquireEndTime(m), std::nullopt);

    pbom.CountUpProcExecNo(unit, m, 0.5, false);
    pbom.SetEndTime(m, 80);
    EXPECT_EQ(pbom.InquirePartActuralCount(m, "F"_sym, "X"_sym), 30);
    // The half execution counts as a whole one: 7 + 1 = 8. With nothing left to make, the rate
    // goes back to 1.
    EXPECT_EQ(pbom.InquireExecCount(unit, m), 8);
    EXPECT_EQ(pbom.InquireEndTime(m), 80);
    EXPECT_EQ(pbom.InquireProcessRate(m), 1);
}

TEST_F(PbomTest, OnlyABatchCountsMoreThanOneExecution)
{
    describeChain();
    calculate();
    // Without the batch flag a rate above 1 is cut to one execution, 4 pieces. With it, 2.5 * 4 =
    // 10 more are added, making 14, and the execution count rises from 1 to 4, as 2.5 is rounded
    // up to 3.
    pbom.CountUpProcExecNo(unit, m, 2.5, false);
    EXPECT_EQ(pbom.InquireProduction(m), 4);
    pbom.CountUpProcExecNo(unit, m, 2.5, true);
    EXPECT_EQ(pbom.InquireProduction(m), 14);
    EXPECT_EQ(pbom.InquireExecCount(unit, m), 4);
}

// A supplies C directly and also by way of X. The depth of C follows the longer way, A, X, C, and
// is 2.
TEST_F(PbomTest, DepthIsTheLongestPathAndASharedSupplierServesTheGreaterNeed)
{
    product("P", 2);
    link("A", 1, "a", 1, "C");
    link("B", 1, "b", 1, "C");
    link("A", 1, "x", 5, "X");
    link("X", 1, "y", 1, "C");
    finishes("C");
    calculate();
    EXPECT_EQ(node("C").NodePoint(), 2);
    // Two products need 2 a directly, but X runs twice and takes 5 x each time, which is 10. The
    // greater of the two decides how often A has to run, not their sum.
    EXPECT_EQ(node("A").GetMaximumRemainRequirement(), 10);
    // Processes further up are listed once, even if several paths lead to them, as for A.
    EXPECT_THAT(pbom.InquireUpperSideProcessIds("C"_sym), ElementsAre("A"_sym, "B"_sym, "X"_sym));
}

// B sends its pallet back to A, so a walk along the links would go round for ever unless it
// stopped at a process already on its way. The returning link does not make A any deeper.
TEST_F(PbomTest, WalksEndInACycle)
{
    product("P", 3);
    link("S", 1, "s", 1, "A");
    link("A", 1, "a", 2, "B");
    link("B", 1, "pallet", 1, "A");
    finishes("B");
    calculate();
    EXPECT_EQ(node("A").NodePoint(), 1);
    EXPECT_EQ(node("B").NodePoint(), 2);
    // Three products need 3 runs of B with 2 a each, so A runs 6 times; it takes 6 s and also 6
    // pallets, which shows that the returning edge still gets its requirement.
    EXPECT_EQ(required("S", "s", "A"), 6);
    EXPECT_EQ(required("B", "pallet", "A"), 6);
}

// Press and Scrap hang on M but do not lead to the finished product, so no goal reaches them.
TEST_F(PbomTest, DeadEndsGetInputEntriesWithoutRequirement)
{
    describeChain();
    link("M", 1, "chips", 1, "Press");
    link("Press", 1, "bale", 1, "Scrap");
    calculate();
    EXPECT_THAT(pbom.InquireProduct("P"_sym)->SubBottomProcIds(), ElementsAre("Scrap"_sym));
    // An absent requirement differs from zero: the input entry exists, but nothing has been asked
    // of it.
    EXPECT_EQ(node("Scrap").GetInputPartRequirementInfo("Press"_sym, "bale"_sym)->Requirement, std::nullopt);
    EXPECT_EQ(node("Press").GetInputPartRequirementInfo(m, "chips"_sym)->Requirement, std::nullopt);
    // Such a process does not count as completed, however many works are running, and nothing
    // needs to be carried to it.
    EXPECT_FALSE(pbom.IsCompletedNode("Press"_sym, 100, false));
    EXPECT_FALSE(pbom.HasRequiredTransportNode("Press"_sym, "chips"_sym));
    // The side branch leaves the main chain as it was: still 8 Y, as without chips.
    EXPECT_EQ(required("S", "Y", "M"), 8);
}

// With 20,000 processes in a row, a walk that called itself once per process could use up the
// stack. Both the depth and the requirement at the far end must come out right.
TEST_F(PbomTest, AVeryLongChainDoesNotExhaustTheStack)
{
    constexpr int LENGTH = 20'000;
    product("P", 3);
    for (int i = 0; i < LENGTH; ++i)
        link(std::to_string(i), 1, "X", 1, std::to_string(i + 1));
    finishes(std::to_string(LENGTH));
    calculate();
    EXPECT_EQ(node(std::to_string(LENGTH)).NodePoint(), LENGTH);
    EXPECT_EQ(required("0", "X", "1"), 3);
}

TEST_F(PbomTest, DeliveriesCountAgainstTheReceiver)
{
    describeChain(1);
    calculate();
    // One product takes 3 X, so three deliveries to F fill the need and a fourth is refused.
    for (int piece = 0; piece < 3; ++piece) {
        EXPECT_TRUE(bom.HasRequiredTransportProcess(m, {"F"_sym}, "X"_sym));
        bom.CountUpTransportedCount(m, "F"_sym, "X"_sym, -1);
    }
    EXPECT_FALSE(bom.HasRequiredTransportProcess(m, {"F"_sym}, "X"_sym));
    // The two questions differ: the first one goes by the deliveries just counted, while this one
    // still answers yes for the same receiver and part.
    EXPECT_TRUE(pbom.HasRequiredTransportNode("F"_sym, "X"_sym));
}

// Times are reported by hand, so pitches, production time and the report text can be worked out
// beforehand.
TEST_F(PbomTest, PitchesAndProductionTime)
{
    describeChain(3);
    process("M").Name = "Mill___SP"_sym;
    calculate();
    pbom.SetStartTime("S"_sym, 5);
    EXPECT_EQ(pbom.InquireFirstStartTime(), 5);
    pbom.SetStartTime(m, 20.12345);
    // The first start stays: the later 25 does not replace 20.12345.
    pbom.SetStartTime(m, 25);

    // Production time and last end stay unknown, -1 and absent, until the third and last product
    // is counted.
    for (const double time : {30, 45, 90}) {
        EXPECT_EQ(bom.GetProductTime(), -1);
        EXPECT_EQ(pbom.InquireLastEndTime(), std::nullopt);
        pbom.CountUpProduction("P"_sym, time, 1);
    }
    // Counted from the start of M, whose name carries the suffix ___SP, and not from the earlier
    // start of S at 5.
    EXPECT_EQ(bom.GetProductTime(), 90 - 20.12345);
    EXPECT_EQ(pbom.InquireLastEndTime(), 90);

    std::string text;
    pbom.CreateProductsString(text);
    bom.SetProcessString(m, "mill", text);
    bom.SetProcessString("unknown"_sym, "none", text);
    // The products end at 30, 45 and 90, so the gaps are 15 and 45 with a mean of 30, which are
    // the last three figures. A start time is written with three decimals, and an unknown process
    // gets an empty field.
    EXPECT_THAT(text, testing::EndsWith("Pitch time_Min\r\n\"P\",3,3,30,45,15\r\nmill,0,20.123,\r\nnone,0,,\r\n"));
}

// The fallbacks are not alike, so a caller has to know which one it gets: an unknown process
// counts as completed and as a top process, its part requirement is 0, but its requirement as a
// whole is absent.
TEST_F(PbomTest, AnswersForUnknownProcesses)
{
    const Symbol unknown = "unknown"_sym;
    EXPECT_TRUE(pbom.IsCompletedNode(unknown, 0, false));
    EXPECT_EQ(pbom.InquirePartRequirement(unknown, m, m), 0);
    EXPECT_EQ(pbom.InquireRequirement(unknown), std::nullopt);
    EXPECT_EQ(pbom.InquireProcessProductName(Symbol()), ""_sym);
    EXPECT_TRUE(pbom.InquirePostProcess(unknown, m).IsAbsent());
    EXPECT_TRUE(pbom.CrewateWorkTimes(unknown, addStation(model, "S1")).IsEmpty());
    EXPECT_TRUE(bom.IsTopProcess(unknown));
}

TEST_F(PbomTest, TheProductOfAProcessFollowsWhatIsAddedAndCopied)
{
    product("P", 1);
    finishes("F");
    // Q is not entered as a product yet, so G has a product name without a product behind it.
    process("G").ProductName = "Q"_sym;
    // The incidental process names F before F itself is entered; it still ends up with the product
    // of F.
    pbom.InsertIncidentalProcess("set"_sym, MakeRef<Placement>(), part("tool", 1), PartStatusCode::NA,
                                 StartupCode::StartWork, std::nullopt, OperateCode::SET, "F"_sym);
    connect();
    EXPECT_EQ(pbom.InquireProcessProduct("F"_sym), pbom.InquireProduct("P"_sym));
    EXPECT_EQ(pbom.InquireProcessProduct("set"_sym), pbom.InquireProduct("P"_sym));
    EXPECT_EQ(pbom.InquireProcessProduct("G"_sym), nullptr);
    EXPECT_EQ(pbom.InquireProcessProduct("unknown"_sym), nullptr);

    // A product entered after the processes were connected is theirs from then on.
    pbom.InsertMasterProduct("Q"_sym, 1, 0, false);
    ASSERT_TRUE(pbom.InquireProcessProduct("G"_sym));
    EXPECT_EQ(pbom.InquireProcessProduct("G"_sym)->Name(), "Q"_sym);

    // A copy answers with its own products.
    CpnModel other{ModelSettings{}};
    const PBOM& copy = copyInto(other).Pbom();
    EXPECT_EQ(copy.InquireProcessProduct("F"_sym), copy.InquireProduct("P"_sym));
    EXPECT_NE(copy.InquireProcessProduct("F"_sym), pbom.InquireProcessProduct("F"_sym));
    EXPECT_EQ(copy.InquireProcessProduct("set"_sym), copy.InquireProduct("P"_sym));
}

TEST_F(PbomTest, AnOutputsEntryIsFoundUnderItsReceiverAndPartAsTheOutputsChangeAndInACopy)
{
    describeChain();
    calculate();
    PbomNode& maker = node("M");
    // A const reference can call only the const form of the lookup, which is the one under test.
    const PbomNode& reader = maker;
    const Ptr<const RequirementInfo> entry = reader.GetOutputPartRequirementInfo("F"_sym, "X"_sym);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Requirement, 30);
    // Receiver and part must both match; either one alone finds nothing.
    EXPECT_FALSE(reader.GetOutputPartRequirementInfo("S"_sym, "X"_sym)) << "another receiver";
    EXPECT_FALSE(reader.GetOutputPartRequirementInfo("F"_sym, "Y"_sym)) << "another part";

    CpnModel other{ModelSettings{}};
    const Ptr<const RequirementInfo> copied =
        std::as_const(*copyInto(other).Pbom().Item(m)).GetOutputPartRequirementInfo("F"_sym, "X"_sym);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied.Get(), entry.Get()) << "the copy's own";
    EXPECT_EQ(copied->Requirement, 30);

    // Past a few outputs the table is searched; the answers are the same.
    for (const std::string_view id : {"W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9"}) {
        // Checked after every single addition, so that the size at which the search changes its
        // method is covered, whatever it is. The first entry must still be found, and the new part
        // must not turn up under F.
        maker.AppendOutputParts({part(id, 1)}, "G"_sym);
        EXPECT_TRUE(reader.GetOutputPartRequirementInfo("G"_sym, Symbol(id))) << id;
        EXPECT_TRUE(reader.GetOutputPartRequirementInfo("F"_sym, "X"_sym)) << id;
        EXPECT_FALSE(reader.GetOutputPartRequirementInfo("F"_sym, Symbol(id))) << id;
    }
}

TEST_F(PbomTest, WhatIsLeftOfAnOutputIsToldAfreshAfterEveryChangeOfIt)
{
    describeChain();
    calculate();
    PbomNode& maker = node("M");
    // 30 pieces of X are required of the maker, four an execution.
    EXPECT_EQ(maker.GetRemainRequirementRate(), 1);
    EXPECT_FALSE(maker.IsCompleted(1, false));

    // 28 of 30 leaves 2, half an execution.
    maker.AddOutputedPartCount("F"_sym, "X"_sym, 28);
    EXPECT_EQ(maker.GetRemainRequirementRate(), 0.5) << "two pieces left";
    EXPECT_FALSE(maker.IsCompleted(0, false));
    EXPECT_TRUE(maker.IsCompleted(1, false)) << "the work running makes them";

    // Raising the requirement to 33 leaves 5, more than the 4 of one execution: the rate is capped
    // at 1 and one running work is no longer enough. Adding 3 leaves 2 again, so an answer
    // remembered from before either change would be wrong.
    maker.SetOutputPartRequirement("F"_sym, "X"_sym, 33);
    EXPECT_EQ(maker.GetRemainRequirementRate(), 1) << "five pieces left";
    EXPECT_FALSE(maker.IsCompleted(1, false));
    maker.AddOutputedPartCount("F"_sym, "X"_sym, 3);
    EXPECT_EQ(maker.GetRemainRequirementRate(), 0.5);
    EXPECT_TRUE(maker.IsCompleted(1, false));

    maker.InitializeRequirements();
    EXPECT_EQ(maker.GetRemainRequirementRate(), 1);
    EXPECT_FALSE(maker.IsCompleted(1, false)) << "nothing is required";
}

TEST_F(PbomTest, LinksProductionProcesses)
{
    // A belongs to Sub and B to Main, because each is first named while that product is current.
    product("Sub", 1);
    finishes("A", 2);
    product("Main", 1);
    for (const char* id : {"a", "b", "c"})
        creates("B", id);
    connect();

    // The finished product of A becomes an ordinary output with B as its receiver, so A is final
    // no more.
    node("A").ChangeLocalOutToOutputs("B"_sym);
    EXPECT_FALSE(node("A").IsFinalProcess());
    EXPECT_EQ(pbom.InquirePostProcess("A"_sym, "Sub"_sym), "B"_sym);
    EXPECT_THAT(node("A").NextProcIds(), ElementsAre("B"_sym));

    // The same part from two suppliers becomes one input: 2 from A and 1 from Z make 3, while the
    // share of each supplier stays on record.
    node("B").AppendInputParts(node("A").OutputParts(), "A"_sym);
    node("B").AppendInputParts({part("Sub", 1)}, "Z"_sym);
    EXPECT_EQ(node("B").InputParts()[0]->Quantity, 3);
    EXPECT_EQ(node("B").InputParts()[0]->GetInPartQuantity("A"_sym), 2);

    const PartArray createdBefore = node("B").CreateParts();
    // Moves the created parts at indexes 0 and 2 behind the inputs, the higher index first.
    // Removing index 0 first would shift c to index 1.
    node("B").ChangeCreateToInputs(List<int>{0, 2});
    EXPECT_THAT(idsOf(node("B").InputParts()), ElementsAre("Sub", "c", "a"));
    EXPECT_THAT(idsOf(node("B").CreateParts()), ElementsAre("b"));
    // The array taken beforehand keeps its three parts, as it is a copy.
    EXPECT_THAT(idsOf(createdBefore), ElementsAre("a", "b", "c"));
    EXPECT_FALSE(pbom.IsTopPbomNode("B"_sym));

    // Without indexes all the remaining created parts are moved, this time in front of the inputs.
    // Once none are left, a further call is an error.
    node("B").ChangeCreateToInputs();
    EXPECT_THAT(idsOf(node("B").InputParts()), ElementsAre("b", "Sub", "c", "a"));
    EXPECT_THROW(node("B").ChangeCreateToInputs(), ArgumentError);
}

TEST_F(PbomTest, MergedInputsKeepTheKnownQuantityAndSumTheSuppliers)
{
    describeChain();
    connect();
    const Ref<Part> again = part("X", 9);
    again->AddOutProcess(m, 1);
    // F already takes 3 X. The part passed in replaces that entry but gets the known quantity, 3
    // and not 9, and for M its own 1 is added to the recorded 3, making 4. New and replaced parts
    // stand in the order given.
    pbom.AddPartsInfo("F"_sym, {part("Z", 1), again}, {});
    EXPECT_THAT(idsOf(node("F").InputParts()), ElementsAre("Z", "X"));
    EXPECT_EQ(again->Quantity, 3);
    EXPECT_EQ(again->GetInPartQuantity(m), 4);
}

/// M makes 4 X for F and 2 Z for G; X is named Rod. What one work of M makes for a process is told by part id, the key
/// under which that process takes its inputs, whatever the part's name.
TEST_F(PbomTest, WhatAWorkMakesForAProcessIsToldByPartIdNotByName)
{
    product("P", 10);
    link("M", 4, "X", 3, "F");
    link("M", 2, "Z", 1, "G");
    // The name is changed and the id is not, so a lookup by name would miss the key X.
    process("M").Outputs.front()->Name = "Rod"_sym;
    finishes("F");
    connect();
    const SlotMap<Symbol, int> forF = model.GetProcessPartInfos(m, "F"_sym);
    EXPECT_THAT(forF.Keys(), ElementsAre("X"_sym));
    EXPECT_EQ(forF.ValueOr("X"_sym), 4);
    const SlotMap<Symbol, int> forG = model.GetProcessPartInfos(m, "G"_sym);
    EXPECT_THAT(forG.Keys(), ElementsAre("Z"_sym));
    EXPECT_EQ(forG.ValueOr("Z"_sym), 2);
}

TEST_F(PbomTest, FirstExecutablePlacementWins)
{
    WorkStation& station = addStation(model, "S1");
    describeChain();
    // The first placement opens at 200 and the second at 100, so at 50 neither can be used and at
    // 150 the second is taken although it stands later in the list.
    place("M", station, 10).StartTime = 200;
    Placement& early = place("M", station, 12.5);
    early.StartTime = 100;
    connect();

    WaitReasonCode reason{};
    EXPECT_FALSE(pbom.SelectPlacement(station, m, 50, nullptr, -1, reason, false));
    EXPECT_EQ(reason, WaitReasonCode::UnfulfilledTI);
    EXPECT_EQ(pbom.SelectPlacement(station, m, 150, nullptr, -1, reason, false).Get(), &early);
    // The cycle time is asked without a time and comes from the first placement, 10. For a process
    // not placed at the station it is -1.
    EXPECT_EQ(pbom.InquireCycleTime(station, m), 10);
    EXPECT_EQ(pbom.InquireCycleTime(station, "F"_sym), -1);
    EXPECT_EQ(pbom.CrewateWorkTimesString(m, station), "10&12.5");

    SlotMap<Symbol, List<std::string>> statuses;
    pbom.OutputLastActivityStatusLogs({}, 0, 30);
    pbom.CreateActivityStatusInfos(statuses);
    // Each placement has its own log key, told apart by its index at the end.
    EXPECT_THAT(statuses.Keys(), ElementsAre("L-S1-P.Line:M-0"_sym, "L-S1-P.Line:M-1"_sym));
}

TEST_F(PbomTest, ABadConditionIsReportedWithItsStationAndProcess)
{
    describeChain();
    // The text is not parsed on construction; the error comes up when the processes are connected,
    // and gets the station and the process put in front. The process appears under its production
    // id, Line:M.
    place("M", addStation(model, "S1")).Activation = MakeRef<BinaryTree>(model, "L"_sym, "(1 >");
    EXPECT_THAT(test::ErrorOf([&] { connect(); }),
                testing::StartsWith("The error occurred in the Activation of the following StationActivity.\r\n"
                                    "StationActivity\r\nStationId : S1\r\nProcessId : Line:M\r\n"));
}

TEST_F(PbomTest, StartupConditionsOfIncidentalProcesses)
{
    describeChain();
    connect();
    // Attaches an incidental process to M and hands back the entry the BOM keeps for it.
    const auto add = [&](Symbol id, StartupCode code, std::optional<int> value = {}) -> const IncidentalProcess& {
        bom.EntryIncPbom(id, MakeRef<Placement>(), nullptr, PartStatusCode::NA, code, value, OperateCode::NA, m);
        return *bom.GetIncProcess(id);
    };
    const IncidentalProcess& cleaning = add("clean"_sym, StartupCode::Frequency, 3);
    const IncidentalProcess& change = add("change"_sym, StartupCode::ProductChanged);
    EXPECT_EQ(bom.GetProcessProductName("clean"_sym), "P"_sym);

    // The condition is asked before the execution is counted, so the loop sees 0 to 6. With a
    // frequency of 3 it holds at 3 and 6, but not at 0, though 0 is a multiple of 3 too.
    for (int executions = 0; executions <= 6; ++executions) {
        EXPECT_EQ(bom.IsSatisfyStartupCondition(unit, cleaning, m, false), executions == 3 || executions == 6);
        bom.CountupProcessExecNo(unit, m, 1, false);
    }
    // The unit has been running M, so going to F is a change and staying with M is not, although
    // both belong to P. An incidental process does not count as a change either.
    EXPECT_TRUE(bom.IsSatisfyStartupCondition(unit, change, "F"_sym, false));
    EXPECT_FALSE(bom.IsSatisfyStartupCondition(unit, change, m, false));
    EXPECT_FALSE(bom.IsSatisfyStartupCondition(unit, change, "clean"_sym, false));
}

TEST_F(PbomTest, ConditionKeywordsLookAtTheirSideOfTheStation)
{
    WorkStation& station = addStation(model, "S1");
    describeChain();
    place("M", station);
    connect();

    Symbol partId = "y"_sym;
    // An unknown keyword finds nothing, and OUTSTOCK looks at what M makes, which is X. Only
    // INSTOCK looks where Y is, and it also corrects the spelling of partId from y to Y.
    EXPECT_FALSE(bom.IsExistPart(station, "tnop", partId));
    EXPECT_FALSE(bom.IsExistPart(station, "OUTSTOCK", partId));
    EXPECT_TRUE(bom.IsExistPart(station, "INSTOCK", partId));
    EXPECT_EQ(partId, "Y"_sym);
    // The list for the input side contains X, which M makes, as well as Y, which it takes.
    EXPECT_THAT(bom.CreateInputPartList(station), ElementsAre("X"_sym, "Y"_sym));
    EXPECT_THAT(bom.CreateOutputPartList(station), ElementsAre("X"_sym));
}

TEST_F(PbomTest, ACopyBelongsToItsOwnModel)
{
    WorkStation& station = addStation(model, "S1");
    describeChain();
    place("M", station);
    calculate();
    // Leaves something to copy: 3 X already made for F, a start time and a cleared production.
    pbom.AddProcessOutputedPartCount(m, "F"_sym, "X"_sym, 3);
    pbom.InitializeProcessProduction();
    pbom.SetStartTime(m, 1);

    CpnModel other{ModelSettings{}};
    WorkStation& otherStation = addStation(other, "S1");
    PBOM& copy = copyInto(other).Pbom();

    // Placements are kept under the station object, so the copy knows nothing of the station of
    // the first model and answers for the one with the same id in its own.
    EXPECT_FALSE(copy.InquirePlacements(m, station));
    EXPECT_FALSE(copy.InquireRelatedProcesses(station));
    // Links inside the copy must lead to the copy's nodes; one still pointing to the source would
    // tie the two models together. The start time is not carried over.
    EXPECT_EQ(copy.GetIndexPlacement(m, otherStation, 0)->Parent, copy.Item(m));
    EXPECT_THAT(copy.Item(m)->InNodes(), ElementsAre(copy.Item("S"_sym)));
    EXPECT_EQ(copy.InquireStartTime(m), std::nullopt);

    // Counted while the output still gives 4: the copied 3 plus 4 make 7, and production starts
    // from 0 and reaches 4. The source keeps 3 made and a quantity of 4, so neither counts nor
    // parts are shared.
    copy.CountUpProcExecNo(unit, m, 1, false);
    copy.InquireOutputs(m)[0]->Quantity = 99;
    EXPECT_EQ(copy.InquirePartActuralCount(m, "F"_sym, "X"_sym), 7);
    EXPECT_EQ(copy.InquireProduction(m), 4);
    EXPECT_EQ(pbom.InquirePartActuralCount(m, "F"_sym, "X"_sym), 3);
    EXPECT_EQ(pbom.InquireOutputs(m)[0]->Quantity, 4);
}

} // namespace
} // namespace quorvik::engine
