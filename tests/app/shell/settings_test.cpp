/*
 * Checks the stored settings, the error log's limits and the product text of the about page.
 * Settings tests read and write through AppSetting while a fake desktop holds the raw values, so a
 * test can plant a malformed value or inspect the stored form. The log is limited in two places:
 * the list is trimmed by count and total length, and the stored copy has a smaller limit of its
 * own. In both, the oldest entries go first.
 */
#include "app/controls/texts.h"
#include "app/shell/about.h"
#include "app/shell/app_setting.h"
#include "app/shell/app_settings_page.h"
#include "app/shell/exception_log.h"
#include "support/widgets/fake_desktop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvik::app {
namespace {

class Settings : public ::testing::Test
{
protected:
    // A new scope is made for each test, so no setting carries over; the first-start test depends
    // on that.
    testing::FakeDesktopScope desktop;
};

TEST_F(Settings, AFirstStartHasNothingRememberedAndEnglish)
{
    EXPECT_EQ(AppSetting::ServerUrl(), QString());
    EXPECT_FALSE(AppSetting::ServerUrls());
    EXPECT_EQ(AppSetting::UserName(), QString());
    EXPECT_FALSE(AppSetting::IsRememberUserName());
    EXPECT_EQ(AppSetting::Language(), AppSetting::SupportLanguage::English);
    EXPECT_FALSE(AppSetting::ErrorLog());
}

TEST_F(Settings, TheLanguageNoteNamesTheLanguageTheWindowRunsInWhateverIsStored)
{
    // In both halves the stored language is the opposite of the installed one, so a note built
    // from the setting would fail.
    AppSetting::SetLanguage(AppSetting::SupportLanguage::English);
    Texts::Install(QStringLiteral("ja"));
    const QString japanese = AppSettingsPage::LanguageNote();
    Texts::Install(QStringLiteral("en"));
    AppSetting::SetLanguage(AppSetting::SupportLanguage::Japanese);
    const QString english = AppSettingsPage::LanguageNote();
    // A Japanese window names its language in Japanese.
    EXPECT_TRUE(japanese.contains(QStringLiteral("日本語"))) << japanese.toStdString();
    EXPECT_FALSE(japanese.contains(QStringLiteral("Japanese"))) << japanese.toStdString();
    // A placeholder left in the note would mean that the language name was never filled in.
    EXPECT_FALSE(japanese.contains(QStringLiteral("{0}")));
    EXPECT_TRUE(english.contains(QStringLiteral("English"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("Japanese")));
}

TEST_F(Settings, ListsAreStoredAsJsonArraysAndAnythingElseReadsAsNoList)
{
    AppSetting::SetServerUrls(QStringList{QStringLiteral("http://a/"), QStringLiteral("say \"b\"")});
    EXPECT_EQ(desktop->settings[QStringLiteral("ServerUrls")].toString(),
              QStringLiteral(R"(["http://a/","say \"b\""])"));
    EXPECT_EQ(AppSetting::ServerUrls(), (QStringList{QStringLiteral("http://a/"), QStringLiteral("say \"b\"")}));

    // An object, an array of numbers and plain text: each must read as no list at all, not as an
    // empty or partly converted one.
    for (const char* stored : {"{\"a\":1}", "[1,2]", "not json"}) {
        desktop->settings[QStringLiteral("ServerUrls")] = QString::fromLatin1(stored);
        EXPECT_FALSE(AppSetting::ServerUrls()) << stored;
    }
    // A number is not turned into the text "42"; a value of the wrong type counts as no name.
    desktop->settings[QStringLiteral("UserName")] = 42;
    EXPECT_EQ(AppSetting::UserName(), QString());
    // Storing no list removes the key, which keeps "no list" apart from an empty one.
    AppSetting::SetServerUrls(std::nullopt);
    EXPECT_FALSE(desktop->settings.contains(QStringLiteral("ServerUrls")));
}

TEST_F(Settings, ASettingsFileGivesTheRememberFlagBackAsText)
{
    // The flag may come back as the text "true" instead of a boolean, and both forms must be
    // understood.
    desktop->settings[QStringLiteral("IsRememberUserName")] = QStringLiteral("true");
    EXPECT_TRUE(AppSetting::IsRememberUserName());
    AppSetting::SetIsRememberUserName(false);
    EXPECT_FALSE(AppSetting::IsRememberUserName());
}

TEST_F(Settings, TheStoredLogKeepsTheNewestEntriesThatFit)
{
    const QString entry900(900, QLatin1Char('a'));
    const QString entry400(400, QLatin1Char('b'));
    // Three entries of 900 make 2700 characters and fit. A fourth of 400 would make 3100, so the
    // first is dropped and 2200 remain.
    AppSetting::SetErrorLog(QStringList{entry900, entry900, entry900});
    EXPECT_EQ(AppSetting::ErrorLog()->size(), 3);

    // The newest error is the one the user needs: the oldest gives way to it.
    AppSetting::SetErrorLog(QStringList{entry900, entry900, entry900, entry400});
    EXPECT_EQ(AppSetting::ErrorLog(), (QStringList{entry900, entry900, entry400}));

    // An entry longer than the whole store is kept, cut.
    const QString huge = QStringLiteral("first line\r\n") + QString(5000, QLatin1Char('c'));
    // The long entry fills the store alone, so the older one goes. It is cut at its end, because
    // its first line must survive.
    AppSetting::SetErrorLog(QStringList{entry400, huge});
    const QStringList stored = *AppSetting::ErrorLog();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].size(), ExceptionLog::STORED_MAX_LENGTH);
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("first line")));
}

TEST(ExceptionLogSize, TheListKeepsTheTenNewestThatFitTogether)
{
    // The entries are "0" to "10"; dropping the oldest leaves ten that begin with "1".
    QStringList eleven;
    for (int index = 0; index < 11; ++index)
        eleven << QString::number(index);
    const QStringList ten = ExceptionLog::AdjustLogsSize(eleven);
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.front(), QStringLiteral("1"));

    // Only two entries, but 11000 characters together, so the length limit removes the older one.
    const QStringList big{QString(6000, QLatin1Char('x')), QString(5000, QLatin1Char('y'))};
    EXPECT_EQ(ExceptionLog::AdjustLogsSize(big), QStringList{big[1]});
}

TEST(ExceptionLogEntry, APieceGetsTheRoomThatIsLeft)
{
    // An entry may grow to 9990 characters here: after 9986 there is room for four more, and after
    // 9990 for none.
    EXPECT_EQ(ExceptionLog::Substring(QStringLiteral("abcdef"), QString(9986, QLatin1Char('e'))),
              QStringLiteral("abcd"));
    EXPECT_EQ(ExceptionLog::Substring(QStringLiteral("abc"), QString(9990, QLatin1Char('e'))), QString());
}

TEST(ExceptionLogEntry, AnEntryNamesTheBuildTheErrorAndItsCause)
{
    std::exception_ptr error;
    try {
        try {
            throw std::invalid_argument("inner cause");
        } catch (...) {
            // Must be called inside the inner handler, since it attaches the exception being
            // handled there as the cause.
            std::throw_with_nested(std::runtime_error("outer failure"));
        }
    } catch (...) {
        error = std::current_exception();
    }
    ErrorText text = ErrorText::Of(error);
    EXPECT_EQ(text.message, QStringLiteral("outer failure"));
    ASSERT_TRUE(text.innerText);
    EXPECT_TRUE(text.innerText->contains(QStringLiteral("inner cause")));

    // Of these 800 characters only the last 500 are kept, so the line in the entry holds nothing
    // but "t".
    text.stackTrace = QString(300, QLatin1Char('s')) + QString(500, QLatin1Char('t'));
    // Without a project the entry must have no ProjectId line.
    const QString entry = ExceptionLog::ToString(text, nullptr);
    const QStringList lines = entry.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("Quorvik v1.0.0.0"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_TRUE(lines[3].contains(QStringLiteral("outer failure")));
    EXPECT_EQ(lines[5], QString(500, QLatin1Char('t')));
    EXPECT_FALSE(entry.contains(QStringLiteral("ProjectId")));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("--\r\n\r\n\r\n")));
}

TEST(AboutText, TheVersionIsWrittenInFourPaddedParts)
{
    // The first two parts are padded to two digits and the last two to three. A version without
    // exactly four parts, such as 1.2.3, leaves them all blank.
    EXPECT_EQ(About::ProductText(QStringLiteral("Quorvik"), QStringLiteral("1.2.3.4")),
              QStringLiteral("Quorvik (V01R02.003.004)"));
    EXPECT_EQ(About::ProductText(QStringLiteral("Quorvik"), QStringLiteral("1.2.3")), QStringLiteral("Quorvik (..)"));
}

} // namespace
} // namespace quorvik::app
