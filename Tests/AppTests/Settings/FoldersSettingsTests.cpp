// The Folders pane through its real widgets, over a library on a fake engine.
#include "../Model/DiskRecord.h"
#include "../Model/FakeEngine.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Settings/FolderCard.h"
#include "Settings/FolderStatus.h"
#include "Settings/FoldersSettings.h"
#include "Settings/GroupOutlinesOverlay.h"
#include "Settings/IgnoresSection.h"
#include "Settings/LinkOffer.h"
#include "Settings/PlusMinus.h"
#include "Settings/ProjectsSection.h"
#include "Settings/SettingsNav.h"
#include "Settings/SurfaceRows.h"
#include "Support/FixedClock.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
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

// The clock stands still at this moment, so results do not depend on when the tests run.
const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// Runs the Folders pane over a library with a fake engine and answers its dialogs from member
// variables. A test fills roots and projects first, calls start() and then show(), and moves
// between pages through nav. The engine logs its calls as text, which is how tests see what the
// pane asked for.
class FoldersSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"s.json"_s))),
            Preferences::System{});
    }

    void TearDown() override
    {
        // The pane goes first because it holds references to the library, which is then stopped
        // and waited for.
        pane.reset();
        if (library) support::await(library->stop());
    }

    // Starts the library over the folders; `live` waits until it has caught up.
    void start(IndexEngine::Launch launch = {}, bool live = true,
               std::function<void(FakeEngine&)> configure = {})
    {
        // Assigning here lets a test start a second library, provided it has dropped the pane and
        // stopped the first one. The factory reads roots and projects through this when the
        // library calls it, so they must be filled before start().
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this, launch, configure](const QString&,
                                      const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->launched = launch;
                made->roots = roots;
                made->projects = projects;
                // Runs after the defaults are in place and before the library gets the engine, so
                // a test can override them or set up failures that apply from the first call.
                if (configure) configure(*made);
                engine = made.get();
                return made;
            },
            Library::System{
                .beep = {},
                .chooseLinkTarget =
                    [this](const FolderLink&) { return QtFuture::makeReadyFuture(linkAnswer); },
                .folderName = [this](const QString& id) -> std::optional<QString> {
                    // The names are read anew on each call, so a name stored after the start still
                    // reaches the library. No stored name gives nullopt rather than an empty
                    // string.
                    const auto names = preferences->folderNames();
                    if (!names.contains(id)) return std::nullopt;
                    return names.value(id);
                }});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        if (live)
            settle([this] {
                // Waits for three things: the engine was started, the catching up is over and a
                // snapshot exists. A caller passing live as false must set holdStart in configure,
                // or the other branch waits for a held start that does not come.
                return engine && engine->calls.contains("start") && !library->catchingUp() &&
                       library->snapshot();
            });
        else
            settle([this] { return engine && engine->heldStart; });
    }

    FoldersSettings& show()
    {
        // The place is set before the pane exists, so the pane is built with the Folders tab
        // already current.
        nav.open(SettingsTab::folders, std::nullopt, std::nullopt, true);
        pane = std::make_unique<FoldersSettings>(
            *library, *preferences, nav,
            FoldersSettings::Hooks{
                [this](const FolderChooser::Request& request,
                       std::function<void(std::optional<FolderChooser::Answer>)> done) {
                    asked.push_back(request);
                    done(answer);
                },
                [this](const QUrl& file) { opened << file; }});
        pane->resize(640, 900);
        pane->show();
        return *pane;
    }

    RootInfo folder(const QString& id, const QString& path)
    {
        RootInfo info;
        info.id = id;
        info.url = QUrl::fromLocalFile(path);
        return info;
    }

    template <class T>
    T* child(const QString& name) const
    {
        // Returns the first visible match, or null. Hidden matches are skipped, so a null result
        // means that nothing of that name is on show, not that no such widget exists.
        for (T* found : pane->findChildren<T*>(name))
            if (found->isVisibleTo(pane.get())) return found;
        return nullptr;
    }

    QString labelText(const QString& name) const
    {
        // A missing or hidden label gives an empty string, so comparing with the expected words
        // also proves that the label is visible.
        QLabel* label = child<QLabel>(name);
        return label ? label->text() : QString();
    }

    QTemporaryDir data;
    // A real folder, since some tests have settings files written into it and read them back.
    QTemporaryDir watched;
    support::FixedClock clock{kStart};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Library> library;
    // Borrowed from the library and replaced with every start().
    FakeEngine* engine = nullptr;
    // Declared before the pane, which refers to it, so that it is destroyed after the pane.
    SettingsNav nav;
    std::unique_ptr<FoldersSettings> pane;
    std::vector<RootInfo> roots;
    std::vector<ProjectInfo> projects;
    std::vector<FolderChooser::Request> asked;
    std::optional<FolderChooser::Answer> answer;
    QList<QUrl> opened;
    std::optional<QUrl> linkAnswer;
};

TEST_F(FoldersSettingsTest, TheListSaysWhenThereIsNothingAndWhileItReads)
{
    start();
    show();
    EXPECT_EQ(labelText(u"foldersEmpty"_s), u"No folders yet. Click + or drop a folder here."_s);
    EXPECT_EQ(child<QWidget>(u"foldersRows"_s), nullptr);
    pane.reset();
    // The first library has to be stopped before start() below replaces it, just as in TearDown.
    support::await(library->stop());

    roots = {folder(u"r1"_s, watched.path())};
    // Holding the start keeps the library in its reading state for as long as the test needs.
    // Without that the label could be gone before it is checked.
    start({1, false}, false, [](FakeEngine& e) { e.holdStart = true; });
    show();
    EXPECT_EQ(labelText(u"foldersReading"_s), u"Reading 1 folder\u2026"_s);
    EXPECT_EQ(child<QLabel>(u"foldersEmpty"_s), nullptr);
    engine->releaseStart();
    // The row is the sign that reading is over; the reading label must have made way for it.
    settle([this] { return child<QWidget>(u"folderRow"_s) != nullptr; });
    EXPECT_EQ(child<QLabel>(u"foldersReading"_s), nullptr);
}

TEST_F(FoldersSettingsTest, TheListAndEachPartOfAPageSitOnTheRowSurfaceInsideAnOutline)
{
    roots = {folder(u"r1"_s, watched.path())};
    start();
    show();
    GroupOutlinesOverlay* overlay = GroupOutlinesOverlay::apply(*pane);
    // Rows shown before their form was one are measured once they next move or resize.
    pane->resize(660, 900);
    const auto inPane = [this](const QWidget& widget) {
        // Outlines are in the pane's coordinates, while a widget knows its place relative to its
        // parent, so the corner is mapped before the two are compared.
        return QRectF(QPointF(widget.mapTo(pane.get(), QPoint(0, 0))), QSizeF(widget.size()));
    };
    auto* surface = child<SurfaceRows>(u"foldersSurface"_s);
    ASSERT_NE(surface, nullptr);
    QWidget* row = child<QWidget>(u"folderRow"_s);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(surface->isAncestorOf(row));
    // Outlines are measured some time after the resize, so the test polls until there is exactly
    // one and it matches the surface.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return overlay->outlines().size() == 1 && overlay->outlines()[0] == inPane(*surface);
    }));
    // The add button is the group's footer, under its surface.
    EXPECT_GE(inPane(*child<QToolButton>(u"addFolder"_s)).top(), inPane(*surface).bottom());

    nav.open(SettingsTab::folders, std::nullopt, u"r1"_s, false);
    ASSERT_NE(pane->card(), nullptr);
    // Pairs each surface with a widget that has to sit inside it. With no projects and no ignores,
    // the labels for the empty lists serve as those widgets.
    const std::pair<const char*, QWidget*> parts[] = {
        {"cardSurface", pane->card()},
        {"projectsSurface", child<QLabel>(u"projectsEmpty"_s)},
        {"ignoresSurface", child<QLabel>(u"ignoresEmpty"_s)},
        {"stopSurface", child<QPushButton>(u"stopButton"_s)}};
    for (const auto& [name, inside] : parts) {
        auto* part = child<SurfaceRows>(QString::fromLatin1(name));
        ASSERT_NE(part, nullptr) << name;
        ASSERT_NE(inside, nullptr) << name;
        EXPECT_TRUE(part->isAncestorOf(inside)) << name;
    }
    // The folder's page has four surfaces and therefore four outlines; the one from the list must
    // not linger.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->outlines().size() == 4; }));

    // The ignores' plus and minus are the one pair of list buttons, the plus opening its menu.
    IgnoresSection* ignores = pane->ignores();
    // Finding the pair through the button's parent proves that both buttons belong to the same
    // shared widget.
    auto* pair = qobject_cast<PlusMinus*>(ignores->addButton()->parentWidget());
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->removeButton(), ignores->removeButton());
    ASSERT_NE(ignores->addButton()->menu(), nullptr);
    EXPECT_EQ(ignores->addButton()->focusPolicy(), Qt::StrongFocus);
    // Nothing is selected yet, so there is nothing to remove.
    EXPECT_FALSE(ignores->removeButton()->isEnabled());
    // The stop button is named by its own words, not by its row's label.
    EXPECT_EQ(child<QPushButton>(u"stopButton"_s)->accessibleName(), u"Stop Watching\u2026"_s);
    EXPECT_EQ(labelText(u"stopLabel"_s), u"Stop watching this folder"_s);
}

TEST_F(FoldersSettingsTest, AddingAsksForFoldersAndDropsAddOnlyFolders)
{
    start();
    show();
    const QString inside = watched.filePath(u"notes"_s);
    ASSERT_TRUE(QDir().mkpath(inside));
    QFile file(watched.filePath(u"a.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Set before the click, because the chooser hook replies at once.
    answer = FolderChooser::Answer{{QUrl::fromLocalFile(inside)}, u"Work"_s};
    QTest::mouseClick(child<QToolButton>(u"addFolder"_s), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, u"Add"_s);
    EXPECT_EQ(asked[0].message, u"Choose folders for Quorlen to watch."_s);
    EXPECT_TRUE(asked[0].withName);
    settle([this, inside] { return engine->calls.contains(u"addRoot "_s + inside); });
    // The first addition has to be finished before the log is cleared; otherwise a late entry
    // could be counted with the drop below.
    settle([this] { return library->adding().isEmpty(); });
    engine->calls.clear();

    // Files and folders dropped together: only the folders are added.
    const QString other = watched.filePath(u"other"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(watched.filePath(u"a.txt"_s)), QUrl::fromLocalFile(other)});
    const QPoint at = pane->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events are sent straight to the pane, the enter before the drop as in a real drag. The
    // first must be accepted even though one of the two items is a file.
    QApplication::sendEvent(pane.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.get(), &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    settle([this] { return engine->calls.filter(u"addRoot"_s).size() == 1; });
    // Gives a wrongly added a.txt time to appear in the log before the exact comparison. The wait
    // above ends at the first addition and would miss it.
    support::drain();
    EXPECT_EQ(engine->calls.filter(u"addRoot"_s), QStringList{u"addRoot "_s + other});
}

TEST_F(FoldersSettingsTest, TheSoleFolderOpensItsPageAndAPageWhoseFolderGoesIsLeft)
{
    roots = {folder(u"r1"_s, watched.path())};
    start();
    nav.open(SettingsTab::general, std::nullopt, std::nullopt, true);
    show();
    // Taken after show(), so the comparison below covers just the step from the list to the sole
    // folder's page.
    const size_t before = nav.history().size();
    // The request is used up at once: unfold() is empty again and the current place is r1. Since
    // the place is replaced, going back does not land on a list that would be skipped again.
    nav.setUnfold(u"soleFolder"_s);
    EXPECT_EQ(nav.unfold(), std::nullopt);
    EXPECT_EQ(nav.current().folder, u"r1"_s);
    EXPECT_EQ(nav.history().size(), before) << "the place was replaced, not pushed";
    ASSERT_NE(pane->card(), nullptr);
    EXPECT_EQ(labelText(u"projectsEmpty"_s), u"No projects inside this folder."_s);
    EXPECT_EQ(labelText(u"ignoresEmpty"_s), u"Nothing ignored here yet."_s);

    // The folder stops being watched elsewhere: the page is left.
    engine->roots.clear();
    library->remove(u"r1"_s);
    settle([this] { return !nav.current().folder; });
    EXPECT_EQ(pane->card(), nullptr);
    EXPECT_EQ(labelText(u"foldersEmpty"_s), u"No folders yet. Click + or drop a folder here."_s);
}

TEST_F(FoldersSettingsTest, StoppingAFollowedFolderSaysFollowingAndForgetsItsNameOnceGone)
{
    const QString holder = watched.filePath(u"home"_s);
    const QString target = watched.filePath(u"far"_s);
    RootInfo home = folder(u"h"_s, holder);
    // The two records have to agree: the link in home names f as the root that follows it, and f
    // points back to the link's place through followedFrom. That back reference turns the wording
    // from watching to following.
    FolderLink link;
    link.path = u"far-link"_s;
    link.target = QUrl::fromLocalFile(target);
    link.state.kind = FolderLink::State::Kind::followed;
    link.state.root = u"f"_s;
    home.links = {link};
    RootInfo far = folder(u"f"_s, target);
    far.followedFrom = QUrl::fromLocalFile(holder + u"/far-link"_s);
    roots = {home, far};
    start();
    preferences->setFolderNames({{u"f"_s, u"Far away"_s}});
    show();
    nav.open(SettingsTab::folders, std::nullopt, u"f"_s, false);
    ASSERT_NE(pane->card(), nullptr);
    EXPECT_EQ(labelText(u"stopLabel"_s), u"Stop following this link"_s);

    QTest::mouseClick(child<QPushButton>(u"stopButton"_s), Qt::LeftButton);
    // The dialog opens asynchronously, so it is waited for before its texts are read.
    settle([this] { return pane->stopDialog() && pane->stopDialog()->isVisible(); });
    ASSERT_TRUE(pane->stopDialog());
    QMessageBox* dialog = pane->stopDialog();
    // The question shows the path, not the stored name Far away.
    EXPECT_EQ(dialog->text(), u"Stop following "_s + target + u"?"_s);
    EXPECT_EQ(dialog->informativeText(), u"Its link in "_s + holder +
                                             u" is no longer followed. Nothing in either folder "
                                             u"changes."_s);
    auto* confirm = dialog->findChild<QPushButton*>(u"confirmStop"_s);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), u"Stop Following"_s);
    // Set before confirming, so that the folder is really gone when the library looks again.
    engine->roots = {home};
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle([this] { return !nav.current().folder; });
    EXPECT_FALSE(nav.current().folder);
    settle([this] { return engine->calls.contains(u"removeRoot f"_s); });
    EXPECT_TRUE(engine->calls.contains(u"removeRoot f"_s))
        << engine->calls.join(u' ').toStdString();
    // The name is dropped only after the folder has left the list, which can be later than the
    // engine's call; hence a wait of its own.
    settle([this] { return !preferences->folderNames().contains(u"f"_s); });
    EXPECT_FALSE(preferences->folderNames().contains(u"f"_s)) << library->roots().size();
}

TEST_F(FoldersSettingsTest, AFailedStopKeepsTheFolderAndItsName)
{
    RootInfo plain = folder(u"r1"_s, watched.path());
    RootInfo configured = folder(u"r2"_s, watched.filePath(u"two"_s));
    configured.hasConfig = true;
    roots = {plain, configured};
    // Makes each removal fail with the reason busy, which has to come back in the library's
    // problem text.
    start({}, true, [](FakeEngine& e) { e.failing[u"removeRoot"_s] = u"busy"_s; });
    preferences->setFolderNames({{u"r1"_s, u"Mine"_s}});
    show();
    ASSERT_EQ(pane->findChildren<QWidget*>(u"folderRow"_s).size(), 2u);
    // Two rows but a single badge: only the folder with a settings file gets one.
    EXPECT_EQ(pane->findChildren<QLabel*>(u"configBadge"_s).size(), 1u);
    // Builds a new menu for each call, so the titles reflect the folder passed in and not an
    // earlier menu.
    const auto titles = [this](const Library::Root& root) {
        QStringList result;
        for (QAction* action : pane->menu(root, pane.get())->actions()) result << action->text();
        return result;
    };
    const Library::Root root = library->roots().front();
    ASSERT_EQ(root.info.id, u"r1"_s);
    EXPECT_EQ(titles(library->roots().back()),
              (QStringList{u"Open .quorlen.toml"_s, u"Stop Watching\u2026"_s}));
    // The first entry goes through the open hook, which records the file's address without opening
    // anything.
    pane->menu(library->roots().back(), pane.get())->actions().front()->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(watched.filePath(u"two/.quorlen.toml"_s))});
    EXPECT_EQ(titles(root), QStringList{u"Stop Watching\u2026"_s});
    QMenu* menu = pane->menu(root, pane.get());
    menu->actions().back()->trigger();
    settle([this] { return pane->stopDialog() && pane->stopDialog()->isVisible(); });
    EXPECT_EQ(pane->stopDialog()->text(), u"Stop watching "_s + watched.path() + u"?"_s);
    QTest::mouseClick(pane->stopDialog()->findChild<QPushButton*>(u"confirmStop"_s),
                      Qt::LeftButton);
    settle([this] { return library->problem().has_value(); });
    EXPECT_EQ(library->problem(), u"Couldn't remove the folder: busy"_s);
    settle(
        [this] { return labelText(u"foldersProblem"_s) == u"Couldn't remove the folder: busy"_s; });
    // The stop was asked for and confirmed but failed, so the name must survive. Deleting it at
    // confirmation would lose it here.
    EXPECT_EQ(preferences->folderNames().value(u"r1"_s), u"Mine"_s);
}

TEST_F(FoldersSettingsTest, IgnoringAProjectWritesItsEntryAndRenamingKeepsTheName)
{
    QDir(watched.path()).mkpath(u"tools/cli"_s);
    roots = {folder(u"r1"_s, watched.path())};
    for (const QString& path : {u"clients/acme"_s, u"clients/zeta"_s, u"tools/cli"_s}) {
        ProjectInfo info;
        info.ref = RootPath{u"r1"_s, path};
        info.project = Project(path.section(u'/', -1), path, {Project::Signal::git});
        projects.push_back(info);
    }
    start();
    show();
    nav.open(SettingsTab::folders, std::nullopt, u"r1"_s, false);
    ProjectsSection* section = pane->projects();
    ASSERT_NE(section, nullptr);
    // Three projects give two rows, the group clients and the single project tools/cli.
    ASSERT_EQ(section->shownRows().size(), 2u);

    // A group opens with a click and shows its members.
    QWidget* group = child<QWidget>(u"projectGroup"_s);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->accessibleName(), u"clients/, closed"_s);
    // The point near the corner hits the group row itself and not one of its buttons.
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(5, 5));
    settle([section] { return section->openGroups().contains(u"clients"_s); });
    // The two members of the open group and tools/cli make three.
    settle([this] { return pane->findChildren<QWidget*>(u"projectRow"_s).size() == 3; });

    // Ignoring tools/cli writes the entry into a new settings file. While the look for the
    // file is held, the write is still pending: the row is gone and the section says it is
    // updating.
    support::DiskRecord disk;
    // The hold must be in place before the ignore starts, or the write could finish before the
    // pending state is checked.
    disk.hold(u".quorlen.toml"_s);
    section->ignore(u"tools/cli"_s);
    EXPECT_TRUE(library->ignoreEdits().contains(u"r1"_s));
    EXPECT_NE(child<QWidget>(u"updating"_s), nullptr);
    ASSERT_EQ(section->shownRows().size(), 1u);
    EXPECT_EQ(section->shownRows().front().key, u"clients"_s);
    // Confirms that the work has really reached the held step; releasing earlier would prove
    // nothing about the pending state.
    EXPECT_TRUE(disk.waitHeld());
    disk.release();
    settle([this] { return engine->calls.contains(u"perform Add Ignore"_s); });
    QFile config(watched.filePath(u".quorlen.toml"_s));
    settle([&config] { return config.exists(); });
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), QByteArray("ignore = [\n  \"tools/cli/\",\n]\n"));
    // The pending edit ends later than the write itself, and the updating sign goes with it.
    settle([this] { return library->ignoreEdits().isEmpty(); });
    EXPECT_EQ(child<QWidget>(u"updating"_s), nullptr);

    // A refused ignore shows its sentence under the list, and the projects come back.
    engine->refusals.push_back(WriteRefusal::failed(u"The disk is full."_s));
    QTest::mouseClick(child<QPushButton>(u"ignoreGroup"_s), Qt::LeftButton);
    settle([section] { return section->refusal().has_value(); });
    EXPECT_FALSE(child<QLabel>(u"projectsRefusal"_s)->text().isEmpty());
    // The fake engine's project list never changed, so tools/cli is back as well once its edit is
    // over. That and the returned group make two rows.
    EXPECT_EQ(section->shownRows().size(), 2u);

    // The card keeps a plain folder's name in the preferences, trimmed.
    FolderCard* card = pane->card();
    QTest::mouseClick(card->findChild<QPushButton*>(u"renameFolder"_s), Qt::LeftButton);
    ASSERT_TRUE(card->renaming());
    // Where the test window is not active, no widget has the focus at all, and the check accepts
    // that too.
    EXPECT_TRUE(card->field()->hasFocus() || !QApplication::focusWidget());
    card->field()->setText(u"  Studio  "_s);
    QTest::keyClick(card->field(), Qt::Key_Return);
    EXPECT_FALSE(card->renaming());
    EXPECT_EQ(preferences->folderNames().value(u"r1"_s), u"Studio"_s);
    settle([card] { return card->nameLine()->text() == u"Studio"_s; });
}

TEST_F(FoldersSettingsTest, TheIgnoresSectionAddsEditsRemovesAndOffersSubmodules)
{
    RootInfo info = folder(u"r1"_s, watched.path());
    info.submodules = {u"#vendor"_s};
    roots = {info};
    start();
    show();
    nav.open(SettingsTab::folders, std::nullopt, u"r1"_s, false);
    IgnoresSection* section = pane->ignores();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(child<QLabel>(u"ignoresExplanation"_s)
                    ->text()
                    .endsWith(u" Adding a path creates its .quorlen.toml."_s));
    QFile config(watched.filePath(u".quorlen.toml"_s));
    // Opens and closes the file on each call, so a polling wait sees the current contents. A file
    // that does not exist yet reads as empty.
    const auto written = [&config] {
        if (!config.open(QIODevice::ReadOnly)) return QByteArray();
        const QByteArray text = config.readAll();
        config.close();
        return text;
    };
    // The index reads the file back into the folder's ignores after each write.
    const auto reread = [this, &written] {
        QStringList patterns;
        // Takes an entry line apart: three characters go at the front, two blanks and a quote, and
        // two at the end, a quote and a comma. Then doubled backslashes become single ones, so the
        // written "\\#vendor/" gives the pattern \#vendor/.
        for (const QByteArray& line : written().split('\n'))
            if (line.startsWith("  \""))
                patterns << QString::fromUtf8(line.mid(3).chopped(2)).replace(u"\\\\"_s, u"\\"_s);
        engine->roots.front().ignores = patterns;
        engine->roots.front().hasConfig = true;
        // No folder has this id, so nothing is removed; the call serves to make the library read
        // the engine's folders again.
        library->remove(u"none"_s);
        settle([this, patterns] { return library->roots().front().info.ignores == patterns; });
    };

    // A typed pattern, spaces around it, goes in without them.
    section->addPattern();
    ASSERT_NE(section->field(), nullptr);
    EXPECT_EQ(section->field()->placeholderText(), u"build/ or *.bak"_s);
    QTest::keyClicks(section->field(), u"  build/ "_s);
    QTest::keyClick(section->field(), Qt::Key_Return);
    settle([&written] { return written() == "ignore = [\n  \"build/\",\n]\n"; });
    reread();
    EXPECT_EQ(section->patterns(), QStringList{u"build/"_s});

    // The submodule is offered with its escaped form, and goes once listed.
    QPushButton* offer = child<QPushButton>(u"ignoreSubmodule"_s);
    ASSERT_NE(offer, nullptr);
    QTest::mouseClick(offer, Qt::LeftButton);
    // Two layers of escaping meet here: the pattern is \#vendor/, and the settings file doubles
    // its backslash inside the quotes.
    settle([&written] { return written().contains("\"\\\\#vendor/\""); });
    reread();
    EXPECT_EQ(section->patterns(), (QStringList{u"build/"_s, u"\\#vendor/"_s}));
    EXPECT_EQ(child<QPushButton>(u"ignoreSubmodule"_s), nullptr);

    // A double click edits a pattern in place; the new text is selected.
    QLabel* row = nullptr;
    // Picks the label by text and visibility, as several patterns share the object name.
    for (QLabel* each : pane->findChildren<QLabel*>(u"ignorePattern"_s))
        if (each->text() == u"build/"_s && each->isVisibleTo(pane.get())) row = each;
    ASSERT_NE(row, nullptr);
    QTest::mouseDClick(row, Qt::LeftButton);
    settle([section] { return section->field() != nullptr; });
    section->field()->setText(u"out/"_s);
    QTest::keyClick(section->field(), Qt::Key_Return);
    settle([this] { return engine->calls.contains(u"perform Edit Ignore"_s); });
    // The new text has to stand first, in the place of build/, with the submodule's entry still
    // after it.
    settle([&written] { return written().startsWith("ignore = [\n  \"out/\","); });
    reread();
    EXPECT_EQ(section->patterns(), (QStringList{u"out/"_s, u"\\#vendor/"_s}));
    settle([section] { return section->selection() == u"out/"_s; });

    // The minus button removes the selected pattern and clears the selection.
    ASSERT_TRUE(section->removeButton()->isEnabled());
    QTest::mouseClick(section->removeButton(), Qt::LeftButton);
    settle([this] { return engine->calls.contains(u"perform Remove Ignore"_s); });
    reread();
    EXPECT_EQ(section->patterns(), QStringList{u"\\#vendor/"_s});
    // The selection clears after the list has been read again, and the button is disabled along
    // with it.
    settle([section] { return !section->selection(); });
    EXPECT_FALSE(section->removeButton()->isEnabled());
}

TEST_F(FoldersSettingsTest, ARefreshThatChangesNothingKeepsTheFieldsBeingTyped)
{
    roots = {folder(u"r1"_s, watched.path())};
    ProjectInfo info;
    info.ref = RootPath{u"r1"_s, u"app"_s};
    info.project = Project(u"app"_s, u"app"_s, {Project::Signal::git});
    projects = {info};
    start();
    show();
    nav.open(SettingsTab::folders, std::nullopt, u"r1"_s, false);
    QTest::mouseClick(child<QWidget>(u"renameProject"_s), Qt::LeftButton);
    QLineEdit* name = child<QLineEdit>(u"projectNameField"_s);
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, u"x"_s);
    pane->ignores()->addPattern();
    QLineEdit* pattern = pane->ignores()->field();
    ASSERT_NE(pattern, nullptr);
    QTest::keyClicks(pattern, u"tmp"_s);

    // The counter shows that a refresh has really happened; without it the checks below could pass
    // before anything was refreshed.
    const qint64 before = library->refreshes();
    library->remove(u"none"_s);
    settle([this, before] { return library->refreshes() > before; });
    // Lets queued updates run, so a rebuild of the rows would have happened by now.
    support::drain();
    // Compares addresses: the same objects must still be there. Fields rebuilt with the same text
    // would lose the cursor and the focus while the user is typing.
    EXPECT_EQ(child<QLineEdit>(u"projectNameField"_s), name);
    EXPECT_EQ(pane->ignores()->field(), pattern);
    EXPECT_EQ(pattern->text(), u"tmp"_s);
}

TEST_F(FoldersSettingsTest, ALinkIsOfferedAndItsSentenceShowsBeforeTheLibrarysProblem)
{
    const QString target = watched.filePath(u"far"_s);
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(watched.filePath(u"elsewhere"_s)));
    RootInfo home = folder(u"h"_s, watched.filePath(u"home"_s));
    FolderLink offered;
    offered.path = u"far-link"_s;
    offered.target = QUrl::fromLocalFile(target);
    offered.state.kind = FolderLink::State::Kind::notFollowed;
    // Differs from the offered link only in path and state, so the state alone decides that one
    // button appears and not two.
    FolderLink watchedLink = offered;
    watchedLink.path = u"seen"_s;
    watchedLink.state.kind = FolderLink::State::Kind::watched;
    home.links = {offered, watchedLink};
    roots = {home};
    start({}, true, [this](FakeEngine& e) {
        // Keyed by the path to be added, so just this folder fails, and with this reason.
        e.addAnswers[watched.filePath(u"broken"_s)] = std::unexpected(u"no access"_s);
    });
    show();
    const auto offers = pane->findChildren<LinkOffer*>();
    ASSERT_EQ(offers.size(), 1u) << "a watched link is not offered";

    // The library's own problem shows in the problem line.
    library->add({QUrl::fromLocalFile(watched.filePath(u"broken"_s))}, false, std::nullopt);
    settle(
        [this] { return labelText(u"foldersProblem"_s) == u"Couldn't add broken: no access"_s; });

    // A folder that isn't the link's target: the link's sentence shows instead.
    linkAnswer = QUrl::fromLocalFile(watched.filePath(u"elsewhere"_s));
    // The answer set above is ready at once. It names an existing folder, so the refusal is about
    // not being the link's target and not about a missing folder.
    QTest::mouseClick(offers.front()->button(), Qt::LeftButton);
    const QString sentence = u"That isn't where far-link/ points. Choose "_s + target + u"."_s;
    // The earlier problem was never cleared, and both share one label; the link's sentence has to
    // win.
    settle([this, sentence] { return labelText(u"foldersProblem"_s) == sentence; });
    EXPECT_EQ(pane->linkProblem(), sentence);
}

TEST_F(FoldersSettingsTest, AProjectFolderIsRenamedThroughTheProjectNameCheck)
{
    roots = {folder(u"r1"_s, watched.path())};
    ProjectInfo top;
    // An empty path makes the project the watched folder itself, so renaming the folder means
    // renaming the project.
    top.ref = RootPath{u"r1"_s, QString()};
    top.project = Project(u"Site"_s, QString(), {Project::Signal::git}, u"site"_s);
    projects = {top};
    start();
    show();
    nav.open(SettingsTab::folders, std::nullopt, u"r1"_s, false);
    FolderCard* card = pane->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->status()->shown().facts, u"Git repo"_s);
    QTest::mouseClick(card->findChild<QPushButton*>(u"renameFolder"_s), Qt::LeftButton);
    ASSERT_TRUE(card->renaming());
    EXPECT_NE(card->findChild<QPushButton*>(u"useFolderName"_s), nullptr)
        << "the project shows under a name of its own";
    card->field()->setText(u"   "_s);
    auto* commit = card->findChild<QPushButton*>(u"commitRename"_s);
    EXPECT_FALSE(commit->isEnabled());
    EXPECT_EQ(card->findChild<QLabel*>(u"folderNameNote"_s)->text(), u"Type a name."_s);
    // Return must not get round the disabled button: the blank name is refused and the editor
    // stays open.
    QTest::keyClick(card->field(), Qt::Key_Return);
    EXPECT_TRUE(card->renaming()) << "a refused name leaves the editor open";
    card->field()->setText(u"Field Notes"_s);
    EXPECT_TRUE(commit->isEnabled());
    QTest::keyClick(card->field(), Qt::Key_Return);
    EXPECT_FALSE(card->renaming());
    settle([this] { return engine->calls.contains(u"setProjectName r1 Field Notes"_s); });
    // The name went to the engine as the project's name, so no folder name may be stored beside
    // it. A plain folder does the reverse and keeps its name in the preferences.
    EXPECT_TRUE(preferences->folderNames().isEmpty());
}

}  // namespace
}  // namespace quorlen
