#include "Text/TextLines.h"

#include "Text/LineSplit.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Line = TextLines::Line;

}  // namespace

TEST(TextLines, SplitsKeepingEveryTerminator)
{
    struct Case {
        QString text;
        std::vector<Line> lines;
        bool bom;
    };
    const std::vector<Case> cases = {
        {QString(), {}, false},
        {s(u"\uFEFF"), {}, true},
        {QStringLiteral("a"), {Line("a", "")}, false},
        {QStringLiteral("a\n"), {Line("a", "\n")}, false},
        {QStringLiteral("\n"), {Line("", "\n")}, false},
        {QStringLiteral("a\r\r\nb"), {Line("a", "\r"), Line("", "\r\n"), Line("b", "")}, false},
        {QStringLiteral("x\r"), {Line("x", "\r")}, false},
        {s(u"\uFEFFa\uFEFF\n"), {Line(s(u"a\uFEFF"), "\n")}, true},
        // Form feed, vertical tab, NEL, LS and PS are content, not terminators.
        {s(u"a\f\v\u0085\u2028\u2029b\n"), {Line(s(u"a\f\v\u0085\u2028\u2029b"), "\n")}, false},
    };
    for (const Case& c : cases) {
        const TextLines lines(c.text);
        EXPECT_EQ(lines.lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(lines.hasBOM, c.bom) << c.text.toStdString();
        EXPECT_EQ(lines.text(), c.text) << "round trip of " << c.text.toStdString();
    }
}

TEST(TextLines, RoundTripsMixedTexts)
{
    const QStringList texts = {
        QStringLiteral("one\r\ntwo\nthree\rfour"),
        QStringLiteral("\n\n\r\n\r"),
        s(u"\uFEFF# T\u00EDtulo \U0001F600\r\n- [ ] task\r\n"),
        QStringLiteral("no final terminator"),
        QStringLiteral("\r\r\n\n\r"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(TextLines(text).text(), text);
    }
}

TEST(TextLines, EmptyTextFacts)
{
    const TextLines empty{QString()};
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.endsWithNewline());
    EXPECT_EQ(empty.newline(), "\n");
    EXPECT_EQ(empty.text(), "");
    EXPECT_TRUE(empty.contents().isEmpty());
}

TEST(TextLines, DominantTerminator)
{
    struct Case {
        const char* text;
        const char* newline;
    };
    const Case cases[] = {
        {"a\r\nb\r\nc\n", "\r\n"}, {"a\nb\r\n", "\n"}, {"a\rb\r\n", "\r"},
        {"a\nb\r", "\n"},          {"a", "\n"},        {"a\rb\rc\r\nd\n", "\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLines(QString::fromLatin1(c.text)).newline(), QString::fromLatin1(c.newline))
            << c.text;
    }
}

TEST(TextLines, ReplaceKeepsTheEndingRule)
{
    struct Case {
        const char* text;
        LineRange range;
        QStringList with;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Replacing the unterminated last line stays unterminated.
        {"a\nb", {1, 2}, {"B"}, "a\nB"},
        // Inserting after it terminates the old last line; the new last line has none.
        {"a\nb", {2, 2}, {"c"}, "a\nb\nc"},
        {"a\r\nb\r\n", {2, 2}, {"c", "d"}, "a\r\nb\r\nc\r\nd\r\n"},
        // Removing every line leaves nothing.
        {"a\nb\n", {0, 2}, {}, ""},
        {"a\nb", {0, 2}, {}, ""},
        // Inserting into the empty text: every line gets LF.
        {"", {0, 0}, {"x", "y"}, "x\ny\n"},
        // Removing the last line of an unterminated text: the new last line loses its LF.
        {"a\nb", {1, 2}, {}, "a"},
        {"a\nb\n", {0, 1}, {"1", "2"}, "1\n2\nb\n"},
        // Mixed file: untouched lines keep their own terminators.
        {"a\rb\r\nc\r\nd\n", {1, 2}, {"B"}, "a\rB\r\nc\r\nd\n"},
    };
    for (const Case& c : cases) {
        TextLines lines{QString::fromLatin1(c.text)};
        lines.replace(c.range, c.with);
        EXPECT_EQ(lines.text(), QString::fromLatin1(c.expected)) << c.text;
    }

    TextLines bom{s(u"\uFEFFa\n")};
    bom.replace({0, 1}, {});
    EXPECT_EQ(bom.text(), s(u"\uFEFF"));
}

TEST(TextLines, MoveKeepsTheEndingRule)
{
    struct Case {
        const char* text;
        LineRange range;
        qsizetype destination;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a\nb", {1, 2}, 0, "b\na"},
        {"a\nb\nc\n", {0, 1}, 3, "b\nc\na\n"},
        {"a\nb\nc", {0, 1}, 3, "b\nc\na"},
        {"a\nb\nc\nd\n", {1, 3}, 4, "a\nd\nb\nc\n"},
        {"a\nb\nc\nd\n", {2, 4}, 0, "c\nd\na\nb\n"},
        // Destination at the range's start or end changes nothing.
        {"a\nb\nc", {1, 2}, 1, "a\nb\nc"},
        {"a\nb\nc", {1, 2}, 2, "a\nb\nc"},
        {"a\r\nb\r\nc", {2, 3}, 0, "c\r\na\r\nb"},
    };
    for (const Case& c : cases) {
        TextLines lines{QString::fromLatin1(c.text)};
        lines.move(c.range, c.destination);
        EXPECT_EQ(lines.text(), QString::fromLatin1(c.expected))
            << c.text << " move " << c.range.lower << ".." << c.range.upper << " to "
            << c.destination;
    }
}

TEST(TextLines, SubscriptWriteKeepsTerminator)
{
    TextLines lines{QStringLiteral("a\r\nb\n")};
    lines[0] = QStringLiteral("changed");
    EXPECT_EQ(lines[0], "changed");
    EXPECT_EQ(lines.text(), "changed\r\nb\n");
}

TEST(TrimmingWhitespace, Cases)
{
    struct Case {
        QString input;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("\t a b \n"), QStringLiteral("a b")},
        {s(u"\u00A0x\u3000"), QStringLiteral("x")},
        {s(u"\u200Bx"), s(u"\u200Bx")},
        {s(u"\uFEFFx "), s(u"\uFEFFx")},
        {s(u" \t\u2028\u00A0\r\n"), QString()},
        {QString(), QString()},
        {QStringLiteral("a\r\n"), QStringLiteral("a")},
        // A whitespace scalar with a combining mark is one whitespace character.
        {s(u"x \u0301"), QStringLiteral("x")},
        {s(u"\u2003caf\u00E9\u202F"), s(u"caf\u00E9")},
        {QStringLiteral("  inner  space  "), QStringLiteral("inner  space")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmingWhitespace(c.input), c.expected) << c.input.toStdString();
    }
}

// Texts with line feeds only take a faster search; with every break written CR LF the same
// texts go the general way, and both must give the same pieces.
// Line feeds are looked for eight units at a time up to the first carriage return, and the text
// is read unit by unit from there: the lines are the same as if it were read so throughout.
TEST(LineSplit, LineFeedsThenCarriageReturns)
{
    EXPECT_EQ(LineSplit::strings(u"first line\nsecond line, longer\r\nthird\rfourth\n\nlast"),
              QStringList({"first line", "second line, longer", "third", "fourth", "", "last"}));
    EXPECT_EQ(LineSplit::strings(u"a\nb\n\r", {.empty = LineSplit::Empty::notLast}),
              QStringList({"a", "b", ""}));
    EXPECT_EQ(LineSplit::strings(u"\n\n\r\r\n", {.empty = LineSplit::Empty::dropped}),
              QStringList());
}

TEST(LineSplit, LineFeedsAloneSplitAsEveryBreak)
{
    using LineSplit::Empty;
    struct Case {
        QString text;
        Empty empty;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"", Empty::kept, {""}},
        {"", Empty::notLast, {}},
        {"a\n", Empty::kept, {"a", ""}},
        {"a\n", Empty::notLast, {"a"}},
        {"\n\na\n\nb", Empty::kept, {"", "", "a", "", "b"}},
        {"\n\na\n\nb", Empty::notLast, {"", "", "a", "", "b"}},
        {"\n\na\n\nb\n\n", Empty::dropped, {"a", "b"}},
        {"one\ttwo\u000Bthree\u2028four", Empty::kept, {"one\ttwo\u000Bthree\u2028four"}},
    };
    for (const Case& c : cases) {
        QString crlf = c.text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        for (const QString& text : {c.text, crlf}) {
            EXPECT_EQ(LineSplit::strings(text, {.empty = c.empty}), c.lines) << text.toStdString();
            QStringList terminators;
            LineSplit::forEachLine(text, {.empty = c.empty}, [&](const LineSplit::Line& line) {
                terminators << line.terminator.toString();
            });
            EXPECT_EQ(terminators.size(), c.lines.size());
            if (!terminators.isEmpty() && !text.endsWith(u'\n')) {
                EXPECT_EQ(terminators.back(), QString()) << text.toStdString();
            }
        }
    }
}
