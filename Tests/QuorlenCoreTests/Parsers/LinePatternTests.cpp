/*
 * Pins user-written regular expressions that turn lines of a text file into items.
 * LinePattern::make compiles a source and insists on a group named `text`, and match then reads
 * that group and the optional `done` and `priority` groups from one line. PatternParser::parse
 * runs such a pattern over a whole document and adds what a single line cannot know: its section,
 * its anchor and the kind and status that tags give it.
 */
#include "Markdown/ItemText.h"
#include "Parsers/LinePattern.h"
#include "Parsers/PatternParser.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// A source that make rejects also ends in nullopt, so a test that cares about the reason has to
// call make itself.
std::optional<LinePattern::Match> matchLine(const QString& source, const QString& line)
{
    const auto pattern = LinePattern::make(source);
    if (!pattern) return std::nullopt;
    return LinePattern::match(line, pattern->compiled());
}

}  // namespace

TEST(LinePattern, MakingChecksCompilationAndTheTextGroup)
{
    const auto ok = LinePattern::make("(?<text>.+)");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->source(), "(?<text>.+)");

    // The group must exist under exactly this name: an unnamed group or `Text` compiles but is
    // refused with its own kind of problem, apart from a syntax error.
    const auto noText = LinePattern::make("(.+)");
    ASSERT_FALSE(noText.has_value());
    EXPECT_EQ(noText.error(), LinePattern::Problem::missingTextGroup());

    const auto wrongName = LinePattern::make("(?<Text>.+)");
    ASSERT_FALSE(wrongName.has_value());
    EXPECT_EQ(wrongName.error().kind, LinePattern::Problem::Kind::missingTextGroup);

    // The closing parenthesis is missing. The message is only checked for being there, as its
    // wording belongs to the regex engine.
    const auto broken = LinePattern::make("(?<text>.+");
    ASSERT_FALSE(broken.has_value());
    EXPECT_EQ(broken.error().kind, LinePattern::Problem::Kind::invalid);
    EXPECT_FALSE(broken.error().message.isEmpty());
}

TEST(LinePattern, MatchesTable)
{
    // A `text` of nullopt means that the line must not match at all, and the other expectations
    // are then skipped. Done holds the start, the exclusive end and the text of its group.
    struct Case {
        QString source;
        QString line;
        std::optional<QString> text;
        std::optional<LinePattern::Match::Done> done;
        std::optional<Priority> priority;
        bool isDone;
    };
    // The done group also matches a space, so a group that took part does not by itself mean done:
    // `  Buy milk` has Done{0, 1, " "} and is still open.
    const QString doneText = "^(?<done>[x ]) (?<text>.*)$";
    // The priority part is optional as a whole, so a line without parentheses still matches. A
    // word that names no priority, such as `high` or `p7`, gives none but does not spoil the
    // match.
    const QString withPriority = "^(?:\\((?<priority>[^)]*)\\) )?(?<text>.*)$";
    const std::vector<Case> cases = {
        {doneText, "x Buy milk", "Buy milk", LinePattern::Match::Done{0, 1, "x"}, std::nullopt,
         true},
        {doneText, "  Buy milk", "Buy milk", LinePattern::Match::Done{0, 1, " "}, std::nullopt,
         false},
        {doneText, "Buy milk", std::nullopt, std::nullopt, std::nullopt, false},
        // The first match anywhere when the whole line does not match.
        {"(?<text>TODO .*)", "see TODO fix it", "TODO fix it", std::nullopt, std::nullopt, false},
        // The whole-line attempt comes first: a lazy group takes the whole line.
        {"(?<text>.*?)", "abc", "abc", std::nullopt, std::nullopt, false},
        // A text group that took no part gives no match.
        {"(?<text>a)|b", "b", std::nullopt, std::nullopt, std::nullopt, false},
        {withPriority, "(1) Call", "Call", std::nullopt, Priority::p1, false},
        {withPriority, "(P1) Call", "Call", std::nullopt, Priority::p1, false},
        {withPriority, "(#p1) Call", "Call", std::nullopt, Priority::p1, false},
        {withPriority, "(p4) Call", "Call", std::nullopt, Priority::p4, false},
        {withPriority, "(high) Call", "Call", std::nullopt, std::nullopt, false},
        {withPriority, "(p7) Call", "Call", std::nullopt, std::nullopt, false},
        {withPriority, "Call", "Call", std::nullopt, std::nullopt, false},
        // Offsets are UTF-16 code units.
        {"^\\S+ (?<done>x) (?<text>.*)", QStringView(u"\U0001F600 x go").toString(), "go",
         LinePattern::Match::Done{3, 4, "x"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.source + " ~ " + c.line).toStdString());
        const auto m = matchLine(c.source, c.line);
        // Both sides must agree on whether there is a match before any group is read.
        ASSERT_EQ(m.has_value(), c.text.has_value());
        if (!m) continue;
        EXPECT_EQ(m->text, *c.text);
        EXPECT_EQ(m->done, c.done);
        EXPECT_EQ(m->priority, c.priority);
        EXPECT_EQ(m->isDone(), c.isDone);
    }
}

TEST(LinePattern, CatastrophicBacktrackingGivesNoMatch)
{
    // The final `!` keeps the run of `a` from reaching the end of the line, so nested repeats try
    // a huge number of ways to split 5,000 letters. The second and third expressions could still
    // match nothing at the very end of the line, and nullopt is required there too.
    const QString longLine = QString(5000, u'a') + u'!';
    for (const char* source :
         {"(?<text>(a+)+$)", "(?<text>(\\w+\\s?)*$)", "(?<text>(a|a)*$)", "(?<text>(.*a){12}$)"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(matchLine(source, longLine), std::nullopt);
    }
    // The same expression still matches a line it can match.
    ASSERT_TRUE(matchLine("(?<text>(a+)+$)", "aaa").has_value());
    EXPECT_EQ(matchLine("(?<text>(a+)+$)", "aaa")->text, "aaa");
}

TEST(LinePattern, SourcesWithTheirOwnStartOptionsStillMatch)
{
    // PCRE accepts options such as `(*UCP)` only at the very start of a pattern, so the whole-line
    // attempt must not be built by putting text in front of the source.
    const auto m = matchLine("(*UCP)(?<text>\\w+)", "hello");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->text, "hello");
}

TEST(PatternParser, ReadsMatchingBodyLines)
{
    const auto document = MarkdownDocument::fromLines({
        "---",                   // 0
        "x front matter",        // 1
        "---",                   // 2
        "# x Heading item",      // 3
        "x Buy milk",            // 4
        "  Call mum #p0",        // 5
        "   ",                   // 6  (text only spaces)
        "nothing here",          // 7
        "```",                   // 8
        "x in code",             // 9
        "```",                   // 10
        "  done thing #todone",  // 11
        "x idea #idea",          // 12
    });
    const auto pattern = LinePattern::make("^(?<done>[x ]) (?<text>.*)$");
    ASSERT_TRUE(pattern.has_value());
    const auto items = PatternParser::parse(document, "todo.txt", *pattern, ItemKind::todo);

    // "# x Heading item" does not match this pattern (the line starts with "#").
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].line, 4);
    EXPECT_EQ(items[0].status, ItemStatus::done);
    EXPECT_EQ(items[0].form, ItemForm::pattern);
    EXPECT_EQ(items[0].source, ItemSource::taskFile(TaskShape::pattern));
    // The item text comes from the group alone and keeps its tags, as `Call mum #p0` shows.
    EXPECT_EQ(items[0].patternText, "Buy milk");
    // The heading sets the section although it does not match the pattern itself.
    EXPECT_EQ(items[0].section, "x Heading item");
    // The anchor is built from the whole line, including the `x ` that the text group leaves out.
    EXPECT_EQ(items[0].anchor.text, ItemText::normalized(u"x Buy milk"));
    EXPECT_EQ(items[0].anchor.heading, "x Heading item");
    EXPECT_EQ(items[0].anchor.neighbours, Anchor::neighbourHash(document, 4));
    EXPECT_EQ(items[1].line, 5);
    EXPECT_EQ(items[1].status, ItemStatus::open);
    EXPECT_EQ(items[1].patternText, "Call mum #p0");
    // Line 6 matches with a text of one space: no item.
    EXPECT_EQ(items[2].line, 11);
    EXPECT_EQ(items[2].status, ItemStatus::done);  // through its tag, the done group blank
    EXPECT_EQ(items[3].line, 12);
    EXPECT_EQ(items[3].kind, ItemKind::idea);
}

TEST(PatternParser, HeadingsMatchAndSetTheSection)
{
    const auto document =
        MarkdownDocument::fromLines({"## TODO plan #p2", "TODO a", "TODO  ", "other"});
    const auto pattern = LinePattern::make("TODO (?<text>.*)");
    ASSERT_TRUE(pattern.has_value());
    const auto items = PatternParser::parse(document, "log.txt", *pattern, ItemKind::bug);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].line, 0);
    EXPECT_EQ(items[0].section, "TODO plan");
    EXPECT_EQ(items[0].patternText, "plan #p2");
    EXPECT_EQ(items[0].kind, ItemKind::bug);
    EXPECT_EQ(items[1].line, 1);
    EXPECT_EQ(items[1].section, "TODO plan");
}

TEST(PatternParser, PriorityGroupBecomesAnInheritedTagUnlessTheLineHasOne)
{
    // Three outcomes: `2` supplies p2, a `#p0` in the line beats the group, and `9` is no
    // priority, so the item is kept without one.
    const auto document = MarkdownDocument::fromLines({"2 Call", "2 Call #p0", "9 Call"});
    const auto pattern = LinePattern::make("^(?<priority>\\d) (?<text>.*)$");
    ASSERT_TRUE(pattern.has_value());
    const auto items = PatternParser::parse(document, "x.txt", *pattern, ItemKind::todo);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(items[0].inheritedTags.size(), 1u);
    // The inherited tag has an empty range, since no such tag is written in the line.
    EXPECT_EQ(items[0].inheritedTags[0], (Tag{"p2", Tag::Range{0, 0}}));
    EXPECT_EQ(items[0].priority(), Priority::p2);
    EXPECT_TRUE(items[1].inheritedTags.empty());
    EXPECT_EQ(items[1].priority(), Priority::p0);
    EXPECT_TRUE(items[2].inheritedTags.empty());
    EXPECT_EQ(items[2].priority(), std::nullopt);
}
