#pragma once

#include "app/controls/dialog_bases.h"

#include <QPointer>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvik::app {

class BriskoMainDialog;

/// Lists the structures of the project that the line study cannot take over. Continue keeps the study open;
/// Cancel abandons it.
class BriskoWarningDialog : public AbstractDialog
{
    Q_OBJECT

public:
    BriskoWarningDialog(BriskoMainDialog* study, const std::vector<std::string>& warnings, QWidget* pane);

    QPointer<BriskoMainDialog> MyBriskoMainDialog;

    /// Shows the warnings, one a line.
    void SetWarnings(const std::vector<std::string>& warnings);
    void OkButton_Click();
    void CancelButton_Click();
    void CloseWindow();

private:
    QPlainTextEdit* WarningsTextBox = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    bool _placed = false;
};

} // namespace quorvik::app
