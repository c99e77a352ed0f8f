#include "app/controls/texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

namespace quorvik::app {
namespace {

/// Every literal in the application's sources that has the form of a text id: a class name, two underscores, a name.
QSet<QString> idsUsedInTheCode()
{
    static const QRegularExpression id(QStringLiteral(R"re("([A-Z][A-Za-z0-9]*__[A-Za-z0-9_]+)")re"));
    // A few ids have one underscore only; those are caught where they are looked up.
    static const QRegularExpression lookedUp(
        QStringLiteral(R"re(Texts::(?:Get|Format)\(\s*(?:QStringLiteral\()?"([A-Z][A-Za-z0-9]*_[A-Za-z0-9_]+)")re"));
    QSet<QString> ids;
    QDirIterator files(QStringLiteral(QUORVIK_SOURCE_DIR "/src/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpression* pattern : {&id, &lookedUp})
            for (auto match = pattern->globalMatch(source); match.hasNext();)
                ids.insert(match.next().captured(1));
    }
    return ids;
}

TEST(Texts, EveryIdUsedInTheCodeHasAnEnglishAndAJapaneseText)
{
    const QSet<QString> ids = idsUsedInTheCode();
    ASSERT_TRUE(ids.contains(QStringLiteral("MsgDialog__Ok")));
    ASSERT_TRUE(ids.contains(QStringLiteral("AssetsSelectDialog_Menu_SelectAll")));
    for (const QString& language : Texts::Languages()) {
        std::vector<std::unique_ptr<QTranslator>> translators;
        for (const QString& file : Texts::Files(language)) {
            translators.push_back(std::make_unique<QTranslator>());
            ASSERT_TRUE(translators.back()->load(file)) << file.toStdString();
        }
        ASSERT_FALSE(translators.empty()) << language.toStdString();
        for (const QString& id : ids) {
            const QByteArray key = id.toUtf8();
            const bool found = std::ranges::any_of(translators, [&](const auto& translator) {
                return !translator->translate(nullptr, key.constData()).isEmpty();
            });
            EXPECT_TRUE(found) << "no " << language.toStdString() << " text for " << id.toStdString();
        }
    }
}

/// An id is looked up in every folder's texts at once, and only one of them is shown wherever it is used: folders
/// that share an id must give it the same text, or a dialog shows another's words.
TEST(Texts, AnIdKeptInSeveralFoldersHasOneText)
{
    const QSet<QString> ids = idsUsedInTheCode();
    for (const QString& language : Texts::Languages()) {
        const QStringList files = Texts::Files(language);
        std::vector<std::unique_ptr<QTranslator>> translators;
        for (const QString& file : files) {
            translators.push_back(std::make_unique<QTranslator>());
            ASSERT_TRUE(translators.back()->load(file)) << file.toStdString();
        }
        for (const QString& id : ids) {
            const QByteArray key = id.toUtf8();
            QString first;
            for (std::size_t at = 0; at < translators.size(); ++at) {
                const QString text = translators[at]->translate(nullptr, key.constData());
                if (first.isEmpty()) {
                    first = text;
                } else if (!text.isEmpty()) {
                    EXPECT_EQ(text, first) << id.toStdString() << " in " << files[int(at)].toStdString();
                }
            }
        }
    }
}

TEST(Texts, TheJapaneseTextsNameEachThingInOneWay)
{
    // Assignment is 割り当て, a station ステーション, an activity アクティビティ and a static transport 定期搬送, in
    // every folder.
    const QStringList otherWords{QStringLiteral("割当"),     QStringLiteral("アサイン"), QStringLiteral("設備"),
                                 QStringLiteral("設備作業"), QStringLiteral("搬送作業"), QStringLiteral("工程作業"),
                                 QStringLiteral("固定搬送")};
    static const QRegularExpression translation(QStringLiteral("<translation>([^<]*)</translation>"));
    QDirIterator files(QStringLiteral(QUORVIK_SOURCE_DIR "/src/app"), {QStringLiteral("*_ja.ts")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int assignments = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString texts = QString::fromUtf8(file.readAll());
        for (auto match = translation.globalMatch(texts); match.hasNext();) {
            const QString text = match.next().captured(1);
            for (const QString& word : otherWords)
                EXPECT_FALSE(text.contains(word)) << file.fileName().toStdString() << ": " << text.toStdString();
            assignments += text.count(QStringLiteral("割り当て"));
        }
    }
    EXPECT_GT(assignments, 0);
}

TEST(Texts, InstallingALanguageSwitchesTheTexts)
{
    EXPECT_EQ(Texts::Install(QStringLiteral("ja")), QStringLiteral("ja"));
    EXPECT_EQ(Texts::Get("MsgDialog__Yes"), QStringLiteral("はい"));
    EXPECT_EQ(Texts::Install(QStringLiteral("fr")), QStringLiteral("en"));
    EXPECT_EQ(Texts::Get("MsgDialog__Yes"), QStringLiteral("Yes"));
}

TEST(Texts, QtsOwnDialogsFollowTheLanguage)
{
    const QString cancel = QStringLiteral("Cancel");
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "Qt's Japanese texts are not installed";
    Texts::Install(QStringLiteral("ja"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    Texts::Install(QStringLiteral("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

TEST(Texts, FormatFillsNumberedPlaceholdersAndKeepsTheOthers)
{
    EXPECT_EQ(Texts::Format(QStringLiteral("{1} of {0} {2}"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("b of a {2}"));
    EXPECT_EQ(Texts::Format(QStringLiteral("none {x}"), {}), QStringLiteral("none {x}"));
}

} // namespace
} // namespace quorvik::app
