#include "app/controls/texts.h"
#include "models/reports/standstill_account.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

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

/// The finished texts of a translation file by id; an unfinished or empty one counts as missing.
QMap<QString, QString> textsOfFile(const QString& path)
{
    QMap<QString, QString> texts;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            if (!unfinished && !text.trimmed().isEmpty())
                texts.insert(id, text);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return texts;
}

QStringList placeholdersOf(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{\d+\}|%\d+|%n)"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

/// Ids are also put together at run time (a menu entry's tag after its prefix), where no search of the code finds
/// them: each folder's two files must hold the same ids, every one translated, with the same placeholders, so that
/// neither window shows an id, a missing argument or a word of the other language.
TEST(Texts, EachFoldersTwoLanguagesHoldTheSameIdsAllTranslated)
{
    static const QRegularExpression japaneseScript(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    QDirIterator files(QStringLiteral(QUORVIK_SOURCE_DIR "/src/app"), {QStringLiteral("*_en.ts")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int folders = 0;
    while (files.hasNext()) {
        const QString englishFile = files.next();
        QString japaneseFile = englishFile;
        japaneseFile.replace(japaneseFile.size() - 6, 6, QStringLiteral("_ja.ts"));
        ASSERT_TRUE(QFile::exists(japaneseFile)) << japaneseFile.toStdString();
        ++folders;
        QMap<QString, QString> english = textsOfFile(englishFile);
        const QMap<QString, QString> japanese = textsOfFile(japaneseFile);
        EXPECT_FALSE(english.isEmpty()) << englishFile.toStdString();
        const std::string where = QFileInfo(englishFile).completeBaseName().chopped(3).toStdString();
        // The account of a standstill is in English in the run's own texts, which the run page translates.
        if (where == "run")
            for (const models::StandstillAccountText& text : models::StandstillAccount::Texts())
                english.insert(QString::fromLatin1(models::StandstillAccount::TEXT_ID_PREFIX) +
                                   QString::fromLatin1(text.Name),
                               QString::fromUtf8(text.English));
        QSet<QString> ids(english.keyBegin(), english.keyEnd());
        ids.unite(QSet<QString>(japanese.keyBegin(), japanese.keyEnd()));
        for (const QString& id : ids) {
            const std::string name = id.toStdString();
            EXPECT_TRUE(english.contains(id)) << where << ": no English text for " << name;
            EXPECT_TRUE(japanese.contains(id)) << where << ": no Japanese text for " << name;
            EXPECT_FALSE(japaneseScript.match(english.value(id)).hasMatch()) << where << ": " << name;
            if (english.contains(id) && japanese.contains(id)) {
                EXPECT_EQ(placeholdersOf(english.value(id)), placeholdersOf(japanese.value(id)))
                    << where << ": " << name;
            }
        }
    }
    EXPECT_GE(folders, 10);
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
