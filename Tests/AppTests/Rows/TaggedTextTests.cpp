#include "RowTextSupport.h"

#include "Rows/LinkQuestion.h"
#include "Rows/TaggedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTextLine>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorlen;

namespace {

const QString kJoiner = QStringLiteral("\u2060");

// A line of `words` five-letter words, the last one "needle" when asked.
QString longLine(int words, bool needleLast)
{
    QStringList out;
    for (int i = 0; i < words; ++i)
        out.append(QStringLiteral("w%1x").arg(i % 10, 3, 10, QChar(u'0')));
    if (needleLast) out.append(QStringLiteral("needle"));
    return out.join(u' ');
}

std::unique_ptr<TaggedText> row(const QString& text, int width = 300)
{
    auto view = std::make_unique<TaggedText>();
    view->setFont(QFont(QStringLiteral("DejaVu Sans")));
    view->setColours(support::rowColours());
    view->setText(text);
    view->resize(width, 100);
    return view;
}

TEST(TaggedText, aHitWithinTheFirstLinesKeepsTheWholeLine)
{
    // "needle" ends at character 36: within reach of a two-line limit.
    auto view = row(longLine(5, true) + QStringLiteral(" #p1 ") + longLine(40, false));
    view->setLineLimit(2);
    view->setSearch(SearchQuery(QStringLiteral("needle")));
    EXPECT_FALSE(view->shortened());
    EXPECT_FALSE(view->composed().text.startsWith(QChar(0x2026)));
    EXPECT_LE(view->laid().layout->lineCount(), 3);
}

TEST(TaggedText, aHitFarBeyondTheLineLimitStartsShortlyBeforeIt)
{
    // 33 words of five letters and a space after the chip's leading space: "needle" starts at
    // character 199 of the shown text.
    auto view = row(QStringLiteral("#p1 ") + longLine(33, true) + QStringLiteral(" #p2 done"));
    view->setLineLimit(2);
    view->setSearch(SearchQuery(QStringLiteral("needle")));
    ASSERT_TRUE(view->shortened());
    const ComposedText& text = view->composed();
    // The word holding the 16th character before the hit: three words back, at 181.
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("\u2026w000x w001x w002x needle")))
        << text.text.toStdString();
    ASSERT_EQ(text.chips.size(), 1u);  // #p1 lies before the start, #p2 after it
    EXPECT_EQ(
        text.text.mid(text.chips[0].range.from, text.chips[0].range.to - text.chips[0].range.from),
        QStringLiteral("\u2007#p2\u2007"));
    ASSERT_EQ(text.marks.size(), 1u);

    // Wide enough to show the hit within two lines, the whole line stays.
    view->resize(4000, 100);
    EXPECT_FALSE(view->shortened());
}

// Measured at another width before it is laid out there, the text stands as high as it does
// once it has that width; a text changed since is measured anew.
TEST(TaggedText, aHeightAtAnotherWidthIsTheOneItTakesThere)
{
    const QString text = longLine(30, false);
    auto view = row(text, 400);
    const int narrow = view->heightForWidth(120);
    EXPECT_GT(narrow, view->heightForWidth(400));
    EXPECT_EQ(view->heightForWidth(120), narrow);
    view->setText(QStringLiteral("short"));
    EXPECT_LT(view->heightForWidth(120), narrow);
    view->setText(text);
    EXPECT_EQ(view->heightForWidth(120), narrow);
    view->resize(120, 100);
    EXPECT_EQ(view->heightForWidth(120), narrow);
    EXPECT_EQ(int(std::ceil(view->laid().size.height() + 2 * TaggedText::kBleedY)), narrow);
}

TEST(TaggedText, aTickedRowKeepsItsOpenLookForAMomentAndReopeningIsImmediate)
{
    auto view = row(QStringLiteral("Buy milk #p2"));
    view->setDone(true);
    EXPECT_TRUE(view->done());
    EXPECT_FALSE(view->shownDone());
    EXPECT_FALSE(view->composed().formats.front().format.fontStrikeOut());
    auto* lag = view->findChild<QTimer*>(QStringLiteral("lagTimer"));
    ASSERT_NE(lag, nullptr);
    EXPECT_TRUE(lag->isActive());
    EXPECT_EQ(lag->interval(), TaggedText::kLagMs);
    QMetaObject::invokeMethod(lag, "timeout");
    EXPECT_TRUE(view->shownDone());
    auto* fade = view->findChild<QVariantAnimation*>(QStringLiteral("fadeAnimation"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), TaggedText::kFadeMs);
    EXPECT_TRUE(view->composed().formats.front().format.fontStrikeOut());
    view->setDone(false);
    EXPECT_FALSE(view->shownDone());
    EXPECT_FALSE(lag->isActive());
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);
}

TEST(TaggedText, linksAreListedInTheHelpTextAndOpenByThePolicy)
{
    auto view = row(QStringLiteral("[a](https://x.org/a) then [b](foo:bar)"), 600);
    EXPECT_EQ(view->toolTip(), QStringLiteral("https://x.org/a\nfoo:bar"));
    QList<QUrl> opened;
    QList<QUrl> asked;
    view->setLinkHandlers(
        {[&](const QUrl& url) { opened.append(url); }, nullptr,
         [&](const QUrl& url, const std::function<void()>&) { asked.append(url); }});
    view->show();
    const ComposedText& text = view->composed();
    const QTextLine line = view->laid().layout->lineAt(0);
    auto clickAt = [&](qsizetype unit) {
        const QPointF at = TaggedText::textOrigin() +
                           QPointF(line.cursorToX(int(unit)) + 2, line.y() + line.height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view.get(), &event);
        }
    };
    ASSERT_EQ(text.links.size(), 2u);
    clickAt(text.links[0].range.from);
    clickAt(text.links[1].range.from);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://x.org/a"))});
    EXPECT_EQ(asked, QList<QUrl>{QUrl(QStringLiteral("foo:bar"))});
}

// The question before an unsafe link returns at once, with nothing waiting on it: it is a
// dialog of its own, and the link opens only once it is answered Yes.
TEST(TaggedText, theLinkQuestionReturnsAtOnceAndOpensOnlyOnAYes)
{
    QWidget window;
    window.show();
    struct Case {
        QMessageBox::StandardButton answer;
        bool opens;
    };
    for (const Case& c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        bool opened = false;
        QPointer<QMessageBox> question = LinkQuestion::ask(&window, QUrl(QStringLiteral("foo:bar")),
                                                           [&opened] { opened = true; });
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->isVisible());
        EXPECT_EQ(question->objectName(), QStringLiteral("linkQuestion"));
        EXPECT_EQ(question->windowTitle(), QStringLiteral("Open Link"));
        EXPECT_EQ(question->text(), QStringLiteral("Open foo:bar?"));
        EXPECT_FALSE(opened);
        QTest::mouseClick(question->button(c.answer), Qt::LeftButton);
        EXPECT_EQ(opened, c.opens);
        EXPECT_TRUE(QTest::qWaitFor([&] { return question.isNull(); }));
    }
}

// A click on an unsafe link with the view's own handlers puts the question up and returns;
// the row can go away before it is answered.
TEST(TaggedText, aClickOnAnUnsafeLinkAsksWithoutWaiting)
{
    QWidget window;
    auto* view = new TaggedText(&window);
    view->setFont(QFont(QStringLiteral("DejaVu Sans")));
    view->setColours(support::rowColours());
    view->setText(QStringLiteral("see [b](foo:bar)"));
    view->resize(300, 100);
    window.show();
    const ComposedText& text = view->composed();
    ASSERT_EQ(text.links.size(), 1u);
    const QTextLine line = view->laid().layout->lineAt(0);
    const QPointF at =
        TaggedText::textOrigin() +
        QPointF(line.cursorToX(int(text.links[0].range.from)) + 2, line.y() + line.height() / 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
    QPointer<QMessageBox> question = window.findChild<QMessageBox*>(QStringLiteral("linkQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    delete view;
    QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.isNull(); }));
}

}  // namespace
