/*
 * Switches the interface language by swapping the translators installed in the application, and
 * looks texts up through them. Install picks the compiled files by their name ending and keeps the
 * loaded translators in one process-wide state, which Current reads. Texts fetched earlier are
 * plain strings and stay in the old language.
 */
#include "app/controls/texts.h"

#include "base/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace quorvik::app {
namespace {

struct Installed
{
    QString language = QStringLiteral("en");
    std::vector<std::unique_ptr<QTranslator>> translators;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

QStringList Texts::Files(const QString& language)
{
    const QDir folder(QStringLiteral(":/i18n"));
    QStringList files;
    // For "ja" the ending is "_ja.qm"; sorting by name keeps the order of installation stable.
    const QString suffix = QStringLiteral("_%1.qm").arg(language);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(suffix))
            files << folder.filePath(name);
    return files;
}

QString Texts::Install(const QString& language)
{
    Installed& state = installed();
    for (auto& translator : state.translators)
        QCoreApplication::removeTranslator(translator.get());
    state.translators.clear();

    // An unlisted language such as "fr" becomes "en" here, before any file is chosen.
    state.language = Languages().contains(language) ? language : QStringLiteral("en");
    for (const QString& file : Files(state.language)) {
        // A translator that fails to load or install is destroyed at the end of its turn, and the
        // others still go in.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file) && QCoreApplication::installTranslator(translator.get()))
            state.translators.push_back(std::move(translator));
    }
    // Qt's own dialogs, such as the file pickers, speak the same language where Qt's texts are installed.
    if (state.language != QLatin1String("en")) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QLocale(state.language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(qt.get()))
            state.translators.push_back(std::move(qt));
    }
    return state.language;
}

QString Texts::Current()
{
    return installed().language;
}

QString Texts::Get(const char* id)
{
    return qtTrId(id);
}

QString Texts::Get(const QString& id)
{
    // The named byte array keeps the characters alive while qtTrId reads them.
    const QByteArray key = id.toUtf8();
    return qtTrId(key.constData());
}

QString Texts::Format(const QString& pattern, const QStringList& arguments)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    return QString::fromStdString(FillIn(pattern.toStdString(), texts));
}

QString PlainToolTip(const QString& text)
{
    // Escaping turns "a<b" into "a&lt;b", so only the surrounding paragraph acts as markup; its
    // pre style keeps the line breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace quorvik::app
