#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>

class QLineEdit;
class QPushButton;

namespace quorvik::app {

/// The panel on which the user renews an expired sign-in with the password, without closing any project.
class ReLoginDialog : public QFrame
{
    Q_OBJECT

public:
    explicit ReLoginDialog(QWidget* parent = nullptr);

    /// Clears the password and shows the panel.
    void Show();
    /// Signs in again; false (after a message) when the server refused.
    QCoro::Task<bool> ReLogin();

    QLineEdit* Password() const { return _password; }
    QPushButton* BtnApply() const { return _apply; }

private:
    QCoro::Task<> apply();

    QLineEdit* _password;
    QPushButton* _apply;
};

} // namespace quorvik::app
