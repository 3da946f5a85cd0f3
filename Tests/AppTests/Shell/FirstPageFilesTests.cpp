/*
 * Checks which files FirstPageFiles names for the rows that fit a screen, and in what order. The
 * helpers build small task lists by hand, all under the one root "w", so comparing paths alone is
 * enough. The tests then vary the number of rows and the number of lists.
 */
#include "Shell/FirstPageFiles.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

IndexedItem row(const QString& path, int line)
{
    IndexedItem made;
    made.root = u"w"_s;
    made.item.path = path;
    made.item.line = line;
    return made;
}

TaskList::Section section(const QString& path, std::vector<IndexedItem> rows)
{
    TaskList::Section made;
    made.file = RootPath{u"w"_s, path};
    for (IndexedItem& one : rows) made.rows.emplace_back(std::move(one));
    return made;
}

QStringList paths(const std::vector<RootPath>& files)
{
    // Keeps order and repeats, so a file named twice would fail the comparison.
    QStringList out;
    for (const RootPath& file : files) out << file.path;
    return out;
}

// A focus in focus.md, two #p0 rows (one in a.md), then a group whose first section is a.md's
// (three rows) and whose second is b.md's.
TaskList list()
{
    TaskList made;
    made.focus = row(u"focus.md"_s, 0);
    made.p0 = {row(u"p0.md"_s, 1), row(u"a.md"_s, 9)};
    TaskList::Group group;
    group.sections = {section(u"a.md"_s, {row(u"a.md"_s, 1), row(u"a.md"_s, 2), row(u"a.md"_s, 3)}),
                      section(u"b.md"_s, {row(u"b.md"_s, 0)})};
    made.groups = {group};
    return made;
}

}  // namespace

TEST(FirstPageFiles, TheFilesOfTheRowsAScreenShowsInPageOrder)
{
    struct Case {
        qsizetype rows;
        QStringList files;
    };
    // The focus takes none of the row count: 0 rows still name focus.md. The two #p0 rows use up
    // the first 2, the second of them bringing in a.md. Its section's three rows fill 3 to 5
    // without a new file, so b.md first appears at 6. A count beyond the rows there are, such as
    // 80, adds nothing.
    const std::vector<Case> cases{
        {0, {u"focus.md"_s}},
        {1, {u"focus.md"_s, u"p0.md"_s}},
        {2, {u"focus.md"_s, u"p0.md"_s, u"a.md"_s}},
        {5, {u"focus.md"_s, u"p0.md"_s, u"a.md"_s}},
        {6, {u"focus.md"_s, u"p0.md"_s, u"a.md"_s, u"b.md"_s}},
        {80, {u"focus.md"_s, u"p0.md"_s, u"a.md"_s, u"b.md"_s}},
    };
    const TaskList shown = list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(paths(FirstPageFiles::of(shown, c.rows)), c.files);
    }
}

TEST(FirstPageFiles, EachListOfSeveralGetsAScreenOfItsOwnAndFilesComeOnce)
{
    TaskList other;
    other.groups = {TaskList::Group{}};
    other.groups.front().sections = {section(u"c.md"_s, {row(u"c.md"_s, 0)}),
                                     section(u"a.md"_s, {row(u"a.md"_s, 4)})};
    const TaskList first = list();
    // Two rows are counted for each list, not for both together: the first list uses its two on
    // #p0 rows, and c.md still comes from the second. The second list's other row is in a.md,
    // which is already named and keeps its earlier place.
    EXPECT_EQ(paths(FirstPageFiles::of(std::vector<const TaskList*>{&first, &other}, 2)),
              (QStringList{u"focus.md"_s, u"p0.md"_s, u"a.md"_s, u"c.md"_s}));
}
