#pragma once

#include <QString>
#include <QStringList>

namespace quorvik::app {

/// Why a name is refused, if it is.
enum class NameCheck
{
    Accepted,
    Blank,
    Duplicate,
};

/// A name is taken trimmed; it must not be blank nor equal (case counts) another name of its kind.
NameCheck CheckUniqueName(const QString& name, const QStringList& otherNames);

/// The prefix followed by the lowest number from 1 up that no existing name uses ("F1", "F2", ...).
QString FirstFreeName(const QString& prefix, const QStringList& existingNames);

/// Clipboard text as the exchange formats want it: lines end in CR LF.
struct ClipboardText
{
    /// Splits at CR LF, LF or CR, keeping empty lines; a text that ends in a line end gives no empty last line.
    static QStringList Lines(const QString& text);
    /// Splits a line at tabs, keeping empty cells.
    static QStringList Cells(const QString& line);
    /// Turns every bare LF and bare CR into CR LF.
    static QString WithCrLf(const QString& text);
    /// Writes to the desktop's clipboard through the desktop seam.
    static void Write(const QString& text);
};

} // namespace quorvik::app
