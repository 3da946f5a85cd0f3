/*
 * Checks the texts and the dot of the status item. `p0Line` strips a task down to its words,
 * `showsDot` decides on the dot, and `toolTip` takes that decision as an argument, so it has to be
 * called second.
 */
#include "Panel/StatusItemText.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(StatusItemText, aP0LineKeepsTheWordsInOrderWithoutTheTags)
{
    struct Case {
        QString display;
        QString line;
    };
    // Only a word that begins with `#` is a tag, so `C#` stays. Runs of spaces shrink to one.
    const Case cases[] = {
        {"ship the release #p0", "ship the release"},
        {"#p0 fix   the  login #bug now", "fix the login now"},
        {"  spaces  around  ", "spaces around"},
        {"#only #tags", ""},
        {"C# is a word, #c is a tag", "C# is a word, is a tag"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusItemText::p0Line(c.display), c.line) << c.display.toStdString();
}

TEST(StatusItemText, theDotAndTheTooltipFollowTheTasksTheSwitchAndQuietMode)
{
    struct Case {
        StatusItemText::P0s p0;
        bool allowed;
        bool quiet;
        bool dot;
        QString tip;
    };
    // The dot needs a task, the switch on and quiet mode off. A single task is quoted in the
    // tooltip; three are only counted.
    const Case cases[] = {
        {{1, "ship"}, true, false, true, "1 #p0: ship"},
        {{3, "a"}, true, false, true, "3 #p0 tasks"},
        {{1, "ship"}, false, false, false, ""},
        {{1, "ship"}, true, true, false, ""},
        {{0, ""}, true, false, false, ""},
    };
    for (const Case& c : cases) {
        const bool dot = StatusItemText::showsDot(c.p0, c.allowed, c.quiet);
        EXPECT_EQ(dot, c.dot) << c.p0.count;
        EXPECT_EQ(StatusItemText::toolTip(c.p0, dot), c.tip);
    }
}
