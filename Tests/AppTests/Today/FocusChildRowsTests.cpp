/*
 * Checks how FocusChildRows picks the tasks that belong to a focus. ofTask() starts from one task
 * and gathers the tasks around it from a snapshot, while ofBlock() takes a ready block, the keys
 * of tasks just finished and a function that names an item's place, and returns groups. Items
 * count lines from zero, whereas the expected line numbers count from one.
 */
#include "../Tasks/ListFixture.h"

#include "Snapshot/IndexSnapshot.h"
#include "Today/FocusChildRows.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

QStringList texts(const std::vector<IndexedItem>& items)
{
    QStringList made;
    for (const IndexedItem& item : items) made << item.item.anchor.text;
    return made;
}

IndexedItem under(IndexedItem item, const std::optional<QString>& section)
{
    item.item.section = section;
    return item;
}

const QDateTime morning(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC);

TEST(FocusChildRows, ASingleTaskListsItsOpenSiblingsInLineOrder)
{
    const QString todo = "web/TODO.md";
    // The heading shares the focus's file and section but has a tagged heading as its source, and
    // it is absent from the expected tasks.
    IndexedItem heading = under(line("a", todo, 6, "Release", "web"), "Now");
    heading.item.source = ItemSource::taggedHeading();
    const IndexedItem focus =
        done(under(line("a", todo, 5, "the focus #focus", "web"), "Now"), morning);
    IndexSnapshot snapshot;
    // The items stand out of line order, so the result shows the sorting. Another root, path or
    // section drops an item, as does being an idea or a done sibling; the focus itself stays
    // although it is done.
    snapshot.setItems({
        under(line("a", todo, 0, "other section", "web"), "Later"),
        under(line("a", todo, 9, "ninth", "web"), "Now"),
        under(line("a", todo, 2, "second", "web"), "Now"),
        done(under(line("a", todo, 3, "done sibling", "web"), "Now"), morning),
        focus,
        heading,
        under(line("a", todo, 7, "an idea", "web", ItemKind::idea), "Now"),
        under(line("a", todo, 8, "a bug", "web", ItemKind::bug), "Now"),
        under(line("a", "web/OTHER.md", 4, "elsewhere", "web"), "Now"),
        under(line("b", todo, 4, "another folder", "web"), "Now"),
        under(line("a", todo, 2, "second on the same line", "web"), "Now"),
    });
    const auto section = FocusChildRows::ofTask(focus, snapshot);
    EXPECT_EQ(section.title, "Now");
    EXPECT_EQ(section.source, "TODO.md");
    EXPECT_EQ(section.file, (RootPath{"a", todo}));
    EXPECT_EQ(section.line, 2);
    // The two tasks that share index 2 keep their order from the snapshot.
    EXPECT_EQ(texts(section.tasks), (QStringList{"second", "second on the same line",
                                                 "the focus #focus", "a bug", "ninth"}));
}

TEST(FocusChildRows, ASectionStartingOnTheFirstLineOpensAtLineOne)
{
    const IndexedItem first = line("a", "TODO.md", 0, "first");
    IndexSnapshot snapshot;
    snapshot.setItems({first, line("a", "TODO.md", 1, "second")});
    const auto section = FocusChildRows::ofTask(first, snapshot);
    EXPECT_EQ(section.title, "TODO.md");  // no heading: the file's name
    // Index 0 has no line above it, so the result is 1 and not 0.
    EXPECT_EQ(section.line, 1);
    EXPECT_EQ(texts(section.tasks), (QStringList{"first", "second"}));
}

TEST(FocusChildRows, BlocksKeepOpenAndJustFinishedTasksInBlockOrder)
{
    const IndexedItem open1 = line("a", "web/TODO.md", 3, "web one", "web");
    const IndexedItem ticked = done(line("b", "tool/BUGS.md", 8, "tool ticked", "tool"), morning);
    const IndexedItem old = done(line("a", "web/TODO.md", 1, "long done", "web"), morning);
    const IndexedItem open2 = line("a", "web/TODO.md", 9, "web two", "web");
    const std::vector<IndexedItem> block{open1, ticked, old, open2};
    // These keys decide which done tasks stay in the block: the ticked one is kept and the long
    // done one is left out.
    const QSet<TaskListKey> finished{TaskList::key(ticked)};
    const auto place = [](const IndexedItem& item) {
        return item.root == "a" ? QString("Web") : QString("Tool");
    };

    IndexedItem p0 = line("a", "", 0, "#p0");
    p0.fileFocus = FileFocusFacts("#p0", "Today", 3, std::nullopt, std::nullopt);
    p0.fileFocus->p0s = true;
    const auto byPlace = FocusChildRows::ofBlock(p0, block, finished, place);
    // Groups follow the first appearance of their place, so the last web task joins the Web group
    // although a Tool task stands between.
    ASSERT_EQ(byPlace.size(), 2u);
    EXPECT_EQ(byPlace[0].title, "Web");
    EXPECT_EQ(byPlace[0].source, std::nullopt);
    EXPECT_EQ(byPlace[0].line, 4);
    EXPECT_EQ(texts(byPlace[0].tasks), (QStringList{"web one", "web two"}));
    EXPECT_EQ(byPlace[1].title, "Tool");
    EXPECT_EQ(byPlace[1].file, (RootPath{"b", "tool/BUGS.md"}));
    EXPECT_EQ(byPlace[1].line, 9);
    EXPECT_TRUE(FocusChildRows::ofBlock(p0, {old}, finished, place).empty());

    IndexedItem section = line("a", "web/TODO.md", 11, "Release", "web");
    section.fileFocus = FileFocusFacts("Release", "Web", 2, std::nullopt, std::nullopt);
    section.fileFocus->heading = SectionFocus::Heading{};
    section.fileFocus->heading->title = "Release";
    const auto one = FocusChildRows::ofBlock(section, block, {}, place);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].title, "Release");
    EXPECT_EQ(one[0].source, "TODO.md:12");
    EXPECT_EQ(one[0].line, 12);
    EXPECT_EQ(texts(one[0].tasks), (QStringList{"web one", "web two"}));

    IndexedItem file = section;
    file.fileFocus->heading.reset();
    const auto empty = FocusChildRows::ofBlock(file, {}, {}, place);
    // A file focus yields one group even for an empty block, where the #p0 focus above yields
    // none.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].title, "TODO.md");
    EXPECT_TRUE(empty[0].tasks.empty());
}

}  // namespace
