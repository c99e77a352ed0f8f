#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QLabel;
class QLineEdit;

namespace quorvik::app {

/// Asks for the name of a project folder.
class ProjectNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectNameDialog(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    /// The hint shown while the box is empty; none at first.
    QString PlaceholderText() const;
    void SetPlaceholderText(const QString& text);
    QLineEdit* TextBox() const { return _text; }
    QLabel* Prompt() const { return _prompt; }

    /// Shows the dialog; true when OK closed it.
    QCoro::Task<bool> ShowAsync();

private:
    QLabel* _prompt;
    QLineEdit* _text;
};

} // namespace quorvik::app
