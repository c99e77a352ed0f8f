/*
 * Lowers the leading run of capitals in a name and stops before the capital that begins the next
 * word. It works on whole code points, so capitals outside ASCII count too.
 */
#include "base/camel_case.h"

#include "base/text.h"

#include <unicode/uchar.h>

namespace quorvik {

namespace {

bool isUpper(char32_t character)
{
    return u_isupper(static_cast<UChar32>(character));
}

bool isSeparator(char32_t character)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_Z_MASK) != 0;
}

} // namespace

std::string ToCamelCase(std::string_view name)
{
    std::u32string characters = ToUtf32(name);
    for (std::size_t index = 0; index < characters.size() && isUpper(characters[index]); ++index) {
        const bool hasNext = index + 1 < characters.size();
        const bool beginsNextWord =
            index > 0 && hasNext && !isUpper(characters[index + 1]) && !isSeparator(characters[index + 1]);
        // In "URLText" the T is followed by a small letter and stays. The first character is
        // exempt, so "Parent" still becomes "parent". A digit also ends the run: "MP3" gives
        // "mP3".
        if (beginsNextWord)
            break;
        characters[index] = static_cast<char32_t>(u_tolower(static_cast<UChar32>(characters[index])));
    }
    return ToUtf8(characters);
}

} // namespace quorvik
