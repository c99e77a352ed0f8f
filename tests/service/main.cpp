#include <QCoreApplication>

#include <gtest/gtest.h>

// The client and the local service need an event loop, and so a Qt application, in every test.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
