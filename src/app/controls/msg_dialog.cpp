#include "app/controls/msg_dialog.h"

#include "app/controls/list_rules.h"
#include "app/controls/texts.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QWidget>

namespace quorvik::app {
namespace detail {

struct MessageQueue
{
    /// Boxes open or waiting for their turn.
    int pending = 0;
    bool showing = false;
    bool declaredOpen = false;
    MessageTurn turn;

    void Release()
    {
        showing = false;
        --pending;
        Q_EMIT turn.released();
    }
};

} // namespace detail

namespace {

detail::MessageQueue& queue()
{
    static detail::MessageQueue state;
    return state;
}

QString withDetail(const QString& messageResource, const std::optional<QString>& message)
{
    const QString text = MsgDialog::GetString(messageResource);
    return message ? text + QLatin1Char('\n') + *message : text;
}

} // namespace

bool MsgDialog::IsOpend()
{
    return queue().pending > 0 || queue().declaredOpen;
}

void MsgDialog::SetIsOpend(bool open)
{
    queue().declaredOpen = open;
}

QString MsgDialog::GetString(const QString& key)
{
    return Texts::Get(key);
}

QCoro::Task<MessageBox::Button> MsgDialog::show(QWidget* parent, const MessageBox& asked)
{
    const MessageBox box = asked;
    detail::MessageQueue& state = queue();
    QPointer<QWidget> owner(parent);
    ++state.pending;
    while (state.showing) {
        auto released = qCoro(&state.turn, &detail::MessageTurn::released);
        co_await std::move(released);
    }
    state.showing = true;
    MessageBox::Button button = MessageBox::Button::None;
    try {
        button = co_await Desktop::Current().Ask(owner.data(), box);
    } catch (...) {
        state.Release();
        throw;
    }
    state.Release();
    co_return button;
}

QCoro::Task<MsgDialog::Result> MsgDialog::SimpleDialog(QWidget* parent, const QString& messageResource,
                                                       const std::optional<QString>& message)
{
    MessageBox box{.text = withDetail(messageResource, message),
                   .close = GetString(QStringLiteral("MsgDialog__Close")),
                   .defaultButton = MessageBox::Button::Close};
    co_await show(parent, box);
    co_return Result::Ok;
}

QCoro::Task<MsgDialog::Result> MsgDialog::OkCancelDialog(QWidget* parent, const QString& messageResource)
{
    return OkCancelDialog(parent, messageResource, std::nullopt);
}

QCoro::Task<MsgDialog::Result> MsgDialog::OkCancelDialog(QWidget* parent, const QString& messageResource,
                                                         const std::optional<QStringList>& additionMessages)
{
    const QString text = GetString(messageResource);
    return okCancel(parent, additionMessages ? Texts::Format(text, *additionMessages) : text,
                    MessageBox::Button::Primary);
}

QCoro::Task<MsgDialog::Result> MsgDialog::OkCancelDialogDefaultCancel(QWidget* parent, const QString& messageResource)
{
    return okCancel(parent, GetString(messageResource), MessageBox::Button::Close);
}

QCoro::Task<MsgDialog::Result> MsgDialog::OkCancelDialogDefaultCancel(QWidget* parent, const QString& messageResource,
                                                                      const QStringList& additionMessages)
{
    return okCancel(parent, Texts::Format(GetString(messageResource), additionMessages), MessageBox::Button::Close);
}

QCoro::Task<MsgDialog::Result> MsgDialog::okCancel(QWidget* parent, QString text, MessageBox::Button defaultButton)
{
    MessageBox box{.text = std::move(text),
                   .primary = GetString(QStringLiteral("MsgDialog__Ok")),
                   .close = GetString(QStringLiteral("MsgDialog__Cancel")),
                   .defaultButton = defaultButton};
    const auto button = co_await show(parent, box);
    co_return button == MessageBox::Button::Primary ? Result::Ok : Result::Cancel;
}

QCoro::Task<MsgDialog::Result> MsgDialog::YesNoDialog(QWidget* parent, const QString& messageResource)
{
    MessageBox box{.text = GetString(messageResource),
                   .primary = GetString(QStringLiteral("MsgDialog__Yes")),
                   .close = GetString(QStringLiteral("MsgDialog__No")),
                   .defaultButton = MessageBox::Button::Primary};
    const auto button = co_await show(parent, box);
    co_return button == MessageBox::Button::Primary ? Result::Yes : Result::No;
}

QCoro::Task<MsgDialog::Result> MsgDialog::YesNoCancelDialog(QWidget* parent, const QString& messageResource)
{
    MessageBox box{.text = GetString(messageResource),
                   .primary = GetString(QStringLiteral("MsgDialog__Yes")),
                   .secondary = GetString(QStringLiteral("MsgDialog__No")),
                   .close = GetString(QStringLiteral("MsgDialog__Cancel")),
                   .defaultButton = MessageBox::Button::Primary};
    const auto button = co_await show(parent, box);
    switch (button) {
    case MessageBox::Button::Primary:
        co_return Result::Yes;
    case MessageBox::Button::Secondary:
        co_return Result::No;
    default:
        co_return Result::Cancel;
    }
}

QCoro::Task<MsgDialog::Result> MsgDialog::SummaryDialog(QWidget* parent, const QString& message)
{
    MessageBox box{.text = message,
                   .close = GetString(QStringLiteral("MsgDialog__Ok")),
                   .defaultButton = MessageBox::Button::Close};
    co_await show(parent, box);
    co_return Result::Ok;
}

QCoro::Task<MsgDialog::Result> MsgDialog::SummaryDialog(QWidget* parent, const QString& title, const QString& message,
                                                        const QList<std::pair<QString, QString>>& fields)
{
    MessageBox box{.text = message,
                   .close = GetString(QStringLiteral("MsgDialog__Ok")),
                   .defaultButton = MessageBox::Button::Close,
                   .title = title,
                   .fields = fields};
    co_await show(parent, box);
    co_return Result::Ok;
}

QCoro::Task<MsgDialog::Result> MsgDialog::SimpleCopyDialog(QWidget* parent, const QString& messageResource,
                                                           const std::optional<QString>& message,
                                                           const std::optional<QString>& copyMessage)
{
    const std::optional<QString> copy = copyMessage;
    MessageBox box{.text = withDetail(messageResource, message),
                   .primary = GetString(QStringLiteral("MsgDialog__CopyClipboard")),
                   .secondary = GetString(QStringLiteral("MsgDialog__Close")),
                   .defaultButton = MessageBox::Button::None};
    const auto button = co_await show(parent, box);
    if (button == MessageBox::Button::Primary)
        CopyCommand(copy);
    co_return Result::Ok;
}

void MsgDialog::Toast(QWidget* parent, const QString& messageResource, const std::optional<QString>& message)
{
    Desktop::Current().Notify(parent, withDetail(messageResource, message));
}

void MsgDialog::CopyCommand(const std::optional<QString>& text)
{
    if (text)
        ClipboardText::Write(*text);
}

} // namespace quorvik::app
