/*
 * Checks the way of a launch credential from the environment into the link a start works with: one
 * call takes it out of its variable, the other makes it the link's feature.
 */
#include "app/shell/app.h"
#include "app/shell/query_string.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

TEST(LaunchCredential, IsTakenOutOfTheEnvironmentOnce)
{
    qputenv("QUORVIK_LAUNCH_CREDENTIAL", "0123abcd-0000-1111-2222-333344445555");
    EXPECT_EQ(App::TakeLaunchCredential(), QStringLiteral("0123abcd-0000-1111-2222-333344445555"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUORVIK_LAUNCH_CREDENTIAL"));
    // The first call has removed the variable, so a second one finds nothing to hand out.
    EXPECT_EQ(App::TakeLaunchCredential(), std::nullopt);
}

TEST(LaunchCredential, BecomesTheFeatureOfALinkThatNamesNone)
{
    struct Case
    {
        const char* query;
        std::optional<QString> credential;
        const char* feature;
    };
    // An empty `feature=` counts as none and gives way to "secret". A missing and a null
    // credential both leave the feature unset, not empty.
    const Case cases[] = {
        {"?service=http://127.0.0.1:5000/", QStringLiteral("secret"), "secret"},
        {"?service=http://127.0.0.1:5000/&feature=&uiculture=en", QStringLiteral("secret"), "secret"},
        // A link that carries a feature of its own keeps it.
        {"?service=http://127.0.0.1:5000/&feature=own", QStringLiteral("secret"), "own"},
        {"?service=http://127.0.0.1:5000/", std::nullopt, nullptr},
        {"?service=http://127.0.0.1:5000/", QString(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const QueryString query(App::WithLaunchCredential(QString::fromLatin1(c.query), c.credential));
        EXPECT_EQ(query.Feature, c.feature ? std::optional(QString::fromLatin1(c.feature)) : std::nullopt);
        EXPECT_EQ(query.Service, QStringLiteral("http://127.0.0.1:5000/"));
    }
}

} // namespace
} // namespace quorvik::app
