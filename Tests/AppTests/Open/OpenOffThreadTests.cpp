#include "OpenFixture.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"

#include "Support/FixedClock.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// Reads of the installed apps that note the thread they run on and, off the interface
// thread, wait until the test lets them go: a call that returns while they wait has not read.
class HeldReads {
public:
    InstalledApps::Reads reads()
    {
        InstalledApps::Reads real;
        InstalledApps::Reads held;
        held.all = [this, real](const XdgDirs& dirs) {
            hold();
            return real.all(dirs);
        };
        held.find = [this, real](const XdgDirs& dirs, const QStringList& ids) {
            hold();
            return real.find(dirs, ids);
        };
        held.load = [this, real](const QString& path) {
            hold();
            return real.load(path);
        };
        return held;
    }

    void release() { m_gate.set_value(); }
    int made() const { return m_made; }
    int onInterfaceThread() const { return m_onInterface; }

private:
    void hold()
    {
        ++m_made;
        // A read on the interface thread would wait for ever: it is counted instead.
        if (QThread::currentThread() == m_interface) {
            ++m_onInterface;
            return;
        }
        m_opened.wait();
    }

    QThread* const m_interface = QThread::currentThread();
    std::promise<void> m_gate;
    std::shared_future<void> m_opened = m_gate.get_future().share();
    std::atomic<int> m_made = 0;
    std::atomic<int> m_onInterface = 0;
};

class OpenOffThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.dir.isValid());
        applications = tree.dataHome() + "/applications";
        // Each app records its arguments.
        for (const char* name : {"zed", "writer"}) {
            put(tree.path(QString("bin/") + name),
                QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n")
                    .arg(tree.path(QString(name) + ".args"))
                    .toUtf8(),
                true);
        }
        tree.app(applications, "dev.zed.Zed.desktop", "Zed", "\"" + tree.path("bin/zed") + "\" %U");
        tree.app(applications, "writer.desktop", "Writer", "\"" + tree.path("bin/writer") + "\" %F",
                 "MimeType=text/plain;\n");
        put(tree.configHome() + "/mimeapps.list",
            "[Default Applications]\ntext/plain=writer.desktop\n");
        notes = tree.path("home/notes");
        put(notes + "/a.txt", "text\n");
    }

    void TearDown() override
    {
        if (!released) held.release();
        opener.reset();
        if (installed) installed->waitForRefreshes();
    }

    void makeOpener()
    {
        prefs = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(tree.path("settings.json"))),
            Preferences::System{});
        library = std::make_unique<Library>(
            LibraryPaths{tree.path("data"), false}, clock,
            [](const QString&, const IndexSettings&) -> Library::EngineResult {
                return std::unexpected(QString("no engine in this test"));
            },
            Library::System{});
        hint = std::make_unique<ObsidianHint>(*prefs, nullptr);
        Opener::System system;
        system.home = tree.home();
        system.sandboxed = true;
        opener = std::make_unique<Opener>(*library, *prefs, *installed, *hint, system);
    }

    void release()
    {
        released = true;
        held.release();
    }

    XdgTree tree;
    QString applications;
    QString notes;
    HeldReads held;
    bool released = false;
    support::FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Library> library;
    std::unique_ptr<ObsidianHint> hint;
    std::unique_ptr<Opener> opener;
};

// Before the first refresh, an editor's app, the whole list and an entry file are each read
// on a pool thread; the calls return while the reads wait.
TEST_F(OpenOffThreadTest, InstalledAppsAnswerWithoutReadingOnTheCallersThread)
{
    installed = std::make_unique<InstalledApps>(tree.dirs(), held.reads());
    auto zed = installed->url(Editor::zed);
    auto apps = installed->apps();
    auto entry = installed->load(QUrl::fromLocalFile(applications + "/writer.desktop"));
    EXPECT_FALSE(zed.isFinished());
    EXPECT_FALSE(apps.isFinished());
    EXPECT_FALSE(entry.isFinished());
    EXPECT_EQ(installed->latest(), nullptr) << "nothing read yet";

    release();
    EXPECT_EQ(await(zed), QUrl::fromLocalFile(applications + "/dev.zed.Zed.desktop"));
    const std::shared_ptr<const XdgApps> read = await(apps);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->entry("writer.desktop"), nullptr);
    ASSERT_TRUE(await(entry));
    EXPECT_EQ(await(entry)->name, "Writer");
    EXPECT_GT(held.made(), 0);
    EXPECT_EQ(held.onInterfaceThread(), 0);

    // Once read, the answers come at once.
    EXPECT_TRUE(installed->apps().isFinished());
    EXPECT_TRUE(installed->url(Editor::zed).isFinished());
    EXPECT_EQ(installed->latest(), read);
}

// A click on an app of the Open With menu, the menu's list and an opening in the editor's app
// or the system's default app return at once; the entry files and the lists are read on pool
// threads, and the apps start once they have been.
TEST_F(OpenOffThreadTest, OpeningReadsTheEntryFilesOffTheInterfaceThread)
{
    installed = std::make_unique<InstalledApps>(tree.dirs(), held.reads());
    makeOpener();
    const QUrl file = QUrl::fromLocalFile(notes + "/a.txt");
    const QUrl writer = QUrl::fromLocalFile(applications + "/writer.desktop");

    auto clicked = opener->openWith(file, writer);
    auto listed = opener->apps(file);
    prefs->setCodeEditor(EditorSetting::editor(Editor::zed));
    auto inZed = opener->open(file, QUrl::fromLocalFile(notes), 1);
    EXPECT_FALSE(clicked.isFinished());
    EXPECT_FALSE(listed.isFinished());
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(inZed.isFinished());

    release();
    EXPECT_TRUE(await(clicked));
    settle([&] { return !contents(tree.path("writer.args")).isEmpty(); });
    EXPECT_EQ(contents(tree.path("writer.args")), (notes + "/a.txt\n").toUtf8());
    EXPECT_EQ(await(listed), std::vector<QUrl>{writer});
    const auto opened = await(inZed);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->choice.editor, Editor::zed);
    EXPECT_EQ(opened->way, Launch::Kind::app);
    settle([&] { return !contents(tree.path("zed.args")).isEmpty(); });

    // The system's default app, from the list read once.
    prefs->setCodeEditor(EditorSetting::system());
    QFile::remove(tree.path("writer.args"));
    const auto byDefault = await(opener->open(file, QUrl::fromLocalFile(notes), 1));
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->choice.editor, std::nullopt);
    settle([&] { return !contents(tree.path("writer.args")).isEmpty(); });

    EXPECT_GT(held.made(), 0);
    EXPECT_EQ(held.onInterfaceThread(), 0);
}

}  // namespace
