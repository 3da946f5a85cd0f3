/*
 * Applies mutations to whole documents and compares the complete new text together with the line
 * the edit names. An item is addressed by an anchor taken from an earlier parse or by its line
 * index. One table, cases(), feeds four tests, which run every row as it is, below inserted lines,
 * with other line endings, and with the item doubled or deleted. A new row must therefore hold
 * under all of these.
 */
#include "Mutations/Mutator.h"
#include "Mutations/RefusalSentence.h"

#include "Parsers/DocumentParser.h"

#include "Support/FixedClock.h"
#include "Support/Printers.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace quorlen {
// GoogleTest finds PrintTo through the namespace of its argument, so this overload has to stand in
// quorlen and not in the unnamed namespace below. It makes a failed comparison show the text and
// the line.
static void PrintTo(const Edit& e, std::ostream* os)
{
    *os << "Edit{\"" << e.text.toStdString() << "\", " << e.line << "}";
}
}  // namespace quorlen

namespace {

const FixedClock& fixedClock()
{
    static const FixedClock fixed(QDateTime(QDate(2025, 1, 10), QTime(12, 0), QTimeZone::utc()));
    return fixed;
}

const Calendar utc{QTimeZone::utc()};

// In "*.tasks" the done group captures one character, which an edit can exchange. In "*.wide" it
// captures two, so completing such a line is refused. The patterns are dereferenced unchecked and
// must be valid.
const std::vector<TaskFormat>& formats()
{
    static const std::vector<TaskFormat> custom = {
        TaskFormat(Glob("*.tasks"),
                   *LinePattern::make(QStringLiteral("^\\[(?<done>.)\\] (?<text>.+)$")),
                   ItemKind::todo),
        TaskFormat(Glob("*.wide"),
                   *LinePattern::make(QStringLiteral("^\\[(?<done>..)\\] (?<text>.+)$")),
                   ItemKind::todo),
    };
    return custom;
}

// Parses with the same formats that apply() is given, so that pattern lines are items here too.
// Asking for a line without an item records a failure and returns an empty anchor.
Anchor anchorOf(const QString& path, const QString& text, qsizetype line)
{
    for (const Item& item : DocumentParser::parse(text, path, formats(), {}).items) {
        if (item.line == line) return item.anchor;
    }
    ADD_FAILURE() << "no item on line " << line << " of " << path.toStdString();
    return Anchor{};
}

Mutator::Result byAnchor(const Mutation& mutation, const Anchor& anchor, const QString& text)
{
    return Mutator::apply(mutation, anchor, text, formats(), fixedClock(), utc);
}

// The last entry gets a line break as well, which unterminated() relies on.
QString lines(const QStringList& list)
{
    return list.join(u'\n') + u'\n';
}

struct Case {
    const char* name;
    QString path;
    QString before;  // LF-terminated; the item neither first nor last
    qsizetype line;
    Mutation mutation;
    QString after;
    // Index in the new text, counted from 0. It differs from line only when the item moves.
    qsizetype editLine;
};

// Opposite mutations share their texts: what reopening yields is the text that setting a priority
// starts from. An edit that appends has a partner that takes the same tag away, so each direction
// is checked against the other's wording.
std::vector<Case> cases()
{
    const QString tagged = lines({"Intro", "Fix login #todo", "Outro"});
    const QString tagLine = "Fix login #todo";
    const auto withLine = [&](const QString& line) { return lines({"Intro", line, "Outro"}); };
    const QString bugs = lines(
        {"# Bugs", "", "## Open", "", "### Crash", "Steps", "", "## Fixed", "", "_None yet_"});
    const QString triage = lines({"#triage", "", "- idea one", "- idea two"});
    // The comment leaves together with one of the two spaces around it, giving "Text more".
    const QString post = lines({"Intro", "", "Text <!-- fix link #todo --> more", "", "Outro"});
    return {
        {"complete a checkbox", "TODO.md",
         lines({"# Tasks", "", "- [ ] buy milk", "- [ ] call Sam"}), 2, Mutation::complete(),
         lines({"# Tasks", "", "- [x] buy milk", "- [ ] call Sam"}), 2},
        {"reopen", "notes.md", withLine("Fix login #todone"), 1, Mutation::reopen(), tagged, 1},
        {"set priority", "notes.md", tagged, 1, Mutation::setPriority(Priority::p1),
         withLine(tagLine + " #p1"), 1},
        {"take priority", "notes.md", withLine(tagLine + " #p2"), 1,
         Mutation::setPriority(std::nullopt), tagged, 1},
        {"snooze", "notes.md", tagged, 1, Mutation::snooze(SnoozeDay{2025, 3, 7}),
         withLine(tagLine + " #snooze/2025-03-07"), 1},
        {"unsnooze", "notes.md", withLine(tagLine + " #snooze"), 1, Mutation::unsnooze(), tagged,
         1},
        {"focus", "notes.md", tagged, 1, Mutation::focus(), withLine(tagLine + " #focus"), 1},
        {"unfocus", "notes.md", withLine(tagLine + " #focus"), 1, Mutation::unfocus(), tagged, 1},
        {"make task", "notes.md", withLine("Great idea #idea"), 1, Mutation::makeTask(),
         withLine("Great idea #todo"), 1},
        {"set test", "TESTING.md",
         lines({"# Tests", "", "- [ ] login works", "- [ ] logout works"}), 2,
         Mutation::setTest(TestState::fail),
         lines({"# Tests", "", "- [ ] login works #fail", "- [ ] logout works"}), 2},
        {"set triage", "inbox.md", triage, 2, Mutation::setTriage(TriageRecord::later()),
         lines({"#triage", "", "- idea one → Future", "- idea two"}), 2},
        {"complete in post", "post.md", post, 2, Mutation::completeInPost(),
         lines({"Intro", "", "Text more", "", "Outro"}), 2},
        {"complete a block", "BUGS.md", bugs, 4, Mutation::complete(),
         lines({"# Bugs", "", "## Open", "", "## Fixed", "", "### Crash", "Steps"}), 6},
        {"complete a pattern line", "a.tasks", lines({"Intro", "[ ] one", "[ ] two"}), 1,
         Mutation::complete(), lines({"Intro", "[x] one", "[ ] two"}), 1},
        {"reopen a pattern line", "a.tasks", lines({"Intro", "[x] one", "[ ] two"}), 1,
         Mutation::reopen(), lines({"Intro", "[ ] one", "[ ] two"}), 1},
    };
}

// Expects bare LF; a CRLF already in the text would gain a second CR. Conversion therefore comes
// once, before the final break is cut off.
QString crlf(QString text)
{
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
// Cuts two characters for CRLF and one otherwise. The text must end in a break, or a real
// character is lost.
QString unterminated(QString text)
{
    text.chop(text.endsWith(u"\r\n") ? 2 : 1);
    return text;
}

}  // namespace

TEST(Mutator, AppliesEveryMutationByAnchorAndByLine)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The anchor is taken from the text before the edit, so the lookup by anchor and the
        // lookup by line must arrive at the same item and the same result.
        const Anchor anchor = anchorOf(c.path, c.before, c.line);
        EXPECT_EQ(byAnchor(c.mutation, anchor, c.before), (Edit{c.after, c.editLine}));
        EXPECT_EQ(
            Mutator::apply(c.mutation, c.line, c.path, c.before, formats(), fixedClock(), utc),
            (Mutator::Result(Edit{c.after, c.editLine})));
    }
}

TEST(Mutator, RefindsTheItemAfterLinesWereInsertedAbove)
{
    const QString prefix = "Added later\n\n";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Anchor anchor = anchorOf(c.path, c.before, c.line);
        EXPECT_EQ(byAnchor(c.mutation, anchor, prefix + c.before),
                  (Edit{prefix + c.after, c.editLine + 2}));
    }
}

TEST(Mutator, RoundTripsTerminatorsAndByteOrderMark)
{
    const QString bom = QStringView(u"\uFEFF").toString();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The anchor comes from the LF text yet has to match in the CRLF and byte-order mark
        // variants, so neither may leak into an item's text or neighbours. For the moved block,
        // the missing final break must stay at the end of the document and not travel with a line.
        const Anchor anchor = anchorOf(c.path, c.before, c.line);
        EXPECT_EQ(byAnchor(c.mutation, anchor, crlf(c.before)), (Edit{crlf(c.after), c.editLine}))
            << "CRLF";
        EXPECT_EQ(byAnchor(c.mutation, anchor, unterminated(c.before)),
                  (Edit{unterminated(c.after), c.editLine}))
            << "no final line break";
        EXPECT_EQ(byAnchor(c.mutation, anchor, bom + unterminated(crlf(c.before))),
                  (Edit{bom + unterminated(crlf(c.after)), c.editLine}))
            << "byte-order mark, CRLF, no final line break";
    }
}

TEST(Mutator, RefusesAmbiguousForTwoIdenticalLinesAndMissingWhenGone)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Anchor anchor = anchorOf(c.path, c.before, c.line);
        // An extra blank line separates the copies. For the four-line checkbox text the second
        // item is at 2 + 4 + 1 = 7.
        const QString twice = c.before + "\n" + c.before;
        const auto ambiguous = byAnchor(c.mutation, anchor, twice);
        ASSERT_FALSE(ambiguous.has_value());
        ASSERT_TRUE(ambiguous.error().isAmbiguous());
        const auto& candidates = ambiguous.error().candidates();
        ASSERT_EQ(candidates.size(), 2u);
        EXPECT_EQ(candidates[0].line, c.line);
        EXPECT_EQ(candidates[1].line, c.line + TextLines(c.before).count() + 1);

        TextLines gone(c.before);
        // The range is half-open and covers just the item's line. What remains must give missing,
        // not an edit of a similar item next to it.
        gone.replace(LineRange{c.line, c.line + 1}, {});
        EXPECT_EQ(byAnchor(c.mutation, anchor, gone.text()),
                  std::unexpected(Refusal::missing(c.path)));
    }
}

TEST(Mutator, ByLineNeedsAnItemOnThatLine)
{
    const QString text = lines({"Fix login #todo", "", "Outro"});
    // A blank line, a line without a tag, one past the end and a negative index are all refused
    // alike, so a caller may pass an outdated index.
    for (const qsizetype line : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(-1)})
        EXPECT_EQ(Mutator::apply(Mutation::complete(), line, "notes.md", text, formats(),
                                 fixedClock(), utc),
                  std::unexpected(Refusal::missing("notes.md")));
}

TEST(Mutator, RefusesWithItsSentences)
{
    // If the mutation is applied after all, the new text is returned with a prefix, so the failed
    // comparison shows what was written.
    const auto refusal = [](const Mutation& m, const QString& path, const QString& text,
                            qsizetype line) {
        const auto result = Mutator::apply(m, line, path, text, formats(), fixedClock(), utc);
        return result ? QString("applied: ") + result->text : result.error().sentence();
    };
    EXPECT_EQ(refusal(Mutation::completeInPost(), "post.md", "Fix #todone\n", 0), "Already done.");
    EXPECT_EQ(refusal(Mutation::complete(), "a.tasks", "[x] one\n", 0), "Already done.");
    EXPECT_EQ(refusal(Mutation::reopen(), "a.tasks", "[ ] one\n", 0), "Already open.");
    EXPECT_EQ(refusal(Mutation::complete(), "a.wide", "[  ] one\n", 0),
              "Its format has no one-character done mark to change.");
    EXPECT_EQ(refusal(Mutation::setTriage(TriageRecord::later()), "notes.md", "Fix #todo\n", 0),
              "It isn't a triage item.");
    EXPECT_EQ(refusal(Mutation::focus(), "notes.md", "Fix #todo #focus\n", 0),
              "Already the focus.");
    // The block stands under "## Open", and that section, not a mark in its heading, makes it
    // open.
    EXPECT_EQ(
        refusal(Mutation::reopen(), "BUGS.md", lines({"## Open", "### Crash", "## Fixed"}), 1),
        "Already open.");
    EXPECT_EQ(refusal(Mutation::setPriority(Priority::p1), "notes.md", "Fix #todo #p1\n", 0),
              "Already #p1.");
    EXPECT_EQ(RefusalSentence::noPattern, u"Its format has no pattern.");
}

TEST(Mutator, PatternItemWithoutAPatternFormatIsRefused)
{
    // The item is built by hand because the two facts contradict each other: its form says
    // pattern, while the fallback format passed along has none. The edit must refuse and not look
    // for a done group.
    Item item;
    item.path = "a.tasks";
    item.form = ItemForm::pattern;
    item.text = "[ ] one";
    const TextLines text(u"[ ] one\n");
    const auto result = Mutator::apply(Mutation::complete(), item, text,
                                       MarkdownDocument::fromLines(text.contents()),
                                       TaskFormat::fallback(), fixedClock(), utc);
    EXPECT_EQ(result, std::unexpected(Refusal::notApplicable("Its format has no pattern.")));
}

TEST(Mutator, CompleteInPost)
{
    // Whether the comment is removed or the line is completed depends on where the task's own tag
    // stands, inside the comment or outside it. When a whole line goes, the edit must still name a
    // line, so the index is held within what is left: 1 becomes 0 in the last check.
    const auto apply = [](const QString& text, qsizetype line) {
        return Mutator::apply(Mutation::completeInPost(), line, "post.md", text, formats(),
                              fixedClock(), utc);
    };
    // Not in a comment: completed like any task.
    EXPECT_EQ(apply("Intro\nFix link #todo\n", 1),
              (Mutator::Result(Edit{"Intro\nFix link #todone\n", 1})));
    // A comment with another tag on the task's line is not the task.
    EXPECT_EQ(apply("Intro\nFix link #todo <!-- #p1 -->\n", 1),
              (Mutator::Result(Edit{"Intro\nFix link #todone <!-- #p1 -->\n", 1})));
    // The only line goes: the edit names line 0.
    EXPECT_EQ(apply("<!-- fix link #todo -->\n", 0), (Mutator::Result(Edit{"", 0})));
    // A removed last line: the edit names the new last line.
    EXPECT_EQ(apply("Intro\n<!-- fix link #todo -->", 1), (Mutator::Result(Edit{"Intro", 0})));
}

TEST(Mutator, FocusKeepsTrailingSpacesAndLineEditKeepsCrlf)
{
    // The text mixes both endings: the edited line keeps its CRLF and the next its LF. The tag
    // goes in before the two trailing spaces, which stay in front of the break.
    EXPECT_EQ(Mutator::apply(Mutation::focus(), 0, "notes.md", QString("Fix #todo  \r\nnext\n"),
                             formats(), fixedClock(), utc),
              (Mutator::Result(Edit{"Fix #todo #focus  \r\nnext\n", 0})));
}
