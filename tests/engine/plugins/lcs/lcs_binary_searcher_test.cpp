/*
 * Checks the formula and condition texts of the life-cycle rules: what they evaluate to, which
 * texts are refused with which message, and how names such as STATUS.SOH and PROPERTY.USEDTIME are
 * read from a part. Constructing an LcsCalculator or LcsConditionJudge parses the text, and
 * Evaluate then takes the part to read from. The helpers follow that split: calculate and judge do
 * both steps, parseErrorOf does the first alone. The loops over case tables stream the text into
 * the assertion, so a failing row names itself.
 */
#include "engine/plugins/lcs/lcs_binary_searcher.h"

#include "engine/plugins/lcs/lcs_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvik::engine {
namespace {

using lcs_test::FakePart;

constexpr double LARGEST = std::numeric_limits<double>::max();

double calculate(const std::string& text, const IToken& token = FakePart())
{
    // The calculator lives for one call, so no row of a table can influence the next one.
    return LcsCalculator(text).Evaluate(token);
}

bool judge(const std::string& text, const IToken& token = FakePart())
{
    return LcsConditionJudge(text).Evaluate(token);
}

std::string parseErrorOf(const std::string& text, bool asCondition)
{
    try {
        // The braces matter: with parentheses, LcsCalculator(text); would be read as the
        // declaration of a new variable named text, and the argument would not be parsed at all.
        if (asCondition)
            LcsConditionJudge{text};
        else
            LcsCalculator{text};
    } catch (const Error& error) {
        return error.what();
    }
    // Not an error message but a marker, so a table row can also expect success.
    return "parsed";
}

TEST(LcsCalculator, OperatorsOfOneLevelGroupFromTheRight)
{
    // Right grouping gives 10-(3-2) = 9 and 8/(4/2) = 4; since ^ and * share a level, 2^3*2 is
    // 2^(3*2) = 64. A function takes the whole product after it, so MATH.COS(0)*2 is cos(0*2) = 1,
    // but it stops at a plus: cos(0)+2 = 3. Reading ends quietly where the text no longer
    // continues the expression, as in "1 2" or "1e3".
    const std::pair<std::string, double> cases[] = {
        {"10-3-2", 9},
        {"8/4/2", 4},
        {"2^3*2", 64},
        {"2*3^2", 18},
        {"2+3*4", 14},
        {"MATH.SQRT 16", 4},
        {"math.sqrt(16)", 4},
        {"MATH.COS(0)*2", 1},
        {"MATH.COS(0)+2", 3},
        {"MATH.LOG(100)", 2},
        {"MATH.LN(1)", 0},
        {"5/0", LARGEST},
        {"0-5/0", -LARGEST},
        {"0/0", 0},
        {"7%0", 7},
        {"0%0", 0},
        {"7%3", 1},
        {"(0-7)%3", -1},
        {"7%(0-3)", 1},
        {"1.", 1},
        {"1.5.2", 1.5},
        {"1e3", 1},
        {"((1)", 1},
        {"1 2", 1},
        {"1<2", 1},
        {"(1))", 1},
        {"PROPERTY.PI", 3.141592653589793},
        {"property.e", 2.718281828459045},
        {"0.1+0.2", 0.1 + 0.2},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(calculate(text), expected) << text;
}

TEST(LcsConditionJudge, ConnectivesShareOneLevelAndAComparisonTakesOneOperator)
{
    // In 1<2<0 the part after the first comparison is left unread, hence true. The root of -8 is
    // NaN, which equals nothing, so = gives false and != gives true. A bare number without a
    // comparison is false.
    const std::pair<std::string, bool> cases[] = {
        {"1>2|2>1&0>1", false}, {"2>1&0>1|2>1", true}, {"1<2<0", true},        {"1 != 2", true},
        {"1 ! = 2", false},     {"(1<2)+1>0", true},   {"(0-8)^0.5=0", false}, {"(0-8)^0.5!=0", true},
        {"1", false},           {"1<=1&1>=1", true},   {"(1=1)", true},        {"1!", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(judge(text), expected) << text;
}

TEST(LcsBinarySearcher, TextsThatDoNotParseFailWithTheirMessage)
{
    struct Case
    {
        std::string Text;
        bool AsCondition;
        std::string Message;
    };
    // One trailing space changes the message: "1+" stops right behind the operator, "1+ " lets the
    // reader go on and run out of text. There is no leading minus, which is why the other tables
    // write 0-7 for a negative number.
    const Case cases[] = {
        {"1+", false, "Invalid expression."},
        {"1+ ", false, "Expression end in the middle."},
        {"(1", false, "')' is not enough."},
        {"((1) ", false, "')' is not enough."},
        {"   ", false, "Expression end in the middle."},
        {"-1", false, "Invalid expression."},
        {".5", false, "Invalid character."},
        {"1==1", true, "Invalid expression."},
        {"1<>2", true, "Invalid expression."},
        {"MATH.SQRT", false, "Invalid expression."},
        {"MATH.FOO(1)", false, "Invalid character."},
        {"PROPERTY.USED", false, "Invalid character."},
        {"STATUS. ", false, "Invalid character."},
        {"abc", false, "Invalid character."},
        {"\xd9\xa3", false, "Invalid character."}, // An Arabic-Indic three.
        // A "(" or comparison at the very end has nothing to read after it.
        {"(", false, "Expression end in the middle."},
        {"1+(", false, "Expression end in the middle."},
        {"1<", true, "Invalid expression."},
        {"1>", true, "Invalid expression."},
        {"1!", true, "parsed"},
        {"", false, "Expression end in the middle."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseErrorOf(c.Text, c.AsCondition), c.Message) << c.Text;
}

TEST(LcsBinarySearcher, ALongOrDeepTextIsRefusedInsteadOfExhaustingTheStack)
{
    // No bracket is closed here, yet the expected message is not the one about a missing ")": the
    // refusal comes before the end of the text is reached.
    std::string deep(100000, '(');
    deep += "1";
    EXPECT_EQ(parseErrorOf(deep, true), "Invalid expression.");
    EXPECT_EQ(parseErrorOf(deep, false), "Invalid expression.");

    std::string chain = "1";
    for (int i = 0; i < 100000; ++i)
        chain += "+1";
    // A flat sum nests as well, because right grouping makes each "+1" the right operand of the
    // one before it.
    EXPECT_EQ(parseErrorOf(chain, false), "Invalid expression.");
    EXPECT_EQ(parseErrorOf(std::string(50000, '(') + "1" + std::string(50000, ')'), false), "Invalid expression.");

    // Rules as long as people write them stay well inside the limit.
    std::string nested = "1";
    // Each round adds a bracket pair and one to the value: 1 + 40 = 41.
    for (int i = 0; i < 40; ++i)
        nested = "(" + nested + "+1)";
    EXPECT_EQ(calculate(nested), 41);
}

TEST(LcsBinarySearcher, StatusValuesAreFoundByTheirNameAsWritten)
{
    FakePart part;
    // EMPTY has an entry without values, which reads as 0 like a missing name. The name "A|STATUS"
    // is there for the text STATUS.A|STATUS.B below, where the bar does not end the name but the
    // next dot does.
    part.With("SOH"_sym, {80}).With("EMPTY"_sym, {}).With("A|STATUS"_sym, {5});
    EXPECT_EQ(calculate("STATUS.SOH*2", part), 160);
    // The prefix may be written in either case, the status name may not: "soh" is not "SOH", so
    // this is 0*2.
    EXPECT_EQ(calculate("status.soh*2", part), 0);
    EXPECT_EQ(calculate("Status.SOH", part), 80);
    EXPECT_EQ(calculate("STATUS.EMPTY+1", part), 1);
    EXPECT_EQ(calculate("STATUS.A|STATUS.B", part), 5);
    EXPECT_TRUE(judge("STATUS.SOH>=80", part));
    EXPECT_TRUE(judge("STATUS.MISSING=0", part));
    EXPECT_FALSE(judge("STATUS.SOH", part));
    EXPECT_EQ(calculate("STATUS.SOH+1", FakePart()), 1);
}

TEST(LcsBinarySearcher, TheUsedTimeIsTheLastWorkOfThePartOrOfItsFirstComponent)
{
    FakePart part;
    // Two works of 10 and 20: the expected 20 is the last one, not the sum of 30.
    part.Starts = {10, 50};
    part.Ends = {20, 70};
    EXPECT_EQ(calculate("PROPERTY.USEDTIME", part), 20);

    // A work that has begun and not ended counts less than nothing; the first component's counts instead.
    part.Ends = {20};
    // The last start is paired with the last end, 20-50 = -30, and with no component to turn to
    // the result is 0.
    EXPECT_EQ(calculate("PROPERTY.USEDTIME", part), 0);
    const auto component = MakeRef<FakePart>();
    component->Starts = {0};
    component->Ends = {3600};
    part.Components = {component};
    EXPECT_EQ(calculate("PROPERTY.USEDTIME", part), 3600);

    // Without a work of its own, the first component that has one gives it.
    FakePart product;
    const auto bare = MakeRef<FakePart>();
    const auto worked = MakeRef<FakePart>();
    worked->Starts = {5};
    worked->Ends = {8};
    product.Components = {bare, worked};
    EXPECT_EQ(calculate("PROPERTY.USEDTIME", product), 3);
}

TEST(LcsBinarySearcher, ACopyEvaluatesLikeItsSource)
{
    // This local hides the helper function of the same name for the rest of the test.
    const LcsConditionJudge judge("STATUS.SOH>=50");
    const Ref<LcsConditionJudge> copy = judge.Clone();
    EXPECT_EQ(copy->Contents(), "STATUS.SOH>=50");
    FakePart part;
    part.With("SOH"_sym, {64});
    EXPECT_TRUE(copy->Evaluate(part));
    part.With("SOH"_sym, {28});
    EXPECT_FALSE(copy->Evaluate(part));
    EXPECT_EQ(LcsCalculator("STATUS.SOH-PROPERTY.USEDTIME/100").Clone()->Contents(),
              "STATUS.SOH-PROPERTY.USEDTIME/100");
}

} // namespace
} // namespace quorvik::engine
