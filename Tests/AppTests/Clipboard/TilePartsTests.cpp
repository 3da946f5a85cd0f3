/*
 * Checks the wording of a clipboard tile: its headline, state line, media line and age. Text
 * copies go through a fake clipboard and a started controller, so the entries examined are the
 * ones the controller makes from raw bytes, while media entries are made directly. The lines come
 * back as pieces, which the tests either join into one string to check words and separators or
 * look at singly to check colour and the unread dot.
 */
#include "Clipboard/TileParts.h"

#include "FakeClipboard.h"

#include "Support/FixedClock.h"
#include "Support/Printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;
using TileParts::Face;
using Name = Palette::Name;

namespace {

const QDateTime kNow(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);

// A controller over a fake clipboard, with the copies the test puts on it.
struct Copies {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{kNow};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};

    Copies() { controller.start(); }
    // Without html the copy holds plain text alone, which sets the plain cases apart from the rich
    // one. The result refers to the controller's newest entry, so a test that changes an entry
    // takes a copy.
    const ClipboardEntry& put(const QByteArray& text, const QByteArray& html = {})
    {
        QMap<QString, QByteArray> contents{{ClipTypes::plainUtf8, text}};
        if (!html.isEmpty()) contents.insert(ClipTypes::html, html);
        clipboard.copy(contents);
        controller.tick();
        return controller.entries().front();
    }
    QString state(const ClipboardEntry& entry, bool quiet = false) const
    {
        return TileParts::joined(TileParts::stateLine(entry, controller, quiet, u"just now"_s));
    }
};

}  // namespace

// The headline's text, type and lines, and the state line's host, kind and count parts.
TEST(TileParts, TheHeadlineAndTheStateLine)
{
    Copies copies;
    // Each state is written as for an opened copy. For the triage rows the loop swaps the first
    // separator for the unread mark, so "just now · Triage · 3 to sort" is expected as "just now
    // Not opened yet Triage · 3 to sort".
    const struct {
        QByteArray text;
        QByteArray html;
        TileParts::Headline headline;
        QString state;
    } cases[] = {
        {"one\ntwo\nthree",
         {},
         {Face::mono, u"one\ntwo\nthree"_s, 12, 2},
         u"just now \u00B7 Hard-wrapped text"_s},
        {"one two",
         "<p>one <b>two</b></p>",
         {Face::body, u"one two"_s, 13, 2},
         u"just now \u00B7 Rich text"_s},
        // The link as its transforms leave it, and its host.
        {"https://x.org/?utm_source=a",
         {},
         {Face::mono, u"https://x.org/"_s, 12, 2},
         u"just now \u00B7 x.org \u00B7 Link with tracking"_s},
        {"mailto:ann@x.org",
         {},
         {Face::mono, u"mailto:ann@x.org"_s, 12, 2},
         u"just now \u00B7 email \u00B7 Link"_s},
        {"\u2423\u2318 Triage\n1. Cache\n2. Log\n3. Ship\n",
         {},
         {Face::semibold, u"A list to sort"_s, 13, 1},
         u"just now \u00B7 Triage \u00B7 3 to sort"_s},
        {"\u2423\u2318 Triage \u00B7 review\n# Ideas\n1. Cache\n",
         {},
         {Face::semibold, u"Ideas"_s, 13, 1},
         u"just now \u00B7 Triage \u00B7 from review \u00B7 1 to sort"_s},
    };
    for (const auto& c : cases) {
        const ClipboardEntry& entry = copies.put(c.text, c.html);
        EXPECT_EQ(TileParts::headline(entry, copies.controller), c.headline) << c.text.data();
        const QString state = copies.state(entry);
        // A triage list comes in unopened: its dot leads the kind without a separator.
        if (entry.triage)
            EXPECT_EQ(state, QString(c.state).replace(u"just now \u00B7 "_s,
                                                      u"just now Not opened yet "_s))
                << c.text.data();
        else
            EXPECT_EQ(state, c.state) << state.toStdString();
    }
    // A file path opens as a file and shows no host.
    const QString file = copies.dir.filePath("notes.txt");
    QFile(file).open(QIODevice::WriteOnly);
    // With no separator at all there is no place for a host. The copy in the message is made only
    // when the check fails.
    EXPECT_EQ(copies.state(copies.put(file.toUtf8())).count(u'\u00B7'), 0)
        << copies.state(copies.put(file.toUtf8())).toStdString();
}

// The sorting count follows the choices; the unread dot hides in quiet mode, and the kind then
// gets its separator.
TEST(TileParts, TriageCountsAndTheUnreadDot)
{
    Copies copies;
    ClipboardEntry list = copies.put("\u2423\u2318 Triage\n1. Cache\n2. Log\n3. Ship\n");
    // Choices are keyed by the item's place from 0, so this settles "Log" and leaves two of the
    // three.
    list.decided[1] = TriageChoice::plan;
    const auto pieces = TileParts::stateLine(list, copies.controller, false, u"just now"_s);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_TRUE(pieces[1].dot);
    EXPECT_EQ(pieces[1].colour, Name::terracotta);
    EXPECT_EQ(pieces[2], (TileParts::Piece{u"Triage"_s, Name::sage}));
    // The count carries its own separator inside the piece, in the same dim colour.
    EXPECT_EQ(pieces[3], (TileParts::Piece{u" \u00B7 2 to sort"_s, Name::dim}));
    list.decided[0] = TriageChoice::drop;
    // With places 0 and 2 chosen as well no item is left, and the count gives way to words.
    list.decided[2] = TriageChoice::later;
    EXPECT_EQ(
        TileParts::joined(TileParts::stateLine(list, copies.controller, true, u"1 min ago"_s)),
        u"1 min ago \u00B7 Triage \u00B7 All sorted"_s);

    const ClipboardEntry& asked =
        copies.put("\u2423\u2318 Questions \u00B7 review\n1. Keep the cache? (yes/no)\n");
    ASSERT_TRUE(asked.unopened);
    EXPECT_EQ(copies.state(asked), u"just now Not opened yet Questions"_s);
    EXPECT_EQ(copies.state(asked, true), u"just now \u00B7 Questions"_s);
}

// The media line: the kind and sizes of an image, files that were moved, an image too large.
TEST(TileParts, TheMediaLine)
{
    QTemporaryDir dir;
    ClipImage image;
    image.kind = u"Screenshot"_s;
    image.pixels = QSize(40, 200);
    image.bytes = 2048;
    image.source = u"Firefox"_s;
    const auto line = [](ClipMedia media, std::optional<QString> savedTo = {}) {
        ClipboardEntry entry = ClipboardEntry::make(std::move(media), u"key"_s, kNow, std::nullopt);
        entry.savedTo = std::move(savedTo);
        return TileParts::joined(TileParts::mediaLine(entry, u"just now"_s));
    };
    // All the optional parts at once: 2048 bytes reads as 2 KB, and the saved place comes last.
    EXPECT_EQ(line(image, u"post"_s),
              u"just now \u00B7 Screenshot \u00B7 40 \u00D7 200 \u00B7 2 KB \u00B7 from Firefox "
              u"\u00B7 \u2713 in post"_s);
    // The entry carries a byte count here, but the line shows no size.
    EXPECT_EQ(line(ClipTooLarge{30'000'000}), u"just now \u00B7 Image"_s);
    const QString here = dir.filePath("here.txt");
    QFile(here).open(QIODevice::WriteOnly);
    EXPECT_EQ(line(ClipFiles{{here}, std::nullopt}), u"just now \u00B7 File from Finder"_s);
    // One missing file out of two is enough for the line to end in the warning.
    ClipboardEntry moved = ClipboardEntry::make(ClipFiles{{here, dir.filePath("gone.txt")}, {}},
                                                u"key"_s, kNow, std::nullopt);
    const auto pieces = TileParts::mediaLine(moved, u"just now"_s);
    EXPECT_EQ(pieces.back(), (TileParts::Piece{u"Moved or deleted"_s, Name::amber}));
    // An empty list has no missing file, so it doesn't count as gone.
    EXPECT_FALSE(TileParts::gone(ClipFiles{}));
}

TEST(TileParts, TheAge)
{
    const FriendlyDate dates(FriendlyDate::Style::iso, std::nullopt, Calendar::current(),
                             QLocale::c());
    // Whole minutes are rounded down: 119 seconds is 1 min and 3599 is 59. The -5 puts the copy
    // five seconds after the present, as when a clock is set back, and it still reads as just now.
    const struct {
        int seconds;
        QString age;
    } cases[] = {
        {-5, u"just now"_s},   {59, u"just now"_s},     {60, u"1 min ago"_s},
        {119, u"1 min ago"_s}, {3599, u"59 min ago"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileParts::age(kNow.addSecs(-c.seconds), kNow, dates), c.age) << c.seconds;
    // At a full hour the minutes end and the text is the date formatter's own.
    EXPECT_EQ(TileParts::age(kNow.addSecs(-3600), kNow, dates),
              dates.string(kNow.addSecs(-3600), kNow, true));
}
