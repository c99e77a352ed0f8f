#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Under the address sanitizer, leaks are looked for in the other layers' tests. A wait whose widget has gone keeps its
// coroutine's frame until the program ends, and many widget tests end while one waits: memory errors are what these
// tests look for.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

// Widgets are shown offscreen, in the application's own look and in English unless a test installs Japanese.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same fonts and formats whatever the machine's language: the font that stands for "Sans Serif" follows it.
    qputenv("LC_ALL", "C.UTF-8");
    // The run slots and the instance socket live in the user's runtime folder, which every process of the user
    // shares: runs of other tests or programs would hold the slots, and a study's runs would wait for their turn
    // rather than go as the test has them go. Each test process has a folder of its own.
    const QTemporaryDir runtime;
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    quorvik::app::Texts::Install(QStringLiteral("en"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
