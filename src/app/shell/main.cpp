#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/app.h"
#include "app/shell/app_setting.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

/// How long a start that was not the first waits for the first one's window: fifty times a tenth of a second.
constexpr int FIRST_START_ATTEMPTS = 50;
constexpr unsigned long FIRST_START_WAIT_MS = 100;

} // namespace

int main(int argc, char** argv)
{
    quorvik::app::App application(argc, argv);
    const auto credential = quorvik::app::App::TakeLaunchCredential();
    if (quorvik::app::App::PassToRunningInstance())
        return 0;
    const quorvik::app::StartClaim claim;
    if (!claim.Held()) {
        // Another start got here first: its window is coming, and is brought forward once it listens.
        for (int attempt = 0; attempt < FIRST_START_ATTEMPTS; ++attempt) {
            if (quorvik::app::App::PassToRunningInstance())
                return 0;
            QThread::msleep(FIRST_START_WAIT_MS);
        }
        std::fputs("quorvik: another start of the window is still under way\n", stderr);
        return 1;
    }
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
