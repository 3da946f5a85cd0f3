/*
 * Checks the edits that turn one line of text into another, comparing whole results so that spaces
 * and tabs count too. Striking, unstriking and measuring the text span work on a MarkdownLine,
 * while appending, renaming and removing take the bare string. A tag carries its range within the
 * line it was extracted from, so the rename and removal tables look each tag up in the very line
 * they then cut.
 */
#include "Markdown/LineEdit.h"

#include "Tags/TagExtractor.h"

#include "Support/TestDocuments.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Matches the spelling without the "#", case included, and returns the first hit. A miss records a
// failure but does not stop the test, which goes on with an empty Tag.
Tag tagNamed(const QString& line, const QString& raw)
{
    for (const Tag& tag : TagExtractor::tags(line)) {
        if (tag.raw == raw) return tag;
    }
    ADD_FAILURE() << "no tag " << raw.toStdString() << " in " << line.toStdString();
    return Tag{};
}

}  // namespace

TEST(LineEdit, StrikesTheTextSpanThrough)
{
    const struct {
        QString line;
        QString struck;
    } cases[] = {
        {"- [ ] buy milk #p1", "- [ ] ~~buy milk~~ #p1"},
        {"  plain line  ", "  ~~plain line~~  "},
        {"- [ ] #p1 #todo", "- [ ] ~~~~#p1 #todo"},
        {"- [ ] #p1 call Sam #todo", "- [ ] ~~#p1 call Sam~~ #todo"},
        {"\tindented #a #b\t", "\t~~indented~~ #a #b\t"},
        {"- [ ] ~~done~~ #p1", "- [ ] ~~~~done~~~~ #p1"},  // no test first: a second pair
        {"", "~~~~"},
        {"1. [x] numbered", "1. [x] ~~numbered~~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineEdit::strikingThrough(body(c.line)), c.struck) << c.line.toStdString();
}

TEST(LineEdit, TextSpanLeavesOutMarkerIndentTrailingBlanksAndTrailingTags)
{
    // The marker fills offsets 0 to 5 and "Sam" ends at 17, so the half-open span is 6 to 18. A
    // line of blanks gives an empty span at its end, not at 0.
    const MarkdownLine line = body("- [ ] #p1 call Sam #todo");
    EXPECT_EQ(LineEdit::textSpan(line), (LineEdit::Span{6, 18}));
    EXPECT_EQ(LineEdit::textSpan(body("   ")), (LineEdit::Span{3, 3}));
    EXPECT_EQ(LineEdit::textSpan(body("word #tag more")), (LineEdit::Span{0, 14}));
}

TEST(LineEdit, UnstrikesOnlyAWrappedSpan)
{
    EXPECT_EQ(LineEdit::unstriking(body("- [ ] ~~buy milk~~ #p1")), QString("- [ ] buy milk #p1"));
    EXPECT_EQ(LineEdit::unstriking(body("~~~~")), QString(""));
    EXPECT_EQ(LineEdit::unstriking(body("  ~~a~~  ")), QString("  a  "));
    // No result means "not wrapped", which differs from the empty string that "~~~~" yields. Three
    // tildes cannot hold an opening and a closing pair.
    for (const QString line : {"~~~", "~~text~", "text", "- [ ] ~~a~~ b", ""})
        EXPECT_EQ(LineEdit::unstriking(body(line)), std::nullopt) << line.toStdString();
}

TEST(LineEdit, AppendsAfterTheLastNonWhitespace)
{
    const struct {
        QString line;
        QString result;
    } cases[] = {
        {"- [ ] task  ", "- [ ] task #focus  "},
        {"", "#focus"},
        {"   ", "#focus   "},
        {"task", "task #focus"},
        {"task\t\u00A0", "task #focus\t\u00A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineEdit::appending(c.line, u"#focus"), c.result) << c.line.toStdString();
}

TEST(LineEdit, RenamesKeepingAllCapitals)
{
    const struct {
        QString line;
        QString raw;
        QString result;
    } cases[] = {
        {"#TODO fix", "TODO", "#TODONE fix"}, {"#Todo fix", "Todo", "#todone fix"},
        {"#todo fix", "todo", "#todone fix"}, {"a #P1 b", "P1", "a #TODONE b"},
        {"a #p1 b", "p1", "a #todone b"},     {"x #ÉTÉ", "ÉTÉ", "x #TODONE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineEdit::renaming(c.line, tagNamed(c.line, c.raw), u"todone"), c.result)
            << c.line.toStdString();
}

TEST(LineEdit, RemovesTagsWithOneNeighbouringSpace)
{
    // Only a space goes with the tag, never a tab. With two spaces on each side, one of the four
    // is taken and three stay.
    const struct {
        QString line;
        QStringList raws;
        QString result;
    } cases[] = {
        {"a #p1 b", {"p1"}, "a b"},       {"#p1 task", {"p1"}, "task"},
        {"task #p1", {"p1"}, "task"},     {"#p1", {"p1"}, ""},
        {"a\t#p1", {"p1"}, "a\t"},        {"x #p1 #p2", {"p1", "p2"}, "x"},
        {"x #p1 #p2", {"p2", "p1"}, "x"}, {"a  #p1  b", {"p1"}, "a   b"},
        {"#p1\tb", {"p1"}, "\tb"},
    };
    for (const auto& c : cases) {
        std::vector<Tag> tags;
        for (const QString& raw : c.raws) tags.push_back(tagNamed(c.line, raw));
        EXPECT_EQ(LineEdit::removing(c.line, tags), c.result) << c.line.toStdString();
    }
}

TEST(LineEdit, RemovingTheSameTagTwiceOrAStaleRangeCutsNothingElse)
{
    const QString line = "keep #p1 words";
    const Tag tag = tagNamed(line, "p1");
    EXPECT_EQ(LineEdit::removing(line, std::vector<Tag>{tag, tag}), QString("keep words"));
    // The range starts at offset 5, beyond the two characters here, so nothing is cut.
    EXPECT_EQ(LineEdit::removing(u"ab", std::vector<Tag>{tag}), QString("ab"));
}

TEST(LineEdit, TrimsTrailingWhitespaceOfAnyKind)
{
    EXPECT_EQ(trimmingTrailingWhitespace(u"a b \t\r\n"), QString("a b"));
    EXPECT_EQ(trimmingTrailingWhitespace(u" \u2003\u3000"), QString());
    EXPECT_EQ(trimmingTrailingWhitespace(u"x\u00A0\u2028"), QString("x"));
    EXPECT_EQ(trimmingTrailingWhitespace(u" a\u200B"), QString(" a\u200B"));
}

TEST(LineEdit, ACutThroughASurrogatePairLeavesAReplacementCharacter)
{
    // A range that splits "😀" (two code units) must not leave half a pair behind.
    const QString line = QStringView(u"a\U0001F600b").toString();
    // The pair fills units 1 and 2. Replacing 2 to 3 strands the unit at 1, which becomes U+FFFD.
    EXPECT_EQ(LineEdit::renaming(line, Tag{"x", {2, 3}}, u"y"),
              QStringView(u"a\uFFFD#yb").toString());
}
