/*
 * Converts colours between the decimal and the hexadecimal text form and holds the table of named
 * colours. The two forms treat bad input differently: the decimal parser replaces what it cannot
 * read and carries on, while the hexadecimal one throws. Both go through Argb, so the overloads
 * that return separate channels or swap the alpha are thin layers over the two parsers and the
 * formatters. The only shared state is constant.
 */
#include "app/controls/colors.h"

#include "base/errors.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace quorvik::app {
namespace {

// What both parsers give for an empty text. It differs from a default Argb, whose colour channels
// are 0 and not 255.
constexpr Argb TRANSPARENT_WHITE{0, 255, 255, 255};
constexpr std::size_t HEX_DIGITS = 8;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// A channel as a byte reader of the platform reads it: blanks around, an optional plus sign, digits, at most 255.
std::uint8_t channel(std::string_view piece)
{
    // Blanks are cut by hand because from_chars skips none; " 12 " would otherwise fail and become
    // 0.
    while (!piece.empty() && isBlank(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && isBlank(piece.back()))
        piece.remove_suffix(1);
    // from_chars takes no plus sign either. Only one is removed, so "++5" still fails and reads as
    // 0.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return 0;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check rejects trailing characters such as "12x", which from_chars alone would accept
    // as 12. "256" parses but is out of range, and "-1" fails because the target is unsigned; both
    // give 0.
    if (error != std::errc() || end != piece.data() + piece.size() || value > 255)
        return 0;
    return static_cast<std::uint8_t>(value);
}

/// Splits at every comma, keeping empty pieces.
std::vector<std::string_view> pieces(std::string_view text)
{
    // The pieces are views into the given text and are valid only as long as it is. "1,,3" gives
    // "1", "" and "3", and a comma at the end adds a last empty piece, so the result has one piece
    // more than there are commas.
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        result.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return result;
        start = comma + 1;
    }
}

// Reads the two digits at an offset; the caller must make sure that at + 2 does not pass the end
// of the text.
std::uint8_t hexPair(const std::string& digits, std::size_t at)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data() + at, digits.data() + at + 2, value, 16);
    // With "1G" from_chars succeeds after one digit, so the end position has to be checked as well
    // as the error code.
    if (error != std::errc() || end != digits.data() + at + 2)
        throw FormatError(fmt::format("\"{}\" is not a colour of the form #AARRGGBB.", digits));
    return static_cast<std::uint8_t>(value);
}

// The number of rows must equal NAMED_COLOR_COUNT: a surplus row does not compile, but a missing
// one silently leaves an entry with empty texts at the end. Positions matter too: index 8 is
// BlanchedAlmond, and a row inserted before it would shift that. Values are not unique, as Fuchsia
// and Magenta share one, so a value does not identify a name.
constexpr std::array<NamedColor, NAMED_COLOR_COUNT> NAMED_COLORS{{
    {"Transparent", "#00FFFFFF"},
    {"AliceBlue", "#FFF0F8FF"},
    {"AntiqueWhite", "#FFFAEBD7"},
    {"Aquamarine", "#FF7FFFD4"},
    {"Azure", "#FFF0FFFF"},
    {"Beige", "#FFF5F5DC"},
    {"Bisque", "#FFFFE4C4"},
    {"Black", "#FF000000"},
    {"BlanchedAlmond", "#FFFFEBCD"},
    {"Blue", "#FF0000FF"},
    {"BlueViolet", "#FF8A2BE2"},
    {"Brown", "#FFA52A2A"},
    {"BurlyWood", "#FFDEB887"},
    {"CadetBlue", "#FF5F9EA0"},
    {"Chartreuse", "#FF7FFF00"},
    {"Chocolate", "#FFD2691E"},
    {"Coral", "#FFFF7F50"},
    {"CornflowerBlue", "#FF6495ED"},
    {"Cornsilk", "#FFFFF8DC"},
    {"Crimson", "#FFDC143C"},
    {"Cyan", "#FF00FFFF"},
    {"DarkBlue", "#FF00008B"},
    {"DarkCyan", "#FF008B8B"},
    {"DarkGoldenrod", "#FFB8860B"},
    {"DarkGray", "#FFA9A9A9"},
    {"DarkGreen", "#FF006400"},
    {"DarkKhaki", "#FFBDB76B"},
    {"DarkMagenta", "#FF8B008B"},
    {"DarkOliveGreen", "#FF556B2F"},
    {"DarkOrange", "#FFFF8C00"},
    {"DarkOrchid", "#FF9932CC"},
    {"DarkRed", "#FF8B0000"},
    {"DarkSalmon", "#FFE9967A"},
    {"DarkSeaGreen", "#FF8FBC8F"},
    {"DarkSlateBlue", "#FF483D8B"},
    {"DarkSlateGray", "#FF2F4F4F"},
    {"DarkTurquoise", "#FF00CED1"},
    {"DarkViolet", "#FF9400D3"},
    {"DeepPink", "#FFFF1493"},
    {"DeepSkyBlue", "#FF00BFFF"},
    {"DimGray", "#FF696969"},
    {"DodgerBlue", "#FF1E90FF"},
    {"Firebrick", "#FFB22222"},
    {"FloralWhite", "#FFFFFAF0"},
    {"ForestGreen", "#FF228B22"},
    {"Fuchsia", "#FFFF00FF"},
    {"Gainsboro", "#FFDCDCDC"},
    {"GhostWhite", "#FFF8F8FF"},
    {"Gold", "#FFFFD700"},
    {"Goldenrod", "#FFDAA520"},
    {"Gray", "#FF808080"},
    {"Green", "#FF008000"},
    {"GreenYellow", "#FFADFF2F"},
    {"Honeydew", "#FFF0FFF0"},
    {"HotPink", "#FFFF69B4"},
    {"IndianRed", "#FFCD5C5C"},
    {"Indigo", "#FF4B0082"},
    {"Ivory", "#FFFFFFF0"},
    {"Khaki", "#FFF0E68C"},
    {"Lavender", "#FFE6E6FA"},
    {"LavenderBlush", "#FFFFF0F5"},
    {"LawnGreen", "#FF7CFC00"},
    {"LemonChiffon", "#FFFFFACD"},
    {"LightBlue", "#FFADD8E6"},
    {"LightCoral", "#FFF08080"},
    {"LightCyan", "#FFE0FFFF"},
    {"LightGoldenrodYellow", "#FFFAFAD2"},
    {"LightGray", "#FFD3D3D3"},
    {"LightGreen", "#FF90EE90"},
    {"LightPink", "#FFFFB6C1"},
    {"LightSalmon", "#FFFFA07A"},
    {"LightSeaGreen", "#FF20B2AA"},
    {"LightSkyBlue", "#FF87CEFA"},
    {"LightSlateGray", "#FF778899"},
    {"LightSteelBlue", "#FFB0C4DE"},
    {"LightYellow", "#FFFFFFE0"},
    {"Lime", "#FF00FF00"},
    {"LimeGreen", "#FF32CD32"},
    {"Linen", "#FFFAF0E6"},
    {"Magenta", "#FFFF00FF"},
    {"Maroon", "#FF800000"},
    {"MediumAquamarine", "#FF66CDAA"},
    {"MediumBlue", "#FF0000CD"},
    {"MediumOrchid", "#FFBA55D3"},
    {"MediumPurple", "#FF9370DB"},
    {"MediumSeaGreen", "#FF3CB371"},
    {"MediumSlateBlue", "#FF7B68EE"},
    {"MediumSpringGreen", "#FF00FA9A"},
    {"MediumTurquoise", "#FF48D1CC"},
    {"MediumVioletRed", "#FFC71585"},
    {"MidnightBlue", "#FF191970"},
    {"MintCream", "#FFF5FFFA"},
    {"MistyRose", "#FFFFE4E1"},
    {"Moccasin", "#FFFFE4B5"},
    {"NavajoWhite", "#FFFFDEAD"},
    {"Navy", "#FF000080"},
    {"OldLace", "#FFFDF5E6"},
    {"Olive", "#FF808000"},
    {"OliveDrab", "#FF6B8E23"},
    {"Orange", "#FFFFA500"},
    {"OrangeRed", "#FFFF4500"},
    {"Orchid", "#FFDA70D6"},
    {"PaleGoldenrod", "#FFEEE8AA"},
    {"PaleGreen", "#FF98FB98"},
    {"PaleTurquoise", "#FFAFEEEE"},
    {"PaleVioletRed", "#FFDB7093"},
    {"PapayaWhip", "#FFFFEFD5"},
    {"PeachPuff", "#FFFFDAB9"},
    {"Peru", "#FFCD853F"},
    {"Pink", "#FFFFC0CB"},
    {"Plum", "#FFDDA0DD"},
    {"PowderBlue", "#FFB0E0E6"},
    {"Purple", "#FF800080"},
    {"Red", "#FFFF0000"},
    {"RosyBrown", "#FFBC8F8F"},
    {"RoyalBlue", "#FF4169E1"},
    {"SaddleBrown", "#FF8B4513"},
    {"Salmon", "#FFFA8072"},
    {"SandyBrown", "#FFF4A460"},
    {"SeaGreen", "#FF2E8B57"},
    {"SeaShell", "#FFFFF5EE"},
    {"Sienna", "#FFA0522D"},
    {"Silver", "#FFC0C0C0"},
    {"SkyBlue", "#FF87CEEB"},
    {"SlateBlue", "#FF6A5ACD"},
    {"SlateGray", "#FF708090"},
    {"Snow", "#FFFFFAFA"},
    {"SpringGreen", "#FF00FF7F"},
    {"SteelBlue", "#FF4682B4"},
    {"Tan", "#FFD2B48C"},
    {"Teal", "#FF008080"},
    {"Thistle", "#FFD8BFD8"},
    {"Tomato", "#FFFF6347"},
    {"Turquoise", "#FF40E0D0"},
    {"Violet", "#FFEE82EE"},
    {"Wheat", "#FFF5DEB3"},
    {"White", "#FFFFFFFF"},
    {"WhiteSmoke", "#FFF5F5F5"},
    {"Yellow", "#FFFFFF00"},
    {"YellowGreen", "#FF9ACD32"},
}};

} // namespace

Argb ColorExtensions::ColorFromARGBString(std::string_view text)
{
    Argb color = TRANSPARENT_WHITE;
    if (text.empty())
        return color;
    const auto parts = pieces(text);
    // The pointers follow the order of the text, alpha first. "10,300" sets alpha to 10 and red to
    // 0, and leaves green and blue at 255.
    std::uint8_t* channels[] = {&color.a, &color.r, &color.g, &color.b};
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
        *channels[i] = channel(parts[i]);
    return color;
}

Argb ColorExtensions::ColorFromARGBString(std::string_view text, std::uint8_t alpha)
{
    // The given alpha wins for an empty text too: with 160 the result is 160,255,255,255.
    Argb color = ColorFromARGBString(text);
    color.a = alpha;
    return color;
}

void ColorExtensions::ARGBFromARGBString(std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b,
                                         std::string_view text)
{
    const Argb color = ColorFromARGBString(text);
    a = color.a;
    r = color.r;
    g = color.g;
    b = color.b;
}

void ColorExtensions::ARGBFromHex(std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b,
                                  std::string_view hex)
{
    const Argb color = ColorFromHex(hex);
    a = color.a;
    r = color.r;
    g = color.g;
    b = color.b;
}

Argb ColorExtensions::ColorFromHex(std::string_view hex)
{
    if (hex.empty())
        return TRANSPARENT_WHITE;
    std::string digits;
    for (char c : hex)
        if (c != '#')
            digits += c;
    // Checked before the pairs are read, since hexPair does no length check. A six-digit "#FF0000"
    // is refused, and so is a lone "#", unlike the empty text. Digits after the eighth are
    // ignored.
    if (digits.size() < HEX_DIGITS)
        throw FormatError(fmt::format("\"{}\" is not a colour of the form #AARRGGBB.", hex));
    // The offsets 0, 2, 4 and 6 are alpha, red, green and blue: "#80FF0000" gives 128, 255, 0, 0.
    return Argb{hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4), hexPair(digits, 6)};
}

std::string ColorExtensions::HexFromColor(Argb color)
{
    // Each channel is padded to two digits, so the text always has the eight digits that
    // ColorFromHex needs; a channel of 5 is written as "05".
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", color.a, color.r, color.g, color.b);
}

std::string ColorExtensions::ARGBStringFromColor(Argb color)
{
    return fmt::format("{},{},{},{}", color.a, color.r, color.g, color.b);
}

std::string ColorExtensions::ARGBStringFromHex(std::string_view hex)
{
    return ARGBStringFromColor(ColorFromHex(hex));
}

std::string ColorExtensions::ARGBStringFromHex(std::string_view hex, std::uint8_t alpha)
{
    Argb color = ColorFromHex(hex);
    color.a = alpha;
    return ARGBStringFromColor(color);
}

std::string ColorExtensions::ARGBStringFromHex(std::string_view hex, std::string_view alphaText)
{
    // The hexadecimal text's own alpha must still be valid although it is dropped: "#FFFF0000"
    // with "128" gives "128,255,0,0".
    const Argb color = ColorFromHex(hex);
    return fmt::format("{},{},{},{}", alphaText, color.r, color.g, color.b);
}

const std::array<NamedColor, NAMED_COLOR_COUNT>& ColorsDictionary()
{
    // The table has static storage, so the reference and the views in its entries stay valid for
    // the whole run.
    return NAMED_COLORS;
}

// Compares exactly, case included: "Black" gives 7 and "black" gives nothing.
std::optional<std::size_t> NamedColorIndex(std::string_view name)
{
    for (std::size_t i = 0; i < NAMED_COLORS.size(); ++i)
        if (NAMED_COLORS[i].Key == name)
            return i;
    return std::nullopt;
}

} // namespace quorvik::app
