#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests run inside a QCoreApplication so event-loop, locale and time-zone code behaves as
// it does in the app.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
