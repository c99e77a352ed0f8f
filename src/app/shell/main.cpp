#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/app.h"
#include "app/shell/app_setting.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    quorvik::app::App application(argc, argv);
    const auto credential = quorvik::app::App::TakeLaunchCredential();
    if (quorvik::app::App::PassToRunningInstance())
        return 0;
    quorvik::app::Theme::Apply(application);
    quorvik::app::Texts::Install(quorvik::app::AppSetting::StartLanguage());

    quorvik::app::MainWindow window;
    window.FitTo(QGuiApplication::primaryScreen()->availableSize());
    application.ListenForLaterStarts(&window);
    const quorvik::app::EndSignals endSignals(&window);

    if (const auto query = quorvik::app::App::ActivationQuery(application.arguments())) {
        auto started = window.OnActivated(quorvik::app::App::WithLaunchCredential(*query, credential));
        Q_UNUSED(started);
    } else {
        window.OnLaunched();
    }
    return application.exec();
}
