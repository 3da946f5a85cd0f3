#include "Panel/ShownWidgets.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QLabel* label(const QString& name, QWidget* parent)
{
    auto* made = new QLabel(name, parent);
    made->setObjectName(name);
    return made;
}

// A page kept hidden for another tab holds many widgets: they are not walked, while those of
// the shown page are found in the order the whole tree would give them.
TEST(ShownWidgetsTest, WalksOnlyWhatIsNotHiddenInTreeOrder)
{
    QWidget window;
    auto* shown = new QWidget(&window);
    label("a", shown);
    auto* inner = new QWidget(shown);
    label("b", inner);
    label("gone", inner)->hide();
    label("c", shown);
    auto* kept = new QWidget(&window);
    for (int i = 0; i < 50; ++i) label(QString("kept %1").arg(i), kept);
    kept->hide();
    label("d", &window);

    QStringList found;
    ShownWidgets::each<QLabel>(window, [&](const QLabel* each) { found << each->objectName(); });
    EXPECT_EQ(found, (QStringList{"a", "b", "c", "d"}));

    // Shown again, its widgets are found again.
    kept->show();
    found.clear();
    ShownWidgets::each<QLabel>(window, [&](const QLabel* each) { found << each->objectName(); });
    EXPECT_EQ(found.size(), 54);
}

}  // namespace
