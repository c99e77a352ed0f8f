/*
 * Builds a centred page of a title, a message and buttons, and works out from the navigation
 * parameter which reason to show. `OnNavigatedTo` unpacks the parameter and `SetMessage` picks the
 * text and decides whether the login button shows; until one of them runs the message is empty.
 * Clicks leave the page as signals, so its owner does the navigating and closing.
 */
#include "app/shell/start_block_page.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/about.h"
#include "app/shell/qvk_service_ex.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

StartBlockPage::StartBlockPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("StartBlockPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::SECTION * 2, Spacing::SECTION * 2, Spacing::SECTION * 2, Spacing::SECTION * 2);
    layout->setSpacing(Spacing::LARGE);
    layout->addStretch(1);
    _title = new QLabel(About().Product);
    _title->setObjectName(QStringLiteral("Text_Title"));
    QFont font = _title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    _title->setFont(font);
    _message = new QLabel;
    _message->setObjectName(QStringLiteral("Text_Message"));
    // The message can end in the text of a service exception, which plain format shows as it is,
    // without reading markup in it.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignHCenter);
    _message->setMaximumWidth(640);
    layout->addWidget(_title, 0, Qt::AlignHCenter);
    // A wrapped label aligned by its layout is given the width of its first guess and cuts off the
    // lines below; between two stretches it takes the room up to its own limit and stays centred.
    auto* message = new QHBoxLayout;
    // The shares are 1:4:1 up to the label's limit: a row of 600 gives the message about 400,
    // while a row of 1200 would give 800 and the label stops at 640.
    message->addStretch(1);
    message->addWidget(_message, 4);
    message->addStretch(1);
    layout->addLayout(message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _server = new QPushButton(Texts::Get("StartBlockPage__Server"));
    _server->setObjectName(QStringLiteral("Button_Server"));
    _close = new QPushButton(Texts::Get("StartBlockPage__Close"));
    _close->setObjectName(QStringLiteral("Button_Close"));
    _debug = new QPushButton(Texts::Get("StartBlockPage__Debug"));
    _debug->setObjectName(QStringLiteral("Button_Debug"));
    buttons->addWidget(_server);
    buttons->addWidget(_debug);
    buttons->addWidget(_close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // With one share of spare height above and two below, the content sits higher than the middle.
    layout->addStretch(2);

    connect(_server, &QPushButton::clicked, this, [this] { emit LoginRequested(std::nullopt); });
    connect(_debug, &QPushButton::clicked, this,
            [this] { emit LoginRequested(QueryString(QStringLiteral("&service=") + QLatin1String(DEBUG_SERVICE))); });
    connect(_close, &QPushButton::clicked, this, &StartBlockPage::CloseRequested);
}

void StartBlockPage::OnNavigatedTo(NavigationMode, const std::any& parameter)
{
    // The pointer form of `any_cast` gives null for an empty parameter or one of another type,
    // where the reference form would throw. Both cases are treated as no query.
    const auto* query = std::any_cast<QueryString>(&parameter);
    SetMessage(query ? std::optional<QueryString>(*query) : std::nullopt);
}

void StartBlockPage::SetMessage(const std::optional<QueryString>& query)
{
    // The tests run from the broadest lack to the narrowest, and the first that holds decides;
    // this key stays when none does. The query must be known to exist before its `Feature` is
    // read.
    const char* key = "StartBlockPage__Message4";
    QString detail;
    if (!query)
        key = "StartBlockPage__Message1";
    else if (!query->Feature)
        key = "StartBlockPage__Message2";
    else if (!QVKServiceEx::Entity()) {
        key = "StartBlockPage__Message3";
        detail = QVKServiceEx::LastExceptionMessage();
    }
    _message->setText(Texts::Get(key) + QLatin1Char(' ') + detail);
    _server->setVisible(!query);
}

} // namespace quorvik::app
