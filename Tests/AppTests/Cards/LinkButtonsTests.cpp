/*
 * Checks the behaviour that the path link, text link and icon button share as Clickable widgets: a
 * click runs the action once, and enter and leave events switch the hover state. It then checks
 * where they differ, in spoken names, tooltips and how each takes its size.
 */
#include "Cards/IconButton.h"
#include "Cards/LinkButton.h"
#include "Cards/PathLink.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Sends the event straight to the widget, so hover changes before the call returns and doesn't
// depend on where the real pointer is.
void hover(QWidget& widget, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

}  // namespace

TEST(LinkButtonsTest, EachRunsItsActionOnAClickAndLightsUpUnderThePointer)
{
    int runs = 0;
    PathLink path(u"~/code/app/content/posts/a-long-post-name.md"_s, u"Show in Finder\nmore"_s,
                  true, [&] { ++runs; });
    LinkButton link(u"View on site"_s, u"Open https://example.org/a"_s, false, [&] { ++runs; });
    IconButton icon(u"xmark"_s, u"Stop the preview"_s, [&] { ++runs; });
    for (QWidget* widget : std::initializer_list<QWidget*>{&path, &link, &icon}) {
        widget->resize(widget->sizeHint());
        widget->show();
        const int before = runs;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(runs, before + 1);
        // The unchecked cast holds because the three listed widgets derive from Clickable; a
        // widget added to the list must do so too.
        auto* clickable = static_cast<Clickable*>(widget);
        hover(*widget, true);
        EXPECT_TRUE(clickable->hovering());
        hover(*widget, false);
        EXPECT_FALSE(clickable->hovering());
    }
    // Only the first line of the tooltip is spoken after the path, so "more" is left out here but
    // stays in the tooltip.
    EXPECT_EQ(path.accessibleName(),
              u"~/code/app/content/posts/a-long-post-name.md. Show in Finder"_s);
    EXPECT_EQ(path.toolTip(), u"Show in Finder\nmore"_s);
    EXPECT_EQ(PathLink::spoken(u"a"_s, u"b"_s), u"a. b"_s);
    EXPECT_EQ(icon.accessibleName(), u"Stop the preview"_s);
    EXPECT_EQ(icon.toolTip(), u"Stop the preview"_s);
    EXPECT_EQ(icon.sizeHint(), QSize(IconButton::side(), IconButton::side()));
}

TEST(LinkButtonsTest, APathWrapsOntoMoreLinesWhileALinkKeepsItsSize)
{
    PathLink path(u"~/a/very/long/path/that/does/not/fit/in/a/narrow/column/at/all.md"_s,
                  u"Show in Finder"_s, true, [] {});
    // A width of 10000 gives the height of a single line, the unit for the wrapped height below.
    const int oneLine = path.heightForWidth(10000);
    EXPECT_GT(path.heightForWidth(80), 2 * oneLine);
    LinkButton link(u"View on site"_s, u"Open"_s, false, [] {});
    EXPECT_EQ(link.minimumSizeHint(), link.sizeHint());
    EXPECT_EQ(link.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}
