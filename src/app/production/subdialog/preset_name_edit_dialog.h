#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace quorvik::app {

/// The modal box in which the user types a new name for a preset of the bulk settings. It only hands the typed
/// text back; the caller decides what to do with it.
class PresetNameEditDialog : public QDialog
{
    Q_OBJECT

public:
    /// How the box was closed.
    enum class Result
    {
        None,
        Primary,
        Secondary,
    };

    explicit PresetNameEditDialog(QWidget* parent = nullptr);
    ~PresetNameEditDialog() override;

    /// The hint shown while the box is empty.
    QString PlaceholderText;
    /// The name being edited; the typed text once the box has lost the focus or the dialog has been applied.
    QString Text;

    /// Shows the dialog modally with the current texts and completes with the button that closed it.
    QCoro::Task<Result> ShowAsync();
    /// Copies the texts into the box.
    void UpdateBindings();

    void ContentDialog_PrimaryButtonClick() {}
    void ContentDialog_SecondaryButtonClick() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* NameBox = nullptr;
    QPushButton* PrimaryButton = nullptr;
    QPushButton* SecondaryButton = nullptr;

    Result _result = Result::None;
};

} // namespace quorvik::app
