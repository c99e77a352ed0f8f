/*
 * Builds a small panel that asks for the password and renews the sign-in of the service instance
 * in use. The button and the Return key both start apply(), which runs ReLogin() and hides the
 * panel on success. After a failure the panel stays open for another try.
 */
#include "app/shell/relogin_dialog.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/qvk_service_ex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

ReLoginDialog::ReLoginDialog(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MyReLogin"));
    setProperty("floatingDialog", true);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::LARGE, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);
    auto* message = new QLabel(Texts::Get("ReLoginDialog__Message"));
    message->setWordWrap(true);
    _password = new QLineEdit;
    _password->setObjectName(QStringLiteral("Password"));
    _password->setEchoMode(QLineEdit::Password);
    _password->setPlaceholderText(Texts::Get("LoginPage__Password"));
    _apply = new QPushButton(Texts::Get("ReLoginDialog__Apply"));
    _apply->setObjectName(QStringLiteral("BtnApply"));
    _apply->setDefault(true);
    layout->addWidget(message);
    layout->addWidget(_password);
    layout->addWidget(_apply, 0, Qt::AlignRight);
    connect(_apply, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, apply()); });
    connect(_password, &QLineEdit::returnPressed, this, [this] { Tasks::Spawn(this, apply()); });
    hide();
}

void ReLoginDialog::Show()
{
    _password->clear();
    adjustSize();
    // Centred across the parent: 1000 pixels wide with a panel of 360 gives x = 320. Without a
    // parent the position is left alone.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, Spacing::SECTION * 3);
    show();
    raise();
    _password->setFocus();
}

QCoro::Task<> ReLoginDialog::apply()
{
    QPointer<ReLoginDialog> self(this);
    auto loggingIn = ReLogin();
    if (co_await Tasks::Guard(self, std::move(loggingIn)))
        hide();
}

QCoro::Task<bool> ReLoginDialog::ReLogin()
{
    QPointer<ReLoginDialog> self(this);
    QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
    // Without an instance there is nothing to renew, so the result is false and no message
    // appears.
    if (!service)
        co_return false;
    auto refresh = service->RefreshAuthAsync(_password->text().toStdString());
    const bool renewed = co_await Tasks::Guard(self, std::move(refresh));
    if (!renewed) {
        // LastFailureText reads the instance in use at this moment. If the one that was asked has
        // gone during the wait, its error is gone too, and the message is shown without a detail.
        const std::optional<QString> detail = service ? QVKServiceEx::LastFailureText() : std::nullopt;
        auto authFailureNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__AuthFailedMessage"), detail);
        co_await Tasks::Guard(self, std::move(authFailureNote));
    }
    co_return renewed;
}

} // namespace quorvik::app
