/*
 * Builds a complete dock panel over a fake engine and real files in a temporary folder, for the
 * shell tests to share. SetUp writes the notes, makes the library, preferences, app list and
 * opener, waits for the first snapshot and makes the panel last, since the panel takes references
 * to most of them. The engine is described in memory, so its items match the files on disk only
 * because both are written to agree. A derived fixture changes the engine through adjust(), which
 * runs before the library gets it.
 */
#pragma once

#include "../Model/FakeEngine.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"
#include "Shell/DockPanel.h"
#include "TimerSource.h"

#include "IndexSupport/TestItem.h"
#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quorlen::support {

// A dock panel over a library on a fake engine whose snapshot holds one watched folder "notes"
// with a project "app" (its TODO.md has a task on line 3) and a loose note outside it.
class DockPanelTest : public ::testing::Test {
protected:
    // Each stage needs the one before it: the files, the library, the opener that refers to it, a
    // snapshot, the panel.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.filePath("notes/app")));
        write("notes/app/TODO.md", "# Todo\n\n- [ ] ship it\n- [ ] test it\n");
        write("notes/loose.md", "- [ ] buy milk\n");
        settingsPath = dir.filePath("settings.json");

        library = std::make_unique<Library>(
            LibraryPaths{dir.filePath("data"), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                RootInfo root;
                root.id = "R1";
                root.url = QUrl::fromLocalFile(dir.filePath("notes"));
                made->roots = {root};
                ProjectInfo project;
                project.ref = app;
                project.project = Project("App", "app", {Project::Signal::git});
                made->projects = {project};
                made->items = {TestItem("R1", "app/TODO.md", "ship it").line(2).project(app),
                               TestItem("R1", "app/TODO.md", "test it").line(3).project(app),
                               TestItem("R1", "loose.md", "buy milk").line(0)};
                engine = made.get();
                // Comes after the defaults, so an override may replace or add to them.
                adjust(*made);
                return made;
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(settingsPath)),
            Preferences::System{});
        // One installed editor of Markdown, which "Open With" offers.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("apps/applications")));
        // The file has to exist before InstalledApps looks for it in the applications folder below
        // dataHome.
        QFile editor(dir.filePath("apps/applications/marked.desktop"));
        ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
        editor.write(
            "[Desktop Entry]\nType=Application\nName=Marked\nExec=marked %f\n"
            "MimeType=text/markdown;\n");
        editor.close();
        XdgDirs dirs;
        dirs.dataHome = dir.filePath("apps");
        installed = std::make_unique<InstalledApps>(dirs);
        hint = std::make_unique<ObsidianHint>(*preferences, nullptr);
        Opener::System system;
        system.home = dir.path();
        system.sandboxed = true;
        opener = std::make_unique<Opener>(*library, *preferences, *installed, *hint, system);

        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        settle([this] { return library->snapshot() && !library->roots().empty(); });
        // settle() may give up without a snapshot, and the tests could say nothing useful about a
        // panel without one.
        ASSERT_TRUE(library->snapshot());

        // Copied so that the settings factory does not depend on the fixture. Each call opens
        // another QSettings on the same file.
        const QString path = settingsPath;
        panel = std::make_unique<DockPanel>(DockPanel::Parts{
            .library = *library,
            .preferences = *preferences,
            .opener = *opener,
            .settings =
                [path] { return std::unique_ptr<QSettings>(JsonSettingsFormat::open(path)); },
            .clock = clock,
            .timers = timers,
            .x11 = nullptr,
            .reduceMotion = true});
    }

    // Lets a test change what the engine answers before the library starts it.
    virtual void adjust(FakeEngine&) {}

    // Takes a path below the temporary folder whose directory must exist already, and replaces the
    // file there.
    void write(const QString& relative, const QByteArray& bytes)
    {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Reveals and waits until the panel has landed.
    void reveal(const ObsidianLink::Reveal& request)
    {
        bool done = false;
        // Connected before the call, in case the panel lands within reveal() itself. It is
        // disconnected at the end because the lambda refers to the local done.
        auto connection = QObject::connect(panel.get(), &DockPanel::revealed, [&] { done = true; });
        panel->reveal(request, true);
        settle([&] { return done; });
        QObject::disconnect(connection);
        EXPECT_TRUE(done);
    }

    // Members are destroyed from the last to the first, so the panel goes before the parts it
    // refers to and the folder goes after everything that has files in it. Keep that order when
    // adding one.
    QTemporaryDir dir;
    QString settingsPath;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    EventLoopTimers timers;
    const RootPath app{"R1", "app"};
    std::unique_ptr<Library> library;
    // Not owned; set by the engine factory during SetUp.
    FakeEngine* engine = nullptr;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<ObsidianHint> hint;
    std::unique_ptr<Opener> opener;
    std::unique_ptr<DockPanel> panel;
};

}  // namespace quorlen::support
