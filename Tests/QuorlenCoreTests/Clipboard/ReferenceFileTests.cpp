/*
 * Checks the Markdown file that ReferenceFile keeps saved copies in, one "##" section for each
 * copy. section(), newFile() and appending() write it, items() reads it back, and replacing()
 * swaps the section a test function picks. The main rule is that a body may hold headings and
 * fences of its own without breaking up the file, so the tests also run a difficult body through
 * save, read and replace.
 */
#include "Clipboard/ReferenceFile.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace quorlen::ReferenceFile {
// It must share the namespace of Item, or GoogleTest will not find it and prints raw bytes on a
// failure.
void PrintTo(const Item& item, std::ostream* os)
{
    *os << "{" << item.title.toStdString() << ", " << item.text.toStdString() << ", " << item.line
        << "}";
}
}  // namespace quorlen::ReferenceFile

namespace {

using ReferenceFile::Item;

std::vector<Item> items(const QString& text)
{
    return ReferenceFile::items(text);
}

}  // namespace

TEST(ReferenceFileTest, WritesSections)
{
    EXPECT_EQ(ReferenceFile::section(u"Build notes", u"make it\n\n\n"),
              "## Build notes\n\nmake it\n");
    EXPECT_EQ(ReferenceFile::section(u" \t\n", u"x"), "## Saved\n\nx\n");
    EXPECT_EQ(ReferenceFile::section(u"Two\nlines", u"x"), "## Two lines\n\nx\n");
    // A body line that starts with # at column 0 would read back as a heading, so the body gets a
    // fence of at least four backticks. The indented one below needs none.
    EXPECT_EQ(ReferenceFile::section(u"T", u"# Head\nbody"), "## T\n\n````\n# Head\nbody\n````\n");
    EXPECT_EQ(ReferenceFile::section(u"T", u"  # indented"), "## T\n\n  # indented\n");
    // A body with a long backtick run gets a longer fence; a tilde fence line is fenced too.
    EXPECT_EQ(ReferenceFile::section(u"T", u"`````\nx"), "## T\n\n``````\n`````\nx\n``````\n");
    EXPECT_EQ(ReferenceFile::section(u"T", u"~~~\nx"), "## T\n\n````\n~~~\nx\n````\n");
    EXPECT_EQ(ReferenceFile::newFile(u"A", u"alpha"), "# References\n\n## A\n\nalpha\n");
}

TEST(ReferenceFileTest, AppendsWithOneEmptyLine)
{
    // However many line breaks end the file, none or four, one empty line separates the sections.
    for (const char* before :
         {"# References\n\n## A\n\nalpha\n\n\n\n", "# References\n\n## A\n\nalpha"})
        EXPECT_EQ(ReferenceFile::appending(u"B", u"beta", QString(before)),
                  "# References\n\n## A\n\nalpha\n\n## B\n\nbeta\n");
    // An empty file gets just the section, without the "# References" line that newFile() writes.
    EXPECT_EQ(ReferenceFile::appending(u"B", u"beta", u""), "## B\n\nbeta\n");
}

TEST(ReferenceFileTest, ReadsSectionsAtTheirLines)
{
    EXPECT_EQ(items("# References\n\n## A\n\nalpha\n\n## B\nbeta"),
              (std::vector<Item>{{"A", "alpha", 2}, {"B", "beta", 6}}));
    // Only "##" at column 0 outside a fence starts a section; deeper, indented and fenced headings
    // remain body text.
    EXPECT_EQ(items("## A\n```\n## not a heading\n```\n### sub\n  ## indented\n"),
              (std::vector<Item>{{"A", "```\n## not a heading\n```\n### sub\n  ## indented", 0}}));
    EXPECT_EQ(items("## A\n~~~\n## no\n~~~").size(), 1u);
}

TEST(ReferenceFileTest, ReplacesOneSection)
{
    const QString file = "# References\n\n## A\n\nalpha\n\n## B\n\nbeta\n\n\n\n## C\n\ngamma\n";
    const auto middle =
        ReferenceFile::replacing(u"B2", u"new", file, [](const Item& i) { return i.title == "B"; });
    EXPECT_EQ(middle, QString("# References\n\n## A\n\nalpha\n\n## B2\n\nnew\n\n## C\n\ngamma\n"));
    const auto last = ReferenceFile::replacing(u"C2", u"end\n\n", file,
                                               [](const Item& i) { return i.title == "C"; });
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->endsWith("## C2\n\nend\n"));
    // When no section matches there is no result, and the new text is not appended instead.
    EXPECT_FALSE(ReferenceFile::replacing(u"x", u"y", file, [](const Item&) { return false; }));
}

// A saved copy that holds fence lines and heading lines of its own stays one section, and the
// sections after it keep their place, through a save, a read and a replace.
TEST(ReferenceFileTest, BodiesWithFencesAndHeadingsStayWhole)
{
    // The longest backtick run in the copy is four, so the saved fence needs five. The shorter
    // runs and the tildes inside then cannot close it.
    const QString copy = "before\n````\n## x\n```\ninside\n~~~~\nafter";
    QString file = ReferenceFile::newFile(u"Tricky", copy);
    file = ReferenceFile::appending(u"Next", u"plain", file);
    const auto read = items(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].title, "Tricky");
    EXPECT_EQ(read[0].text, "`````\n" + copy + "\n`````");
    // The line number is taken from the item itself, so this compares title and text alone.
    EXPECT_EQ(read[1], (Item{"Next", "plain", read[1].line}));

    // The added heading is the last line of the body, where it would show up as a third section if
    // replacing() did not fence the new text as well.
    const auto replaced = ReferenceFile::replacing(
        u"Tricky", copy + "\n## more", file, [](const Item& i) { return i.title == "Tricky"; });
    ASSERT_TRUE(replaced);
    const auto again = items(*replaced);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].title, "Next");
    EXPECT_EQ(again[1].text, "plain");
}

TEST(ReferenceFileTest, DefaultTitle)
{
    // Sixty characters are the limit: a title of exactly that length stays whole, and one more is
    // cut and replaced by an ellipsis.
    const QString sixty(60, u'a');
    EXPECT_EQ(ReferenceFile::defaultTitle(QString("\n  \n" + sixty + "\nrest")), sixty);
    const QString title = ReferenceFile::defaultTitle(QString(sixty + "b"));
    EXPECT_EQ(title, sixty + s(u"\u2026"));
    // Characters, not code units: sixty-one accented letters keep sixty of them.
    QString accented;
    for (int i = 0; i < 61; ++i) accented += s(u"e\u0301");
    // size() counts code units: sixty letters of two units each and the ellipsis make 121.
    EXPECT_EQ(ReferenceFile::defaultTitle(accented).size(), 121);
    EXPECT_EQ(ReferenceFile::defaultTitle(u""), "");
}
