#pragma once

#include "app/shell/frame.h"
#include "app/shell/query_string.h"

#include <QCoro/QCoroTask>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quorvik::app {

/// The first page of a normal start: server address, user name and password.
class LoginPage : public Page
{
    Q_OBJECT

public:
    explicit LoginPage(QWidget* parent = nullptr);

    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;

    /// Signs in; the controls are disabled meanwhile.
    QCoro::Task<> Enter();
    /// The parameters of the typed address, which gets its closing "/"; none for an empty box.
    std::optional<QueryString> GenQuery();
    /// Makes the service for the parameters, telling the user when it fails. With `keepServiceInUse` the service in
    /// use goes only once the new one has answered.
    static QCoro::Task<bool> InitQVKService(QWidget* parent, QueryString query, bool keepServiceInUse = false);
    static QCoro::Task<bool> LoginQVKService(QWidget* parent, QString userName, QString password);

    QComboBox* CBox_ServerUrl() const { return _serverUrl; }
    QLineEdit* TBox_UserName() const { return _userName; }
    QLineEdit* PBox_Password() const { return _password; }
    QCheckBox* Switch_UserName() const { return _remember; }
    QPushButton* Button_Login() const { return _login; }
    QWidget* PanelMessage1() const { return _firstUse; }

signals:
    /// Signed in: the root frame goes to the main page.
    void SignedIn();

private:
    void loaded();
    QCoro::Task<> progress(bool enable);
    void rememberServerUrl(const QString& address);
    void rememberUserName();
    /// The address box, when the service in use came from elsewhere, shows that service's address.
    void showServiceInUse();

    QComboBox* _serverUrl;
    QLabel* _serverLabel;
    QLineEdit* _userName;
    QLineEdit* _password;
    QCheckBox* _remember;
    QPushButton* _login;
    QProgressBar* _progress;
    QWidget* _firstUse;
    /// The address of the service that the page made, so that a changed address makes a new one.
    QString _serviceAddress;
};

} // namespace quorvik::app
