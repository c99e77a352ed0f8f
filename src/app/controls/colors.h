#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::app {

/// A colour of four 8-bit channels, alpha first.
struct Argb
{
    std::uint8_t a = 0;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Argb&, const Argb&) = default;
};

/// The two colour texts of the application: the document's "A,R,G,B" (four decimal numbers) and the picker's
/// "#AARRGGBB".
class ColorExtensions
{
public:
    /// Never fails: a piece that does not read as 0 to 255 is 0, missing pieces keep transparent white, and pieces
    /// after the fourth are ignored. An empty piece counts (",255,255,255" has alpha 0).
    static Argb ColorFromARGBString(std::string_view text);
    /// The same with the given alpha in place of the text's.
    static Argb ColorFromARGBString(std::string_view text, std::uint8_t alpha);
    /// The same parse into four channels.
    static void ARGBFromARGBString(std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b,
                                   std::string_view text);

    /// Reads "#AARRGGBB" (every "#" is dropped; upper or lower case); an empty text is transparent white.
    /// Throws FormatError for fewer than eight digits or a character that is not one.
    static Argb ColorFromHex(std::string_view hex);
    static void ARGBFromHex(std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::string_view hex);
    /// "#AARRGGBB" in upper case.
    static std::string HexFromColor(Argb color);

    /// "A,R,G,B" of a hexadecimal text, with its own alpha, a given alpha, or a given alpha text taken verbatim.
    static std::string ARGBStringFromHex(std::string_view hex);
    static std::string ARGBStringFromHex(std::string_view hex, std::uint8_t alpha);
    static std::string ARGBStringFromHex(std::string_view hex, std::string_view alphaText);
    static std::string ARGBStringFromColor(Argb color);
};

/// The colours a place gets by its kind when the document gives none.
struct DefaultBgColor
{
    static constexpr Argb Module{0, 255, 255, 255};
    static constexpr Argb Port{160, 255, 0, 0};
    static constexpr Argb Node{160, 0, 0, 0};
    static constexpr Argb Arc{160, 128, 128, 128};
    static constexpr Argb Space{160, 250, 235, 215};
    static constexpr Argb Annotation{255, 0, 0, 0};
};

/// The text that marks a property holding an invalid entry.
struct ErrorResources
{
    static constexpr std::string_view InvalidValue = "Dummy";
};

/// One entry of the colour picker: a colour's name and its "#AARRGGBB" text.
struct NamedColor
{
    std::string_view Key;
    std::string_view Value;
};

inline constexpr std::size_t NAMED_COLOR_COUNT = 140;

/// The picker's named colours: "Transparent" first, then the web colours by name (without "Aqua", which has
/// Cyan's value). Dialogs rely on the order: an unmatched colour selects index 8.
const std::array<NamedColor, NAMED_COLOR_COUNT>& ColorsDictionary();

/// The index of a colour name in ColorsDictionary, or nothing.
std::optional<std::size_t> NamedColorIndex(std::string_view name);

} // namespace quorvik::app
