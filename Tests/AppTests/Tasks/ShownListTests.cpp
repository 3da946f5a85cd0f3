#include "TaskFixture.h"

#include "Tasks/ListQueries.h"
#include "Tasks/ShownList.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// A #p0 row is ticked in the group that draws it, as the walk of the list finds it: the first
// group that draws it, and the card's own group when none does. A row of any other group stays
// in its group. Each row's answer is kept for it.
TEST(ShownList, ARowsHomeIsTheGroupTheWalkOfTheListFinds)
{
    auto made = std::make_shared<TaskList>();
    made->groups.push_back(group(u"web"_s, {section(u"TODO"_s, u"web/TODO.md"_s,
                                                    {task(u"web/TODO.md"_s, 0, u"a"_s),
                                                     task(u"web/TODO.md"_s, 1, u"both"_s)})}));
    made->groups.push_back(group(u"tool"_s, {section(u"BUGS"_s, u"tool/BUGS.md"_s,
                                                     {task(u"tool/BUGS.md"_s, 0, u"b"_s),
                                                      task(u"web/TODO.md"_s, 1, u"both"_s)})}));
    made->p0 = {task(u"web/TODO.md"_s, 0, u"a"_s), task(u"tool/BUGS.md"_s, 0, u"b"_s),
                task(u"web/TODO.md"_s, 1, u"both"_s), task(u"else.md"_s, 0, u"c"_s)};
    const ShownList shown(made);
    // Read as the rows read it, through a const view: once a copy shares the groups, a change
    // through the list itself gives it groups of its own, away from those the wrapper points at.
    const TaskList& wrapped = *made;
    const TaskList::Group& card = *shown.group(TaskList::p0GroupID());

    struct Case {
        const char* what;
        IndexedItem item;
        const TaskList::Group* in;
        const TaskList::Group* home;
    };
    const Case cases[] = {
        {"drawn in the first group", made->p0[0], &card, &wrapped.groups[0]},
        {"drawn in the second group", made->p0[1], &card, &wrapped.groups[1]},
        {"drawn in both: the first", made->p0[2], &card, &wrapped.groups[0]},
        {"drawn in none: the card's", made->p0[3], &card, &card},
        {"a group's own row", made->p0[1], &wrapped.groups[0], &wrapped.groups[0]},
    };
    // Asked twice: the second answer is the one kept for the row.
    for (int ask = 0; ask < 2; ++ask)
        for (const Case& c : cases) {
            EXPECT_EQ(&shown.home(c.item, *c.in), c.home) << c.what;
            EXPECT_EQ(&ListQueries::home(c.item, *c.in, *made), c.home) << c.what;
        }

    // The card made with a build in the pool: a copy with the rows, every home found at once,
    // the same groups as the walk of that copy finds.
    TaskList bare = *made;
    bare.p0 = {};
    const auto pooled = ShownList::withCard(bare, made->p0);
    ASSERT_TRUE(pooled->list().p0.sharesWith(made->p0));
    const TaskList::Group& pooledCard = *pooled->group(TaskList::p0GroupID());
    const auto& groups = pooled->list().groups;
    for (const Case& c : cases) {
        const TaskList::Group* in =
            c.in == &card ? &pooledCard : &groups[size_t(c.in - &wrapped.groups[0])];
        const TaskList::Group* home =
            c.home == &card ? &pooledCard : &groups[size_t(c.home - &wrapped.groups[0])];
        EXPECT_EQ(&pooled->home(c.item, *in), home) << c.what;
    }
}

// The card's copy of a build holds the build's focus queue, not a copy of its own (a queue of
// thousands of focus lines would be copied with every card); each copy still reads as a value:
// changing one's queue leaves the other's as it was.
TEST(ShownList, TheCardsCopySharesTheBuildsFocusQueue)
{
    TaskList made;
    made.queue = {task(u"web/TODO.md"_s, 0, u"first #focus"_s),
                  task(u"web/TODO.md"_s, 1, u"second #focus"_s)};
    made.focus = made.queue.front();
    const auto pooled = ShownList::withCard(made, {task(u"web/TODO.md"_s, 2, u"urgent #p0"_s)});
    EXPECT_TRUE(pooled->list().queue.sharesWith(made.queue));

    TaskList changed = pooled->list();
    changed.queue[1] = task(u"web/TODO.md"_s, 3, u"third #focus"_s);
    EXPECT_FALSE(changed.queue.sharesWith(made.queue));
    EXPECT_EQ(made.queue[1]->item.line, 1);
    EXPECT_EQ(pooled->list().queue[1].item.line, 1);
    EXPECT_EQ(changed.queue[1]->item.line, 3);
}

}  // namespace
