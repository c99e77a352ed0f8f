#pragma once

#include "app/shell/app_setting.h"
#include "app/shell/frame.h"

class QComboBox;

namespace quorvik::app {

/// The settings page: the language to remember.
class AppSettingsPage : public Page
{
    Q_OBJECT

public:
    explicit AppSettingsPage(QWidget* parent = nullptr);

    QComboBox* CBox_Language() const { return _language; }
    /// What the language choice does, naming the language the window runs in: the stored choice is taken at the
    /// next start, unless the launch link names a language.
    static QString LanguageNote();
    /// A language as its own speakers write it, so that each finds theirs in the list whatever the window speaks.
    static QString OwnName(AppSetting::SupportLanguage language);

private:
    QComboBox* _language;
};

} // namespace quorvik::app
