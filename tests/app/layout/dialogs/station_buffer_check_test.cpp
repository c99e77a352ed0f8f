/*
 * Checks CheckStationBuffers by its result alone: whether the entries pass, which of the three
 * size boxes and four table columns are flagged, and which sizes come back. A table of cases
 * covers the limits, with the flags turned into short strings so that each expectation reads as a
 * picture. Two further tests cover what the table cannot show: the early stop at an unreadable
 * cell and the sizes returned by a passing check.
 */
#include "app/layout/dialogs/station_buffer_check.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

using Rows = std::vector<BufferRowValues>;

// Either value may be {}, which stands for a cell without a number. BuffParseError is left at its
// default, so a test that needs it sets it by hand.
BufferRowValues row(std::optional<int> initial, std::optional<int> buffer)
{
    return BufferRowValues{initial, buffer};
}

/// Which of the four columns are flagged: input initial, input buffer, output initial, output buffer.
std::string columns(const BufferCheckResult& r)
{
    std::string flags;
    for (bool flag : {r.InputInitialError, r.InputBufferSizeError, r.OutputInitialError, r.OutputBufferSizeError})
        flags += flag ? 'x' : '.';
    return flags;
}

// The order is total, input, output, so "x.." means that the total alone is flagged.
std::string boxes(const BufferCheckResult& r)
{
    std::string flags;
    for (bool flag : {r.TotalWrong, r.InputWrong, r.OutputWrong})
        flags += flag ? 'x' : '.';
    return flags;
}

// The sizes are text, as typed into the boxes, so that a case can also hold something that is no
// number. The two strings are compared with what boxes() and columns() return.
struct Case
{
    const char* what;
    QString total, input, output;
    Rows in, out;
    bool ok;
    std::string boxes;
    std::string columns;
};

TEST(StationBufferCheck, SidesFitIntoTheTotalAndRowsIntoTheirSide)
{
    const std::vector<Case> cases = {
        {"both sides fit an unlimited total", "", "5", "5", {}, {}, true, "...", "...."},
        {"both sides exceed the total", "8", "5", "5", {}, {}, false, "xxx", "xxxx"},
        {"both sides fill the total", "10", "5", "5", {}, {}, true, "...", "...."},
        {"input stocks exceed the input side", "", "10", "", {row(6, {}), row(5, {})}, {}, false, ".x.", "x.xx"},
        {"a row holds more than its buffer", "", "", "", {row(5, 3)}, {}, false, "...", "xxxx"},
        {"an empty input side is unlimited for its rows", "", "", "", {row(6, 6), row(5, 9)}, {}, true, "...", "...."},
        {"an empty input side counts as nothing against the total",
         "4",
         "",
         "3",
         {row(2, {})},
         {},
         true,
         "...",
         "...."},
        {"input and output stocks exceed the total", "4", "", "", {row(3, {})}, {row(2, {})}, false, "x..", "x.x."},
        {"input and output buffers exceed the total", "4", "", "", {row({}, 3)}, {row({}, 2)}, false, "x..", ".x.x"},
        {"output buffers exceed the output side", "", "", "2", {}, {row({}, 3)}, false, "..x", "...x"},
        {"a negative stock", "", "", "", {row(-1, {})}, {}, false, "...", "x..."},
        {"a box that is no number", "x", "-1", "", {}, {}, false, "xx.", "...."},
        // Two billion and two billion wrap round to a negative sum in 32 bits and would pass.
        {"large stocks are summed without wrapping",
         "2147483647",
         "",
         "",
         {row(2000000000, {})},
         {row(2000000000, {})},
         false,
         "x..",
         "x.x."},
        {"large stocks fit an unlimited total",
         "",
         "",
         "",
         {row(2000000000, {})},
         {row(2000000000, {})},
         true,
         "...",
         "...."},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the case's text
    // says which one failed.
    for (const Case& c : cases) {
        const BufferCheckResult r = CheckStationBuffers(c.total, c.input, c.output, c.in, c.out);
        EXPECT_EQ(r.Ok, c.ok) << c.what;
        EXPECT_EQ(boxes(r), c.boxes) << c.what;
        EXPECT_EQ(columns(r), c.columns) << c.what;
    }
}

TEST(StationBufferCheck, AnUnreadableCellMarksItsColumnAndStopsBeforeTheSums)
{
    // The stock of 5 in the second row would break the total of 1. That neither the total nor the
    // stock column is flagged shows that the check ended before it added anything up.
    BufferRowValues unreadable;
    unreadable.BuffParseError = true;
    const BufferCheckResult r = CheckStationBuffers("1", "", "", {unreadable, row(5, {})}, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(columns(r), ".x..");
    EXPECT_EQ(boxes(r), "...");
}

TEST(StationBufferCheck, APassingCheckGivesTheSizesToStore)
{
    const BufferCheckResult r = CheckStationBuffers("10", "", "4", {}, {});
    // Has to hold first, because the sizes below are those of a passing check. A side without a
    // limit comes back as nullopt, not as 0.
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Total, 10);
    EXPECT_EQ(r.Input, std::nullopt);
    EXPECT_EQ(r.Output, 4);
}

} // namespace
} // namespace quorvik::app
