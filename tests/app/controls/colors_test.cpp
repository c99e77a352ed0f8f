/*
 * Checks the conversions between colour texts and ARGB values, the ordered list of named colours,
 * and the handing out of palette styles by key. The decimal reader forgives bad input and fills in
 * values, while the hex reader throws. The palette test is one sequence: its steps build on the
 * slots taken before them, so their order matters.
 */
#include "app/controls/colors.h"
#include "app/controls/production_style.h"
#include "base/errors.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

TEST(ColorExtensions, ReadsArgbTextsPieceByPiece)
{
    struct Case
    {
        const char* text;
        Argb expected;
    };
    // Pieces are alpha, red, green and blue. Colour pieces missing from the end become 255, as in
    // "128", but a piece that is present and unusable becomes 0: 256, x and the blank after the
    // last comma all do. Spaces and a plus sign are accepted, a negative number gives 0, and a
    // fifth piece is ignored.
    const Case cases[] = {
        {"160,0,0,0", {160, 0, 0, 0}},  {"128", {128, 255, 255, 255}},        {"", {0, 255, 255, 255}},
        {"255,256,x,", {255, 0, 0, 0}}, {",255,255,255", {0, 255, 255, 255}}, {" +7 ,1,2,3,99", {7, 1, 2, 3}},
        {"-1,1,2,3", {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorExtensions::ColorFromARGBString(c.text), c.expected) << c.text;
    // The second argument replaces the alpha in the text: 200 instead of 10.
    EXPECT_EQ(ColorExtensions::ColorFromARGBString("10,1,2,3", 200), (Argb{200, 1, 2, 3}));
    // Starting from 1 shows that the call writes all four outputs, including the three the text
    // does not mention.
    std::uint8_t a = 1, r = 1, g = 1, b = 1;
    ColorExtensions::ARGBFromARGBString(a, r, g, b, "9");
    EXPECT_EQ((Argb{a, r, g, b}), (Argb{9, 255, 255, 255}));
    ColorExtensions::ARGBFromHex(a, r, g, b, "#01020304");
    EXPECT_EQ((Argb{a, r, g, b}), (Argb{1, 2, 3, 4}));
}

TEST(ColorExtensions, ConvertsHexTexts)
{
    EXPECT_EQ(ColorExtensions::ColorFromHex("#80FF0000"), (Argb{128, 255, 0, 0}));
    // The leading # may be left out, and lower case digits are accepted.
    EXPECT_EQ(ColorExtensions::ColorFromHex("80ff0000"), (Argb{128, 255, 0, 0}));
    EXPECT_EQ(ColorExtensions::ARGBStringFromHex("#80FF0000"), "128,255,0,0");
    EXPECT_EQ(ColorExtensions::ARGBStringFromHex("#80FF0000", std::uint8_t{255}), "255,255,0,0");
    EXPECT_EQ(ColorExtensions::ARGBStringFromHex("#00FFFFFF", std::string_view("255")), "255,255,255,255");
    EXPECT_EQ(ColorExtensions::ARGBStringFromHex("", std::string_view("160")), "160,255,255,255");
    // This overload puts its alpha text before the first comma without requiring a number there.
    // Read back by the decimal reader, a text that begins with a comma has alpha 0.
    EXPECT_EQ(ColorExtensions::ARGBStringFromHex("#00FFFFFF", std::string_view()), ",255,255,255");
    EXPECT_EQ(ColorExtensions::HexFromColor({1, 0xAB, 0, 0xFF}), "#01AB00FF");
    // Three digits are too few for the eight of ARGB, and G is no hex digit; both must throw, not
    // yield a default colour.
    EXPECT_THROW(ColorExtensions::ColorFromHex("#FFF"), FormatError);
    EXPECT_THROW(ColorExtensions::ColorFromHex("#GG000000"), FormatError);
}

TEST(ColorsDictionary, ListsTheNamedColoursInTheirFixedOrder)
{
    const auto& colors = ColorsDictionary();
    ASSERT_EQ(colors.size(), 140u);
    // The index is part of what is checked, so inserting or sorting entries breaks this. Fuchsia
    // and Magenta share one value at 45 and 79, so a value alone does not identify an entry.
    const std::pair<std::size_t, NamedColor> telling[] = {
        {0, {"Transparent", "#00FFFFFF"}},    {1, {"AliceBlue", "#FFF0F8FF"}}, {7, {"Black", "#FF000000"}},
        {8, {"BlanchedAlmond", "#FFFFEBCD"}}, {20, {"Cyan", "#FF00FFFF"}},     {45, {"Fuchsia", "#FFFF00FF"}},
        {50, {"Gray", "#FF808080"}},          {51, {"Green", "#FF008000"}},    {79, {"Magenta", "#FFFF00FF"}},
        {113, {"Red", "#FFFF0000"}},          {136, {"White", "#FFFFFFFF"}},   {139, {"YellowGreen", "#FF9ACD32"}},
    };
    for (const auto& [index, color] : telling) {
        EXPECT_EQ(colors[index].Key, color.Key);
        EXPECT_EQ(colors[index].Value, color.Value);
    }
    // Cyan is listed but its synonym Aqua is not, and an unknown name gives an empty result.
    EXPECT_FALSE(NamedColorIndex("Aqua"));
}

TEST(ProductionStyle, HandsOutPaletteSlotsPerKey)
{
    ProductionStyle style;
    const auto& styles = ProductionStyle::Styles();
    EXPECT_EQ(style.LoadColorStyle(5), styles[0]);
    EXPECT_EQ(style.LoadColorStyle(9), styles[1]);
    EXPECT_EQ(style.LoadColorStyle(5), styles[0]);
    EXPECT_EQ(styles[0].Border, (Argb{255, 0xB8, 0x86, 0x0B}));

    // These 17 keys join 5 and 9 to fill the 19 slots. Key 200 finds none free, so the list grows
    // by 19 and the palette starts over: slot 19 gets styles[0] again.
    for (int key = 100; key < 117; ++key)
        style.LoadColorStyle(key);
    EXPECT_EQ(style.StyleAllocate().IdList().size(), 19u);
    EXPECT_EQ(style.LoadColorStyle(200), styles[0]);
    EXPECT_EQ(style.StyleAllocate().IdList().size(), 38u);

    // A freed slot goes to the next key asked, even one that holds a later slot.
    style.UnloadColorStyle(9);
    EXPECT_EQ(style.LoadColorStyle(200), styles[1]);

    // Slots belong to the instance, while the palette is shared: key 9, which had the second style
    // above, gets the first one here.
    ProductionStyle other;
    EXPECT_EQ(other.LoadColorStyle(9), styles[0]);
    EXPECT_EQ(ProductionStyle::GetModuleColorStyle().Background, (Argb{255, 0xC0, 0xC0, 0xC0}));
    ASSERT_EQ(ProductionStyle::GetArcLimitUnits().size(), 2u);
    EXPECT_EQ(ProductionStyle::GetArcLimitUnits().at(ProductionStyle::UnitOfLimit::m).Name, "m/s");
    EXPECT_DOUBLE_EQ(ProductionStyle::GetFloorGridUnits().at(models::UnitOfLength::mm).Magnification, 0.001);
}

} // namespace
} // namespace quorvik::app
