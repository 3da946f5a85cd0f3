/*
 * Tests the project picker from its list-building up to its place in the scope title. The plain
 * functions come first: rows() gives what the keys can move through, and list() takes the same
 * input and those rows and gives the parts to draw. The widget tests put a PanelState over a
 * temporary settings file, supply projects through its callbacks and send key and mouse events.
 * They read the outcome from the state (the pick, the tab, whether the picker is open) as well as
 * from the widgets.
 */
#include "../Panel/SteppedTimers.h"

#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Panel/ScopeTitle.h"
#include "Projects/PickerLine.h"
#include "Projects/ProjectPicker.h"
#include "Projects/ProjectPickerView.h"
#include "Projects/QuietFold.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Every entry made here lies in root "a", so the path alone tells entries apart: entry("ball",
// "Ball") is a/ball, in folder "Work", at depth 0 and not quiet.
PickerEntry entry(const QString& path, const QString& name, const QString& folder = "Work",
                  int depth = 0, bool quiet = false)
{
    PickerEntry made;
    made.ref = RootPath{"a", path};
    made.name = name;
    made.folder = folder;
    made.depth = depth;
    made.quiet = quiet;
    return made;
}

// The two fixed rows have the ids "all" and "board"; a project's id is its root and path, so a
// root that is itself a project reads "a/".
QStringList ids(const std::vector<ProjectPicker::Row>& rows)
{
    QStringList made;
    for (const ProjectPicker::Row& row : rows) made << row.id();
    return made;
}

// Each drawn part as text: "name", "name|detail|depth" for lines, "# heading", "~ quiet n".
QStringList drawn(const std::vector<ProjectPicker::Drawn>& list)
{
    QStringList made;
    for (const ProjectPicker::Drawn& part : list) {
        // A "*" marks the checked line, and empty details and zero depths are left out, so depth 2
        // without a detail reads "tools/cli|2". The last branch takes whatever remains for a Note:
        // std::get throws if another kind of part is added without a branch of its own.
        if (const auto* line = std::get_if<ProjectPicker::Line>(&part))
            made << line->name + (line->detail.isEmpty() ? QString() : "|" + line->detail) +
                        (line->depth ? "|" + QString::number(line->depth) : QString()) +
                        (line->current ? "*" : "");
        else if (const auto* heading = std::get_if<ProjectPicker::Heading>(&part))
            made << "# " + heading->text;
        else if (const auto* quiet = std::get_if<ProjectPicker::QuietLine>(&part))
            made << "~ quiet " + QString::number(quiet->count) + (quiet->open ? " open" : "");
        else
            made << "! " + std::get<ProjectPicker::Note>(part).text;
    }
    return made;
}

// Each entry serves a case: "app" occurs in Mapper's name but only in an earlier name of Atlas,
// the cli has a short path and a depth, Old is quiet, and Home has an empty path because it is the
// watched folder itself.
std::vector<PickerEntry> entries()
{
    PickerEntry mapper = entry("mapper", "Mapper");
    PickerEntry renamed = entry("atlas", "Atlas");
    renamed.otherNames = {"Old Appendix"};
    PickerEntry cli = entry("tools/cli", "Tools/Cli", "Work", 2);
    cli.shortPath = "tools/cli";
    return {mapper, renamed, cli, entry("old", "Old", "Work", 0, true), entry("", "Home", "Home")};
}

}  // namespace

TEST(ProjectPicker, RowsAndDrawnListsFollowTheQueryTodayAndTheQuietFolds)
{
    using Input = ProjectPicker::Input;
    // With nothing picked and the board not showing, the check stands on the first row.
    Input none;
    EXPECT_EQ(ids(ProjectPicker::rows(none)), (QStringList{"all", "board"}));
    EXPECT_EQ(drawn(ProjectPicker::list(none, ProjectPicker::rows(none))),
              (QStringList{"All today|Alt+Ctrl+1*", "All projects"}));

    // The values are, in order: the query, the entries, today's projects, the picked one, whether
    // the board shows, the first row's title and the folders whose quiet projects are open. Here
    // "all" matches the titles of both fixed rows; once Ball is added, it lands between them.
    Input tasks{"all", entries(), {}, std::nullopt, false, "All tasks", {}};
    EXPECT_EQ(ids(ProjectPicker::rows(tasks)), (QStringList{"all", "board"}));
    tasks.entries.push_back(entry("ball", "Ball"));
    EXPECT_EQ(ids(ProjectPicker::rows(tasks)), (QStringList{"all", "a/ball", "board"}));

    Input app{"app", entries(), {}, std::nullopt, false, "All today", {}};
    EXPECT_EQ(ids(ProjectPicker::rows(app)), (QStringList{"a/mapper", "a/atlas"}))
        << "anywhere in the name, and in an earlier name";
    EXPECT_EQ(drawn(ProjectPicker::list(app, ProjectPicker::rows(app))),
              (QStringList{"Mapper|Work", "Atlas|Work"}));
    Input nothing{"zzz", entries(), {}, std::nullopt, false, "All today", {}};
    EXPECT_EQ(drawn(ProjectPicker::list(nothing, ProjectPicker::rows(nothing))),
              QStringList{"! No project matches."});

    // Without words: today's first (the picked one left out), then the folders' sections.
    Input shown{"",
                entries(),
                {RootPath{"a", "mapper"}, RootPath{"a", "atlas"}},
                RootPath{"a", "atlas"},
                false,
                "All today",
                {}};
    // Mapper moves up to today's part and is not repeated under "Work". Atlas is one of today's
    // too, but as the picked project it stays in its folder.
    EXPECT_EQ(ids(ProjectPicker::rows(shown)),
              (QStringList{"all", "board", "a/mapper", "a/atlas", "a/tools/cli", "a/"}))
        << "the folded quiet one is skipped";
    // Under a heading a project needs no folder beside its name, and the cli is drawn by its short
    // path. The search style further down does the reverse: "Tools/Cli|Work|2".
    EXPECT_EQ(drawn(ProjectPicker::list(shown, ProjectPicker::rows(shown))),
              (QStringList{"All today|Alt+Ctrl+1", "All projects", "# Today", "Mapper", "# Work",
                           "Atlas*", "tools/cli|2", "~ quiet 1", "Home"}))
        << "no heading for a watched folder that is itself a project";
    // Folds are opened by folder name. Old then becomes a row at its place in entry order, between
    // the cli and Home.
    shown.quietOpen = {"Work"};
    EXPECT_EQ(ids(ProjectPicker::rows(shown)),
              (QStringList{"all", "board", "a/mapper", "a/atlas", "a/tools/cli", "a/old", "a/"}));
    // A query of spaces: the search style over the list without words.
    shown.query = "  ";
    // The folds are closed again, since `shown` is reused. Old is now missing from the drawn list
    // altogether, without even a fold line to stand for it.
    shown.quietOpen = {};
    EXPECT_EQ(drawn(ProjectPicker::list(shown, ProjectPicker::rows(shown))),
              (QStringList{"All today|Alt+Ctrl+1", "All projects", "Mapper|Work", "Atlas|Work*",
                           "Tools/Cli|Work|2", "Home|Home"}));
    // On the board no project counts as picked: the check stands on "All projects".
    Input board{"", entries(), {}, RootPath{"a", "atlas"}, true, "All today", {}};
    EXPECT_EQ(drawn(ProjectPicker::list(board, ProjectPicker::rows(board)))[1], "All projects*");

    // A sixth of today's projects stays in its folder.
    std::vector<PickerEntry> many;
    std::vector<RootPath> today;
    for (int i = 0; i < 6; ++i) {
        many.push_back(entry("p" + QString::number(i), "P" + QString::number(i)));
        today.push_back(many.back().ref);
    }
    Input six{"", many, today, std::nullopt, false, "All today", {}};
    // mid(2) drops the two fixed lines. P0 to P4 fill today's part and are not repeated under
    // "Work", where only P5 is left.
    EXPECT_EQ(drawn(ProjectPicker::list(six, ProjectPicker::rows(six))).mid(2),
              (QStringList{"# Today", "P0", "P1", "P2", "P3", "P4", "# Work", "P5"}));
    EXPECT_EQ(ProjectPicker::inset(2), 40);
    EXPECT_EQ(ProjectPicker::inset(9), 68);
}

TEST(ProjectPickerView, KeysMoveTheHighlightAndReturnChooses)
{
    // The folder and the timers are declared before the state, so they are destroyed after it;
    // QSettings writes pending changes when it is destroyed, and the folder must still be there.
    QTemporaryDir dir;
    support::SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))), timers);
    state.pickerEntries = [] { return entries(); };
    // placeOf and scopeAt are each other's reverse over the same entries: "Atlas" leads to a/atlas
    // and back. An unknown name or place gives nullopt.
    state.placeOf = [](PanelState::TabKind, const QString& name) -> std::optional<RootPath> {
        for (const PickerEntry& made : entries())
            if (made.name == name) return made.ref;
        return std::nullopt;
    };
    state.scopeAt = [](PanelState::TabKind, const RootPath& place) -> std::optional<QString> {
        for (const PickerEntry& made : entries())
            if (made.ref == place) return made.name;
        return std::nullopt;
    };
    state.setTab(PanelState::Tab::tasks);
    state.setPickerOpen(true);
    ProjectPickerView picker(state);
    picker.show();
    QLineEdit* field = picker.field();
    EXPECT_EQ(field->placeholderText(), "Find a project");
    EXPECT_EQ(picker.selected(), 0);

    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(picker.selected(), 2);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(picker.selected(), 1);
    QTest::keyClicks(field, "zzz");
    // Typing puts the highlight back to 0 even when no row matches. Down then gives -1, Return at
    // -1 must leave the picker open, and Up returns to 0.
    EXPECT_EQ(picker.selected(), 0);
    EXPECT_EQ(picker.texts(), QStringList{"No project matches."});
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(picker.selected(), -1) << "nothing to move to";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(state.pickerOpen()) << "Return on nothing does nothing";
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(picker.selected(), 0);

    // Typed keys are added to the text already there, so without clearing the query would be
    // "zzzapp".
    field->clear();
    QTest::keyClicks(field, "app");
    // The count is asserted first because the lines are read by index below.
    ASSERT_EQ(picker.lines().size(), 2u);
    EXPECT_TRUE(picker.lines()[0]->selected());
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(picker.lines()[1]->selected());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(state.pick(), (RootPath{"a", "atlas"}));
    EXPECT_FALSE(state.pickerOpen());

    // "All projects" from the Tasks tab shows the board on Today.
    state.setPickerOpen(true);
    ProjectPickerView again(state);
    again.show();
    // The words match across the space and leave "All projects" as the only row, so Return takes
    // it without any arrow key.
    QTest::keyClicks(again.field(), "all pro");
    ASSERT_EQ(again.rows().size(), 1u);
    QTest::keyClick(again.field(), Qt::Key_Return);
    EXPECT_TRUE(state.onBoard());
    EXPECT_EQ(state.tab(), PanelState::Tab::today);
    EXPECT_FALSE(state.pickerOpen());

    // While the board shows, the check stands on "All projects".
    state.setPickerOpen(true);
    ProjectPickerView onBoard(state);
    onBoard.show();
    ASSERT_GE(onBoard.lines().size(), 2u);
    EXPECT_FALSE(onBoard.lines()[0]->line().current);
    EXPECT_EQ(onBoard.lines()[1]->text(), "All projects");
    EXPECT_TRUE(onBoard.lines()[1]->line().current);
}

// The picker as the scope title hosts it: a popup that the arrows walk without the folded quiet
// projects, whose fold opens them to the keys, and that Escape closes without a choice.
TEST(ProjectPickerView, TheArrowsSkipFoldedQuietProjectsAndEscapeCloses)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))), timers);
    state.pickerEntries = [] { return entries(); };
    state.setTab(PanelState::Tab::tasks);
    // The title's factory hands out a raw pointer to a widget with a parent. The QPointer turns
    // null if that widget is deleted, and it is declared before the title, whose factory refers to
    // it.
    QPointer<ProjectPickerView> picker;
    ScopeTitle title(state, [&](QWidget* parent) {
        picker = new ProjectPickerView(state, parent);
        return picker.data();
    });
    title.show();
    state.setPickerOpen(true);
    ASSERT_TRUE(picker);
    // Focus arrives through the event loop, so it is waited for and not read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->field()->hasFocus(); }));
    QLineEdit* field = picker->field();

    // Gives an empty text when no line is highlighted, so a lost highlight shows up as a failed
    // comparison.
    const auto highlighted = [&]() -> QString {
        for (PickerLine* line : picker->lines())
            if (line->selected()) return line->text();
        return {};
    };
    // All tasks, All projects, Mapper, Atlas, tools/cli, then Home: "Old" is folded away.
    for (int i = 0; i < 5; ++i) QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(highlighted(), "Home");
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(highlighted(), "Home") << "the last row stays highlighted";

    auto* fold = picker->findChild<QuietFold*>();
    ASSERT_NE(fold, nullptr);
    EXPECT_FALSE(fold->open());
    EXPECT_EQ(fold->toolTip(), "Show the quiet projects");
    QTest::mouseClick(fold, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The fold is looked up again, so the check doesn't depend on the earlier pointer
        // outliving the change to the list.
        auto* opened = picker->findChild<QuietFold*>();
        return opened && opened->open();
    }));
    // Pictures are saved only when QUORLEN_SHOTS names a folder. The light palette is put back
    // afterwards, so the remaining steps run with the same colours either way.
    if (const QString shots = qEnvironmentVariable("QUORLEN_SHOTS"); !shots.isEmpty()) {
        const QPalette light = picker->palette();
        picker->grab().save(shots + "/picker-quiet-open-light.png");
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x26, 0x24, 0x22));
        dark.setColor(QPalette::WindowText, Qt::white);
        picker->setPalette(dark);
        picker->grab().save(shots + "/picker-quiet-open-dark.png");
        picker->setPalette(light);
    }
    // The highlight keeps its place, where the opened quiet project now comes in entry order.
    EXPECT_EQ(highlighted(), "Old");
    // Old has taken index 5, where Home stood, and Home is now 6, one step down.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(highlighted(), "Home");
    EXPECT_EQ(picker->findChild<QuietFold*>()->toolTip(), "Fold the quiet projects");

    // "old" finds Atlas by its earlier name, then Old itself.
    QTest::keyClicks(field, "old");
    EXPECT_EQ(picker->selected(), 0);
    EXPECT_EQ(highlighted(), "Atlas");
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(highlighted(), "Old");
    QTest::keyClick(field, Qt::Key_Escape);
    // The picker may close only in a later turn of the event loop, so the test waits for it before
    // it looks at the pick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state.pickerOpen(); }));
    EXPECT_FALSE(state.pick()) << "Escape chooses nothing";
}

// A right click on the scope title asks for the menu of the project shown: on Today, where the
// title names the picked project, by the name the Tasks tab knows it by.
TEST(ProjectPickerView, TheTitlesMenuIsAskedForThePickedProject)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))), timers);
    state.scopeAt = [](PanelState::TabKind, const RootPath& place) -> std::optional<QString> {
        for (const PickerEntry& made : entries())
            if (made.ref == place) return made.name;
        return std::nullopt;
    };
    QStringList asked;
    // The callback records the name it was asked for and returns no menu, as only the name matters
    // here.
    state.scopeMenu = [&](const QString& scope) {
        asked << scope;
        return std::unique_ptr<QMenu>();
    };
    ScopeTitle title(state, {});
    title.show();
    for (const PanelState::Tab tab : {PanelState::Tab::today, PanelState::Tab::tasks}) {
        state.setTab(tab);
        // The pick comes after the tab is set and must not switch it, or both rounds would test
        // the same tab.
        state.pick(RootPath{"a", "mapper"});
        ASSERT_EQ(state.tab(), tab);
        // The Today tab's own scope is "Today", so "Mapper" can only come from the picked place,
        // through scopeAt.
        ASSERT_EQ(state.scope(PanelState::Tab::today), "Today");
        QContextMenuEvent click(QContextMenuEvent::Mouse, title.rect().center(),
                                title.mapToGlobal(title.rect().center()));
        // sendEvent() delivers at once and doesn't take ownership, so the event can live on the
        // stack and `asked` is filled before the next round.
        QApplication::sendEvent(&title, &click);
    }
    EXPECT_EQ(asked, (QStringList{"Mapper", "Mapper"})) << asked.join(",").toStdString();
}
