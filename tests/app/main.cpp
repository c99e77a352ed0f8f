#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <gmock/gmock.h>

#include <QApplication>

// Widgets are shown offscreen, in the application's own look and in English unless a test installs Japanese.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvik::app::Theme::Apply(application);
    quorvik::app::Texts::Install(QStringLiteral("en"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
