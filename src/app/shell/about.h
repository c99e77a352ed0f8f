#pragma once

#include <QString>

namespace quorvik::app {

/// The application's name and version as the About box, the start-block page and the error log show them.
class About
{
public:
    About();

    QString Title;
    /// Four numbers separated by points.
    QString Version;
    QString Company;
    /// "Quorvik (V01R00.000.000)": the title and the version in the form of the release notes.
    QString Product;

    static QString ProductText(const QString& title, const QString& version);
};

} // namespace quorvik::app
