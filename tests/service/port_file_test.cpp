#include "service_program.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvik::service::testing {
namespace {

// Whoever starts the service finds it through its port file alone: a service that cannot write it says so and ends,
// rather than listen where nobody will look.
TEST(PortFileTest, AServiceThatCannotWriteItsPortFileSaysWhyAndEnds)
{
    QTemporaryDir folder;
    const ServiceProgram program(folder);
    const QString portFile = folder.filePath("missing/port");
    QProcess service;
    service.start(ServiceProgram::Program(), program.Arguments() << "--port"
                                                                 << "0"
                                                                 << "--port-file" << portFile);
    const bool ended = service.waitForFinished(20'000);
    if (!ended) {
        service.kill();
        service.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the service went on without its port file";
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(service.exitCode(), 0);
    const QString said = QString::fromUtf8(service.readAllStandardError());
    EXPECT_TRUE(said.contains("cannot write the port to " + portFile)) << said.toStdString();
    EXPECT_FALSE(QFile::exists(portFile));
}

} // namespace
} // namespace quorvik::service::testing
