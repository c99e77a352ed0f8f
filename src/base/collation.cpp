/*
 * Compares texts by ICU's root collation and builds byte keys that sort the same way. Both share
 * one collator, and both fall back on the bytes of the text to settle ties.
 */
#include "base/collation.h"

#include "base/errors.h"

#include <memory>

#include <unicode/coll.h>

namespace quorvik {
namespace {

const icu::Collator& rootCollator()
{
    // Created on first use and kept from then on. If creation throws, the next call tries again.
    static const std::unique_ptr<const icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<const icu::Collator> created(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            throw Error(std::string("The text collation is not available: ") + u_errorName(status));
        return created;
    }();
    return *collator;
}

} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = rootCollator().compareUTF8(a, b, status);
    return order != UCOL_EQUAL ? order : a.compare(b);
}

std::string CollationKey(std::string_view text)
{
    const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
    // The first call, without a buffer, only measures the key, its closing zero included; the
    // second fills it.
    std::string key(rootCollator().getSortKey(wide, nullptr, 0), '\0');
    rootCollator().getSortKey(wide, reinterpret_cast<std::uint8_t*>(key.data()), static_cast<int>(key.size()));
    // The key ends in its only zero byte, so the text behind it breaks ties and nothing else.
    return key.append(text);
}

} // namespace quorvik
