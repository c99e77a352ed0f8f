#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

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
    QLineEdit* TextBox() const { return _text; }

    /// Shows the dialog; true when OK closed it.
    QCoro::Task<bool> ShowAsync();

private:
    QLineEdit* _text;
};

} // namespace quorvik::app
