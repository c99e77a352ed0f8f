#pragma once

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

private:
    QComboBox* _language;
};

} // namespace quorvik::app
