/*
 * Exercises PreviewText without the box around it: which parts become links, whether mouse and
 * keys reach a link or the click action, and how the height follows the width. The Shown fixture
 * sets a value, sizes the widget to its text and shows it; the tests then turn pieces of the text
 * into points through characterBox and send input there. Results land in a click count and a list
 * of opened links, so a test can check that one changed and the other did not. The link callback
 * is fixed at construction, while the click action is part of the value and is replaced along with
 * it.
 */
#include "Clipboard/PreviewText.h"

#include "Panel/Typeface.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// A preview text in a window of its own, counting clicks and the links it opened.
struct Shown {
    QWidget host;
    PreviewText* text = nullptr;
    int clicks = 0;
    QList<QUrl> opened;

    explicit Shown(const QString& copy, int width = 360)
    {
        text = new PreviewText([this](const QUrl& url) { opened << url; }, &host);
        text->setValue(value(copy));
        // The value has to be set before this, because the height is measured from its text and
        // font.
        text->resize(width, text->heightForWidth(width));
        // The 40 to spare keeps a point 20 past the right edge of the text, as the drag test uses,
        // inside the window.
        host.resize(width + 40, text->height() + 40);
        host.show();
    }

    // Makes a new value with the same font, help and action each time, so a test can alter one
    // field and leave the others as they were.
    PreviewText::Value value(const QString& copy)
    {
        PreviewText::Value made;
        made.text = copy;
        made.font = Typeface::nsBody();
        made.help = u"Show the original"_s;
        made.click = [this] { ++clicks; };
        return made;
    }

    // The middle of the character at `index` of the text.
    QPoint on(const QString& copy, const QString& part, qsizetype offset = 1) const
    {
        // The default offset takes the second character of the part, away from its edge. The part
        // must occur in the copy: a failed search gives -1, and -1 + 1 would point at the first
        // character.
        const auto box = text->characterBox(copy.indexOf(part) + offset);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; the failure is recorded and an empty point returned.
        EXPECT_TRUE(box.has_value()) << part.toStdString();
        return box ? box->center().toPoint() : QPoint();
    }
};

}  // namespace

TEST(PreviewTextTest, onlyWebAndMailLinksGoLiveAndOpenOnAClick)
{
    struct Case {
        const char* what;
        QString copy;
        QString part;
        // Empty where the part is ordinary text, in which case the click has to run the action and
        // open nothing.
        std::optional<QUrl> opens;
    };
    const std::vector<Case> cases = {
        {"https", u"get https://x.org/a or ftp://y.org/b"_s, u"https://"_s,
         QUrl(u"https://x.org/a"_s)},
        {"ftp keeps the text colour and is no link", u"get https://x.org/a or ftp://y.org/b"_s,
         u"ftp://"_s, std::nullopt},
        {"a bare address opens as mailto", u"write to ann@example.com today"_s, u"ann@"_s,
         QUrl(u"mailto:ann@example.com"_s)},
        {"an upper-case scheme", u"HTTPS://X.ORG/Page"_s, u"X.ORG"_s,
         QUrl(u"https://x.org/Page"_s)},
        {"plain words", u"get https://x.org/a or ftp://y.org/b"_s, u"get"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown shown(c.copy);
        const QPoint at = shown.on(c.copy, c.part);
        const auto found = shown.text->link(at);
        // Stops the test on a mismatch, so that found is known to hold a link when it is
        // dereferenced below.
        ASSERT_EQ(found.has_value(), c.opens.has_value());
        QTest::mouseClick(shown.text, Qt::LeftButton, {}, at);
        if (c.opens) {
            EXPECT_EQ(found->url, *c.opens);
            EXPECT_EQ(shown.opened, QList<QUrl>{*c.opens});
            EXPECT_EQ(shown.clicks, 0);
        } else {
            EXPECT_TRUE(shown.opened.isEmpty());
            EXPECT_EQ(shown.clicks, 1);
        }
    }
    Shown both(u"get https://x.org/a or ftp://y.org/b"_s);
    ASSERT_EQ(both.text->links().size(), 1u);
    EXPECT_EQ(both.text->links()[0].url, QUrl(u"https://x.org/a"_s));
}

TEST(PreviewTextTest, aClickBesideALinkOrInTheInsetRunsTheClick)
{
    const QString copy = u"see https://x.org\nand a much longer second line of words"_s;
    Shown shown(copy);
    // The last character of the first line is also the last of the link, so a point to its right
    // shows whether the link ends with its characters or runs on to the edge.
    const QRect end = shown.text->characterBox(copy.indexOf(u'\n') - 1)->toAlignedRect();
    const std::vector<std::pair<const char*, QPoint>> points = {
        {"right of a short line a link ends", QPoint(end.right() + 12, end.center().y())},
        {"in the top inset", QPoint(40, 3)},
        {"in the left inset", QPoint(3, end.center().y())},
        {"below the last line", QPoint(40, shown.text->height() - 3)},
    };
    // The points share one widget, so the expected count keeps growing from one to the next.
    int clicks = 0;
    for (const auto& [what, point] : points) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(shown.text->link(point).has_value());
        QTest::mouseClick(shown.text, Qt::LeftButton, {}, point);
        EXPECT_EQ(shown.clicks, ++clicks);
    }
    EXPECT_TRUE(shown.opened.isEmpty());

    // An empty text runs the click anywhere; a press alone runs nothing, nor does a release of
    // another button.
    Shown empty(QString{});
    QTest::mousePress(empty.text, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(empty.clicks, 0);
    QTest::mouseRelease(empty.text, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(empty.clicks, 1);
    QTest::mouseClick(empty.text, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(empty.clicks, 1);
}

TEST(PreviewTextTest, aPressDraggedOutAndReleasedDoesNothingAndBackOverTheLinkOpensIt)
{
    const QString copy = u"open https://x.org/page now"_s;
    Shown shown(copy);
    const QPoint on = shown.on(copy, u"x.org"_s);
    const QPoint outside(shown.text->width() + 20, on.y());
    QTest::mousePress(shown.text, Qt::LeftButton, {}, on);
    QTest::mouseMove(shown.text, outside);
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the text itself has to see that the point is outside.
    QTest::mouseRelease(shown.text, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(shown.opened.isEmpty());
    EXPECT_EQ(shown.clicks, 0);

    // Leaving does not cancel the press for good; coming back before the release still opens the
    // link.
    QTest::mousePress(shown.text, Qt::LeftButton, {}, on);
    QTest::mouseMove(shown.text, outside);
    QTest::mouseMove(shown.text, on);
    QTest::mouseRelease(shown.text, Qt::LeftButton, {}, on);
    EXPECT_EQ(shown.opened, QList<QUrl>{QUrl(u"https://x.org/page"_s)});
    EXPECT_EQ(shown.clicks, 0);
}

TEST(PreviewTextTest, theHoverUnderlineFollowsThePointerAndSurvivesAnUnchangedUpdate)
{
    const QString copy = u"https://x.org/one and https://y.org/two"_s;
    Shown shown(copy);
    // A range is a start and a length. The first address has 8 + 5 + 4 = 17 characters, and after
    // the 5 of " and " the second starts at 22.
    const PreviewText::Range first{0, 17};
    const PreviewText::Range second{copy.indexOf(u"https://y"_s), 17};
    QTest::mouseMove(shown.text, shown.on(copy, u"x.org"_s));
    EXPECT_EQ(shown.text->hovered(), first);
    EXPECT_EQ(shown.text->cursor().shape(), Qt::PointingHandCursor);
    // Moving on within the same address must keep the whole link hovered, since hover goes by link
    // and not by character.
    QTest::mouseMove(shown.text, shown.on(copy, u"one"_s));
    EXPECT_EQ(shown.text->hovered(), first);
    QTest::mouseMove(shown.text, shown.on(copy, u"y.org"_s));
    EXPECT_EQ(shown.text->hovered(), second);
    QTest::mouseMove(shown.text, shown.on(copy, u"and"_s));
    EXPECT_EQ(shown.text->hovered(), std::nullopt);
    EXPECT_EQ(shown.text->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(shown.text, shown.on(copy, u"y.org"_s));
    ASSERT_EQ(shown.text->hovered(), second);
    // The same text, font and colours leave the underline; a new tooltip and click still take.
    int newClicks = 0;
    PreviewText::Value same = shown.value(copy);
    same.help = u"Show the result"_s;
    same.click = [&newClicks] { ++newClicks; };
    shown.text->setValue(same);
    EXPECT_EQ(shown.text->hovered(), second);
    EXPECT_EQ(shown.text->toolTip(), u"Show the result"_s);
    // The point is in the inset, away from both links, so the click runs the action; newClicks
    // rises and clicks stays at 0 because the new callback took the place of the old.
    QTest::mouseClick(shown.text, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(newClicks, 1);
    EXPECT_EQ(shown.clicks, 0);

    // One added character makes it a different text, which drops the hover until the pointer moves
    // again.
    shown.text->setValue(shown.value(copy + u"!"_s));
    EXPECT_EQ(shown.text->hovered(), std::nullopt);

    QTest::mouseMove(shown.text, shown.on(copy, u"x.org"_s));
    ASSERT_EQ(shown.text->hovered(), first);
    // Sent by hand, so the test does not depend on the window system noticing that the pointer
    // left.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown.text, &leave);
    EXPECT_EQ(shown.text->hovered(), std::nullopt);
}

TEST(PreviewTextTest, itIsAsHighAsItsTextForAWidthAndHasNoSizeWithoutOne)
{
    Shown shown(u"ab"_s);
    const auto narrow = shown.text->sizeThatFits(20);
    ASSERT_TRUE(narrow.has_value());
    // The sides take 24 off the width, as 400 - 24 = 376 below shows. 20 - 24 would be negative,
    // so the width for the text is held at 1.
    EXPECT_EQ(shown.text->containerWidth(), 1);
    EXPECT_EQ(narrow->width(), 20);
    // One character a line, with the line spacing between them.
    const qreal line = QFontMetricsF(Typeface::nsBody()).lineSpacing();
    // Two lines, one gap of 4 and 20 for the insets: a line spacing of 16 would give 36 + 20 = 56.
    EXPECT_NEAR(narrow->height(), std::ceil(2 * line + 4) + 20, 1);
    // Without a finite width there is nothing to wrap against, so callers get no size and have to
    // check for that.
    EXPECT_FALSE(shown.text->sizeThatFits(std::nullopt).has_value());
    EXPECT_FALSE(shown.text->sizeThatFits(std::numeric_limits<qreal>::infinity()).has_value());
    const auto wide = shown.text->sizeThatFits(400);
    EXPECT_EQ(shown.text->containerWidth(), 376);
    EXPECT_NEAR(wide->height(), std::ceil(line) + 20, 1);
    EXPECT_EQ(shown.text->heightForWidth(400), wide->height());
    // A width asked before answers from what it measured then.
    EXPECT_EQ(shown.text->sizeThatFits(20), narrow);
    // Still 376 and not 1: the narrow size came from the earlier measurement, without laying the
    // text out again.
    EXPECT_EQ(shown.text->containerWidth(), 376);
}

TEST(PreviewTextTest, aCopyOfManyLinesFindsItsLinksOnEveryLine)
{
    // More lines than keep their layout between draws.
    const int count = int(PreviewTextLayout::keptLayouts) * 2 + 10;
    QStringList lines;
    for (int n = 0; n < count; ++n) lines << u"line https://x.org/"_s + QString::number(n);
    const QString copy = lines.join(u'\n');
    Shown shown(copy);
    // Jumps between the ends and the middle, so a lookup cannot lean on the line visited just
    // before.
    for (const int n : {count - 1, 0, count / 2, 1, count - 2}) {
        SCOPED_TRACE(n);
        const QString url = u"https://x.org/"_s + QString::number(n);
        // With the line break included the search matches a whole number and not the front of a
        // longer one. The last line has no break after it and goes without.
        const qsizetype at = copy.indexOf(url + (n == count - 1 ? u""_s : u"\n"_s));
        // The scheme and its slashes take 8 characters, so 9 further on is the dot in x.org,
        // inside the link.
        const auto box = shown.text->characterBox(at + 9);
        ASSERT_TRUE(box.has_value());
        const auto found = shown.text->link(box->center());
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->url, QUrl(url));
    }
    EXPECT_FALSE(shown.text->grab().isNull());
}

TEST(PreviewTextTest, theKeyboardStepsThroughTheLinksAndOpensTheOneItChose)
{
    const QString copy = u"https://x.org/one then ann@example.com"_s;
    Shown shown(copy);
    const PreviewText::Range first{0, 17};
    const PreviewText::Range second{copy.indexOf(u"ann"_s), 15};
    // A widget has keyboard focus only while its window is active, so the test waits for that
    // before setting the focus.
    shown.host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.host));
    shown.text->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(shown.text->hasFocus());
    // With nothing chosen, Right starts at the first link. The keyboard choice is reported through
    // hovered, the same state the pointer sets.
    QTest::keyClick(shown.text, Qt::Key_Right);
    EXPECT_EQ(shown.text->hovered(), first);
    QTest::keyClick(shown.text, Qt::Key_Return);
    EXPECT_EQ(shown.opened, QList<QUrl>{QUrl(u"https://x.org/one"_s)});
    QTest::keyClick(shown.text, Qt::Key_Right);
    EXPECT_EQ(shown.text->hovered(), second);
    // Space always runs the action; past the last link Return runs it too.
    QTest::keyClick(shown.text, Qt::Key_Space);
    EXPECT_EQ(shown.clicks, 1);
    // Stepping past the last link clears the choice instead of wrapping round to the first; Left
    // then returns to the last one.
    QTest::keyClick(shown.text, Qt::Key_Right);
    EXPECT_EQ(shown.text->hovered(), std::nullopt);
    QTest::keyClick(shown.text, Qt::Key_Return);
    EXPECT_EQ(shown.clicks, 2);
    EXPECT_EQ(shown.opened.size(), 1);
    QTest::keyClick(shown.text, Qt::Key_Left);
    EXPECT_EQ(shown.text->hovered(), second);
    QTest::keyClick(shown.text, Qt::Key_Return);
    EXPECT_EQ(shown.opened.back(), QUrl(u"mailto:ann@example.com"_s));
    // The choice goes with the focus, so no link stays underlined in a text the keyboard has left.
    shown.text->clearFocus();
    EXPECT_EQ(shown.text->hovered(), std::nullopt);
}
