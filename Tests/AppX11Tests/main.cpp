#include <QApplication>

#include <gtest/gtest.h>

// Runs on the X display the wrapper started; the app under test is a separate process.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
