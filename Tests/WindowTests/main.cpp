#include <QApplication>

#include <gtest/gtest.h>

// Runs on the X display `run-under-xvfb` starts, with a window manager.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
