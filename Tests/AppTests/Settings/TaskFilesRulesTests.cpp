// The words of the Tasks pane's task-file rows and the add-format sheet's match line, from
// settings files as they are written.
#include "Settings/MatchNote.h"
#include "Settings/TaskFilesTexts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// A row's note depends on the set of kinds switched off. While its own kind is not in the set, the
// note gives the shape and any other file names that are read the same way.
TEST(TaskFilesRules, WellKnownRowsReadTheirShapeAndOtherNamesUntilSwitchedOff)
{
    struct Case {
        WellKnownFile file;
        QString on;
        QString name;
    };
    const std::vector<Case> cases{
        {WellKnownFile::plan, u"Plan: phases and their items"_s,
         u"Read PLAN.md as Plan: phases and their items"_s},
        {WellKnownFile::bugs, u"Bugs · also ISSUES.md"_s, u"Read BUGS.md as Bugs"_s},
        {WellKnownFile::todo, u"Tasks · also TODOS.md"_s, u"Read TODO.md as Tasks"_s},
        {WellKnownFile::ideas, u"Ideas"_s, u"Read IDEAS.md as Ideas"_s},
        {WellKnownFile::tests, u"Tests · also TESTS.md, TEST.md"_s, u"Read TESTING.md as Tests"_s},
    };
    // Each kind is asked twice, with nothing switched off and with itself switched off. The name
    // has no such argument and so stays the same in both states.
    for (const Case& one : cases) {
        EXPECT_EQ(TaskFilesTexts::wellKnownNote(one.file, {}), one.on) << one.name.toStdString();
        EXPECT_EQ(TaskFilesTexts::wellKnownNote(one.file, {one.file}), u"Read as a plain note."_s);
        EXPECT_EQ(TaskFilesTexts::wellKnownName(one.file), one.name);
    }
    // Another kind switched off leaves the row alone.
    EXPECT_EQ(TaskFilesTexts::wellKnownNote(WellKnownFile::todo, {WellKnownFile::bugs}),
              u"Tasks · also TODOS.md"_s);
}

// Each row is derived from one parsed entry: its glob or a placeholder, a second line, and the
// control that can mend or edit it. Parsing keeps faulty entries, since the row has to show what
// is wrong with them.
TEST(TaskFilesRules, FormatRowsShowGlobNoteOrProblemAndTheirControl)
{
    using Control = TaskFilesTexts::Control;
    struct Case {
        QString toml;
        QString glob;
        QString second;
        Control control;
    };
    const std::vector<Case> cases{
        {u"[[tasks]]\nglob = \"notes/*.txt\"\nshape = \"checkbox-list\"\nkind = \"todo\"\n"_s,
         u"notes/*.txt"_s, u"Checkbox list · Tasks"_s, Control::none},
        {u"[[tasks]]\nglob = \"ideas/*.md\"\nshape = \"checkbox-list\"\nkind = \"idea\"\n"_s,
         u"ideas/*.md"_s, u"Checkbox list · Ideas"_s, Control::none},
        // An unknown shape: the problem at the shape key's line, mended by choosing a shape.
        {u"# formats\n[[tasks]]\nglob = \"x.md\"\nshape = \"lists\"\n"_s, u"x.md"_s,
         u"Unknown shape \"lists\" · line 4"_s, Control::readAs},
        {u"[[tasks]]\nshape = \"plan\"\n"_s, u"(no glob)"_s, u"Needs a glob · line 1"_s,
         Control::editInFile},
        {u"[[tasks]]\nglob = \"log.txt\"\npattern = \"^- (?<text>.+)$\"\n"_s, u"log.txt"_s,
         u"Custom pattern"_s, Control::editInFile},
    };
    for (const Case& one : cases) {
        const auto entries = RootConfig::parse(one.toml).taskEntries;
        // Must stop the case on failure, because front() on an empty list is undefined.
        ASSERT_EQ(entries.size(), 1u) << one.toml.toStdString();
        const RootConfig::TaskEntry& entry = entries.front();
        EXPECT_EQ(TaskFilesTexts::glob(entry), one.glob);
        // A problem takes the place of the note, so the second line never shows both.
        EXPECT_EQ(TaskFilesTexts::problem(entry).value_or(TaskFilesTexts::note(entry)), one.second)
            << one.toml.toStdString();
        EXPECT_EQ(TaskFilesTexts::control(entry), one.control) << one.toml.toStdString();
    }
    // The flag tells a settings file without formats from no settings file at all, and only the
    // latter text offers to add one.
    EXPECT_EQ(TaskFilesTexts::empty(true), u"No formats of its own."_s);
    EXPECT_EQ(TaskFilesTexts::empty(false), u"No .quorlen.toml yet. + adds one."_s);
}

TEST(TaskFilesRules, MatchNoteNamesAtMostThreeIndexedMatches)
{
    const QStringList four{u"TODO.md"_s, u"a/TODO.md"_s, u"b/TODO.md"_s, u"c/TODO.md"_s};
    const QStringList three = four.mid(0, 3);
    const QStringList notes{u"a.txt"_s, u"notes/a.txt"_s, u"notes/b.md"_s};
    struct Case {
        QString glob;
        QStringList paths;
        QString note;
    };
    const std::vector<Case> cases{
        {u""_s, four,
         u"A pattern like notes/*.txt or todo.txt. One with no / matches that name in any "
         u"folder."_s},
        {u" \t "_s, four,
         u"A pattern like notes/*.txt or todo.txt. One with no / matches that name in any "
         u"folder."_s},
        {u"*.org"_s, four, u"Matches no files yet"_s},
        {u"TODO.md"_s, four, u"Matches TODO.md, a/TODO.md, b/TODO.md, …"_s},
        {u"TODO.md"_s, three, u"Matches TODO.md, a/TODO.md, b/TODO.md"_s},
        {u"/TODO.md"_s, four, u"Matches TODO.md"_s},
        {u"  notes/*.txt\t"_s, notes, u"Matches notes/a.txt"_s},
        {u"/notes/*.txt"_s, notes, u"Matches notes/a.txt"_s},
        {u"src/*.md"_s, {u"src/a.md"_s, u"a/src/b.md"_s, u"src/c.mdx"_s}, u"Matches src/a.md"_s},
        {u"TO*.md"_s, {u"a/TODO.md"_s, u"TO/x.md"_s}, u"Matches a/TODO.md"_s},
        // A part of the glob next to "**" may stand at the very start of the path.
        {u"**/x.md"_s, {u"x.md"_s, u"a/x.md"_s, u"a/y.md"_s}, u"Matches x.md, a/x.md"_s},
        // Letters beyond ASCII compare as the same characters however they are composed.
        {u"caf\u00e9.md"_s, {u"a/cafe\u0301.md"_s}, u"Matches a/cafe\u0301.md"_s},
        {u"a/*.md"_s, {u"a/\u00e9.md"_s, u"b/e.md"_s}, u"Matches a/\u00e9.md"_s},
    };
    for (const Case& one : cases)
        EXPECT_EQ(MatchNote::of(one.glob, one.paths), one.note) << one.glob.toStdString();

    // The sheet hands on the glob without its blanks.
    MatchNote note;
    // Blanks in front and behind are both removed, so what the sheet passes on is the same glob
    // the match line was worked out from.
    note.setGlob(u"  notes/*.txt\t"_s);
    EXPECT_EQ(note.glob(), u"notes/*.txt"_s);
}

}  // namespace
}  // namespace quorlen
