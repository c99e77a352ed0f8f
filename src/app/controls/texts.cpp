#include "app/controls/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>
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

    state.language = Languages().contains(language) ? language : QStringLiteral("en");
    for (const QString& file : Files(state.language)) {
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
    const QByteArray key = id.toUtf8();
    return qtTrId(key.constData());
}

QString Texts::Format(const QString& pattern, const QStringList& arguments)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\d+)\})"));
    QString result;
    qsizetype done = 0;
    for (auto match = placeholder.globalMatch(pattern); match.hasNext();) {
        const auto found = match.next();
        result += pattern.mid(done, found.capturedStart() - done);
        bool ok = false;
        const int index = found.captured(1).toInt(&ok);
        result += ok && index < arguments.size() ? arguments[index] : found.captured();
        done = found.capturedEnd();
    }
    return result + pattern.mid(done);
}

QString PlainToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace quorvik::app
