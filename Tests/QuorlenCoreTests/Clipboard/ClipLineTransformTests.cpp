/*
 * Pins down the transforms that work on lines: splitting, trimming line ends, removing shell
 * prompts, removing indentation and joining wrapped lines, plus the test for line art. Most cases
 * are tables of input and exact expected output, with the input printed on failure. The parts
 * depend on each other in places: text that counts as line art, for example, is unwrapped without
 * added blank lines.
 */
#include "Clipboard/ClipTransform.h"
#include "Clipboard/UnindentMode.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

QStringList L(std::initializer_list<const char16_t*> lines)
{
    QStringList out;
    for (const char16_t* l : lines) out.append(s(l));
    return out;
}

}  // namespace

TEST(ClipLines, SplitsAtEveryLineBreakKind)
{
    // A CR LF pair is one break and a lone CR is one too. Breaks separate lines rather than end
    // them, so empty text gives one empty line and a final break gives an empty last line.
    EXPECT_EQ(ClipTransforms::lines(u"a\r\nb\rc"), L({u"a", u"b", u"c"}));
    EXPECT_EQ(ClipTransforms::lines(u""), L({u""}));
    EXPECT_EQ(ClipTransforms::lines(u"a\n"), L({u"a", u""}));
    // The first CR stands alone and the second pairs with the LF: two breaks, so three lines.
    EXPECT_EQ(ClipTransforms::lines(u"\r\r\n"), L({u"", u"", u""}));
}

TEST(ClipLines, TrimTrailingAndLoneNewline)
{
    // Spaces, tabs and a line feed are trimmed from the end, but a CR or a CR LF pair stops the
    // trimming, so "a \r\n" keeps even its space. A no-break space stops it as well.
    const std::vector<std::pair<const char16_t*, const char16_t*>> trims = {
        {u"a \t\n", u"a"},
        {u"a\r", u"a\r"},
        {u"a \r\n", u"a \r\n"},
        {u"  a b  ", u"  a b"},
        {u"a\u00A0", u"a\u00A0"},
        {u"a \u0301", u"a \u0301"},  // a space carrying a mark is no space
        {u"", u""},
    };
    for (const auto& [in, out] : trims)
        EXPECT_EQ(ClipTransforms::trimTrailing(in), s(out)) << s(in).toStdString();

    // A single final break is dropped, whether LF, CR LF or U+2028. Two in a row are left as they
    // are, not reduced to one.
    const std::vector<std::pair<const char16_t*, const char16_t*>> drops = {
        {u"word\n", u"word"},   {u"word\n\n", u"word\n\n"},
        {u"word\r\n", u"word"}, {u"word\r\n\r\n", u"word\r\n\r\n"},
        {u"\n", u""},           {u"word\u2028", u"word"},
        {u"word", u"word"},     {u"", u""},
    };
    for (const auto& [in, out] : drops) {
        EXPECT_EQ(ClipTransforms::droppingLoneNewline(in), s(out)) << s(in).toStdString();
    }
}

TEST(ClipLines, StripPrompts)
{
    // A prompt is a "$", "%" or ">" followed by a space, and the indentation before it goes too.
    // "$HOME" has no space after the sign, and in ">>> x" another ">" follows the first, so both
    // stay.
    EXPECT_EQ(ClipTransforms::stripPrompts(u"$ ls -la\n  % make\n$HOME\n>>> x\n> quoted"),
              u"ls -la\nmake\n$HOME\n>>> x\nquoted");
    // Lines without a prompt are kept, but the text is joined again with plain line feeds.
    EXPECT_EQ(ClipTransforms::stripPrompts(u"a\r\n$ b"), u"a\nb");
}

TEST(UnindentModeTest, Vocabulary)
{
    EXPECT_EQ(UnindentMode(UnindentMode::common).title(), u"Unindent");
    EXPECT_EQ(UnindentMode(UnindentMode::ignoringFirstLine).title(), u"Unindent \u21B3");
    EXPECT_EQ(UnindentMode(UnindentMode::flush).title(), u"Flush");
    // The modes form a ring: three steps lead back to the start.
    EXPECT_EQ(UnindentMode(UnindentMode::common).next(), UnindentMode::ignoringFirstLine);
    EXPECT_EQ(UnindentMode(UnindentMode::ignoringFirstLine).next(), UnindentMode::flush);
    EXPECT_EQ(UnindentMode(UnindentMode::flush).next(), UnindentMode::common);
    for (auto m : UnindentMode::allCases())
        EXPECT_EQ(UnindentMode::fromRaw(UnindentMode(m).toRaw()), m);
    EXPECT_EQ(UnindentMode(UnindentMode::ignoringFirstLine).toRaw(), u"ignoringFirstLine");
    // Raw names match by exact case.
    EXPECT_EQ(UnindentMode::fromRaw(u"Common"), std::nullopt);
}

TEST(UnindentModeTest, ApplyInEachMode)
{
    struct Case {
        UnindentMode mode;
        const char16_t* in;
        const char16_t* out;
    };
    // Blank lines do not count towards the shared indentation: in the second case the line of two
    // spaces does not lower the four shared by a and b, and it comes out empty. When the first
    // line is ignored, indents of 8 and 10 lose 8 each, which leaves two spaces before c. Blank
    // lines at both ends and spaces at line ends go as well.
    const std::vector<Case> cases = {
        {UnindentMode::common, u"    a\n      b\n    c", u"a\n  b\nc"},
        {UnindentMode::common, u"    a\n  \n    b  \n", u"a\n\nb"},
        {UnindentMode::common, u"\n\n\t\ta\n\t\t\tb\n\n", u"a\n\tb"},
        {UnindentMode::ignoringFirstLine, u"first\n        b\n          c", u"first\nb\n  c"},
        {UnindentMode::flush, u"  a\n\t\t b\n      c", u"a\nb\nc"},
        {UnindentMode::common, u"   \n  ", u""},
        // A space carrying a combining mark is not indentation.
        {UnindentMode::flush, u"  \u0301x", u" \u0301x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.mode.apply(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(UnindentModeTest, TidyingAndTests)
{
    EXPECT_EQ(UnindentMode::tidied(L({u"", u"a  ", u"", u"b\t", u"", u""})), L({u"a", u"", u"b"}));
    // Nothing but blank lines gives an empty list, not a list with one empty string.
    EXPECT_EQ(UnindentMode::tidied(L({u" ", u""})), QStringList());
    // One final line break is still tidy; a second one makes an empty last line and is not.
    EXPECT_FALSE(UnindentMode::untidy(u"a\nb\n"));
    EXPECT_TRUE(UnindentMode::untidy(u"a\nb\n\n"));
    EXPECT_TRUE(UnindentMode::untidy(u"a \nb"));
    EXPECT_TRUE(UnindentMode::untidy(u"\na"));

    // Such text typically comes from a selection that began after the first line's indentation. A
    // first line that starts with a list marker, a number or "#" does not count, nor does an
    // indented one or a single line.
    const QStringList atMargin = L({u"first", u"        b", u"        c"});
    EXPECT_TRUE(UnindentMode::firstLineAtMargin(atMargin));
    EXPECT_FALSE(UnindentMode::firstLineAtMargin(L({u"- item", u"        b"})));
    EXPECT_FALSE(UnindentMode::firstLineAtMargin(L({u"#x", u"        b"})));
    EXPECT_FALSE(UnindentMode::firstLineAtMargin(L({u"12) x", u"        b"})));
    EXPECT_FALSE(UnindentMode::firstLineAtMargin(L({u"first"})));
    EXPECT_FALSE(UnindentMode::firstLineAtMargin(L({u" first", u"        b"})));

    EXPECT_TRUE(UnindentMode(UnindentMode::common).removes(L({u"  a", u"    b"})));
    // The first line has no indentation, so the lines share none and this mode has nothing to
    // remove. Ignoring the first line leaves 8 spaces to take away.
    EXPECT_FALSE(UnindentMode(UnindentMode::common).removes(atMargin));
    EXPECT_TRUE(UnindentMode(UnindentMode::ignoringFirstLine).removes(atMargin));
    EXPECT_FALSE(UnindentMode(UnindentMode::ignoringFirstLine).removes(L({u"    a"})));
    EXPECT_TRUE(UnindentMode(UnindentMode::flush).removes(atMargin));
    // Spaces on a blank line are not counted as indentation to remove.
    EXPECT_FALSE(UnindentMode(UnindentMode::flush).removes(L({u"a", u"   ", u"b"})));
}

TEST(ClipUnwrap, Blocks)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Lines of one paragraph join with a space, and a heading, list or fence is set off from
    // neighbouring prose by a blank line. An unmarked line after a list item joins that item, as
    // in "- b after". Either kind of fence marker closes an open fence: "~~~" ends the block begun
    // with backticks, so b and c behind it are joined. Indented lines at the very start are taken
    // as prose and lose their indentation.
    const std::vector<Case> cases = {
        {u"one\ntwo\n\nthree", u"one two\n\nthree"},
        {u"# Title\nbody", u"# Title\n\nbody"},
        {u"- a\n- b", u"- a\n- b"},
        {u"- item\n  more", u"- item more"},
        {u"> a\n> b", u"> a\n> b"},
        {u"para\n\n    code 1\n    code 2", u"para\n\n    code 1\n    code 2"},
        {u"    a\n    b", u"a b"},
        {u"```\nx  y\n\n- z\n```", u"```\nx  y\n\n- z\n```"},
        {u"```\na\n~~~\nb\nc", u"```\na\n~~~\n\nb c"},
        {u"text\n```\ncode\n```", u"text\n\n```\ncode\n```"},
        {u"intro\n- a\n- b\nafter", u"intro\n\n- a\n- b after"},
        {u"#word\nnext", u"#word next"},
        {u"####### seven\nnext", u"####### seven next"},
        {u"| a |\n| b |", u"| a |\n| b |"},
        {u"para\n    indented", u"para indented"},
        {u"  one  \n  two\n", u"one two\n"},
        {u"a\r\nb", u"a b"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipTransforms::unwrap(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(ClipUnwrap, CodeBlockAfterBlankLineKeepsItsLines)
{
    // An indented run counts as code when a blank line stands before it and each of its lines is
    // indented.
    EXPECT_EQ(ClipTransforms::unwrap(u"para\n\n    if x:\n        y()\n\n- item"),
              u"para\n\n    if x:\n        y()\n\n- item");
    // A line at the margin in the same run makes the run prose, not code.
    EXPECT_EQ(ClipTransforms::unwrap(u"para\n\n    if x:\n        y()\nend"),
              u"para\n\nif x: y() end");
}

TEST(ClipUnwrap, LineArtGetsNoInsertedBlankLines)
{
    // The arrow makes these two lines count as line art. Without it, as in "# Title\nbody" above,
    // a blank line would be put after the heading.
    EXPECT_EQ(ClipTransforms::unwrap(u"# A --> B\nbody"), u"# A --> B\nbody");
}

TEST(ClipLines, LooksLikeLineArt)
{
    // One line is not enough; the same arrow counts once a second line follows.
    EXPECT_FALSE(ClipTransforms::looksLikeLineArt(u"a --> b"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"a --> b\nc"));
    // A run of several spaces between words reads as columns. Spaces at the start or end of a line
    // do not, as the "a   \n   b" case shows.
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"name   size\nfoo    12"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"x\n| cell"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"+--+\n|  |"));
    EXPECT_FALSE(ClipTransforms::looksLikeLineArt(u"Some prose here.\nAnd more prose."));
    // A caret counts when it comes first on its line, like a pointer to the line above, but not
    // between two words.
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"a\n \n  ^ here"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"a\r\nb <-- c"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"a---+\nb"));
    EXPECT_FALSE(ClipTransforms::looksLikeLineArt(u"a\nb ^ c"));
    EXPECT_FALSE(ClipTransforms::looksLikeLineArt(u"a   \n   b"));
    EXPECT_FALSE(ClipTransforms::looksLikeLineArt(u"a -- b\nc - d"));
    EXPECT_TRUE(ClipTransforms::looksLikeLineArt(u"a\n\u00E9    \u00E8"));
}
