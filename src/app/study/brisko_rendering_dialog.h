#pragma once

#include "app/controls/dialog_bases.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QCheckBox;
class QPushButton;

namespace quorvik::app {

class BriskoMainDialog;
class ExTextBoxControl;

/// Asks how often the line study runs the simulation and with which seed the first run starts, or none (Auto).
class BriskoRenderingDialog : public AbstractDialog
{
    Q_OBJECT

public:
    BriskoRenderingDialog(BriskoMainDialog* study, QWidget* pane);

    QPointer<BriskoMainDialog> MyBriskoMainDialog;
    /// The seed text that Auto cleared, given back when Auto is switched off.
    QString PreviousDispersionPattern;

    void Setting_DispersionPatternAuto_Checked();
    void Setting_DispersionPatternAuto_Unchecked();
    QCoro::Task<> ExecuteButton_Click();
    void CloseWindow();

    /// A whole number of 32 bits, with blanks around it allowed; none for anything else.
    static std::optional<int> ReadInt32(const QString& text);

private:
    ExTextBoxControl* Setting_NumberOfRendering = nullptr;
    ExTextBoxControl* Setting_DispersionPattern = nullptr;
    QCheckBox* Setting_DispersionPatternAuto = nullptr;
    QPushButton* ExecuteButton = nullptr;

    bool _placed = false;
};

} // namespace quorvik::app
