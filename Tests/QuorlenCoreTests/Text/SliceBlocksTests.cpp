#include "Text/SliceBlocks.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Whether `text` views the storage of `whole`, within it.
bool inside(const QString& text, const QString& whole)
{
    return text.constData() >= whole.constData() &&
           text.constData() + text.size() <= whole.constData() + whole.size();
}

}  // namespace

// Strings made one after another lie side by side in one block, each followed by its zero,
// read as copies would, and outlive the maker; one that is changed copies itself out and
// leaves the others as they were.
TEST(SliceBlocks, StringsLieSideBySideInOneBlock)
{
    std::vector<QString> made;
    {
        SliceBlocks<QString> blocks(64);
        for (const QString& text : {s(u"one"), QString(), s(u"three \U0001F680"), s(u"four")})
            made.push_back(
                blocks.add(reinterpret_cast<const char16_t*>(text.constData()), text.size()));
    }
    const std::vector<QString> expected = {s(u"one"), QString(), s(u"three \U0001F680"),
                                           s(u"four")};
    EXPECT_EQ(made, expected);
    for (size_t at = 1; at < made.size(); ++at)
        EXPECT_EQ(made[at].constData(), made[at - 1].constData() + made[at - 1].size() + 1) << at;
    for (const QString& text : made) EXPECT_EQ(text.constData()[text.size()], QChar(0));
    QString changed = made[0];
    changed += s(u"!");
    EXPECT_EQ(changed, s(u"one!"));
    EXPECT_EQ(made[0], s(u"one"));
    EXPECT_EQ(made[2], s(u"three \U0001F680"));
}

// Blocks are only as large as asked: the first as given, the next from `then`, doubling; a
// string longer than a block gets one of its own.
TEST(SliceBlocks, BlocksGrowAndLongStringsGetTheirOwn)
{
    SliceBlocks<QByteArray> blocks(4, 8, 16);
    const QByteArray a = blocks.add("abc", 3);  // fills the first block
    const QByteArray b = blocks.add("de", 2);   // a new block of 8
    const QByteArray c = blocks.add("fgh", 3);  // beside it
    const QByteArray d = blocks.add(QByteArray(40, 'x').constData(), 40);
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "de");
    EXPECT_EQ(c, "fgh");
    EXPECT_EQ(d, QByteArray(40, 'x'));
    EXPECT_NE(b.constData(), a.constData() + 4);
    EXPECT_EQ(c.constData(), b.constData() + 3);
}

// Decoding gives what QString::fromUtf8 gives, whatever the bytes; a text that another holds
// is a part of it and takes no room.
TEST(SliceBlocks, DecodesAsFromUtf8AndViewsTextsAnotherHolds)
{
    const std::vector<QByteArray> cases = {
        "",
        "plain",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x9A\x80",
        "\xEF\xBB\xBF"
        "bom",
        "bad \xC3 \xFF end",
        "cut \xF0\x9F",
    };
    SliceBlocks<QString> blocks(8, 8);
    for (const QByteArray& utf8 : cases)
        EXPECT_EQ(blocks.decoded(utf8), QString::fromUtf8(utf8)) << utf8.toStdString();

    SliceBlocks<QString> texts(64);
    const QString line = texts.decoded("- [ ] ship the build #p0");
    const QString within = texts.decodedWithin("ship the build", line);
    EXPECT_EQ(within, s(u"ship the build"));
    EXPECT_TRUE(inside(within, line));
    const QString next = texts.decoded("x");
    EXPECT_EQ(next.constData(), line.constData() + line.size() + 1);
    const QString apart = texts.decodedWithin("ship it", line);
    EXPECT_EQ(apart, s(u"ship it"));
    EXPECT_FALSE(inside(apart, line));
    EXPECT_EQ(SliceBlocks<QString>::part(line, 6, 4), s(u"ship"));
    EXPECT_TRUE(inside(SliceBlocks<QString>::part(line, 6, 4), line));
}
