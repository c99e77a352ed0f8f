/*
 * Exercises three small expression languages over one workshop: conditions, which compute in
 * decimals and end in true or false, need counts, and formulas for a work time, both computed in
 * doubles. Each has a helper that parses and evaluates a text, so one table of texts can be run
 * through all three. The first tests hold what the languages share, in values, errors and
 * resistance to senseless input, and the later ones what sets each apart. The workshop has one
 * station with three blanks and one product, and the expected numbers rest on these.
 */
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/expressions/calc_tree.h"
#include "engine/elements/production/expressions/wt_calculator.h"
#include "engine/elements/production/work_units/workshop.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include <array>
#include <random>

namespace quorvik::engine {
namespace {

using TextAndValue = std::pair<std::string, double>;
using TwoTexts = std::pair<std::string, std::string>;

// Builds texts far deeper or longer than the parsers accept.
std::string repeated(std::string_view text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

/// Three blanks wait in front of the station "プレス_1", for the product P with a goal of 10.
class ExpressionTest : public testing::Test, protected Workshop
{
protected:
    ExpressionTest()
    {
        AddProduct("P", press, 10, 10);
        Prepare();
        // Put at the front, the blanks are seen by INSTOCK and COUNT, while OUTSTOCK stays 0.
        press.SetPlaceStocks("Blank"_sym, "Blank"_sym, -1, 3, "P"_sym, StockArea::Front, 0.0);
    }

    // A bad text already fails in Parse(), so the error tests need not evaluate the tree returned.
    BinaryTree condition(std::string_view text)
    {
        BinaryTree tree(Model(), LayoutId(), text);
        tree.Parse();
        return tree;
    }

    // Evaluates a copy of the parsed tree, so each need count below also shows that cloning loses
    // nothing.
    double needCount(std::string_view text)
    {
        CalcTree tree(Model(), text, LayoutId());
        tree.Parse();
        return tree.Clone(Model())->Evaluate();
    }

    // The order index decides the lot size that $LOTSIZE stands for; index 0 has a lot of 10.
    double formula(std::string_view text, int orderIndex = 0)
    {
        return WtCalculator(Model(), nullptr, text).Evaluate(orderIndex);
    }

    // Set up after the Workshop base and before the constructor's body, which already uses it.
    WorkStation& press = AddStation("プレス_1");
};

// Equal operators group to the right: 10 - 4 - 3 is 10 - (4 - 3) = 9, and 64 / 4 / 2 is 64 / (4 /
// 2) = 32. Brackets are needed for the usual reading. A remainder by zero gives back the left
// side, and a negative remainder keeps the sign of the left side. The wide space counts as a
// blank, and reading ends without an error at a comma or a second number.
TEST_F(ExpressionTest, AllLanguagesGroupToTheRightAndTolerateZero)
{
    for (const auto& [text, value] : {TextAndValue{"3 + 4 * 2", 11},
                                      {"10 - 4 - 3", 9},
                                      {"64 / 4 / 2", 32},
                                      {"(10 - 4) - 3", 3},
                                      {"0 / 0", 0},
                                      {"0 % 3", 0},
                                      {"7 % 0", 7},
                                      {"(0 - 7) % 2", -1},
                                      {"1　+ 1", 2},
                                      {"1,5", 1},
                                      {"2 3", 2}}) {
        EXPECT_EQ(condition(text).Evaluate().ToDouble(), value) << text;
        EXPECT_EQ(needCount(text), value) << text;
        EXPECT_EQ(formula(text), value) << text;
    }
    // Division by zero gives the largest value of the number type in use, unless the left side is
    // zero too.
    EXPECT_EQ(condition("5 / 0").Evaluate(), Decimal::Parse("79228162514264337593543950335"));
    EXPECT_EQ(needCount("5 / 0"), std::numeric_limits<double>::max());
}

// The message depends on where reading stops: after "1 + " with a blank the end comes in the
// middle, after "1 +" without one the expression is invalid. A leading minus is not known, which
// is why negative numbers are written as 0 - 7.
TEST_F(ExpressionTest, AllLanguagesRefuseABadTextWithoutRunningAway)
{
    for (const auto& [text, error] : {TwoTexts{"1 + ", "Expression end in the middle."},
                                      {" ", "Expression end in the middle."},
                                      {"1 + ?", "Invalid character."},
                                      {"LOTSIZE", "Invalid character."},
                                      {"1 + \xFF", "Invalid character."},
                                      {"1 +", "Invalid expression."},
                                      {"-5", "Invalid expression."},
                                      {"(", "Invalid expression."},
                                      {"2 * (", "Invalid expression."},
                                      {"(1", "')' is not enough."},
                                      {"((1)", "')' is not enough."},
                                      {repeated("(", 100'000), "Invalid expression."},
                                      {repeated("1+", 100'000) + "1", "Invalid expression."}}) {
        // The text is cut to 20 characters in the failure message, as some of these are over
        // 100,000 long.
        EXPECT_EQ(test::ErrorOf([&] { condition(text); }), error) << text.substr(0, 20);
        EXPECT_EQ(test::ErrorOf([&] { needCount(text); }), error) << text.substr(0, 20);
        EXPECT_EQ(test::ErrorOf([&] { formula(text); }), error) << text.substr(0, 20);
    }
    // Too large for a decimal. The wide digit below is taken for a digit but cannot be converted,
    // so the error is of another kind.
    EXPECT_THROW(condition(repeated("9", 100)), Error);
    EXPECT_THROW(condition("１"), FormatError);
}

TEST_F(ExpressionTest, AllLanguagesGiveAnErrorOrAValueForAnyJumbleOfTheirPieces)
{
    // Includes broken UTF-8: a byte that can never occur and the first two bytes of a three-byte
    // character. Joined at random they also end up in the middle of names.
    const std::array<std::string_view, 30> pieces = {"(",
                                                     ")",
                                                     "+",
                                                     "-",
                                                     "*",
                                                     "/",
                                                     "%",
                                                     "=",
                                                     "!",
                                                     "<",
                                                     ">=",
                                                     "&",
                                                     "|",
                                                     " ",
                                                     "0",
                                                     "7",
                                                     ".",
                                                     "4294967296",
                                                     "99999999999999999999999999999",
                                                     "プレス_1",
                                                     ".Blank",
                                                     ".COUNT",
                                                     "P.AOG",
                                                     "$LOTSIZE",
                                                     "MATH.ROUND(",
                                                     "math.floor",
                                                     "MATH.",
                                                     "\xFF",
                                                     "\xE3\x83",
                                                     "１"};
    std::mt19937 random(7); // A fixed jumble, so that a failure can be repeated.
    for (int i = 0; i < 20'000; ++i) {
        std::string text;
        // Zero to eleven pieces. The remainder of the raw generator gives the same texts with
        // every standard library, which a distribution object does not promise.
        for (auto length = random() % 12; length > 0; --length)
            text += pieces.at(random() % pieces.size());
        // Anything but an error of our own escapes and fails the test.
        try {
            (void)condition(text).Evaluate();
        } catch (const Error&) {
        }
        try {
            (void)needCount(text);
        } catch (const Error&) {
        }
        // Order indexes -1, 0 and 1. The cast comes before the subtraction, because the
        // generator's numbers are unsigned and 0 - 1 would wrap round.
        try {
            (void)formula(text, static_cast<int>(random() % 3) - 1);
        } catch (const Error&) {
        }
    }
}

// Keywords are read regardless of case, and an unknown station, part or keyword counts as 0
// instead of failing. The first comparison settles the value: 3 > 2.5 & 0 and 1 < 2 < 0 both give
// 1. A blank ends a name, so COUNT | 0 is a count joined with 0, while COUNT|0 is one unknown
// keyword.
TEST_F(ExpressionTest, ConditionsCompareStocksAndGoals)
{
    for (const auto& [text, value] : {TextAndValue{"プレス_1.Blank.INSTOCK >= 3", 1},
                                      {"プレス_1.count", 3},
                                      {"プレス_1.OUTSTOCK", 0},
                                      {"プレス_1.Other.COUNT", 0},
                                      {"Nowhere.COUNT + 1", 1},
                                      {"プレス_1.WHAT", 0},
                                      {"P.AOG", 10},
                                      {"P.P.AOR", 10},
                                      {"プレス_1.COUNT > 3.5", 0},
                                      {"プレス_1.COUNT > 2.5 & 0", 1},
                                      {"(1 > 0) * 2", 0},
                                      {"1 < 2 < 0", 1},
                                      {"1 != 2 & 2 <= 2", 1},
                                      {"0 & 0 | 1", 0},
                                      {"プレス_1.Blank.COUNT | 0", 1},
                                      {"プレス_1.Blank.COUNT|0", 0},
                                      {"(7 / 2) % 2", 1}})
        EXPECT_EQ(condition(text).Evaluate().ToDouble(), value) << text;

    // The station listed is the press, which comes in through the product P; Nowhere is no station
    // and adds none.
    EXPECT_THAT(condition("P.AOG + Nowhere.COUNT").StationIds(), testing::ElementsAre(press.Id()));
    // A tree that has not been parsed is not satisfied, whatever its text.
    EXPECT_FALSE(BinaryTree(Model(), LayoutId(), "1").IsSatisfied());
    // Equality is a single = and inequality is !=. What follows the first comparison has no say in
    // the value but is still parsed, so a dangling operator there is refused.
    for (const char* text : {"1 == 1", "1 <> 2", "1 <", "1 >", "1 !", "1 < 2 <", "1 = 1 >", "1 & 2 !"})
        EXPECT_EQ(test::ErrorOf([&] { condition(text); }), "Invalid expression.") << text;
    EXPECT_EQ(test::ErrorOf([&] { condition(""); }), "Expression end in the middle.");
}

// Compared as decimals, so the last digit counts: 1 / 3 is cut off after 28 places and three times
// that stays just below 1. An overflow makes the whole condition 0: 1 / 0 is the largest decimal,
// and adding 1 to it goes too far, even behind a 1 | that would hold by itself.
TEST_F(ExpressionTest, ConditionsComputeInExactDecimalsAndAnOverflowMakesThemFalse)
{
    for (const auto& [text, value] : {TwoTexts{"1 / 3", "0.3333333333333333333333333333"},
                                      {"200 / 3", "66.666666666666666666666666667"},
                                      {"(1 / 3) * 3", "0.9999999999999999999999999999"},
                                      {"(2 / 3) * (2 / 3)", "0.4444444444444444444444444445"},
                                      {"1 / 10 + 2 / 10", "0.3"},
                                      {"100 - 1 / 3", "99.66666666666666666666666667"},
                                      {"7 % (5 / 2)", "2"},
                                      {"0 - 1 / 2 < 0 - 1 / 3", "1"},
                                      {"1 | 1 / 0 + 1", "0"},
                                      {"(1 / 0) * 2 = 0", "0"},
                                      {"4294967296 % 3 + 1", "0"}})
        EXPECT_EQ(condition(text).Evaluate(), Decimal::Parse(value)) << text;
    // The double sum is slightly more than 0.3; the conversion drops that noise.
    EXPECT_EQ(Decimal::FromDouble(0.1 + 0.2), Decimal::Parse("0.3"));
    EXPECT_EQ(Decimal::FromDouble(-1250), Decimal(-1250));
}

// Reading ends at a comparison, so COUNT > 5 gives the count 3, not a truth value. It ends at a
// decimal point as well: 7.5 % 2 gives 7. A part that does not belong to the side asked for is an
// error here, where a condition would answer 0.
TEST_F(ExpressionTest, NeedCountsCheckTheirPartsAndEndAtAComparison)
{
    EXPECT_EQ(needCount("プレス_1.blank.instock / 2"), 1.5);
    EXPECT_EQ(needCount("プレス_1.Blank.COUNT > 5"), 3);
    EXPECT_EQ(needCount("Nowhere.Blank.COUNT + 1"), 1);
    EXPECT_EQ(needCount("7.5 % 2"), 7);
    EXPECT_EQ(test::ErrorOf([&] { needCount("プレス_1.Blank.OUTSTOCK"); }),
              "Invalid character\r\nPart(Blank)is not correct.");
}

// With a lot of 10, CEILING(10 / 4) * 30 is 3 * 30 = 90 and FLOOR gives 2 * 30 = 60. Halves are
// rounded to the even number, so 3.5 becomes 4 and 2.5 becomes 2; in the nested case FLOOR(10 / 3)
// * 1.5 = 4.5 becomes 4, plus 1 is 5. A function may lack its closing bracket, and $LOTSIZE2 is
// read as $LOTSIZE with the rest dropped.
TEST_F(ExpressionTest, FormulasRoundTheLotSize)
{
    for (const auto& [text, value] : {TextAndValue{"$LOTSIZE * 12.5 + 60", 185},
                                      {"MATH.CEILING($LOTSIZE / 4) * 30", 90},
                                      {"math.floor($lotsize / 4) * 30", 60},
                                      {"MATH.ROUND(3.5)", 4},
                                      {"MATH.ROUND(2.5", 2},
                                      {"MATH.ROUND(MATH.FLOOR($LOTSIZE / 3) * 1.5) + MATH.FLOOR((1))", 5},
                                      {"7.5 % 2", 1.5},
                                      {"$LOTSIZE2", 10}})
        EXPECT_EQ(formula(text), value) << text;
    // Index -1 counts as a lot of 0, leaving the 60, while index 1 makes the whole formula 0.
    EXPECT_EQ(formula("$LOTSIZE + 60", -1), 60);
    EXPECT_EQ(formula("$LOTSIZE + 60", 1), 0);

    // The opening bracket must follow the function name directly, and an empty argument is
    // refused. Nested functions have a limit on their depth, as brackets do.
    for (const auto& [text, error] : {TwoTexts{"", "Invalid expression."},
                                      {"MATH.FLOOR (1)", "Invalid character."},
                                      {"MATH.ABS(2)", "Invalid character."},
                                      {"MATH.ROUND()", "Invalid character."},
                                      {"MATH.ROUND( )", "Expression end in the middle."},
                                      {repeated("MATH.ROUND(", 400), "Invalid expression."}})
        EXPECT_EQ(test::ErrorOf([&] { formula(text); }), error) << text.substr(0, 20);
}

} // namespace
} // namespace quorvik::engine
