#pragma once

#include <QString>

#include <optional>

namespace quorvik::app {

/// The parameters of a launch link ("?service=…&feature=…") or of a sign-in ("&service=…").
class QueryString
{
public:
    QueryString() = default;
    /// The first character (the "?" or "&") is dropped; values are taken verbatim, without percent-decoding.
    explicit QueryString(const QString& query);

    std::optional<QString> Service;
    std::optional<QString> Feature;
    std::optional<QString> Culture;
    std::optional<QString> UICulture;
    std::optional<QString> Url;
    std::optional<QString> Mode;

    /// The locale that numbers and dates follow: a five-character culture, else the current one.
    QString FormattingCulture() const;
    /// "ja-JP" or "en-US", from the interface culture, else the culture, else the language the window speaks.
    QString InterfaceLanguage() const;
    /// Makes both the application's.
    void SetLanguage() const;
};

} // namespace quorvik::app
