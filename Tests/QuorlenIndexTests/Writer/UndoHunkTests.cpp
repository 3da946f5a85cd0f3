/*
 * Checks how a change is taken back in a text that has been edited since. The reversal compares
 * original with written to find the changed lines, looks for them with their neighbours in the
 * current text, and restores just those lines. It gives no result when the place is missing or
 * ambiguous.
 */
#include "Writer/UndoHunk.h"
#include "WriterTestSupport.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace quorlen::test;

namespace {

struct HunkCase {
    const char* name;
    QString original;
    QString written;
    QString current;
    // An empty optional means that the reversal must refuse, which differs from returning the text
    // unchanged.
    std::optional<QString> expected;
};

TEST(UndoHunk, TakesBackOnlyTheChangesLines)
{
    const QString abc = text({"a", "b", "c"});
    const QString aBc = text({"a", "B", "c"});
    // In the first case a, B, c is found one line lower, so B becomes b and x stays. A change
    // touching the first or last line is tied to that end of the text: with x above A, or z below
    // B, it is refused even though the lines still occur.
    const std::vector<HunkCase> cases = {
        {"a line added above", abc, aBc, text({"x", "a", "B", "c"}), text({"x", "a", "b", "c"})},
        {"the pattern found twice", abc, aBc, text({"a", "B", "c", "y", "a", "B", "c"}),
         std::nullopt},
        {"an edit on the first line, a line added above", text({"a", "b"}), text({"A", "b"}),
         text({"x", "A", "b"}), std::nullopt},
        {"an edit on the first line, lines added below", text({"a", "b"}), text({"A", "b"}),
         text({"A", "b", "z"}), text({"a", "b", "z"})},
        {"an edit on the last line, lines appended", text({"a", "b"}), text({"a", "B"}),
         text({"a", "B", "z"}), std::nullopt},
        {"appended below a change with a following line", abc, aBc, text({"a", "B", "c", "z"}),
         text({"a", "b", "c", "z"})},
        {"no line changed", abc, abc, abc, std::nullopt},
        {"the changed line edited again", abc, aBc, text({"a", "BB", "c"}), std::nullopt},
        {"a removed line comes back", abc, text({"a", "c"}), text({"x", "a", "c"}),
         text({"x", "a", "b", "c"})},
        {"CRLF kept", QStringLiteral("a\r\nb\r\nc\r\n"), QStringLiteral("a\r\nB\r\nc\r\n"),
         QStringLiteral("x\r\na\r\nB\r\nc\r\n"), QStringLiteral("x\r\na\r\nb\r\nc\r\n")},
        {"byte-order mark kept", QStringLiteral("\uFEFFa\nb\nc\n"),
         QStringLiteral("\uFEFFa\nB\nc\n"), QStringLiteral("\uFEFFa\nB\nc\nz\n"),
         QStringLiteral("\uFEFFa\nb\nc\nz\n")},
    };
    for (const HunkCase& each : cases) {
        EXPECT_EQ(UndoHunk::reverse(each.original, each.written, each.current), each.expected)
            << each.name;
    }
}

}  // namespace
