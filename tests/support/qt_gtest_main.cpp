// gtest entry point for tests of Qt code: one QApplication for the whole run, so
// that timers, sockets, QML engines and windows work inside any test.
#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
