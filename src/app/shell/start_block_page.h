#pragma once

#include "app/shell/frame.h"
#include "app/shell/query_string.h"

class QLabel;
class QPushButton;

namespace quorvik::app {

/// Shown when a launch link could not open the main page: it says why, and offers the login page or to close.
class StartBlockPage : public Page
{
    Q_OBJECT

public:
    /// The development service that the debug button signs in to.
    static constexpr const char* DEBUG_SERVICE = "http://localhost:5080/";

    explicit StartBlockPage(QWidget* parent = nullptr);

    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;
    void SetMessage(const std::optional<QueryString>& query);

    QLabel* Text_Title() const { return _title; }
    QLabel* Text_Message() const { return _message; }
    QPushButton* Button_Server() const { return _server; }
    QPushButton* Button_Close() const { return _close; }

signals:
    void LoginRequested(std::optional<quorvik::app::QueryString> query);
    void CloseRequested();

private:
    QLabel* _title;
    QLabel* _message;
    QPushButton* _server;
    QPushButton* _close;
    QPushButton* _debug;
};

} // namespace quorvik::app
