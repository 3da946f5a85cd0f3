/*
 * Checks what an Item derives from its line, path, status and tags: priority, focus, test state,
 * snoozing, mentions, categories and the texts shown. Items come from itemOn, which runs the real
 * TagExtractor over the line, and tests that need heading tags assign inheritedTags afterwards.
 * Most expectations sit in tables whose rows pair a line with its result. Time never comes from
 * the machine except in the two isSnoozed calls without arguments; elsewhere a moment and a
 * Calendar are passed in, so the zone is part of each case.
 */
#include "Model/Item.h"

#include "Tags/TagExtractor.h"

#include "Support/FixedClock.h"
#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// An item for one line, its own tags found as a reader finds them.
Item itemOn(const QString& text, const QString& path = QStringLiteral("notes/TODO.md"),
            ItemForm form = ItemForm::checkbox, ItemStatus status = ItemStatus::open)
{
    // The status is the caller's and is not read from the text: "- [x] Done" on its own still
    // gives an open item, so a test that needs a done item must pass ItemStatus::done. Designated
    // initializers must follow the order in which Item declares its fields, and fields not named
    // here, such as inheritedTags and patternText, keep their defaults.
    return Item{.path = path,
                .text = text,
                .status = status,
                .source = ItemSource::taskFile(TaskShape::checkboxList),
                .form = form,
                .tags = TagExtractor::tags(text),
                .anchor = Anchor{path, text, std::nullopt, 0}};
}

// Inherited tags as they would be found on a heading line.
std::vector<Tag> tagsOf(const char* heading)
{
    return TagExtractor::tags(QString::fromUtf8(heading));
}

QDateTime at(const QTimeZone& zone, int y, int m, int d, int h, int min, int sec = 0)
{
    // The figures are wall-clock time in the given zone, so the same figures in Berlin and in Los
    // Angeles are two different instants.
    return QDateTime(QDate(y, m, d), QTime(h, min, sec), zone);
}

}  // namespace

TEST(Item, BasicsAndDefaults)
{
    const Item item = itemOn("- [x] Done");
    // lineNumber counts from 1 while the stored index counts from 0: the default index gives 1,
    // and the index 3 used below gives 4.
    EXPECT_EQ(item.lineNumber(), 1);
    EXPECT_EQ(itemOn("- [ ] a", "x.md").isDone(), false);
    EXPECT_TRUE(itemOn("- [x] a", "x.md", ItemForm::checkbox, ItemStatus::done).isDone());
    EXPECT_EQ(item.block, std::nullopt);
    EXPECT_EQ(item, itemOn("- [x] Done"));
    Item other = item;
    // Child lines take part in equality, so two items with the same text but different children
    // differ.
    other.childLines = {2};
    EXPECT_NE(item, other);
    // Item is an aggregate, so these arguments fill its fields by declaration order. Moving a
    // field in Item shifts their meaning here, and two neighbours of the same type could swap
    // without a compile error.
    const Item withBlock(item.path, 3, item.text, ItemKind::bug, ItemStatus::done,
                         ItemSource::taggedHeading(), ItemForm::headerNested, item.tags, {},
                         QStringLiteral("H"), {4, 5}, LineRange{3, 6}, item.anchor,
                         QStringLiteral("p"));
    EXPECT_EQ(withBlock.block, (LineRange{3, 6}));
    EXPECT_EQ(withBlock.lineNumber(), 4);
    EXPECT_EQ(withBlock.childLines, (std::vector<qsizetype>{4, 5}));
}

TEST(Item, PriorityPrefersTheLineOverInheritedTags)
{
    struct Case {
        const char* line;
        const char* inherited;
        std::optional<Priority> priority;
    };
    // The line is asked first and the heading only if the line has no valid priority: #p3 on the
    // line beats #p0 on the heading, though p0 is the more urgent. Within one set of tags the
    // lowest number wins wherever it stands, so "#p4 #p1" gives p1. #p5, #P and #p9 are not
    // priorities and leave the result empty.
    const std::vector<Case> cases = {
        {"- [ ] a #p3", "## H #p0", Priority::p3},    {"- [ ] a", "## H #p0", Priority::p0},
        {"- [ ] a #p2 #P0", "", Priority::p0},        {"- [ ] a #p4 #p1", "", Priority::p1},
        {"- [ ] a #p5 #P", "## H #p9", std::nullopt}, {"- [ ] a", "", std::nullopt},
    };
    for (const Case& c : cases) {
        Item item = itemOn(QString::fromUtf8(c.line));
        item.inheritedTags = tagsOf(c.inherited);
        EXPECT_EQ(item.priority(), c.priority) << c.line << " / " << c.inherited;
    }
    // The static form ranks a single list of tags, with no line-before-heading rule, and ignores
    // letter case.
    EXPECT_EQ(Item::priority(tagsOf("#p2 #P0")), Priority::p0);
}

TEST(Item, FocusComesFromOwnOrInheritedTags)
{
    EXPECT_TRUE(itemOn("- [ ] a #Focus").isFocus());
    Item inherited = itemOn("- [ ] a");
    EXPECT_FALSE(inherited.isFocus());
    inherited.inheritedTags = tagsOf("# Sprint #focus");
    EXPECT_TRUE(inherited.isFocus());
    // The whole tag name must match; a longer word that starts with "focus" does not count.
    EXPECT_FALSE(itemOn("- [ ] a #focused").isFocus());
}

// The three facts read in one pass over the tags are the ones read one by one.
TEST(Item, TagFactsAreThePriorityFocusAndSnoozeReadAlone)
{
    const QDateTime moment = at(QTimeZone::utc(), 2025, 6, 1, 12, 0);
    const Calendar calendar(QTimeZone::utc());
    // The rows mix own and inherited tags so that a single pass with a different precedence would
    // show. In the third row the line's own #snooze/2025-05-01 has run out by 1 June, and because
    // the line's snooze tag is preferred, the heading's bare #snooze does not put the item back to
    // sleep.
    const std::pair<const char*, const char*> cases[] = {
        {"- [ ] a #p3 #focus", "## H #p0"},
        {"- [ ] a", "## H #p1 #focus #snooze/2025-06-02"},
        {"- [ ] a #snooze/2025-05-01 #p2", "## H #snooze"},
        {"- [ ] a #snooze/2025-06-08 #P0 #p4", ""},
        {"- [ ] a #future", "## H #snooze/2025-06-03"},
        {"- [ ] a #snooze/2025-13-40", ""},
        {"- [ ] a #todo", ""},
    };
    for (const auto& [line, heading] : cases) {
        Item item = itemOn(QString::fromUtf8(line));
        item.inheritedTags = tagsOf(heading);
        // The expected value comes from the three separate readers, so this test pins their
        // agreement with tagFacts and not the values themselves. A change to one of the rules has
        // to be made on both paths. The braces fill the facts by position: priority, focus,
        // snoozed.
        const Item::TagFacts alone{item.priority(), item.isFocus(),
                                   item.isSnoozed(moment, calendar)};
        EXPECT_EQ(item.tagFacts(moment, calendar), alone) << line << " / " << heading;
    }
}

TEST(Item, TestStateOnlyForCheckboxesInTestFiles)
{
    struct Case {
        const char* line;
        const char* path;
        ItemForm form;
        ItemStatus status;
        std::optional<TestState> state;
    };
    const auto open = ItemStatus::open;
    const auto done = ItemStatus::done;
    const auto box = ItemForm::checkbox;
    const std::vector<Case> cases = {
        {"- [x] logs in #fail", "notes/TESTS.md", box, done, TestState::fail},
        {"- [ ] logs in #FAIL", "notes/TESTS.md", box, open, TestState::fail},
        {"- [!] logs in", "notes/TESTS.md", box, open, TestState::fail},
        {"- [x] logs in", "notes/TESTS.md", box, done, TestState::pass},
        {"- [ ] logs in", "notes/TESTS.md", box, open, TestState::notRun},
        {"- [ ] logs in", "testing.md", box, open, TestState::notRun},
        {"- [ ] logs in", "a/Test.md", box, open, TestState::notRun},
        {"- [?] logs in", "TESTING.md", box, open, TestState::notRun},
        {"- [x] logs in #fail", "notes/TODO.md", box, done, std::nullopt},
        {"- logs in #fail", "TESTING.md", ItemForm::plainBullet, open, std::nullopt},
        {"- [ ] logs in", "TESTING.md.bak", box, open, std::nullopt},
    };
    for (const Case& c : cases) {
        const Item item =
            itemOn(QString::fromUtf8(c.line), QString::fromUtf8(c.path), c.form, c.status);
        EXPECT_EQ(item.testState(), c.state) << c.line << " in " << c.path;
    }
    // Only the line's own #fail counts.
    Item inherited = itemOn("- [ ] logs in", "TESTS.md");
    inherited.inheritedTags = tagsOf("## Login #fail");
    EXPECT_EQ(inherited.testState(), TestState::notRun);
}

TEST(Item, SnoozeTagAndDay)
{
    struct Case {
        const char* line;
        const char* inherited;
        const char* tag;  // raw of the snooze tag, or null
        std::optional<SnoozeDay> day;
    };
    // The first snooze tag on the line wins, and the heading is looked at only when the line has
    // none. The day is read from that one tag alone: a bare #future on the line gives no day even
    // though the heading carries a dated snooze. A date that does not exist, such as 2025-13-01,
    // still leaves a snooze tag, but one without a day.
    const std::vector<Case> cases = {
        {"- [ ] a #snooze/2025-03-07 #future/2026-01-01", "", "snooze/2025-03-07",
         SnoozeDay{2025, 3, 7}},
        {"- [ ] a #Snoozed/2025-03-07", "", "Snoozed/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"- [ ] a #snooze", "", "snooze", std::nullopt},
        {"- [ ] a #future", "## H #snooze/2025-03-07", "future", std::nullopt},
        {"- [ ] a #snooze/2025-13-01", "", "snooze/2025-13-01", std::nullopt},
        {"- [ ] a", "## H #snooze/2025-03-07", "snooze/2025-03-07", SnoozeDay{2025, 3, 7}},
        {"- [ ] a #later/2025-03-07", "", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        Item item = itemOn(QString::fromUtf8(c.line));
        item.inheritedTags = tagsOf(c.inherited);
        const auto tag = item.snoozeTag();
        EXPECT_EQ(tag.has_value(), c.tag != nullptr) << c.line;
        // Both must be present before the raw text is compared. If just one is, the check above
        // has already failed, and reading the empty optional here would be undefined.
        if (tag && c.tag) {
            EXPECT_EQ(tag->raw, QString::fromUtf8(c.tag)) << c.line;
        }
        EXPECT_EQ(item.snoozeDay(), c.day) << c.line;
    }
}

TEST(Item, SnoozedUntilMidnightOfTheWakeDayInTheCalendarPassed)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone la("America/Los_Angeles");
    const Calendar berlinCalendar(berlin);
    struct Case {
        const char* line;
        QDateTime moment;
        Calendar calendar;
        bool snoozed;
    };
    // Snoozing ends exactly at the start of the wake day: 23:59:59 on 6 March is still snoozed,
    // 00:00 on the 7th is not. The calendar decides when that start is. Midnight in Berlin on 7
    // March is 23:00 UTC on the 6th, which is 15:00 on the 6th in Los Angeles, so the same item is
    // awake by one calendar and asleep by the other. In the Santiago rows, 04:00 UTC is 01:00
    // local time, one minute after the 23:59 of the row before.
    const std::vector<Case> cases = {
        // No snooze tag: never snoozed.
        {"- [ ] a #todo", at(berlin, 2025, 3, 6, 12, 0), berlinCalendar, false},
        // Bare words and a mistyped day: snoozed at any time.
        {"- [ ] a #snooze", at(berlin, 2999, 1, 1, 0, 0), berlinCalendar, true},
        {"- [ ] a #future", at(berlin, 1999, 1, 1, 0, 0), berlinCalendar, true},
        {"- [ ] a #snooze/2025-13-01", at(berlin, 2999, 1, 1, 0, 0), berlinCalendar, true},
        {"- [ ] a #snooze/", at(berlin, 2999, 1, 1, 0, 0), berlinCalendar, true},
        // Around midnight of the wake day in Berlin (UTC+1 in March).
        {"- [ ] a #snooze/2025-03-07", at(berlin, 2025, 3, 6, 23, 59), berlinCalendar, true},
        {"- [ ] a #snooze/2025-03-07", at(berlin, 2025, 3, 6, 23, 59, 59), berlinCalendar, true},
        {"- [ ] a #snooze/2025-03-07", at(berlin, 2025, 3, 7, 0, 0), berlinCalendar, false},
        {"- [ ] a #snooze/2025-03-07", at(berlin, 2025, 3, 8, 9, 0), berlinCalendar, false},
        // The same UTC moment judged in another zone: still 6 March in Los Angeles.
        {"- [ ] a #snooze/2025-03-07", at(berlin, 2025, 3, 7, 0, 0), Calendar(la), true},
        {"- [ ] a #snooze/2025-03-07", at(la, 2025, 3, 7, 0, 0), Calendar(la), false},
        // Across the spring-forward change in Berlin (30 March 2025, 02:00 -> 03:00).
        {"- [ ] a #snooze/2025-03-31", at(berlin, 2025, 3, 30, 23, 59), berlinCalendar, true},
        {"- [ ] a #snooze/2025-03-31", at(berlin, 2025, 3, 31, 0, 0), berlinCalendar, false},
        {"- [ ] a #snooze/2025-03-30", at(berlin, 2025, 3, 29, 23, 59), berlinCalendar, true},
        {"- [ ] a #snooze/2025-03-30", at(berlin, 2025, 3, 30, 0, 0), berlinCalendar, false},
        // And the fall-back change (26 October 2025, 03:00 -> 02:00).
        {"- [ ] a #snooze/2025-10-27", at(berlin, 2025, 10, 26, 23, 59), berlinCalendar, true},
        {"- [ ] a #snooze/2025-10-27", at(berlin, 2025, 10, 27, 0, 0), berlinCalendar, false},
        // A wake day whose midnight does not exist (Santiago moved 00:00 to 01:00 on 8 Sep 2024):
        // awake from the day's first moment.
        {"- [ ] a #snooze/2024-09-08", at(QTimeZone("America/Santiago"), 2024, 9, 7, 23, 59),
         Calendar(QTimeZone("America/Santiago")), true},
        {"- [ ] a #snooze/2024-09-08", QDateTime(QDate(2024, 9, 8), QTime(4, 0), QTimeZone::utc()),
         Calendar(QTimeZone("America/Santiago")), false},
    };
    for (const Case& c : cases) {
        const Item item = itemOn(QString::fromUtf8(c.line));
        // The clock overload and the moment overload must give the same answer, so each row goes
        // through both.
        FixedClock clock(c.moment);
        EXPECT_EQ(item.isSnoozed(clock, c.calendar), c.snoozed)
            << c.line << " at " << c.moment.toString(Qt::ISODate).toStdString() << " in "
            << c.calendar.timeZone.id().toStdString();
        EXPECT_EQ(item.isSnoozed(c.moment, c.calendar), c.snoozed);
    }
    // A snooze inherited from the heading counts too.
    Item inherited = itemOn("- [ ] a");
    inherited.inheritedTags = tagsOf("## Later #snooze");
    EXPECT_TRUE(inherited.isSnoozed(at(berlin, 2025, 1, 1, 0, 0), berlinCalendar));
    // The no-argument form asks the real clock: a day long past never snoozes, bare words always
    // do.
    EXPECT_FALSE(itemOn("- [ ] a #snooze/2001-01-01").isSnoozed());
    EXPECT_TRUE(itemOn("- [ ] a #snooze").isSnoozed());
}

TEST(Item, WakesTodayOnTheCalendarDayOfTheMoment)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const Calendar calendar(tokyo);
    const Item item = itemOn("- [ ] a #snooze/2025-03-07");
    // The whole local day counts, from its first minute to its last. An item can therefore be
    // awake by isSnoozed and still report that it wakes today.
    EXPECT_TRUE(item.wakesToday(at(tokyo, 2025, 3, 7, 0, 0), calendar));
    EXPECT_TRUE(item.wakesToday(at(tokyo, 2025, 3, 7, 23, 59), calendar));
    EXPECT_FALSE(item.wakesToday(at(tokyo, 2025, 3, 6, 23, 59), calendar));
    // 2025-03-06 20:00 UTC is already 7 March in Tokyo.
    EXPECT_TRUE(item.wakesToday(at(QTimeZone::utc(), 2025, 3, 6, 20, 0), calendar));
    // A default Calendar works in UTC, where this moment is still 6 March. The Tokyo calendar
    // above is nine hours ahead and already reads 05:00 on the 7th.
    EXPECT_FALSE(item.wakesToday(at(QTimeZone::utc(), 2025, 3, 6, 20, 0), Calendar()));
    // A bare snooze names no day, so there is no day on which it could wake.
    EXPECT_FALSE(itemOn("- [ ] a #snooze").wakesToday(at(tokyo, 2025, 3, 7, 9, 0), calendar));
    EXPECT_FALSE(itemOn("- [ ] a").wakesToday(at(tokyo, 2025, 3, 7, 9, 0), calendar));
}

TEST(Item, MentionsAndCategoriesOnceInFirstOrder)
{
    // Repeats are found without regard to letter case, and the first spelling is the one kept:
    // @ana after @Ana adds nothing.
    EXPECT_EQ(itemOn("- [ ] ask @Ana and @bo, then @ana and @Bo again").mentions(),
              (QStringList{"Ana", "bo"}));
    // An @ in the middle of a word, as in a mail address, starts no mention.
    EXPECT_EQ(itemOn("- [ ] mail ana@example.com").mentions(), QStringList());

    Item item = itemOn("- [ ] a #Work #todo #p1 #home #WORK");
    item.inheritedTags = tagsOf("## H #work #focus #errands");
    EXPECT_EQ(item.categoryTags(), (QStringList{"work", "home", "errands"}));
}

TEST(Item, DisplayText)
{
    struct Case {
        QString line;
        ItemSource source;
        std::optional<QString> patternText;
        QString display;
    };
    const ItemSource checkbox = ItemSource::taskFile(TaskShape::checkboxList);
    const ItemSource report = ItemSource::taskFile(TaskShape::headerReport);
    // A patternText, when set, is returned untouched, outer spaces included, and the line is
    // ignored. Otherwise list, comment and heading markers are removed, and in the checkbox row
    // runs of blanks and tabs shrink to one space. Strikethrough marks go from a checkbox line,
    // while a report heading keeps its ** and loses only the hashes at both ends. A report line
    // that is no heading is just trimmed.
    const std::vector<Case> cases = {
        {"- [ ] ~~Ship it~~ #todo", checkbox, std::nullopt, "Ship it #todo"},
        {"<!-- #todo fix intro -->", ItemSource::taggedLine(), std::nullopt, "#todo fix intro"},
        {"- [ ]   many    spaced\twords  ", checkbox, std::nullopt, "many spaced words"},
        {"## Release **v2** #todo ##", report, std::nullopt, "Release **v2** #todo"},
        {"  not a heading  ", report, std::nullopt, "not a heading"},
        {"TODO: captured", ItemSource::taggedLine(), QStringLiteral("  as captured "),
         "  as captured "},
        {"## Heading #idea", ItemSource::taggedHeading(), std::nullopt, "Heading #idea"},
    };
    for (const Case& c : cases) {
        Item item = itemOn(c.line);
        // Replaces the checkbox source set by itemOn. The form stays checkbox in each row, so the
        // differences in the results come from the text, the source and patternText.
        item.source = c.source;
        item.patternText = c.patternText;
        EXPECT_EQ(item.displayText(), c.display) << c.line.toStdString();
    }
}

TEST(Item, TaskTextCollectsBracketedTasks)
{
    struct Case {
        QString line;
        QString taskText;
    };
    const std::vector<Case> cases = {
        {"Notes (#todo send minutes) and [#todo book room]", s(u"send minutes \u00B7 book room")},
        {"Meeting (ask  #todo   about budget ) done", "ask about budget"},
        {"Done (#todone filed report)", "filed report"},
        {"Notes (#todo) only", "Notes (#todo) only"},
        {"after (closed) #todo here", "after (closed) #todo here"},
        {"no brackets #todo here", "no brackets #todo here"},
        {"(open #todo but never closed", "(open #todo but never closed"},
        {"(mismatched #todo here]", "(mismatched #todo here]"},
        {"[a) #todo b]", "[a) #todo b]"},
        {"(#idea not a todo)", "(#idea not a todo)"},
        {"(x #todo y) and #todo z", "x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemOn(c.line, "notes.md", ItemForm::line).taskText(), c.taskText)
            << c.line.toStdString();
}
