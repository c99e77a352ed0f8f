#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace quorvik::app {

/// The interface texts. Every text is looked up by id with qtTrId; an id is the class name, two underscores and
/// a name ("MsgDialog__Ok"). Each folder of the application keeps its texts in translations/<folder>_en.ts and
/// translations/<folder>_ja.ts, and both are compiled into the program.
class Texts
{
public:
    /// The languages the interface exists in, as locale names.
    static QStringList Languages() { return {QStringLiteral("en"), QStringLiteral("ja")}; }

    /// Installs the translations of every folder for a language ("en" or "ja"; any other falls back to English),
    /// replacing those installed before. Returns the language installed.
    static QString Install(const QString& language);
    static QString Current();

    /// The text of an id in the installed language; the id itself when no folder has it.
    static QString Get(const char* id);
    static QString Get(const QString& id);

    /// The text filled with composite-format arguments "{0}", "{1}" ...; a placeholder without an argument stays.
    static QString Format(const QString& pattern, const QStringList& arguments);

    /// The compiled translation files of a language, so that a test can check every id used in the code.
    static QStringList Files(const QString& language);
};

/// A tooltip that shows its text as it stands, line breaks kept: names from the project and the result are never
/// read as markup.
QString PlainToolTip(const QString& text);

} // namespace quorvik::app
