/*
 * Checks how QuestionList finds numbered questions in a copied agent message and writes the
 * answers back as text. parse() splits a copy into questions and an ordered list of parts, where a
 * part is either a heading or an index into the questions. The other tests take the steps on their
 * own: reading a numbered line, telling a heading from a wrapped line, and finding choices and the
 * recommended one. The last part of the path goes from a map of answers, keyed by question index,
 * to the reply text.
 */
#include "Clipboard/QuestionList.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Part = QuestionList::Part;

// Taking a QString lets the tests pass plain literals and joined strings alike.
std::optional<QuestionList> parse(const QString& text)
{
    return QuestionList::parse(text);
}

// The line that marks a copy as a question list. parse() keeps it unchanged as the caption.
const QString kMarker = s(u"\u2423\u2318 Questions \u00B7 review \u00B7 in ~/code/app");

std::vector<QString> texts(const QuestionList& list)
{
    std::vector<QString> out;
    for (const auto& q : list.questions) out.push_back(q.text);
    return out;
}

}  // namespace

namespace quorlen {
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads must
// stand in quorlen and not in the unnamed namespace above. The kind decides whether the index or
// the heading is the part's value.
void PrintTo(const QuestionList::Part& part, std::ostream* os)
{
    if (part.kind == QuestionList::Part::Kind::question)
        *os << "question(" << part.question << ")";
    else
        *os << "heading(" << part.heading.toStdString() << ")";
}
// An unset choice prints as a dash, so it can be told from a choice that is an empty string.
void PrintTo(const QuestionList::Answer& answer, std::ostream* os)
{
    *os << "answer(" << answer.choice.value_or("-").toStdString() << ", "
        << answer.note.toStdString() << ")";
}
}  // namespace quorlen

// Which copies read as question lists at all: a marker makes one question enough; without it
// two questions must ask something.
TEST(QuestionListTest, MarkerOrTwoQuestionsMakeAList)
{
    struct Case {
        QString text;
        bool list;
        size_t questions;
    };
    // Without the marker, numbered lines alone are not enough: the fourth row has three of them,
    // but just one ends in a question mark, so it is no list.
    const Case cases[] = {
        {kMarker + "\n\n1. Use the cache", true, 1},
        {"1. Use the cache", false, 0},
        {"1. Which store?\n2. Keep old files?", true, 2},
        {"1. Which store?\n2. Keep old files\n3. Ship it", false, 0},
        {"Intro line only", false, 0},
    };
    for (const Case& c : cases) {
        const auto list = parse(c.text);
        ASSERT_EQ(list.has_value(), c.list) << c.text.toStdString();
        if (!list) continue;
        EXPECT_EQ(list->questions.size(), c.questions);
    }
    const auto marked = parse(kMarker + "\n\n1. Use the cache");
    EXPECT_EQ(marked->caption, kMarker);
    EXPECT_TRUE(marked->isMarked());
    // The question is numbered 1 in the text but is part 0, since parts count from zero.
    EXPECT_EQ(marked->parts, std::vector<Part>{Part::makeQuestion(0)});
}

// A terminal copy carries the agent's message mark and two-space continuation lines; it reads
// as the same text written flush left.
TEST(QuestionListTest, TerminalCopyEqualsItsFlushForm)
{
    // The message mark and its blank take two columns, the same as the indent of the lines below,
    // so removing both leaves the flush text.
    const QString terminal =
        s(u"\u23FA Here are my questions about the\n"
          u"  storage layer:\n"
          u"\n"
          u"  1. Should we keep SQLite or plain files? We\n"
          u"  could do both.\n"
          u"  2. Is the cache (A) memory or (B) disk, recommended (B)?\n"
          u"  Storage:\n"
          u"  3. Anything else?");
    const QString flush =
        s(u"Here are my questions about the\n"
          u"storage layer:\n"
          u"\n"
          u"1. Should we keep SQLite or plain files? We\n"
          u"could do both.\n"
          u"2. Is the cache (A) memory or (B) disk, recommended (B)?\n"
          u"Storage:\n"
          u"3. Anything else?");
    const auto a = parse(terminal);
    const auto b = parse(flush);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(a->parts, (std::vector<Part>{Part::makeHeading("Here are my questions about the"),
                                           Part::makeHeading("storage layer:"),
                                           Part::makeQuestion(0), Part::makeQuestion(1),
                                           Part::makeHeading("Storage:"), Part::makeQuestion(2)}));
    // Flush, nothing indents further and the two lines stay apart; a first line at column 0
    // over lines indented by two merges.
    const auto merged =
        parse("Here are my questions about the\n  storage layer:\n  1. One?\n  2. Two?");
    // This differs from the terminal copy above by the missing message mark alone. That mark
    // counts as the first line's indent, so there no line stands further in than the first, while
    // here the second line does and joins it.
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->parts.front(),
              Part::makeHeading("Here are my questions about the storage layer:"));
    EXPECT_EQ(texts(*a),
              (std::vector<QString>{"Should we keep SQLite or plain files? We could do both.",
                                    "Is the cache (A) memory or (B) disk, recommended (B)?",
                                    "Anything else?"}));
    // Letters in round brackets are the choices, and the letter after the word "recommended" picks
    // one of them without adding a third.
    EXPECT_EQ(a->questions[1].choices, (QStringList{"A", "B"}));
    EXPECT_EQ(a->questions[1].recommended, QString("B"));
}

// Numbers are kept as written and parts index the list, never the number; an indented
// numbered line continues the question above it.
TEST(QuestionListTest, NumbersAreKeptAndPartsIndexTheList)
{
    // The third line has a number and a blank like a real question, and only its indent makes it
    // part of the second. The question numbered 4 therefore sits at index 2.
    const auto list = parse("1. First?\n1. Again?\n   2. still the second\n4. Last?");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->questions.size(), 3u);
    EXPECT_EQ(list->questions[0].number, 1);
    EXPECT_EQ(list->questions[1].number, 1);
    EXPECT_EQ(list->questions[2].number, 4);
    EXPECT_EQ(list->questions[1].text, "Again? 2. still the second");
    EXPECT_EQ(list->parts, (std::vector<Part>{Part::makeQuestion(0), Part::makeQuestion(1),
                                              Part::makeQuestion(2)}));
}

// What follows a question: a lower-case line continues it, a heading-shaped line after a
// question mark starts a heading, and after a blank line an unnumbered line is always a heading.
TEST(QuestionListTest, ContinuationsAndHeadings)
{
    struct Case {
        const char* after;
        std::vector<Part> parts;
        const char* first;
    };
    // The last row begins with a line break, which puts an empty line under the first question.
    // Its text is long and ends in a full stop, so it is not heading-shaped, and the empty line
    // alone makes it a heading.
    const Case cases[] = {
        {"and the rest", {Part::makeQuestion(0), Part::makeQuestion(1)}, "One? and the rest"},
        {"Storage:",
         {Part::makeQuestion(0), Part::makeHeading("Storage:"), Part::makeQuestion(1)},
         "One?"},
        {"\nAnd a closing thought here that runs on.",
         {Part::makeQuestion(0), Part::makeHeading("And a closing thought here that runs on."),
          Part::makeQuestion(1)},
         "One?"},
    };
    for (const Case& c : cases) {
        // Both fixed lines ask something, so the copy is a list without a marker whatever stands
        // between them.
        const QString text = "1. One?\n" + QString(c.after) + "\n2. Two?";
        const auto list = parse(text);
        ASSERT_TRUE(list) << text.toStdString();
        EXPECT_EQ(list->parts, c.parts) << text.toStdString();
        EXPECT_EQ(list->questions.front().text, c.first);
    }
}

TEST(QuestionListTest, NumberedLines)
{
    using N = QuestionList::Numbered;
    // A number takes a full stop or a closing bracket and then a blank. 3.Which lacks the blank,
    // 12345 has too many digits, and digits outside ASCII do not count even though Unicode calls
    // them digits.
    EXPECT_EQ(QuestionList::numbered(u"3. Which one?"), (N{3, "Which one?"}));
    EXPECT_EQ(QuestionList::numbered(u"12) Use both"), (N{12, "Use both"}));
    for (const char16_t* line : {u"3.Which", u"3 - x", u"12345. x", u"\u0663. Arabic digit"})
        EXPECT_FALSE(QuestionList::numbered(line)) << s(line).toStdString();
}

TEST(QuestionListTest, HeadingsAndWrapping)
{
    // Markup is taken off but the words and the colon stay. #tag has no blank after the sign, so
    // it is a word and not a heading mark.
    EXPECT_EQ(QuestionList::heading(u"## Storage"), "Storage");
    EXPECT_EQ(QuestionList::heading(u"**Storage**:"), "Storage:");
    EXPECT_EQ(QuestionList::heading(u"**Storage** (pick one)"), "Storage (pick one)");
    EXPECT_EQ(QuestionList::heading(u"#tag"), "#tag");
    EXPECT_TRUE(QuestionList::isHeadingShaped(u"Storage:"));
    EXPECT_TRUE(QuestionList::isHeadingShaped(u"\"Done\"_"));
    EXPECT_FALSE(QuestionList::isHeadingShaped(u"It is done."));
    // There is no closing full stop here: the line is refused for its length.
    EXPECT_FALSE(QuestionList::isHeadingShaped(u"one two three four five six seven"));
    // Two lower-case pieces join even though one of them ends in a full stop, while a label with a
    // colon or a # mark rules wrapping out.
    EXPECT_TRUE(QuestionList::isWrapped(u"storage layer", u"about the."));
    EXPECT_FALSE(QuestionList::isWrapped(u"Storage:", u"Which one?"));
    EXPECT_FALSE(QuestionList::isWrapped(u"# Next", u"and"));
}

// Choices and the recommended one, by the kinds of question an agent writes.
TEST(QuestionListTest, ShapeOfAQuestion)
{
    struct Case {
        const char16_t* text;
        QStringList choices;
        std::optional<QString> recommended;
    };
    // Letters must run from A without a gap: A then C gives A alone, and B then C gives nothing. A
    // letter named after "recommended" wins over the option the word stands in, so "(B) JSON,
    // recommended (A)" gives A. With no letter named, the option whose text holds the word is
    // taken, as with C: maybe. Yes and No are offered when the question opens with a verb such as
    // "Is" or "Should", also after a lead-in like "Deploy:".
    const Case cases[] = {
        {u"Which store? (A) SQLite (B) JSON, recommended (A)", {"A", "B"}, "A"},
        {u"Pick A: one or C: three", {"A"}, std::nullopt},
        {u"(B) one (C) two", {}, std::nullopt},
        {u"Should we ship it? Recommended: yes", {"Yes", "No"}, "Yes"},
        {u"Should we ship it (recommended: yes)?", {}, std::nullopt},
        {u"Is it ready to merge?", {"Yes", "No"}, std::nullopt},
        {u"Ready to merge?", {}, std::nullopt},
        {u"Deploy:  should we go ahead? recommended: no", {"Yes", "No"}, "No"},
        {u"Which do you prefer: tabs or spaces?", {"Tabs", "Spaces"}, std::nullopt},
        {u"Which cache? A: memory, B: disk. Recommended is the second, B", {"A", "B"}, "B"},
        {u"Keep it? A: yes B: no C: maybe \u2014 I\u2019d say recommended", {"A", "B", "C"}, "C"},
        {u"Cache (memory) or disk (SQLite)?", {"Cache (memory)", "Disk (SQLite)"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shape = QuestionList::shape(c.text);
        EXPECT_EQ(shape.choices, c.choices) << s(c.text).toStdString();
        EXPECT_EQ(shape.recommended, c.recommended) << s(c.text).toStdString();
    }
}

TEST(QuestionListTest, NamedOptions)
{
    struct Case {
        const char16_t* q;
        std::optional<QStringList> options;
    };
    // The rows carry no question mark, the same form lastAsked() returns below. A lead-in up to a
    // colon and an opening "Should we" are left out of the options, and the first letter of each
    // is raised. No value, unlike an empty list, says that the question names no options.
    const Case cases[] = {
        {u"Pick one: red, green or blue", QStringList{"Red", "Green", "Blue"}},
        {u"Tabs or spaces", QStringList{"Tabs", "Spaces"}},
        {u"Should we use SQLite or plain files", QStringList{"Use SQLite", "Plain files"}},
        {u"Rebase it, squash it, or merge it", QStringList{"Squash it", "Merge it"}},
        {u"Should I keep going or stop and write a summary for you first", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(QuestionList::named(c.q), c.options);
    // Of several sentences the last question counts, given back without its mark, so options named
    // in an earlier one do not leak into it.
    EXPECT_EQ(QuestionList::lastAsked(
                  u"Two things. Should we cache results? Keep old files or remove them?"),
              QString("Keep old files or remove them"));
}

// The answers text the session reads: its form is fixed exactly.
TEST(QuestionListTest, AnswersText)
{
    const auto list = parse(kMarker +
                            "\n1. Which? (A) x (B) y\n2. Is it ready?\n3. What else?"
                            "\n4. Anything?");
    ASSERT_TRUE(list);
    using A = QuestionList::Answer;
    // Keys are indexes and not question numbers, so key 0 answers question 1. Key 3 holds just
    // blanks and key 7 has no question, and neither gives a line.
    const QuestionList::Answers answers{
        {0, A{"B", ""}},
        {1, A{"Yes", "but only on macOS "}},
        {2, A{std::nullopt, "  Use the existing cache\n"}},
        {3, A{std::nullopt, "   "}},
        {7, A{"A", ""}},
    };
    // "Yes" is written in lower case while the letter B stays as it is. Notes are trimmed and
    // follow the choice after a comma, and the last line has no line break.
    EXPECT_EQ(list->answers(answers), "1. B\n2. yes, but only on macOS\n3. Use the existing cache");
    EXPECT_TRUE((A{std::nullopt, "   "}).isEmpty());
    EXPECT_EQ((A{"Yes", "  "}).text(), "yes");
    EXPECT_EQ(list->answers({}), "");
}

TEST(QuestionListTest, DefaultsAndLeadHeading)
{
    const QString text =
        "\n## Before we go on\n\n1. Should we ship it? Recommended: yes\n2. Tabs or spaces?";
    const auto list = parse(text);
    ASSERT_TRUE(list);
    // A question gets a default only from its recommended choice. The second one has the choices
    // Tabs and Spaces but recommends neither, so there is no entry for index 1.
    EXPECT_EQ(list->defaults(), (QuestionList::Answers{{0, {"Yes", ""}}}));
    // The caller passes the copied text in again, and the cut takes the heading together with the
    // empty lines around it.
    EXPECT_EQ(list->withoutLeadHeading(text),
              QString("1. Should we ship it? Recommended: yes\n2. Tabs or spaces?"));
    // No value, rather than the unchanged text, tells the caller that nothing was cut.
    EXPECT_EQ(parse(kMarker + "\nIntro\n1. One")->withoutLeadHeading(text), std::nullopt);
}

// A CR LF pair is two breaks, and every agent pattern tolerates text outside ASCII with
// positions counted in characters.
TEST(QuestionListTest, LinesAndCharacters)
{
    // Treating CR and LF as separate breaks is what leaves the empty string between a and b.
    EXPECT_EQ(QuestionList::lines(u"a\r\nb\u2028c"), (QStringList{"a", "", "b", "c"}));
    // Each accented letter is one character but two code units, so mixed counts would go wrong
    // here. In characters B stands at 19 and "recommended" at 24; in code units they stand at 27
    // and 33. Comparing 24 with 27 would place the word before B and pick A.
    const auto shape = QuestionList::shape(
        s(u"Which? A: e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301 B: x\u0301 "
          u"recommended"));
    EXPECT_EQ(shape.recommended, QString("B"));
}
