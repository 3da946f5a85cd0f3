/*
 * Runs the single-line edits of Mutator directly, without parsing a document. Each table row gives
 * a line, the facts of its item, a request and the expected new line or refusal sentence; run()
 * builds the item, calls the request and compares. Tags are extracted from the line itself, but
 * kind, status, form, path and source come from the row, so a row must set facts that fit its
 * text. Time is fixed, which keeps the snooze rows independent of the day the tests run.
 */
#include "Mutations/Mutator.h"
#include "Mutations/RefusalSentence.h"

#include "Tags/TagExtractor.h"

#include "Support/FixedClock.h"
#include "Support/TestText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The facts of an item that the edits read, set one by one: ItemFacts().form(...).kind(...).
struct ItemFacts {
    ItemForm form_ = ItemForm::line;
    ItemKind kind_ = ItemKind::todo;
    ItemStatus status_ = ItemStatus::open;
    QString path_ = QStringLiteral("notes.md");
    ItemSource source_ = ItemSource::taggedLine();
    // When set, the heading's name can appear in a refusal, as in "Its focus comes from its
    // heading, Launch."
    std::optional<QString> section_;
    QString inherited_;  // a text whose tags the item inherits
    // Child lines matter for headings: with children, a heading is not completed by itself.
    std::vector<qsizetype> childLines_;

    // Each setter changes a copy and returns it, leaving the object it was called on as it was.
    // Shared constants such as checkbox can therefore serve as the base of others and of single
    // rows.
    ItemFacts form(ItemForm v) const
    {
        ItemFacts c = *this;
        c.form_ = v;
        return c;
    }
    ItemFacts kind(ItemKind v) const
    {
        ItemFacts c = *this;
        c.kind_ = v;
        return c;
    }
    ItemFacts done() const
    {
        ItemFacts c = *this;
        c.status_ = ItemStatus::done;
        return c;
    }
    ItemFacts path(const QString& v) const
    {
        ItemFacts c = *this;
        c.path_ = v;
        return c;
    }
    ItemFacts source(ItemSource v) const
    {
        ItemFacts c = *this;
        c.source_ = v;
        return c;
    }
    ItemFacts section(const QString& v) const
    {
        ItemFacts c = *this;
        c.section_ = v;
        return c;
    }
    ItemFacts inherited(const QString& v) const
    {
        ItemFacts c = *this;
        c.inherited_ = v;
        return c;
    }
    ItemFacts children(std::vector<qsizetype> v) const
    {
        ItemFacts c = *this;
        c.childLines_ = std::move(v);
        return c;
    }
};

// Inherited tags are extracted from a heading text such as "## Work #p0" and kept apart from the
// line's own, because an edit can change only tags that stand on the line. Line index and anchor
// keep their defaults: the line is handed over beside the item, so nothing has to be located.
Item makeItem(const QString& text, const ItemFacts& spec)
{
    Item item;
    item.path = spec.path_;
    item.text = text;
    item.kind = spec.kind_;
    item.status = spec.status_;
    item.source = spec.source_;
    item.form = spec.form_;
    item.tags = TagExtractor::tags(text);
    item.inheritedTags = TagExtractor::tags(spec.inherited_);
    item.section = spec.section_;
    item.childLines = spec.childLines_;
    return item;
}

// Noon on 10 January 2025 in UTC. Against it 2025-03-07 lies ahead and 2020-01-01 has passed,
// which the snooze rows depend on.
const FixedClock& clock()
{
    static const FixedClock fixed(QDateTime(QDate(2025, 1, 10), QTime(12, 0), QTimeZone::utc()));
    return fixed;
}

const Calendar utc{QTimeZone::utc()};

using Request = std::function<Mutator::LineResult(const Item&, const MarkdownLine&)>;

// These wrappers give every edit the same two parameters, so one table type and one loop can run
// them all. Extra arguments, such as clock and calendar, are filled in here.
const Request complete = [](const Item& i, const MarkdownLine& l) {
    return Mutator::complete(i, l);
};
const Request reopen = [](const Item& i, const MarkdownLine& l) { return Mutator::reopen(i, l); };
const Request unfocus = [](const Item& i, const MarkdownLine& l) { return Mutator::unfocus(i, l); };
const Request makeTask = [](const Item& i, const MarkdownLine& l) {
    return Mutator::makeTask(i, l);
};
const Request unsnooze = [](const Item& i, const MarkdownLine& l) {
    return Mutator::unsnooze(i, l, clock(), utc);
};
// The value is captured by copy, since the parameter is gone by the time run() calls the request.
// An absent priority asks for the tag to be taken away.
Request priority(std::optional<Priority> p)
{
    return [p](const Item& i, const MarkdownLine& l) { return Mutator::setPriority(p, i, l); };
}
// An absent day asks for a snooze without a date, not for the end of one.
Request snooze(std::optional<SnoozeDay> day)
{
    return [day](const Item& i, const MarkdownLine& l) {
        return Mutator::snooze(i, l, day, clock(), utc);
    };
}
Request test(TestState state)
{
    return [state](const Item& i, const MarkdownLine& l) { return Mutator::setTest(state, i, l); };
}

// Constants in one source file are initialized from top to bottom, so each must stay below those
// it is built from: checkboxFile, then checkbox, then testLine and passedTest.
const ItemSource checkboxFile = ItemSource::taskFile(TaskShape::checkboxList);
const ItemFacts checkbox =
    ItemFacts().form(ItemForm::checkbox).path("TODO.md").source(checkboxFile);
const ItemFacts doneCheckbox = checkbox.done();
// Differs from checkbox in its path alone, and that is enough to make the line a test: the same
// edit on checkbox is refused with notTest.
const ItemFacts testLine = checkbox.path("TESTING.md");
const ItemFacts passedTest = testLine.done();
const ItemFacts tagged;
const ItemFacts doneTagged = ItemFacts().done();
const ItemFacts standalone = ItemFacts().form(ItemForm::headerStandalone).kind(ItemKind::bug);
const ItemFacts resolved = standalone.done();
const ItemFacts idea = ItemFacts().kind(ItemKind::idea);

struct Case {
    const char* name;
    QString line;
    ItemFacts spec;
    Request request;
    QString result;  // the new line, or the refusal's sentence
    // Rows that expect an edit leave this out; rows that expect a refusal must end with true, or
    // their sentence is compared as a line.
    bool refused = false;
};

// The fatal assertions return from this function, so the first row with the wrong kind of outcome
// ends the table, while a wrong text is reported and the loop goes on. They also guard the reads
// below them, as an expected holds either a value or an error.
void run(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const Item item = makeItem(c.line, c.spec);
        const Mutator::LineResult got =
            c.request(item, MarkdownLine(0, c.line, MarkdownLine::Region::body));
        if (c.refused) {
            // The message is evaluated only if the assertion fails, which is when there is a value
            // to read.
            ASSERT_FALSE(got.has_value()) << c.name << ": " << got->toStdString();
            EXPECT_EQ(got.error(), Refusal::notApplicable(c.result))
                << c.name << ": " << got.error().sentence().toStdString();
        } else {
            ASSERT_TRUE(got.has_value()) << c.name << ": " << got.error().sentence().toStdString();
            EXPECT_EQ(*got, c.result) << c.name;
        }
    }
}

}  // namespace

TEST(MutatorLineEdits, CompleteMarksTheLineDone)
{
    run({
        {"checkbox", "- [ ] buy milk", checkbox, complete, "- [x] buy milk"},
        {"todo tag", "Fix login #todo", tagged, complete, "Fix login #todone"},
        {"capitals and plural", "Ship it #TODO #todos", tagged, complete,
         "Ship it #TODONE #todones"},
        {"failing test", "- [ ] login works #fail", testLine, complete, "- [x] login works"},
        {"failing test with todo", "- [ ] step one #fail #todo", testLine, complete,
         "- [x] step one #todone"},
        {"plain bullet todo", "- call Sam", ItemFacts().form(ItemForm::plainBullet), complete,
         "- [x] call Sam"},
        {"plain bullet bug", "* crash", ItemFacts().form(ItemForm::plainBullet).kind(ItemKind::bug),
         complete, "* [x] crash"},
        {"plain bullet idea", "- a thought",
         ItemFacts().form(ItemForm::plainBullet).kind(ItemKind::idea), complete, "- ~~a thought~~"},
        {"todo marker", "TODO: call Ana", tagged, complete, "~~TODO: call Ana~~"},
        {"standalone heading", "## Login broken", standalone, complete,
         "## Login broken ✅ RESOLVED"},
        {"idea line", "A thought #p1", idea, complete, "~~A thought~~ #p1"},
        {"principle line", "Be kind", ItemFacts().kind(ItemKind::principle), complete,
         "~~Be kind~~"},
        {"done", "- [x] buy milk", doneCheckbox, complete, s(RefusalSentence::alreadyDone), true},
        {"heading with children", "## Launch #todo",
         ItemFacts().source(ItemSource::taggedHeading()).children({1, 2}), complete,
         s(RefusalSentence::completeChildrenOneByOne), true},
        {"nothing marks it", "Just words #p1", tagged, complete,
         s(RefusalSentence::nothingMarksTask), true},
    });
}

TEST(MutatorLineEdits, ReopenUndoesEachMark)
{
    run({
        {"resolved heading", "## Login broken ✅ **resolved**", resolved, reopen, "## Login broken"},
        {"resolved plain", "## Crash RESOLVED", resolved, reopen, "## Crash"},
        {"checkbox", "- [x] buy milk", doneCheckbox, reopen, "- [ ] buy milk"},
        {"checkbox struck todone", "- [x] ~~Fix login~~ #todone", doneCheckbox, reopen,
         "- [ ] Fix login #todo"},
        {"todone plural", "Ship it #TODONE #todones", doneTagged, reopen, "Ship it #TODO #todos"},
        {"struck", "~~Fix login~~ #todo", doneTagged, reopen, "Fix login #todo"},
        {"struck todone", "~~Fix login~~ #todone", doneTagged, reopen, "Fix login #todo"},
        {"heading todone with children", "## Launch #todone",
         ItemFacts().done().source(ItemSource::taggedHeading()).children({1}), reopen,
         "## Launch #todo"},
        {"open", "- [ ] buy milk", checkbox, reopen, s(RefusalSentence::alreadyOpen), true},
        {"done through children", "## Launch #todo",
         ItemFacts().done().source(ItemSource::taggedHeading()).children({1}), reopen,
         s(RefusalSentence::doneThroughChildren), true},
        {"heading not resolved", "## Crash", resolved, reopen,
         s(RefusalSentence::headingNotResolved), true},
        {"done through section", "- fix it", ItemFacts().form(ItemForm::plainBullet).done(), reopen,
         s(RefusalSentence::doneThroughSection), true},
    });
}

TEST(MutatorLineEdits, SetPriority)
{
    // The first priority tag is rewritten in place, keeping its capitals, and the others are
    // removed. That is why "#p1 #p1" with p1 requested is an edit, not a refusal: the second tag
    // still has to go. Taking away needs a tag on the line; one inherited from a heading is
    // refused. The literal "Already #p1." checks the wording that the row above takes from the
    // same helper as the code.
    run({
        {"replace two", "Fix login #p1 #p2", tagged, priority(Priority::p3), "Fix login #p3"},
        {"capitals", "Fix login #P1", tagged, priority(Priority::p2), "Fix login #P2"},
        {"append", "Fix login", tagged, priority(Priority::p0), "Fix login #p0"},
        {"take away", "Fix #p1 login #p2", tagged, priority(std::nullopt), "Fix login"},
        {"already", "Fix login #p1", tagged, priority(Priority::p1),
         s(RefusalSentence::alreadyPriority(u"p1")), true},
        {"already literal", "Fix login #p1", tagged, priority(Priority::p1), "Already #p1.", true},
        {"two, one requested", "Fix #p1 #p1", tagged, priority(Priority::p1), "Fix #p1"},
        {"inherited", "Fix login", ItemFacts().inherited("## Work #p0"), priority(std::nullopt),
         s(RefusalSentence::priorityFromHeading), true},
        {"none", "Fix login", tagged, priority(std::nullopt), s(RefusalSentence::noPriority), true},
    });
}

TEST(MutatorLineEdits, SnoozeAndUnsnooze)
{
    // Tags such as #Future and #snoozed count as snoozes. The first is rewritten where it stands
    // and the rest are removed, so "Fix #Future login #snoozed" keeps its date before "login". A
    // request is refused as already met only if the day agrees too: undated and dated are
    // different states, and each can be turned into the other. A snooze whose day has passed no
    // longer counts, so ending it is refused even though the tag is there.
    const SnoozeDay march7{2025, 3, 7};
    run({
        {"date an undated snooze", "Fix login #snooze", tagged, snooze(march7),
         "Fix login #snooze/2025-03-07"},
        {"undate a dated snooze", "Fix login #snooze/2025-03-07", tagged, snooze(std::nullopt),
         "Fix login #snooze"},
        {"append", "Fix login", tagged, snooze(std::nullopt), "Fix login #snooze"},
        {"append dated", "Fix login", tagged, snooze(march7), "Fix login #snooze/2025-03-07"},
        {"keep first only", "Fix #Future login #snoozed", tagged, snooze(march7),
         "Fix #snooze/2025-03-07 login"},
        {"already", "Fix login #snooze", tagged, snooze(std::nullopt),
         s(RefusalSentence::alreadySnoozed), true},
        {"already dated", "Fix login #snooze/2025-03-07", tagged, snooze(march7),
         "Already snoozed until 2025-03-07.", true},
        {"heading snoozed", "Fix login", ItemFacts().inherited("## Later #snooze"),
         snooze(std::nullopt), s(RefusalSentence::headingSnoozed), true},
        {"unsnooze", "Fix login #snooze/2025-03-07 now", tagged, unsnooze, "Fix login now"},
        {"unsnooze passed day", "Fix login #snooze/2020-01-01", tagged, unsnooze,
         s(RefusalSentence::notSnoozed), true},
        {"unsnooze not snoozed", "Fix login", tagged, unsnooze, s(RefusalSentence::notSnoozed),
         true},
        {"unsnooze heading", "Fix login", ItemFacts().inherited("#snooze"), unsnooze,
         s(RefusalSentence::headingSnoozed), true},
    });
}

TEST(MutatorLineEdits, UnfocusAndMakeTask)
{
    run({
        {"unfocus", "Ship #focus it", tagged, unfocus, "Ship it"},
        {"not focus", "Ship it", tagged, unfocus, s(RefusalSentence::notFocus), true},
        {"focus from heading", "Ship it", ItemFacts().inherited("#focus"), unfocus,
         s(RefusalSentence::focusFromHeading), true},
        {"focus from section", "Ship it", ItemFacts().section("Launch").inherited("#focus"),
         unfocus, "Its focus comes from its heading, Launch.", true},
        {"idea", "Great idea #idea", idea, makeTask, "Great idea #todo"},
        {"ideas", "Great #IDEAS and #ideation", idea, makeTask, "Great #TODOS and #todo"},
        {"idea from file kind", "- [ ] Great idea",
         ItemFacts().form(ItemForm::checkbox).kind(ItemKind::idea), makeTask,
         "- [ ] Great idea #todo"},
        {"not idea", "Fix login #todo", tagged, makeTask, s(RefusalSentence::notIdea), true},
    });
}

TEST(MutatorLineEdits, SetTest)
{
    // Two marks encode the three results: a ticked box is a pass, an empty box with #fail a
    // failure, and an empty box alone a test not run. Each change must set both, so failing a
    // passed test clears the tick and appends #fail, and passing a failed one ticks the box and
    // removes the tag. Asking for the state already shown is refused with its own sentence.
    run({
        {"fail a pass", "- [x] login works", passedTest, test(TestState::fail),
         "- [ ] login works #fail"},
        {"not run a fail", "- [ ] login works #fail", testLine, test(TestState::notRun),
         "- [ ] login works"},
        {"pass a fail", "- [ ] login works #fail", testLine, test(TestState::pass),
         "- [x] login works"},
        {"pass", "- [ ] login works", testLine, test(TestState::pass), "- [x] login works"},
        {"fail a bang box", "- [!] login works", testLine, test(TestState::pass),
         "- [x] login works"},
        {"not a test file", "- [ ] login works", checkbox, test(TestState::pass),
         s(RefusalSentence::notTest), true},
        {"already not run", "- [ ] a", testLine, test(TestState::notRun),
         s(RefusalSentence::testNotRun), true},
        {"already passed", "- [x] a", passedTest, test(TestState::pass),
         s(RefusalSentence::testPassed), true},
        {"already failed", "- [ ] a #fail", testLine, test(TestState::fail),
         s(RefusalSentence::testFailed), true},
    });
}
