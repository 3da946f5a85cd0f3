#include <QApplication>

#include <gtest/gtest.h>

#include <ctime>

// Widget tests run offscreen; no display is needed.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The C library sets its time zone up on first use without a lock the thread checker can
    // see; doing it here, before any thread, keeps pool threads and this one from racing on it.
    ::tzset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
