#include "TaskList/TaskList.h"

#include <gtest/gtest.h>

#include <utility>

using namespace quorlen;

namespace {

TaskList::Group group(const char* title)
{
    TaskList::Group made;
    made.title = QString::fromUtf8(title);
    return made;
}

QStringList titles(const TaskList& list)
{
    QStringList result;
    for (const TaskList::Group& group : list.groups) result.append(group.title);
    return result;
}

// A copy of a list shares its groups; a change through either gives it groups of its own and
// leaves the other's as they were, whether it goes through a group, an iterator the shared
// groups handed out, or a removal that keeps some of them.
TEST(TaskListGroups, CopiesShareTheirGroupsUntilOneOfThemChanges)
{
    TaskList list;
    list.groups = std::vector<TaskList::Group>{group("a"), group("b"), group("c")};
    const TaskList& shown = list;

    TaskList copy = list;
    EXPECT_TRUE(copy.groups.sharesWith(list.groups));
    EXPECT_EQ(&std::as_const(copy).groups[1], &shown.groups[1]) << "read, they stay shared";
    EXPECT_EQ(copy, list);

    struct Case {
        const char* what;
        void (*change)(TaskList&);
        QStringList after;
    };
    const Case cases[] = {
        {"a group changed", [](TaskList& l) { l.groups[1].title = "B"; }, {"a", "B", "c"}},
        {"a group added",
         [](TaskList& l) { l.groups.push_back(group("d")); },
         {"a", "b", "c", "d"}},
        {"inserted at an iterator of the shared groups",
         [](TaskList& l) {
             const TaskList& read = l;
             l.groups.insert(read.groups.begin() + 1, group("x"));
         },
         {"a", "x", "b", "c"}},
        {"erased at an iterator of the shared groups",
         [](TaskList& l) {
             const TaskList& read = l;
             l.groups.erase(read.groups.begin());
         },
         {"b", "c"}},
        {"some removed",
         [](TaskList& l) {
             erase_if(l.groups, [](const TaskList::Group& g) { return g.title == "b"; });
         },
         {"a", "c"}},
        {"cleared", [](TaskList& l) { l.groups.clear(); }, {}},
    };
    for (const Case& c : cases) {
        TaskList changed = list;
        c.change(changed);
        EXPECT_EQ(titles(changed), c.after) << c.what;
        EXPECT_FALSE(changed.groups.sharesWith(list.groups)) << c.what;
        EXPECT_EQ(titles(list), (QStringList{"a", "b", "c"})) << c.what;
    }

    // A removal that keeps every group changes nothing and keeps them shared; groups held
    // apart compare by value.
    TaskList kept = list;
    EXPECT_EQ(erase_if(kept.groups, [](const TaskList::Group&) { return false; }), 0u);
    EXPECT_TRUE(kept.groups.sharesWith(list.groups));
    TaskList apart;
    apart.groups = std::vector<TaskList::Group>{group("a"), group("b"), group("c")};
    EXPECT_FALSE(apart.groups.sharesWith(list.groups));
    EXPECT_EQ(apart, list);
    EXPECT_TRUE(TaskList().groups.sharesWith(TaskList::Groups(std::vector<TaskList::Group>())));
}

}  // namespace
