/*
 * Pins down the exact text and values that the base helpers give for numbers, rounding, strings,
 * dates, JSON, digests and compression. Most tests feed literal inputs, many at the edge of a
 * range or format, and compare with literal results. Others set two paths against each other: two
 * number formatters, a streamed and a collected JsonWriter, a digest taken in pieces and at once,
 * or packing and unpacking. Readers are tested for refusals as much as for values.
 */
#include "base/date_time.h"
#include "base/deflate.h"
#include "base/digest.h"
#include "base/json_writer.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"

#include <gmock/gmock.h>

#include <charconv>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace quorvik {
namespace {

using testing::ElementsAre;

TEST(NumberText, UsesFifteenDigitsAndAnExponentOnlyAtTheExtremes)
{
    // The exponent form starts below 0.0001 and somewhere above 1e14: 1e-4 is written out while
    // 1e-5 becomes "1E-05", with at least two exponent digits. Negative zero loses its sign, and
    // 0.1 + 0.2 hides its error because it shows up beyond the fifteenth digit.
    const std::pair<double, const char*> cases[] = {
        {3600, "3600"},    {-12.5, "-12.5"},          {0.1 + 0.2, "0.3"}, {-0.0, "0"},
        {1e-4, "0.0001"},  {1e14, "100000000000000"}, {1e-5, "1E-05"},    {1.5e15, "1.5E+15"},
        {1e300, "1E+300"}, {-INFINITY, "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberText(value), text);
    EXPECT_EQ(RoundTripText(0.1 + 0.2), "0.30000000000000004");
}

TEST(NumberText, RoundTripTextIsTheShortestThatReadsBack)
{
    // The smallest subnormal, the smallest normal and the largest double are here because they
    // strain both the digits and the exponent. The length of each text is checked too, since
    // MAX_ROUND_TRIP_LENGTH has to cover the longest, such as the 24 characters of
    // -2.2250738585072014E-308.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},
        {-0.0, "0"},
        {0.001, "0.001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {95.17, "95.17"},
        {999999999.5, "999999999.5"},
        {1000000000.25, "1000000000.25"},
        {123456789012345.6, "123456789012345.6"},
        {1e15, "1E+15"},
        {5e-324, "5E-324"},
        {-2.2250738585072014e-308, "-2.2250738585072014E-308"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {NAN, "NaN"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(RoundTripText(value), text);
        EXPECT_LE(RoundTripText(value).size(), MAX_ROUND_TRIP_LENGTH);
    }

    // A value that fifteen digits give exactly has the same text both ways; the two are worked out apart.
    std::mt19937_64 random(7);
    for (int draw = 0; draw < 200'000; ++draw) {
        const std::uint64_t bits = random();
        // Remainder and product bind tighter than the shift, so a number below 10^15 is shifted
        // right by 0 to 45 bits in steps of three. That varies the digit count while never
        // exceeding fifteen digits. The exponent runs from -25 to 15, which covers both the plain
        // and the exponent form.
        const std::string decimal =
            fmt::format("{}{}e{}", bits % 2 ? "-" : "", (bits >> 1) % 1'000'000'000'000'000 >> (bits >> 58) % 16 * 3,
                        static_cast<int>(bits % 41) - 25);
        double value = 0;
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
        ASSERT_EQ(RoundTripText(value), NumberText(value)) << decimal;
        // The next double up usually needs sixteen or seventeen digits, so here reading back is
        // compared instead of the two texts.
        const double neighbour = std::nextafter(value, INFINITY);
        ASSERT_EQ(TryParseDouble(RoundTripText(neighbour)), neighbour) << decimal;
    }
}

TEST(NumberText, FixedFormsRoundAsAReaderWould)
{
    // The double nearest 1.005 lies slightly below it, so rounding its binary value would give
    // "1.00"; the decimal that a reader sees decides instead. Halves go up, unlike in RoundToInt,
    // where 2.5 gives 2. A carry may add a digit, as 99.96 to "100.0", and a negative that rounds
    // to zero loses its minus.
    const std::tuple<double, int, const char*> cases[] = {
        {2.5, 0, "3"},      {1.005, 2, "1.01"}, {99.96, 1, "100.0"}, {-0.004, 2, "0.00"},
        {0.005, 2, "0.01"}, {0.0004, 1, "0.0"}, {0, 2, "0.00"},      {-1200, 1, "-1200.0"},
    };
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(FixedText(value, decimals), text);
    // Five decimals give 2.50000, whose trailing zeros go; 0.00000 also loses its point.
    EXPECT_EQ(TrimmedFixedText(2.500004, 5), "2.5");
    EXPECT_EQ(TrimmedFixedText(1e-9, 5), "0");
}

TEST(NumberText, ReadersTakeTheWholeTextOrNothing)
{
    EXPECT_EQ(TryParseInt(" +12 "), 12);
    EXPECT_EQ(TryParseInt("-2147483648"), std::numeric_limits<int>::min());
    // The refusals include 2147483648, one past the largest int, which must not wrap, and "1,000",
    // although the reader of doubles accepts grouping commas.
    for (const char* text : {"", "-", "+-1", "1.0", "1,000", "2147483648", "1 2"})
        EXPECT_FALSE(TryParseInt(text)) << text;

    EXPECT_EQ(TryParseDouble("1,234.5e1"), 12345);
    EXPECT_EQ(TryParseDouble("-.5"), -0.5);
    // A comma needs a digit before it and may not follow the decimal point. "1e999" is refused
    // instead of becoming infinity, and "inf" and hexadecimal are no numbers here even though some
    // library parsers take them.
    for (const char* text : {"", ".", ",1", "1.2,3", "inf", "0x10", "1e", "1e999"})
        EXPECT_FALSE(TryParseDouble(text)) << text;

    EXPECT_EQ(TryParseBool(" tRUE"), true);
    EXPECT_THROW(ParseBool("1"), FormatError);
}

TEST(Rounding, HalvesGoToEvenAndNoiseIsNoExcess)
{
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    // 2.0625 is exact in binary, so this is a true tie between 2.062 and 2.063, and the even digit
    // wins.
    EXPECT_EQ(RoundHalfEven(2.0625, 3), 2.062);
    EXPECT_EQ(CeilingToInt(25 * (7.0 / 25)), 7);
    EXPECT_EQ(CeilingToInt(7.000001), 8);
    // A plain cast of 1e300 to int is undefined behaviour; the result stops at the largest int
    // instead.
    EXPECT_EQ(TruncateToInt(1e300), std::numeric_limits<int>::max());
}

/// A quotient or product of decimals that should be whole often lands a hair above it; only an excess beyond that noise
/// reaches the next whole number, and a value a hair below a whole one is still that whole one.
TEST(Rounding, TolerantCeilingPassesOverNoiseAboveAWholeNumber)
{
    // The pair 1e-10 and 1e-8 brackets the tolerance near zero: the first counts as noise, the
    // second as a real excess. At 1e17 neighbouring doubles are 16 apart, so the value has to come
    // back unchanged.
    const struct
    {
        double Value;
        double Ceiling;
    } cases[] = {
        {7.0, 7},
        {25 * (7.0 / 25), 7},   // 7.000000000000001
        {(0.4 - 0.1) / 0.1, 3}, // 3.0000000000000004
        {-1.9999999999999998, -2},
        {1e-10, 0},
        {6.999999999999999, 7},
        {7.000001, 8},
        {1e-8, 1},
        {-0.5, 0},
        {1e17, 1e17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TolerantCeiling(c.Value), c.Ceiling) << c.Value;
    EXPECT_EQ(TolerantCeiling(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    // NaN equals nothing, itself included, so it cannot go through EXPECT_EQ.
    EXPECT_TRUE(std::isnan(TolerantCeiling(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Text, KnowsUnicode)
{
    // U+3000 is the ideographic space, three bytes in UTF-8, so trimming has to look at characters
    // and not bytes.
    EXPECT_EQ(Trim("\u3000 旋盤 1\t"), "旋盤 1");
    // ß stays as it is and does not become SS.
    EXPECT_EQ(ToUpper("größe"), "GRÖßE");
    EXPECT_TRUE(EqualsIgnoreCase("Été", "éTÉ"));
    EXPECT_FALSE(EqualsIgnoreCase("saw", "saws"));
    // The lead byte E6 announces three bytes, but the text ends after two.
    EXPECT_FALSE(IsValidUtf8("\xE6\x97"));
}

TEST(Text, SplitsAndReplaces)
{
    // A separator at the end yields a last empty piece, and an empty text yields one empty piece,
    // not an empty list.
    EXPECT_THAT(Split("a::b:", ':'), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Split("", ':'), ElementsAre(""));
    // The comma and the space after it are two separators with an empty piece between them, which
    // Drop removes.
    EXPECT_THAT(SplitAny("a, b;", ",; ", EmptyPieces::Drop), ElementsAre("a", "b"));
    EXPECT_EQ(ReplaceAll("a\r\nb\r\n", "\r\n", "|"), "a|b|");
}

TEST(Text, FillsNumberedPlaceholdersAndKeepsEveryOtherBrace)
{
    const std::vector<std::string> two{"a", "b"};
    // A placeholder is digits alone between braces: signs and spaces disqualify it, leading zeros
    // do not, so "{01}" is argument 1. A number without an argument, even one too large for an
    // integer type, leaves its text untouched.
    const struct
    {
        const char* Pattern;
        const char* Filled;
    } cases[] = {
        {"{1} of {0} {2}", "b of a {2}"},
        {"{x} {} {-1} {+0} { 0} {0 }", "{x} {} {-1} {+0} { 0} {0 }"},
        {"{{0}}", "{a}"},
        {"{01}", "b"},
        {"{99999999999999999999999}", "{99999999999999999999999}"},
        {"open {0", "open {0"},
        {"旋盤 {0}{0}", "旋盤 aa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillIn(c.Pattern, two), c.Filled) << c.Pattern;
    // An argument is put in as it stands, never filled in itself.
    const std::vector<std::string> braces{"{1}", "x"};
    EXPECT_EQ(FillIn("{0}{1}", braces), "{1}x");
    EXPECT_EQ(FillIn("{0}", {}), "{0}");
}

TEST(DateTime, CountsTicksFromTheYearOne)
{
    // 719162 days of 86400 seconds at ten million ticks a second give this number.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    // 23:30 plus one hour crosses midnight into 29 February, which exists because 2024 is a leap
    // year; that day was a Thursday, day 4.
    const DateTime leapDay = DateTime(2024, 2, 28, 23, 30, 0).AddSeconds(3600);
    EXPECT_EQ(leapDay.Text(), "2024/02/29 00:30:00");
    EXPECT_EQ(leapDay.DayOfWeek(), 4);
    EXPECT_EQ(DateTime(DateTime::MAX_TICKS).Text(), "9999/12/31 23:59:59");
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentError);
    // The sum is far outside the range of ticks and must be refused before it is turned into an
    // integer.
    EXPECT_THROW(leapDay.AddDays(1e30), ArgumentError);
    // 90061.5 seconds are 25 hours, 1 minute and 1.5 seconds; whole days wrap away and the
    // fraction is cut.
    EXPECT_EQ(ClockText(90061.5), "01:01:01");
}

TEST(JsonWriter, WritesCompactText)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.BeginObject();
    // One text holds a multibyte character, quotes, a newline, a control character and FF, a byte
    // that UTF-8 never contains. The last comes out as U+FFFD, so the output stays valid UTF-8.
    json.Member("name", "棚 \"A\"\n\x01\xFF");
    json.Member("id", Symbol());
    json.Member("ticks", DateTime::MAX_TICKS);
    json.Key("times");
    json.BeginArray();
    // JSON has no NaN, so it is written as a string.
    for (double value : {1.0, 1e20, 0.1, double(NAN)})
        json.Value(value);
    json.EndArray();
    json.Member("lot", std::optional(true));
    json.EndObject();
    json.Flush();
    EXPECT_EQ(out.str(), "{\"name\":\"棚 \\\"A\\\"\\n\\u0001\uFFFD\",\"id\":null,\"ticks\":3155378975999999999,"
                         "\"times\":[1.0,1E+20,0.1,\"NaN\"],\"lot\":true}");
}

TEST(JsonWriter, WritesAWholeNumberAsItsRoundTripText)
{
    for (const double value :
         {1.0, -1.0, 3600.0, 604800.0, 1099511627776.0, 999999999999999.0, -999999999999999.0, 1e15, 0.0, 0.5, -2.5}) {
        std::ostringstream out;
        JsonWriter json(out);
        json.Value(value);
        json.Flush();
        std::string expected = RoundTripText(value);
        // A whole number gets ".0" so that it still reads as a floating value: 3600 becomes
        // "3600.0". A text with an exponent, such as "1E+15", is left alone.
        if (expected.find_first_of(".E") == std::string::npos)
            expected += ".0";
        EXPECT_EQ(out.str(), expected) << value;
    }
    std::ostringstream out;
    JsonWriter json(out);
    json.BeginArray();
    for (const double value : {86400.0, -7.0, 1e15})
        json.Value(value);
    json.EndArray();
    json.Flush();
    EXPECT_EQ(out.str(), "[86400.0,-7.0,1E+15]");
}

TEST(JsonWriter, WritesKeysOfTheProgramAndOfTheRunAlike)
{
    JsonWriter json;
    json.BeginObject();
    json.Member("Status", 1);
    // The same key is written twice on purpose: the writer does not refuse duplicates, so callers
    // must keep keys distinct.
    json.Member(std::string_view("Status"), 2);
    json.Member(std::string("a\"b"), 3);
    // Long texts are looked at eight bytes at a time: what needs escaping or checking may stand anywhere.
    json.Member("long", "abcdefghijklmnop\"qrstuvwxyz\\");
    json.Member("wide", "abcdefghijklmnop\u00e9\xFFz");
    json.Member("control", "abcdefgh\x1Fij\x7F");
    json.EndObject();
    EXPECT_EQ(json.TakeText(), "{\"Status\":1,\"Status\":2,\"a\\\"b\":3,"
                               "\"long\":\"abcdefghijklmnop\\\"qrstuvwxyz\\\\\","
                               "\"wide\":\"abcdefghijklmnop\u00e9\uFFFDz\","
                               "\"control\":\"abcdefgh\\u001fij\x7F\"}");
}

TEST(JsonWriter, WritesASymbolAsItsTextEveryTime)
{
    // A symbol found plain once is copied as it stands afterwards; one that needs escaping never is.
    JsonWriter json;
    json.BeginArray();
    for (int round = 0; round < 3; ++round)
        for (const char* text : {"Line 1 part after step 5", "a\"b", "棚 A", "x"})
            json.Value(Symbol(text));
    json.EndArray();
    std::string expected = "[";
    for (int round = 0; round < 3; ++round)
        expected += R"("Line 1 part after step 5","a\"b","棚 A","x",)";
    // The loop leaves a comma after the last item; it turns into the closing bracket.
    expected.back() = ']';
    EXPECT_EQ(json.TakeText(), expected);
}

TEST(JsonWriter, GivesTheSameTextWhetherCollectedOrStreamed)
{
    std::ostringstream out;
    JsonWriter streamed(out);
    JsonWriter collected;
    for (JsonWriter* json : {&streamed, &collected}) {
        json->BeginArray();
        // The output runs to several million characters, which exercises the writers far beyond a
        // short text. The last time is 99999 * 0.25 = 24999.75.
        for (int item = 0; item < 100'000; ++item) {
            json->BeginObject();
            json->Member("Time", item * 0.25);
            json->Member("Name", Symbol("Line 1 part after step 5"));
            json->EndObject();
        }
        json->EndArray();
    }
    streamed.Flush();
    const std::string text = collected.TakeText();
    EXPECT_EQ(out.str(), text);
    EXPECT_TRUE(text.starts_with(R"([{"Time":0.0,"Name":"Line 1 part after step 5"},{"Time":0.25,)"));
    EXPECT_TRUE(text.ends_with(R"({"Time":24999.75,"Name":"Line 1 part after step 5"}])"));
}

TEST(Digest, MatchesThePublishedVectors)
{
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");

    const std::string text(100'000, 'q');
    // Uneven pieces of 3, 1 and 99996 bytes must give the digest of the whole, so the stream has
    // to carry partial blocks from one write to the next.
    Sha256Stream pieces;
    pieces << text.substr(0, 3) << 'q';
    pieces.write(text.data() + 4, static_cast<std::streamsize>(text.size() - 4));
    EXPECT_EQ(pieces.Hex(), Sha256Hex(text));
    EXPECT_EQ(Sha256Stream().Hex(), Sha256Hex(""));
}

TEST(Deflate, RoundTripsAndRefusesDamage)
{
    const std::string text(100'000, 'x');
    for (DeflateFrame frame : {DeflateFrame::Raw, DeflateFrame::Gzip}) {
        EXPECT_EQ(Inflate(Deflate(text, frame, DeflateEffort::Quick), frame), text);
        const std::string packed = Deflate(text, frame);
        EXPECT_EQ(Inflate(packed, frame), text);
        // Half a stream must throw instead of returning the text unpacked so far.
        EXPECT_THROW(Inflate(packed.substr(0, packed.size() / 2), frame), FormatError);
        // The text has 100000 characters, so a limit of 1000 makes even an undamaged stream fail.
        EXPECT_THROW(Inflate(packed, frame, 1000), FormatError);
    }
}

} // namespace
} // namespace quorvik
