/*
 * Checks how a launch query is cut into settings: a later matching piece replaces an earlier one,
 * values are not decoded, and the two cultures are answered for separately.
 */
#include "app/shell/query_string.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

TEST(LaunchQuery, KeysAreMatchedAtTheStartOfEachPieceAndValuesTakenVerbatim)
{
    // The escape %2D must come back as it stood, and the "culture" piece must leave UICulture
    // unset.
    const QueryString query(QStringLiteral("?service=abc&feature=xyz&mode=viewer&url=&urls=abc&culture=de%2DDE&x"));
    EXPECT_EQ(query.Service, QStringLiteral("abc"));
    EXPECT_EQ(query.Feature, QStringLiteral("xyz"));
    EXPECT_EQ(query.Mode, QStringLiteral("viewer"));
    // "urls=abc" starts with "url", and the value begins after the key and one character.
    EXPECT_EQ(query.Url, QStringLiteral("=abc"));
    EXPECT_EQ(query.Culture, QStringLiteral("de%2DDE"));
    EXPECT_FALSE(query.UICulture);
}

TEST(LaunchQuery, ALaterPieceWinsAndAnEmptyTextGivesNothing)
{
    const QueryString twice(QStringLiteral("&service=a&service=b"));
    EXPECT_EQ(twice.Service, QStringLiteral("b"));
    const QueryString empty{QString()};
    EXPECT_FALSE(empty.Service || empty.Feature || empty.Culture || empty.UICulture || empty.Url || empty.Mode);
}

TEST(LaunchQuery, LanguagesComeFromTheInterfaceCultureFirst)
{
    struct Case
    {
        const char* query;
        const char* formatting;
        const char* language;
    };
    // A bare language is widened to a full one: "ja" gives ja-JP and "en" gives en-US. In the
    // third case the interface culture outranks a Japanese formatting culture, so the two answers
    // differ.
    const Case cases[] = {
        {"?culture=de-DE", "de-DE", "en-US"},
        {"?uiculture=ja", nullptr, "ja-JP"},
        {"?culture=ja-JP&uiculture=en", "ja-JP", "en-US"},
        {"?uiculture=ja-JP", "ja-JP", "ja-JP"},
    };
    for (const Case& test : cases) {
        const QueryString query(QString::fromLatin1(test.query));
        // Null marks the case without a formatting culture, whose answer is left unchecked.
        if (test.formatting) {
            EXPECT_EQ(query.FormattingCulture(), QString::fromLatin1(test.formatting)) << test.query;
        }
        EXPECT_EQ(query.InterfaceLanguage(), QString::fromLatin1(test.language)) << test.query;
    }
}

} // namespace
} // namespace quorvik::app
