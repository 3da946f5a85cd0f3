/*
 * Drives a Preview inside a shown host widget and checks its height cap, its clicks and links, its
 * fonts and colours, and scrolling by keyboard. Panel is the shared fixture: it stores the panel
 * height on the host, and its toggle feeds the other text back through set, so a click travels
 * from the text view to the callback, to set, and then to the checks. Pending events are processed
 * after showing and toggling, so that layout is done before anything is measured. With
 * QUORLEN_SHOTS set, two of the tests also write images to the folder it names.
 */
#include "Clipboard/Chip.h"
#include "Clipboard/ChipFlow.h"
#include "Clipboard/Preview.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"
#include "TaskRows/PanelHeight.h"

#include <QAccessible>
#include <QFontInfo>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// A preview laid out in a panel of a given height, its toggle switching between the result
// and the original as a tile does.
struct Panel {
    // Owns the preview once the layout has taken it in, so the raw pointer below is not deleted by
    // hand.
    QWidget host;
    Preview* preview = nullptr;
    QString result;
    QString copied;
    int toggles = 0;
    QList<QUrl> opened;

    Panel(QString shownResult, QString original, qreal height, int width = 320)
        : result(std::move(shownResult)), copied(std::move(original))
    {
        // Stored before the preview is built, so that its first layout already finds the panel
        // height that its cap is half of.
        PanelHeight::set(&host, height);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        // Both callbacks capture this, so a Panel has to stay where it was built; its QWidget
        // member already rules out copying.
        preview = new Preview(
            result, false, false, [this] { toggle(); }, [this](const QUrl& url) { opened << url; });
        column->addWidget(preview);
        // The stretch takes up the height left over, so the preview keeps its own height instead
        // of being pulled to that of the panel.
        column->addStretch(1);
        host.resize(width, int(height));
        host.show();
        QCoreApplication::processEvents();
    }

    void toggle()
    {
        ++toggles;
        // Read back from the preview rather than tracked here, so the fixture cannot drift from
        // what is on show.
        const bool original = !preview->original();
        // The click callback is handed over together with the text, so it has to be passed again
        // on each switch for the next click to arrive here.
        preview->set(original ? copied : result, original, false, [this] { toggle(); });
        QCoreApplication::processEvents();
    }
};

QString numbered(int count)
{
    // Joined without a trailing break, so a count of 3 gives exactly three lines and no empty
    // fourth.
    QStringList made;
    for (int n = 1; n <= count; ++n) made << u"line "_s + QString::number(n);
    return made.join(u'\n');
}

}  // namespace

TEST(PreviewTest, theBoxFitsItsTextUpToHalfThePanelAndScrollsBeyond)
{
    struct Case {
        const char* what;
        int lines;
        bool scrolls;
    };
    // In a panel 800 high the cap is 400: three lines stay below it and sixty go over.
    for (const Case& c : {Case{"three lines", 3, false}, Case{"taller than 400", 60, true}}) {
        SCOPED_TRACE(c.what);
        Panel panel(numbered(c.lines), numbered(c.lines), 800);
        // 320 is the default width of Panel and its margins are zero, so this is the height the
        // text wants at the width it really has, before the cap.
        const int text = panel.preview->textView()->heightForWidth(320);
        const QScrollBar* bar = panel.preview->scroller()->verticalScrollBar();
        if (c.scrolls) {
            EXPECT_GT(text, 400);
            EXPECT_EQ(panel.preview->height(), 400);
            EXPECT_GT(bar->maximum(), 0);
            EXPECT_TRUE(panel.preview->scrolls());
            // The text keeps the box's full width while it scrolls.
            EXPECT_EQ(panel.preview->textView()->width(), panel.preview->width());
            // A lower panel lowers the cap.
            PanelHeight::set(&panel.host, 600);
            // The host follows the stored height, and events are processed, before the new cap of
            // 600 / 2 = 300 is read.
            panel.host.resize(320, 600);
            QCoreApplication::processEvents();
            EXPECT_EQ(panel.preview->height(), 300);
        } else {
            EXPECT_EQ(panel.preview->height(), text);
            EXPECT_EQ(bar->maximum(), 0);
            EXPECT_FALSE(panel.preview->scrolls());
            // Every line shows: the text, its line spacing and its insets.
            const qreal line = QFontMetricsF(Preview::font(false)).lineSpacing();
            // Three lines, two gaps of 4 between them and 20 for the insets: a line spacing of 16
            // would give 48 + 8 + 20 = 76. The tolerance of 1 leaves room for rounding.
            EXPECT_NEAR(text, std::ceil(3 * line + 2 * 4) + 20, 1);
            EXPECT_EQ(panel.preview->textView()->height(), text);
        }
    }
}

TEST(PreviewTest, aLinkClickOpensItAndAnyOtherClickSwitchesTheText)
{
    // The two texts differ only in the utm_source parameter, so the address that opens tells which
    // of them took the click.
    const QString result = u"read https://x.org/a?b=1 first"_s;
    Panel panel(result, u"read https://x.org/a?b=1&utm_source=mail first"_s, 800);
    PreviewText* text = panel.preview->textView();
    const QPoint link = text->characterBox(result.indexOf(u"x.org"_s))->center().toPoint();
    QTest::mouseClick(text, Qt::LeftButton, {}, link);
    EXPECT_EQ(panel.opened, QList<QUrl>{QUrl(u"https://x.org/a?b=1"_s)});
    EXPECT_EQ(panel.toggles, 0);
    EXPECT_FALSE(panel.preview->original());

    struct Shown {
        bool original;
        Palette::Name bar;
        Palette::Name colour;
        QString help;
    };
    // The preview starts on the result, so the first click leads to the original and the second
    // one back. The help names what the next click will do, which is why the original goes with
    // "Show the result".
    const std::vector<Shown> steps = {
        {true, Palette::Name::faint, Palette::Name::dim, u"Show the result"_s},
        {false, Palette::Name::sage, Palette::Name::text, u"Show the original"_s},
    };
    EXPECT_EQ(text->toolTip(), u"Show the original"_s);
    // Fetched once and asked again after the clicks, so the spoken name has to follow the widget
    // through each switch.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(text);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Show the original"_s);
    EXPECT_EQ(spoken->text(QAccessible::Description), result);
    EXPECT_TRUE(spoken->state().focusable);
    // Index 1 lies in "read", the word both texts begin with, so one point serves for both clicks
    // and stays clear of the link.
    const QPoint word = text->characterBox(1)->center().toPoint();
    for (const Shown& step : steps) {
        SCOPED_TRACE(step.original ? "original" : "result");
        QTest::mouseClick(text, Qt::LeftButton, {}, word);
        EXPECT_EQ(panel.preview->original(), step.original);
        EXPECT_EQ(panel.preview->barTone(), step.bar);
        EXPECT_EQ(text->value().colour, step.colour);
        EXPECT_EQ(text->toolTip(), step.help);
        EXPECT_EQ(text->value().text, step.original ? panel.copied : panel.result);
    }
    // Two clicks on a word made two switches, and the single opened link is still the one from the
    // first click.
    EXPECT_EQ(panel.toggles, 2);
    EXPECT_EQ(panel.opened.size(), 1);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Show the original"_s);

    // The keyboard switches it too, once Tab brought it there.
    text->setFocus(Qt::TabFocusReason);
    QTest::keyClick(text, Qt::Key_Space);
    EXPECT_EQ(panel.toggles, 3);
    EXPECT_TRUE(panel.preview->original());
}

TEST(PreviewTest, monospacedTextTakesTheFixedFontAtTwelveThirteenths)
{
    const QFont mono = Preview::font(true);
    // QFontInfo describes the font Qt actually matched rather than the one requested, so this also
    // fails when no fixed font could be found.
    EXPECT_TRUE(QFontInfo(mono).fixedPitch());
    EXPECT_DOUBLE_EQ(mono.pointSizeF(), SettingsType::scaled(12));
    EXPECT_DOUBLE_EQ(Preview::font(false).pointSizeF(), SettingsType::base());
    Panel panel(u"let x = 1"_s, u"let x = 1"_s, 720);
    // Only the monospaced flag changes here; the text is the one the panel already shows, and the
    // font still has to be replaced.
    panel.preview->set(u"let x = 1"_s, false, true, [] {});
    EXPECT_EQ(panel.preview->textView()->value().font, mono);
}

TEST(PreviewTest, itsColoursResolveInTheDarkPalette)
{
    const QString copy = u"mail ann@example.com or see https://x.org"_s;
    Panel panel(copy, copy, 720);
    // One panel goes through both palettes, so colours must be resolved anew after a change and
    // not kept from construction.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette colours = panel.host.palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        panel.host.setPalette(colours);
        const Look look{dark, false};
        // Asked of the text view although the palette was set on the host, so this relies on Qt
        // passing a palette down to child widgets.
        EXPECT_EQ(chromeLook(*panel.preview->textView()).dark, dark);
        EXPECT_EQ(chromeColor(*panel.preview, panel.preview->barTone()), Palette::sage(look));
        EXPECT_EQ(chromeColor(*panel.preview->textView(), panel.preview->textView()->value().link),
                  Palette::sage(look));
        EXPECT_FALSE(panel.host.grab().isNull());
        // The checks above run in any case; only the images depend on the folder. The pointer goes
        // over the link first, so that the shot is taken with the link hovered.
        if (const QString folder = qEnvironmentVariable("QUORLEN_SHOTS"); !folder.isEmpty()) {
            QTest::mouseMove(panel.preview->textView(), panel.preview->textView()
                                                            ->characterBox(copy.indexOf(u"x.org"_s))
                                                            ->center()
                                                            .toPoint());
            panel.host.grab(panel.preview->geometry())
                .save(folder + (dark ? u"/preview-dark.png"_s : u"/preview-light.png"_s));
        }
    }
}

// Chips flowing over a preview with links, as an open tile shows them, in both appearances.
TEST(PreviewTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    // This test asserts nothing, so without a folder it has nothing to do and counts as skipped,
    // not passed.
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    const QString copy =
        u"Deploy notes for the release:\n  1. Read https://example.org/deploy?step=1 first\n"
        "  2. Mail ops@example.com when done\n  3. The old mirror ftp://files.example.org stays"_s;
    for (const bool dark : {false, true}) {
        // Each appearance gets a fresh host, which owns the layout, chips and previews and deletes
        // them at the end of the pass.
        QWidget host;
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        host.setPalette(colours);
        host.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        auto* chips = new QWidget(&host);
        auto* flow = new ChipFlow(6, false, 80, chips);
        flow->addWidget(new Chip(
            u"Unindent"_s, true, {}, [] {}, chips));
        flow->addWidget(new Chip(
            u"Unwrap"_s, false, {}, [] {}, chips));
        flow->addWidget(new Chip(
            u"Clean Links"_s, false, {}, [] {}, chips));
        // The one chip here with a menu factory; the others pass an empty one.
        flow->addWidget(new Chip(
            u"Markdown"_s, true, [] { return std::make_unique<QMenu>(); }, [] {}, chips));
        flow->addWidget(new Chip(
            u"Plain Text"_s, false, {}, [] {}, chips));
        column->addWidget(chips);
        auto* preview = new Preview(
            copy, false, false, [] {}, [](const QUrl&) {}, &host);
        column->addWidget(preview);
        // The same copy again, this time as the original and in the fixed font, to be compared
        // with the preview above it.
        auto* original = new Preview(
            copy, true, true, [] {}, [](const QUrl&) {}, &host);
        column->addWidget(original);
        QStringList many;
        for (int n = 1; n <= 40; ++n)
            many << u"line "_s + QString::number(n) + u" of a long copy, https://x.org/"_s +
                        QString::number(n);
        auto* tall = new Preview(
            many.join(u'\n'), false, false, [] {}, [](const QUrl&) {}, &host);
        column->addWidget(tall);
        column->addStretch(1);
        // Here the stored panel height is smaller than the real height of the host, whereas Panel
        // keeps the two equal.
        PanelHeight::set(&host, 400);
        host.resize(320, 640);
        host.show();
        QCoreApplication::processEvents();
        QTest::mouseMove(
            preview->textView(),
            preview->textView()->characterBox(copy.indexOf(u"ops@"_s))->center().toPoint());
        // A scroll bar clamps its value to its range, and layout sets that range, so this must
        // come after the events are processed.
        tall->scroller()->verticalScrollBar()->setValue(30);
        host.grab().save(folder + (dark ? u"/tile-parts-dark.png"_s : u"/tile-parts-light.png"_s));
    }
}

TEST(PreviewTest, aLinkTheKeyboardChoosesScrollsIntoTheBox)
{
    // Sixty lines in front push the only link below the box of 400, so it starts out of view.
    const QString copy = numbered(60) + u"\nthe end: https://x.org/last"_s;
    Panel panel(copy, copy, 800);
    const QScrollBar* bar = panel.preview->scroller()->verticalScrollBar();
    ASSERT_TRUE(panel.preview->scrolls());
    ASSERT_EQ(bar->value(), 0);
    // Left also begins a choice when no link is chosen yet; here it can only land on the one link.
    QTest::keyClick(panel.preview->textView(), Qt::Key_Left);
    const QRectF link = *panel.preview->textView()->characterBox(copy.indexOf(u"x.org"_s));
    EXPECT_GT(bar->value(), 0);
    // The box is in the coordinates of the whole text, so subtracting the scroll value gives its
    // place in the viewport: a top of 980 with the bar at 600 would appear at 380.
    EXPECT_GE(link.top() - bar->value(), 0);
    EXPECT_LE(link.bottom() - bar->value(), panel.preview->scroller()->viewport()->height());
    QTest::keyClick(panel.preview->textView(), Qt::Key_Return);
    EXPECT_EQ(panel.opened, QList<QUrl>{QUrl(u"https://x.org/last"_s)});
}
