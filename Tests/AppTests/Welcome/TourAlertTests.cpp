/*
 * Puts the tour removal question on screen and answers it with real key and mouse events. The
 * callback passed to confirm records the answer and how often it came, while openAlert looks the
 * box up among the application's windows. Each case runs from question to closed box before the
 * next begins, because the lookup goes by object name and could not tell two open boxes apart.
 */
#include "Welcome/TourAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// Gives null while no such box is visible, so the same lookup serves to wait for the box to appear
// and to be gone.
QMessageBox* openAlert()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget);
            box && box->objectName() == u"removeTourAlert"_s && box->isVisible())
            return box;
    return nullptr;
}

// The question returns at once and answers when the box closes: Return takes the safe Cancel,
// only a click on "Remove Tour" answers yes.
TEST(TourAlertTest, AsksWithoutWaitingAndAnswersOnceAsTheBoxCloses)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);

    struct Case {
        bool clickRemove;
        bool expected;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        std::optional<bool> answer;
        int answers = 0;
        TourAlert::confirm(u"Its folder moves to the Trash."_s, [&](bool remove) {
            answer = remove;
            ++answers;
        });
        EXPECT_FALSE(answer) << "the question must not wait for its answer";
        QMessageBox* box = nullptr;
        // The box is awaited because confirm returns before an answer exists; the assertion also
        // keeps a null box from being used below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = openAlert()) != nullptr; }));
        EXPECT_EQ(box->text(), u"Remove the tour?"_s);
        EXPECT_EQ(box->informativeText(), u"Its folder moves to the Trash."_s);
        if (c.clickRemove) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == u"Remove Tour"_s) QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
        // Without an answer the test stops here, since the next line reads the optional's value.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return openAlert() == nullptr; }));
    }
}

}  // namespace
}  // namespace quorlen
