// The Tasks and Sites panes through their real widgets, over a library on a fake engine that
// writes the folder's settings file for real.
#include "../Model/FakeEngine.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Settings/AddFormatSheet.h"
#include "Settings/FormatRow.h"
#include "Settings/HugoSitesSettings.h"
#include "Settings/NotSitesFold.h"
#include "Settings/PlusMinus.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SiteField.h"
#include "Settings/TasksSettings.h"
#include "Support/FixedClock.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::FakeEngine;
using support::settle;

// The moment the fixed clock is made with, given in UTC so that the machine's time zone cannot
// shift it.
const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// Holds what both panes need, in steps a test runs in order: fill roots, indexed, configBlogs and
// the settings files, call start(), then make a pane. The engine is built inside start() from
// copies of roots and indexed, so changes to those two after it do not reach the engine.
class TasksSitesPanes : public ::testing::Test {
protected:
    // Makes two watched folders whose root id equals their directory name, so "one" serves both as
    // the id in a RootPath and as the argument of the config helpers. Nothing is indexed yet, and
    // neither folder has a settings file until a test writes one.
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"s.json"_s))),
            Preferences::System{});
        for (const QString& name : {u"one"_s, u"two"_s}) {
            ASSERT_TRUE(QDir(watched.path()).mkpath(name));
            RootInfo info;
            info.id = name;
            info.url = QUrl::fromLocalFile(watched.filePath(name));
            roots.push_back(info);
        }
    }

    // The panes were given references to the library, the preferences and the nav, so they go
    // first. A pane the test did not make is a null pointer, which reset() accepts.
    void TearDown() override
    {
        tasks.reset();
        sites.reset();
        // The stop is awaited while the fixture's members still exist, since the engine factory
        // and its fill callback reach them through this. The library is null if a test ended
        // before start().
        if (library) support::await(library->stop());
    }

    // Builds the library and returns once it has a snapshot to show. What the engine answers is
    // decided here, so a test must set that up first.
    void start()
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->roots = roots;
                made->indexed = indexed;
                // Unlike roots and indexed, configBlogs is read through this when the callback
                // runs, so a snapshot filled later carries the value the set has by then.
                made->fill = [this](IndexSnapshot& snapshot) {
                    snapshot.setConfigBlogs(configBlogs);
                };
                // Taken before the pointer is handed over by the return: afterwards the library's
                // side owns the engine, and this is a plain view of it.
                engine = made.get();
                return made;
            },
            Library::System{});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        // The null check on engine comes first because the factory may not have run when the
        // condition is first tried. The wait covers the recorded start, the end of catching up and
        // the first snapshot.
        settle([this] {
            return engine && engine->calls.contains("start") && !library->catchingUp() &&
                   library->snapshot();
        });
    }

    // Makes the Tasks pane over a started library. The second hook stands in for an editor: it
    // notes the file and line it was asked to open, which the tests read from opened.
    TasksSettings& showTasks()
    {
        tasks = std::make_unique<TasksSettings>(
            *library, *preferences,
            TaskFilesSections::Hooks{
                [] { return std::optional<QString>(); },
                [this](const QUrl& file, int line) { opened.emplace_back(file, line); }});
        tasks->resize(640, 1400);
        tasks->show();
        // Rows and the empty line say something about the folder's file once a first load has been
        // counted, so no test looks at them earlier.
        settle([this] { return tasks->sections()->loads() > 0; });
        return *tasks;
    }

    TaskFilesSections& sections() { return *tasks->sections(); }

    // Expects a root id, which works as a directory name because SetUp makes the two equal.
    QString configPath(const QString& root) const
    {
        return watched.filePath(root + u"/.quorlen.toml"_s);
    }
    // Replaces the whole file, since WriteOnly truncates it, and the bytes are on disk on return
    // because the local QFile closes as it goes out of scope. It does not tell the library: a pane
    // already shown keeps its old rows until reload(). A failed open ends this helper but not the
    // calling test.
    void writeConfig(const QString& root, const QByteArray& text)
    {
        QFile file(configPath(root));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives a null string when the file cannot be opened, which lets a settle() condition poll for
    // a file that does not exist yet.
    QString readConfig(const QString& root) const
    {
        QFile file(configPath(root));
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(file.readAll());
    }
    // The library refreshes as after a change the index reports; the sections read again.
    void reload()
    {
        // Counted before the signal is sent, so a load that finishes during the emit still ends
        // the wait. Comparing with the count from before also keeps the first load from passing
        // for the new one.
        const int before = sections().loads();
        emit engine->changed(u"one"_s);
        settle([&] { return sections().loads() > before; });
    }
    // The rows of the shown folder in findChildren's order, which the tests index into. The
    // pointers are good until the next load may rebuild the rows, so the tests call this again
    // after each change.
    std::vector<FormatRow*> rows() const
    {
        // Hidden rows are left out, so the size is the number of formats a person would see.
        // isVisibleTo asks about visibility within the pane, whatever the state of its window.
        std::vector<FormatRow*> shown;
        for (FormatRow* row : tasks->findChildren<FormatRow*>())
            if (row->isVisibleTo(tasks.get())) shown.push_back(row);
        return shown;
    }
    // The text shown in place of rows, or a null string when no such label is visible. Its wording
    // tells a missing file from a file without formats.
    QString emptyLine() const
    {
        for (QLabel* label : tasks->findChildren<QLabel*>(u"formatsEmpty"_s))
            if (label->isVisibleTo(tasks.get())) return label->text();
        return QString();
    }

    QTemporaryDir data;
    QTemporaryDir watched;
    support::FixedClock clock{kStart};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Library> library;
    // Not owned; null until start() has run the factory.
    FakeEngine* engine = nullptr;
    std::vector<RootInfo> roots;
    // Paths the fake index answers with, by root id.
    QHash<QString, QStringList> indexed;
    QSet<RootPath> configBlogs;
    // One entry for each call of the open hook: the file's URL and the line number passed with it.
    std::vector<std::pair<QUrl, int>> opened;
    std::unique_ptr<TasksSettings> tasks;
    // Declared before sites, which is given a reference to it, so that it is destroyed after the
    // pane.
    SettingsNav nav;
    std::unique_ptr<HugoSitesSettings> sites;
};

// Follows values from the widgets into Preferences and at last into the JSON file. The new-tasks
// file has two readings: newTasksFile() is the text as typed, newTasksName() the name to use.
TEST_F(TasksSitesPanes, TaskPreferencesStoreWhatTheControlsAreGiven)
{
    start();
    showTasks();
    QLineEdit* field = tasks->newTasksField();
    EXPECT_EQ(field->text(), u"TODO.md"_s);
    field->setFocus();
    // Select all and Backspace empty the field as a person would. The stored text is then empty,
    // while the name in use falls back to the default that the placeholder shows.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(preferences->newTasksFile(), QString());
    EXPECT_EQ(field->placeholderText(), u"TODO.md"_s);
    EXPECT_EQ(preferences->newTasksName(), u"TODO.md"_s);
    QTest::keyClicks(field, u" ideas.md "_s);
    // The spaces stay in the stored text, so typing is not disturbed by the field being rewritten,
    // and are dropped in the name: " ideas.md " is used as "ideas.md".
    EXPECT_EQ(preferences->newTasksFile(), u" ideas.md "_s);
    EXPECT_EQ(preferences->newTasksName(), u"ideas.md"_s);

    auto* snooze = tasks->findChild<QComboBox*>(u"snoozeFor"_s);
    ASSERT_NE(snooze, nullptr);
    snooze->setFocus();
    // End moves to the last choice, so this also fixes No Date as the last entry of the menu.
    QTest::keyClick(snooze, Qt::Key_End);
    EXPECT_EQ(preferences->snoozeFor(), SnoozeLength::noDate);
    EXPECT_EQ(snooze->currentText(), u"No Date"_s);
    // A well-known file switched off reads as a plain note at once.
    auto* todo = tasks->findChild<SettingsSwitch*>(u"wellKnown-todo"_s);
    ASSERT_NE(todo, nullptr);
    // Aimed at the middle of the switch itself, which is a part of the widget; a click without a
    // position would go to the middle of the whole row.
    QTest::mouseClick(todo, Qt::LeftButton, {}, todo->switchRect().center());
    EXPECT_TRUE(preferences->wellKnownOff().contains(WellKnownFile::todo));
    EXPECT_EQ(todo->caption(), u"Read as a plain note."_s);
    EXPECT_EQ(todo->accessibleName(), u"Read TODO.md as Tasks"_s);

    // What the store wrote, read back once it has let the file go.
    tasks.reset();
    // Must follow the pane's reset, because the pane refers to the preferences. TearDown copes
    // with both being gone.
    preferences.reset();
    QFile stored(data.filePath(u"s.json"_s));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The choice is stored by its name and not by a number, so reordering the enum would not
    // change the meaning of existing files.
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object().value(u"snoozeFor"_s),
              u"noDate"_s);
}

// Runs the add sheet from the plus button to the new row, for a folder that has no settings file
// at first.
TEST_F(TasksSitesPanes, AddingAFormatCreatesTheSettingsFileAndListsIt)
{
    indexed[u"one"_s] = {u"notes/a.txt"_s, u"notes/b.txt"_s, u"todo.md"_s};
    start();
    showTasks();
    EXPECT_EQ(emptyLine(), u"No .quorlen.toml yet. + adds one."_s);
    QTest::mouseClick(sections().plusMinus()->addButton(), Qt::LeftButton);
    AddFormatSheet* sheet = sections().sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The label that names the file to be created is there because the folder has none. The second
    // sheet below finds the file in place and has no such label.
    ASSERT_NE(sheet->createsLabel(), nullptr);
    EXPECT_TRUE(sheet->createsLabel()->toolTip().endsWith(u"/one/.quorlen.toml."_s));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    QTest::keyClicks(sheet->globField(), u" notes/*.txt "_s);
    settle([&] { return sheet->matchLabel()->text().startsWith(u"Matches notes"_s); });
    EXPECT_EQ(sheet->matchLabel()->text(), u"Matches notes/a.txt, notes/b.txt"_s);
    // Only the shown folder's paths were asked for.
    EXPECT_FALSE(engine->calls.contains(u"paths two"_s));
    // Return in the glob field adds the format just as the sheet's button would.
    QTest::keyClick(sheet->globField(), Qt::Key_Return);
    // One row means that the write is done and the sections have read the new file, so the file
    // can be compared below.
    settle([&] { return rows().size() == 1; });
    EXPECT_EQ(sections().sheet(), nullptr);
    EXPECT_EQ(readConfig(u"one"_s),
              u"[[tasks]]\nglob = \"notes/*.txt\"\nshape = \"checkbox-list\"\nkind = \"todo\"\n"_s);
    EXPECT_TRUE(engine->calls.contains(u"perform Add Format"_s));
    EXPECT_EQ(rows()[0]->globLabel()->text(), u"notes/*.txt"_s);
    EXPECT_EQ(rows()[0]->noteLabel()->text(), u"Checkbox list · Tasks"_s);

    // Escape closes the next sheet without adding; it opens empty again.
    QTest::mouseClick(sections().plusMinus()->addButton(), Qt::LeftButton);
    ASSERT_NE(sections().sheet(), nullptr);
    EXPECT_EQ(sections().sheet()->createsLabel(), nullptr);
    QTest::keyClicks(sections().sheet()->globField(), u"x.md"_s);
    QTest::keyClick(sections().sheet()->globField(), Qt::Key_Escape);
    settle([&] { return sections().sheet() == nullptr; });
    // Still the one write of the first sheet: Escape reached neither the engine nor the file.
    EXPECT_EQ(engine->calls.count(u"perform Add Format"_s), 1);
}

// Covers two kinds of faulty table: one the pane can mend through a menu, and one it can only send
// to the editor.
TEST_F(TasksSitesPanes, ShapesAreFixedAndProblemsOpenTheFileAtTheirLine)
{
    writeConfig(u"one"_s,
                "ignore = []\n\n[[tasks]]\nglob = \"x.md\"\nshape = \"lists\"\n\n"
                "[[tasks]]\nshape = \"plan\"\n");
    start();
    showTasks();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0]->noteLabel()->text(), u"Unknown shape \"lists\" · line 5"_s);
    // The kind of control depends on the problem: a tool button with a menu of shapes for an
    // unknown shape, a push button for a missing glob. The casts check that.
    auto* readAs = qobject_cast<QToolButton*>(rows()[0]->control());
    ASSERT_NE(readAs, nullptr);
    EXPECT_EQ(readAs->text(), u"Read as…"_s);
    QAction* plan = nullptr;
    for (QAction* action : readAs->menu()->actions())
        if (action->text() == u"Plan"_s) plan = action;
    ASSERT_NE(plan, nullptr);
    // Triggered directly, so no popup menu has to be opened and no nested event loop runs.
    plan->trigger();
    // The blank line in the needle ties it to the first table. The second table already has the
    // shape "plan" but ends the file with a single newline, so the shape text alone would match
    // before anything was fixed.
    settle([&] { return readConfig(u"one"_s).contains(u"shape = \"plan\"\n\n"_s); });
    EXPECT_TRUE(engine->calls.contains(u"perform Fix Format"_s));
    // The file changes before the pane has read it again, and the list may be empty in between,
    // hence the check before rows()[0].
    settle([&] { return !rows().empty() && rows()[0]->noteLabel()->text() == u"Plan · Tasks"_s; });

    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1]->globLabel()->text(), u"(no glob)"_s);
    auto* edit = qobject_cast<QPushButton*>(rows()[1]->control());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"Edit in File…"_s);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, QUrl::fromLocalFile(configPath(u"one"_s)));
    EXPECT_EQ(opened[0].second, 7);
}

// The selection is an index counted from 0 into the shown folder's formats. The test follows it,
// and the refusal text, through two reloads and a change of folder.
TEST_F(TasksSitesPanes, ReloadsKeepSelectionOnlyWhileItFitsAndRefusalsStay)
{
    writeConfig(u"one"_s,
                "[[tasks]]\nglob = \"a.md\"\nshape = \"plan\"\n\n"
                "[[tasks]]\nglob = \"b.md\"\nshape = \"plan\"\n");
    // A file without tables, so the second folder has an empty list and yet is not a folder
    // without a file.
    writeConfig(u"two"_s, "ignore = []\n");
    start();
    showTasks();
    ASSERT_EQ(rows().size(), 2u);
    QTest::mouseClick(rows()[1], Qt::LeftButton);
    settle([&] { return sections().selection() == 1; });
    EXPECT_TRUE(sections().plusMinus()->removeButton()->isEnabled());

    // Shortened in an editor: the selection no longer fits.
    writeConfig(u"one"_s, "[[tasks]]\nglob = \"a.md\"\nshape = \"plan\"\n");
    reload();
    EXPECT_EQ(rows().size(), 1u);
    // Index 1 no longer exists in a list of one, so it is cleared and not moved to the row that is
    // left.
    EXPECT_EQ(sections().selection(), std::nullopt);
    EXPECT_FALSE(sections().plusMinus()->removeButton()->isEnabled());

    // Another glob now stands at the selected table's line: the removal is refused.
    QTest::mouseClick(rows()[0], Qt::LeftButton);
    settle([&] { return sections().selection() == 0; });
    // No reload follows, so the pane still offers a.md while the file holds c.md on the same line.
    // A removal that went by the line alone would delete the wrong table.
    writeConfig(u"one"_s, "[[tasks]]\nglob = \"c.md\"\nshape = \"plan\"\n");
    QTest::mouseClick(sections().plusMinus()->removeButton(), Qt::LeftButton);
    settle([&] { return sections().refusal().has_value(); });
    EXPECT_EQ(sections().refusal(), u"That format has changed in the file. Nothing was changed."_s);
    EXPECT_EQ(readConfig(u"one"_s), u"[[tasks]]\nglob = \"c.md\"\nshape = \"plan\"\n"_s);

    // The second folder: its own (empty) list, no selection, the refusal still shown.
    reload();
    // After the reload the row is c.md. It is selected so that the change of folder has a
    // selection to drop.
    QTest::mouseClick(rows()[0], Qt::LeftButton);
    settle([&] { return sections().selection() == 0; });
    QComboBox* folder = sections().folderMenu();
    ASSERT_TRUE(folder->isVisibleTo(tasks.get()));
    folder->setFocus();
    QTest::keyClick(folder, Qt::Key_End);
    // This wording differs from the one for a missing file, so it shows that the second folder's
    // own file was read.
    settle([&] { return emptyLine() == u"No formats of its own."_s; });
    EXPECT_EQ(sections().selection(), std::nullopt);
    EXPECT_TRUE(sections().refusal().has_value());
}

// Walks the Sites pane from the folder fold to the pages of three sites: a Jekyll site, a Markdown
// blog declared in the settings file and one chosen in the app.
TEST_F(TasksSitesPanes, SitesListsTheFoldWhileMicrositesAreProjectsAndEachSitesPage)
{
    HugoSite jekyll;
    jekyll.ref = RootPath{u"one"_s, u"blog"_s};
    jekyll.name = u"Journal"_s;
    jekyll.system = SiteSystem::jekyll;
    // Counted from the watched folder, as ref is. The page shows it from the site's own folder:
    // "blog/_drafts" less "blog" gives "/_drafts".
    jekyll.draftsFolder = u"blog/_drafts"_s;
    HugoSite declared;
    declared.ref = RootPath{u"one"_s, u"posts"_s};
    declared.name = u"Posts"_s;
    declared.system = SiteSystem::markdown;
    // Differs from the declared blog in place and name alone; what sets their pages apart is that
    // configBlogs holds just the declared one.
    HugoSite chosen = declared;
    chosen.ref = RootPath{u"one"_s, u"diary"_s};
    chosen.name = u"Diary"_s;
    // Set before start() so that the first snapshot already carries it.
    configBlogs = {declared.ref};
    start();
    sites = std::make_unique<HugoSitesSettings>(
        *library, *preferences, nav,
        HugoSitesSettings::Hooks{[&] {
                                     return std::vector<HugoSite>{chosen, jekyll, declared};
                                 },
                                 {}});
    nav.open(SettingsTab::hugoSites, std::nullopt, std::nullopt, true);
    sites->resize(640, 1200);
    sites->show();

    // The fold: closed, six default entries, opened by its header; gone with the switch off.
    NotSitesFold* fold = sites->fold();
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->countLabel()->text(), u"6 folders"_s);
    EXPECT_FALSE(fold->isOpen());
    QTest::mouseClick(fold->header(), Qt::LeftButton);
    EXPECT_TRUE(fold->isOpen());
    QTest::mouseClick(fold->plusMinus()->addButton(), Qt::LeftButton);
    QTest::keyClicks(fold->field(), u" exampleSite "_s);
    QTest::keyClick(fold->field(), Qt::Key_Return);
    // The typed name, less its spaces, is one of the entries already there, so the list stays at 6
    // while the field closes as after a normal add.
    EXPECT_EQ(preferences->notSites().size(), 6);
    EXPECT_FALSE(fold->field()->isVisible());
    QTest::mouseClick(fold->plusMinus()->addButton(), Qt::LeftButton);
    QTest::keyClicks(fold->field(), u"ExampleSite"_s);
    QTest::keyClick(fold->field(), Qt::Key_Return);
    // Entries are compared with regard to case: "ExampleSite" counts as new beside "exampleSite"
    // and goes to the end, which makes 7.
    EXPECT_EQ(preferences->notSites().last(), u"ExampleSite"_s);
    EXPECT_EQ(fold->countLabel()->text(), u"7 folders"_s);
    // Changed behind the pane's back, to check that the count follows the preferences and that one
    // entry reads as "folder".
    preferences->setNotSites({u"demo"_s});
    EXPECT_EQ(fold->countLabel()->text(), u"1 folder"_s);
    auto* microsites = sites->findChild<SettingsSwitch*>(u"micrositesAreProjects"_s);
    QTest::mouseClick(microsites, Qt::LeftButton, {}, microsites->switchRect().center());
    EXPECT_FALSE(preferences->micrositesAreProjects());
    EXPECT_EQ(sites->fold(), nullptr);
    // Turned on again the fold is drawn closed; the search's word opens it and is used up.
    QTest::mouseClick(microsites, Qt::LeftButton, {}, microsites->switchRect().center());
    ASSERT_NE(sites->fold(), nullptr);
    EXPECT_FALSE(sites->fold()->isOpen());
    nav.setUnfold(u"notSites"_s);
    EXPECT_TRUE(sites->fold()->isOpen());
    EXPECT_EQ(nav.unfold(), std::nullopt);

    // A Jekyll site's page: its drafts folder inside the site, its command stored on Return.
    nav.open(SettingsTab::hugoSites, jekyll.ref, std::nullopt, false);
    ASSERT_NE(sites->sitePage(), nullptr);
    EXPECT_EQ(sites->sitePage()->newPosts()->text(), u"/_drafts"_s);
    SiteField* command = sites->sitePage()->previewField();
    command->setFocus();
    QTest::keyClicks(command, u" bundle exec jekyll serve "_s);
    QTest::keyClick(command, Qt::Key_Return);
    // Stored by the site's ref, without the spaces around it.
    EXPECT_EQ(preferences->previewCommands().value(jekyll.ref), u"bundle exec jekyll serve"_s);
    QTest::keyClick(command, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(command, Qt::Key_Backspace);
    QTest::keyClick(command, Qt::Key_Return);
    // An emptied field takes the site's entry out of the map; it does not leave an empty command
    // behind.
    EXPECT_FALSE(preferences->previewCommands().contains(jekyll.ref));
    SiteField* note = sites->sitePage()->noteField();
    note->setFocus();
    QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(note, u" notes: "_s);
    // Leaving the field by closing the window commits it.
    sites->hide();
    // " notes: " is stored as "notes": the spaces and the colon that ends a front matter key are
    // dropped.
    EXPECT_EQ(preferences->draftNoteFields().value(jekyll.ref), u"notes"_s);
    sites->show();

    // A declared blog is kept in its settings file; a chosen one can be given back.
    nav.open(SettingsTab::hugoSites, declared.ref, std::nullopt, false);
    ASSERT_NE(sites->sitePage(), nullptr);
    ASSERT_NE(sites->sitePage()->keptIn(), nullptr);
    // The file label and the stop button exist on both blogs' pages and just one of them is
    // visible, so visibility is checked here and not presence.
    EXPECT_TRUE(sites->sitePage()->keptIn()->isVisibleTo(sites.get()));
    EXPECT_EQ(sites->sitePage()->keptIn()->text(), u".quorlen.toml"_s);
    EXPECT_FALSE(sites->sitePage()->stopButton()->isVisibleTo(sites.get()));
    // A plain Markdown blog has no preview command, so its page has no such field at all.
    EXPECT_EQ(sites->sitePage()->previewField(), nullptr);
    nav.open(SettingsTab::hugoSites, chosen.ref, std::nullopt, false);
    EXPECT_TRUE(sites->sitePage()->stopButton()->isVisibleTo(sites.get()));
    EXPECT_EQ(sites->sitePage()->stopButton()->text(), u"Stop Treating as Blog"_s);
    EXPECT_FALSE(sites->sitePage()->keptIn()->isVisibleTo(sites.get()));
}

}  // namespace
}  // namespace quorlen
