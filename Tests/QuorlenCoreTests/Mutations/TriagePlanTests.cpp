/*
 * Checks how a single task moves in and out of a Markdown plan held as a string. Planning puts the
 * task under a phase heading, found or newly made, and returns the new text together with the name
 * of that phase. Removal takes that name back, so that it looks in the right phase first and can
 * drop the heading once the phase is empty. Tasks put off until later go under a Future heading.
 * The tables compare whole texts, so blank lines and line endings count as much as the tasks do.
 */
#include "Mutations/TriagePlan.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The highest number is 2 and Future stands last, so a phase added to this plan becomes Phase 3
// and goes in above Future.
const QString kNumbered =
    text({"# Plan", "", "## Phase 1 · Basics", "- [x] Parser", "", "## Phase 2 · Sync",
          "- [ ] Conflicts", "", "## Future", "- [ ] Plugins"});
// No heading carries a number here, so an added phase gets a plain title, and with no Future
// heading to stay above it goes at the end.
const QString kUnnumbered = text({"# Plan", "", "## Now", "- [ ] A", "", "## Next", "- [ ] B"});

}  // namespace

// A number counts only after a leading, capitalised "Phase" and a space, in ASCII digits that fit
// a qint64. So "Phase 03" gives 3 and "Phase 2a" gives 2, while the long row of nines overflows
// and gives none. With a number, the record is rebuilt as "Phase" plus that number, which drops
// title, bold marks and leading zeros. Without one it is the heading text less its tag.
TEST(TriagePlan, PhaseNumberAndRecord)
{
    const struct {
        QString heading;
        std::optional<qint64> number;
        QString record;
    } cases[] = {
        {"Phase 3 · Sync", 3, "Phase 3"},
        {"Phase 03", 3, "Phase 3"},
        {"Phase 2a", 2, "Phase 2"},
        {"**Phase 4** #todo", 4, "Phase 4"},
        {"phase 2", std::nullopt, "phase 2"},
        {"Phase2", std::nullopt, "Phase2"},
        {"Next: Phase 2", std::nullopt, "Next: Phase 2"},
        {"Sorted #todo", std::nullopt, "Sorted"},
        {"Phase 99999999999999999999", std::nullopt, "Phase 99999999999999999999"},
        {"Phase \u0663", std::nullopt, "Phase \u0663"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TriagePlan::phaseNumber(c.heading), c.number) << c.heading.toStdString();
        EXPECT_EQ(TriagePlan::record(c.heading), c.record) << c.heading.toStdString();
    }
}

// A new phase takes the highest number plus one, wherever that phase stands: with Phase 1, Future
// and Phase 5 in this order, it becomes Phase 6 after Phase 5 and not above Future. In a joined
// phase the task follows the open tasks, but where the phase holds just a ticked one, as in Phase
// 1 · Basics, it goes above that after a blank line.
TEST(TriagePlan, Plan)
{
    using Planned = TriagePlan::Planned;
    const std::optional<QString> none;
    const struct {
        const char* name;
        QString plan;
        // Compared without outer whitespace and without the "Phase N" part, so "  Sync\t" joins
        // "Phase 2 · Sync". When no phase has the title, it names the new one.
        std::optional<QString> title;
        // Heading text of the phase to join. It beats the title, and when no heading matches, it
        // does not become a heading itself: "Gone" leads to Sorted.
        std::optional<QString> joining;
        // New text first, then the heading text of the phase that took the task.
        Planned result;
    } cases[] = {
        {"numbered, new phase before Future",
         kNumbered,
         none,
         none,
         {text({"# Plan", "", "## Phase 1 · Basics", "- [x] Parser", "", "## Phase 2 · Sync",
                "- [ ] Conflicts", "", "## Phase 3", "", "- [ ] Dark theme", "", "## Future",
                "- [ ] Plugins"}),
          "Phase 3"}},
        {"numbered, title joins its phase",
         kNumbered,
         "  Sync\t",
         none,
         {text({"# Plan", "", "## Phase 1 · Basics", "- [x] Parser", "", "## Phase 2 · Sync",
                "- [ ] Conflicts", "- [ ] Dark theme", "", "## Future", "- [ ] Plugins"}),
          "Phase 2 · Sync"}},
        {"numbered, new titled phase",
         kNumbered,
         "Polish",
         none,
         {text({"# Plan", "", "## Phase 1 · Basics", "- [x] Parser", "", "## Phase 2 · Sync",
                "- [ ] Conflicts", "", "## Phase 3 · Polish", "", "- [ ] Dark theme", "",
                "## Future", "- [ ] Plugins"}),
          "Phase 3 · Polish"}},
        {"joining text wins over the title",
         kNumbered,
         "Sync",
         "Phase 1 · Basics",
         {text({"# Plan", "", "## Phase 1 · Basics", "", "- [ ] Dark theme", "- [x] Parser", "",
                "## Phase 2 · Sync", "- [ ] Conflicts", "", "## Future", "- [ ] Plugins"}),
          "Phase 1 · Basics"}},
        {"unnumbered, Sorted at the end",
         kUnnumbered,
         none,
         none,
         {text({"# Plan", "", "## Now", "- [ ] A", "", "## Next", "- [ ] B", "", "## Sorted", "",
                "- [ ] Dark theme"}),
          "Sorted"}},
        {"unnumbered, title joins",
         kUnnumbered,
         "Now",
         none,
         {text({"# Plan", "", "## Now", "- [ ] A", "- [ ] Dark theme", "", "## Next", "- [ ] B"}),
          "Now"}},
        {"new plan file",
         "# Plan\n",
         "Polish",
         none,
         {text({"# Plan", "", "## Polish", "", "- [ ] Dark theme"}), "Polish"}},
        {"unnumbered, Future between phases",
         text({"## Now", "- [ ] A", "", "## Future", "- [ ] F", "", "## Next", "- [ ] B"}),
         none,
         none,
         {text({"## Now", "- [ ] A", "", "## Sorted", "", "- [ ] Dark theme", "", "## Future",
                "- [ ] F", "", "## Next", "- [ ] B"}),
          "Sorted"}},
        {"numbered, highest phase below Future",
         text({"## Phase 1", "- [ ] a", "", "## Future", "- [ ] f", "", "## Phase 5", "- [ ] e"}),
         none,
         none,
         {text({"## Phase 1", "- [ ] a", "", "## Future", "- [ ] f", "", "## Phase 5", "- [ ] e",
                "", "## Phase 6", "", "- [ ] Dark theme"}),
          "Phase 6"}},
        {"unknown joining text makes a new phase",
         kUnnumbered,
         none,
         "Gone",
         {text({"# Plan", "", "## Now", "- [ ] A", "", "## Next", "- [ ] B", "", "## Sorted", "",
                "- [ ] Dark theme"}),
          "Sorted"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriagePlan::plan(u"Dark theme", c.title, c.joining, c.plan), c.result) << c.name;

    // Planning and then removing must give back the starting text exactly, which means that
    // removal also takes away the heading and blank lines that planning put in.
    const auto planned = TriagePlan::plan(u"Dark theme", none, none, kNumbered);
    EXPECT_EQ(TriagePlan::record(planned.phase), QString("Phase 3"));
    EXPECT_EQ(TriagePlan::removing(u"Dark theme", planned.phase, planned.text), kNumbered);
    EXPECT_EQ(TriagePlan::removing(u"Dark theme", QString("Phase 3"), planned.text), kNumbered);
}

// Future is created at the end when the plan has none; otherwise the task goes after those already
// listed there.
TEST(TriagePlan, Later)
{
    EXPECT_EQ(TriagePlan::later(u"Plugins", kUnnumbered),
              text({"# Plan", "", "## Now", "- [ ] A", "", "## Next", "- [ ] B", "", "## Future",
                    "", "- [ ] Plugins"}));
    EXPECT_EQ(TriagePlan::later(u"Plugins", text({"# Plan", ""})),
              text({"# Plan", "", "## Future", "", "- [ ] Plugins"}));
    EXPECT_EQ(TriagePlan::later(u"Sync", kNumbered),
              text({"# Plan", "", "## Phase 1 · Basics", "- [x] Parser", "", "## Phase 2 · Sync",
                    "- [ ] Conflicts", "", "## Future", "- [ ] Plugins", "- [ ] Sync"}));
    // Added lines take over the CRLF endings of the plan, and the blank line between heading and
    // first task is added too.
    EXPECT_EQ(TriagePlan::later(u"A", QStringView(u"# Plan\r\n\r\n## Future\r\n").toString()),
              QStringView(u"# Plan\r\n\r\n## Future\r\n\r\n- [ ] A\r\n").toString());
}

TEST(TriagePlan, Removing)
{
    const std::optional<QString> none;
    const struct {
        const char* name;
        QString plan;
        // Limits which heading may go. Only the phase named here can lose its heading, and only
        // when nothing else is left in it; a level-3 heading counts as something left. "Phase 1"
        // also finds "Phase 1 · Basics", since headings are compared by their record.
        std::optional<QString> phase;
        // Empty when no checkbox line matches, which tells "nothing to remove" apart from a
        // changed text.
        std::optional<QString> result;
    } cases[] = {
        {"struck and commented lines match; the last goes",
         text({"- [x] ~~Dark theme~~", "- [ ] Dark <!-- theme -->", "- [ ] Other"}), none,
         text({"- [x] ~~Dark theme~~", "- [ ] Other"})},
        {"struck line", text({"- [x] ~~Dark theme~~", "- [ ] Other"}), none, text({"- [ ] Other"})},
        {"plain bullets do not match", text({"- Dark theme"}), none, std::nullopt},
        {"no match", text({"- [ ] Light theme"}), none, std::nullopt},
        {"phase still holds another task", text({"## Phase 3", "- [ ] Dark theme", "- [ ] Other"}),
         "Phase 3", text({"## Phase 3", "- [ ] Other"})},
        {"without a phase a heading never goes",
         text({"# Plan", "", "## Future", "- [ ] Dark theme"}), none,
         text({"# Plan", "", "## Future"})},
        {"last phase with a blank line above goes with it",
         text({"# Plan", "", "## Sorted", "- [ ] Dark theme"}), "Sorted", text({"# Plan"})},
        {"a level-3 heading keeps the phase",
         text({"## Phase 3", "### Part", "- [ ] Dark theme", "", "## Future"}), "Phase 3",
         text({"## Phase 3", "### Part", "", "## Future"})},
        {"another phase keeps its heading", text({"## Phase 2", "- [ ] Dark theme"}), "Phase 3",
         text({"## Phase 2"})},
        // The phase given is searched first: the identical task planned elsewhere stays.
        {"the given phase is looked in first",
         text({"## Phase 1 · Basics", "- [ ] Dark theme", "", "## Phase 2", "- [ ] Dark theme", "",
               "## Phase 3", "- [ ] Other"}),
         "Phase 1", text({"## Phase 2", "- [ ] Dark theme", "", "## Phase 3", "- [ ] Other"})},
        {"falls back to the whole plan",
         text({"## Phase 1", "- [ ] Other", "", "## Phase 2", "- [ ] Dark theme"}), "Phase 1",
         text({"## Phase 1", "- [ ] Other", "", "## Phase 2"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriagePlan::removing(u"Dark theme", c.phase, c.plan), c.result) << c.name;

    // CRLF and a missing final line break survive planning and removing.
    const QString crlf = QStringView(u"\uFEFF# Plan\r\n\r\n## Now\r\n- [ ] A").toString();
    // The title joins the existing Now phase, so just one line is added. The old last line gains a
    // CRLF and the new one ends without a break, as the file did before; the leading byte order
    // mark stays in place.
    const auto planned = TriagePlan::plan(u"B", QString("Now"), none, crlf);
    EXPECT_EQ(planned.text,
              QStringView(u"\uFEFF# Plan\r\n\r\n## Now\r\n- [ ] A\r\n- [ ] B").toString());
    EXPECT_EQ(TriagePlan::removing(u"B", planned.phase, planned.text), crlf);

    // An unterminated last line keeps the file unterminated.
    EXPECT_EQ(TriagePlan::removing(u"B", none, QString("- [ ] A\r\n- [ ] B")), QString("- [ ] A"));
}
