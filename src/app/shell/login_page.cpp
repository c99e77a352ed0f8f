/*
 * Builds the sign-in form, connects to the server it names and signs the user in. Enter drives
 * this: it checks the fields, connects through InitQVKService if there is no service or the
 * address changed, calls LoginQVKService, stores the user name choice and emits SignedIn. A launch
 * query passed to OnNavigatedTo connects without waiting for the button. Both ways record the
 * server in `_serviceAddress`, which Enter later compares with the typed text.
 */
#include "app/shell/login_page.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/about.h"
#include "app/shell/app_setting.h"
#include "app/shell/qvk_service_ex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTimer>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace quorvik::app {

LoginPage::LoginPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("LoginPage"));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(2);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("LoginCard"));
    card->setProperty("floatingDialog", true);
    card->setFixedWidth(440);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(Spacing::SECTION, Spacing::SECTION, Spacing::SECTION, Spacing::SECTION);
    layout->setSpacing(Spacing::LARGE);

    auto* title = new QLabel(About().Title);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    auto* subtitle = new QLabel(Texts::Get("LoginPage__Title"));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    layout->addWidget(title);
    layout->addWidget(subtitle);

    _firstUse = new QFrame;
    _firstUse->setObjectName(QStringLiteral("PanelMessage1"));
    _firstUse->setStyleSheet(
        QStringLiteral("#PanelMessage1 { background: %1; border-radius: 3px; }").arg(ThemeColor::HOVER.name()));
    auto* note = new QHBoxLayout(_firstUse);
    note->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::SMALL, Spacing::MEDIUM);
    auto* noteText = new QLabel(Texts::Get("LoginPage__FirstUseMessage"));
    noteText->setWordWrap(true);
    auto* closeNote = Theme::IconButton(Icon::Close, Texts::Get("LoginPage__CloseMessage"));
    closeNote->setObjectName(QStringLiteral("BtnMessage1"));
    connect(closeNote, &QToolButton::clicked, _firstUse, &QWidget::hide);
    note->addWidget(noteText, 1);
    note->addWidget(closeNote, 0, Qt::AlignTop);
    layout->addWidget(_firstUse);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(Spacing::MEDIUM);
    form->setHorizontalSpacing(Spacing::LARGE);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    _serverUrl = new QComboBox;
    _serverUrl->setObjectName(QStringLiteral("CBox_ServerUrl"));
    _serverUrl->setEditable(true);
    // Pressing Return in the box adds nothing to its list; addresses are saved by
    // rememberServerUrl, after a connection has succeeded.
    _serverUrl->setInsertPolicy(QComboBox::NoInsert);
    _userName = new QLineEdit;
    _userName->setObjectName(QStringLiteral("TBox_UserName"));
    _password = new QLineEdit;
    _password->setObjectName(QStringLiteral("PBox_Password"));
    _password->setEchoMode(QLineEdit::Password);
    _remember = new QCheckBox(Texts::Get("LoginPage__RememberUserName"));
    _remember->setObjectName(QStringLiteral("Switch_UserName"));
    _serverLabel = new QLabel(Texts::Get("LoginPage__ServerUrl"));
    form->addRow(_serverLabel, _serverUrl);
    form->addRow(Texts::Get("LoginPage__UserName"), _userName);
    form->addRow(Texts::Get("LoginPage__Password"), _password);
    form->addRow(QString(), _remember);
    layout->addLayout(form);

    _progress = new QProgressBar;
    _progress->setObjectName(QStringLiteral("pr_ProgressRing1"));
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(4);
    _progress->hide();
    _login = new QPushButton(Texts::Get("LoginPage__Login"));
    _login->setObjectName(QStringLiteral("Button_Login"));
    _login->setDefault(true);
    layout->addWidget(_progress);
    layout->addWidget(_login, 0, Qt::AlignRight);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(3);

    connect(_login, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, Enter()); });
    connect(_password, &QLineEdit::returnPressed, this, [this] { Tasks::Spawn(this, Enter()); });
    // Needs all the widgets above, since it fills them from the settings.
    loaded();
}

void LoginPage::loaded()
{
    const QStringList urls = AppSetting::ServerUrls().value_or(QStringList());
    _serverUrl->addItems(urls);
    // Must follow addItems: filling an empty combo box selects its first item, which would replace
    // this text.
    _serverUrl->setEditText(AppSetting::ServerUrl());
    if (AppSetting::IsRememberUserName()) {
        _remember->setChecked(true);
        _userName->setText(AppSetting::UserName());
        _password->setFocus();
    }
    if (!AppSetting::ServerUrl().isEmpty())
        _firstUse->hide();
    // Runs last so that the address of a service already in use wins over the stored one.
    showServiceInUse();
}

void LoginPage::showServiceInUse()
{
    // A service made by a launch link signs in at its own server: the box shows which, and a different address
    // typed into it makes a new service.
    if (QVKServiceEx* service = QVKServiceEx::Entity(); service && service->Service()) {
        _serviceAddress = *service->Service();
        _serverUrl->setEditText(_serviceAddress);
    }
}

void LoginPage::OnNavigatedTo(NavigationMode, const std::any& parameter)
{
    // The pointer form of any_cast gives null for a missing or different parameter instead of
    // throwing, so a plain navigation ends here.
    const auto* query = std::any_cast<QueryString>(&parameter);
    if (!query)
        return;
    // The page and the query are passed as arguments, not captured: arguments are copied into the
    // coroutine and outlive the lambda object.
    Tasks::Spawn(this, [](QPointer<LoginPage> page, QueryString query) -> QCoro::Task<> {
        auto initializing = InitQVKService(page, query);
        if (co_await Tasks::Guard(page, std::move(initializing))) {
            page->_serviceAddress = query.Service.value_or(QString());
            page->_serverUrl->setEditText(page->_serviceAddress);
        }
    }(this, *query));
}

// Gives nothing for a blank box. Otherwise the address gets a closing slash and is written back,
// so the box shows what is used: ` abc ` becomes `abc/` and the query `&service=abc/`.
std::optional<QueryString> LoginPage::GenQuery()
{
    QString address = _serverUrl->currentText().trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    _serverUrl->setEditText(address);
    return QueryString(QStringLiteral("&service=") + address);
}

QCoro::Task<bool> LoginPage::InitQVKService(QWidget* parent, QueryString query, bool keepServiceInUse)
{
    // The parent may be destroyed while the connection is awaited; the QPointer then turns null
    // and the dialog is skipped, but the caller still gets false.
    QPointer<QWidget> owner(parent);
    auto initializing = keepServiceInUse ? QVKServiceEx::Switch(query) : QVKServiceEx::Init(query);
    if (co_await std::move(initializing))
        co_return true;
    if (owner)
        co_await MsgDialog::SimpleDialog(owner, QStringLiteral("LoginPage__ConnectFailedMessage"),
                                         QVKServiceEx::LastExceptionMessage());
    co_return false;
}

QCoro::Task<bool> LoginPage::LoginQVKService(QWidget* parent, QString userName, QString password)
{
    QPointer<QWidget> owner(parent);
    QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
    bool signedIn = false;
    try {
        if (service)
            signedIn = co_await service->LoginAsync(userName.toStdString(), password.toStdString());
    } catch (const std::exception&) {
        // An exception counts as a refused sign-in. The dialog has to wait until after the
        // handler, because co_await is not allowed inside a catch block.
        signedIn = false;
    }
    if (!signedIn && owner) {
        // The service is tested again because it may have gone during the await; without one the
        // dialog shows no detail.
        const std::optional<QString> detail = service ? QVKServiceEx::LastFailureText() : std::nullopt;
        co_await MsgDialog::SimpleDialog(owner, QStringLiteral("LoginDialog__FailedMessage"), detail);
    }
    co_return signedIn;
}

QCoro::Task<> LoginPage::progress(bool enable)
{
    // With the password box and the button disabled, neither Return nor a click can start a second
    // Enter while the bar shows.
    for (QWidget* control : {static_cast<QWidget*>(_serverUrl), static_cast<QWidget*>(_userName),
                             static_cast<QWidget*>(_password), static_cast<QWidget*>(_login)})
        control->setEnabled(!enable);
    _progress->setVisible(enable);
    // Lets the change be drawn before the long call starts.
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
}

QCoro::Task<> LoginPage::Enter()
{
    QPointer<LoginPage> self(this);
    // An empty field takes the focus and ends the attempt without a message; the user name is
    // checked before the password.
    if (_userName->text().isEmpty()) {
        _userName->setFocus();
        co_return;
    }
    if (_password->text().isEmpty()) {
        _password->setFocus();
        co_return;
    }
    const QString typed = _serverUrl->currentText().trimmed();
    // The second comparison allows for the slash that GenQuery adds. With the service at `abc/`,
    // typing `abc` or `abc/` is no change, while `abd` is. As long as `_serviceAddress` is empty,
    // nothing counts as a change.
    const bool addressChanged =
        !_serviceAddress.isEmpty() && typed != _serviceAddress && typed + QLatin1Char('/') != _serviceAddress;
    if (!QVKServiceEx::Entity() || addressChanged) {
        const std::optional<QueryString> query = GenQuery();
        if (!query) {
            _serverUrl->setFocus();
            co_return;
        }
        auto showingProgress = progress(true);
        co_await Tasks::Guard(self, std::move(showingProgress));
        // A service that works is kept until the one at the typed address answers.
        auto initializingService = InitQVKService(this, *query, addressChanged);
        const bool initialised = co_await Tasks::Guard(self, std::move(initializingService));
        // The controls are enabled again before the result is tested, so that after a failure the
        // user can correct the address.
        auto hidingProgress = progress(false);
        co_await Tasks::Guard(self, std::move(hidingProgress));
        if (!initialised)
            co_return;
        // Reached only after a successful connection, so an address that failed is neither
        // compared against later nor saved. It is saved before the sign-in, and a wrong password
        // does not lose it.
        _serviceAddress = *query->Service;
        rememberServerUrl(*query->Service);
    }
    auto showing = progress(true);
    co_await Tasks::Guard(self, std::move(showing));
    auto signingIn = LoginQVKService(this, _userName->text(), _password->text());
    const bool signedIn = co_await Tasks::Guard(self, std::move(signingIn));
    auto hiding = progress(false);
    co_await Tasks::Guard(self, std::move(hiding));
    if (!signedIn)
        co_return;
    // The name is stored only once the server has accepted it, and before SignedIn is emitted, so
    // receivers find the settings up to date.
    rememberUserName();
    emit SignedIn();
}

void LoginPage::rememberServerUrl(const QString& address)
{
    AppSetting::SetServerUrl(address);
    QStringList urls = AppSetting::ServerUrls().value_or(QStringList());
    // A known address is not added twice and keeps its place in the list. Since GenQuery closes
    // each address with a slash, `abc` and `abc/` make one entry.
    if (!urls.contains(address))
        urls.append(address);
    AppSetting::SetServerUrls(urls);
}

void LoginPage::rememberUserName()
{
    if (_remember->isChecked()) {
        AppSetting::SetUserName(_userName->text());
        AppSetting::SetIsRememberUserName(true);
    } else {
        // Clearing the box also erases a name stored earlier, not just the flag that `loaded`
        // checks.
        AppSetting::SetIsRememberUserName(false);
        AppSetting::SetUserName(QString());
    }
}

} // namespace quorvik::app
