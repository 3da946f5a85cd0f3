#include "IndexSupport/TestItem.h"
#include "Snapshot/IndexedItem.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A text with storage of its own, as each decoded row's texts have.
QString own(const char* text)
{
    return QString::fromUtf8(text);
}

bool shared(const QString& a, const QString& b)
{
    return a == b && a.constData() == b.constData();
}

}  // namespace

// Sharing leaves every item equal to what it was, and makes the equal texts of one file's
// items one copy: folder, project, path, anchor path, sections, headings and tag texts (the same
// tag at another place in the list too). Texts that differ stay apart.
TEST(IndexedItem, ItemsOfOneFileShareTheirEqualTexts)
{
    std::vector<IndexedItem> run;
    for (const char* text : {"- [ ] one #todo #app", "- [ ] two #app", "- [ ] three #todo"}) {
        IndexedItem indexed = TestItem(own("R"), own("notes/a.md"), own(text))
                                  .anchor(own("notes/a.md"), own(text))
                                  .tagsOf(own(text))
                                  .inheritedOf(own("#plan #p1"));
        indexed.item.section = own("Launch");
        indexed.item.anchor.heading = own("Launch");
        indexed.project = RootPath{own("R"), own("projects/a")};
        run.push_back(indexed);
    }
    run[2].item.section = own("Later");
    const std::vector<IndexedItem> before = run;
    IndexedItem::shareWithin(run);
    EXPECT_EQ(run, before);

    for (const IndexedItem& indexed : run) {
        EXPECT_TRUE(shared(indexed.root, run[0].root));
        EXPECT_TRUE(indexed.project.sharesWith(run[0].project));
        EXPECT_TRUE(shared(indexed.item.path, run[0].item.path));
        EXPECT_TRUE(shared(indexed.item.anchor.path, run[0].item.path));
        EXPECT_TRUE(shared(indexed.item.anchor.text, indexed.item.text));
        EXPECT_TRUE(shared(*indexed.item.anchor.heading, *run[0].item.section));
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(
                shared(indexed.item.inheritedTags[i].raw, run[0].item.inheritedTags[i].raw));
    }
    EXPECT_TRUE(shared(*run[1].item.section, *run[0].item.section));
    EXPECT_FALSE(shared(*run[2].item.section, *run[0].item.section));
    // "#app" second on the first line, first on the second; "#todo" first on the first and
    // third.
    EXPECT_TRUE(shared(run[1].item.tags[0].raw, run[0].item.tags[1].raw));
    EXPECT_TRUE(shared(run[2].item.tags[0].raw, run[0].item.tags[0].raw));
    EXPECT_FALSE(shared(run[1].item.text, run[0].item.text));
}

// An anchor's text that its line holds (the line without its box and tags, as most are) is a
// part of the line after sharing, not a copy; one the line does not hold stays its own.
TEST(IndexedItem, AnchorTextsTheirLinesHoldViewTheLines)
{
    struct Case {
        const char* text;
        const char* anchor;
        bool part;
    };
    const std::vector<Case> cases = {
        {"- [ ] ship the build #p0", "ship the build", true},
        {"- [ ] Grüße 🚀 #todo", "Grüße 🚀", true},
        {"- [ ] a  b #todo", "a b", false},
        {"- [ ] empty", "", false},
    };
    std::vector<IndexedItem> run;
    for (const Case& c : cases)
        run.push_back(TestItem(own("R"), own("notes/a.md"), own(c.text))
                          .anchor(own("notes/a.md"), own(c.anchor)));
    const std::vector<IndexedItem> before = run;
    IndexedItem::shareWithin(run);
    EXPECT_EQ(run, before);
    for (size_t at = 0; at < cases.size(); ++at) {
        const Item& item = run[at].item;
        const bool inside = item.anchor.text.constData() >= item.text.constData() &&
                            item.anchor.text.constData() < item.text.constData() + item.text.size();
        EXPECT_EQ(inside, cases[at].part) << cases[at].text;
    }
}

// An item is held over a hundred thousand times: beside its core item it carries no more than
// its folder, project, dates, flags and a pointer to the rare focus facts.
TEST(IndexedItem, CarriesLittleBesideItsItem)
{
    constexpr size_t facts = sizeof(QString) + sizeof(std::optional<RootPath>) +
                             4 * sizeof(std::optional<QDateTime>) + sizeof(void*);
    static_assert(sizeof(IndexedItem) <= sizeof(Item) + facts + sizeof(void*));
    // Of the core item, what only header reports and custom patterns record is boxed.
    static_assert(sizeof(Item::block) == sizeof(void*));
    static_assert(sizeof(Item::patternText) == sizeof(void*));
    SUCCEED();
}
