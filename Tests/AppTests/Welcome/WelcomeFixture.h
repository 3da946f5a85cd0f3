/*
 * Builds the objects around a welcome test and replaces its dialogs with plain fields. SetUp makes
 * the preferences, the tour and the flow; a test that needs a library then calls start, which
 * waits for the first snapshot and connects the tour to it. The folder dialog and the removal
 * question answer within the call, from answer and confirmAnswer, while requests, questions, log
 * lines and beeps pile up in fields for the test to check.
 */
#pragma once

// A library over a fake engine whose watched folders live in a temporary folder, with the
// settings store and the tour the welcome is made with.
#include "../Model/FakeEngine.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Support/FixedClock.h"
#include "Welcome/Tour.h"
#include "Welcome/WelcomeFlow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quorlen::welcome {

class WelcomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("s.json"))),
            Preferences::System{});
        tour = makeTour();
        flow = std::make_unique<WelcomeFlow>(
            [this](const FolderChooser::Request& request,
                   std::function<void(std::optional<FolderChooser::Answer>)> done) {
                asked.push_back(request);
                done(answer);
            });
    }

    void TearDown() override
    {
        // A test that never called start has no library to stop.
        if (library) support::await(library->stop());
    }

    std::unique_ptr<Tour> makeTour()
    {
        // Each call opens the same s.json, so a second tour finds what the first one stored there.
        return std::make_unique<Tour>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("s.json"))),
            Tour::System{
                .confirm =
                    [this](const QString& informative, const std::function<void(bool)>& answer) {
                        questions << informative;
                        answer(confirmAnswer);
                    },
                .log = [this](const QString& line) { logged << line; },
                .beep = [this] { ++beeps; }});
    }

    // A folder inside the watched area, made on disk.
    QString folder(const QString& name)
    {
        const QString path = watched.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    static RootInfo root(const QString& id, const QString& path)
    {
        RootInfo info;
        info.id = id;
        info.url = QUrl::fromLocalFile(path);
        return info;
    }

    // Starts the library with the given watched folders and waits for its first snapshot.
    void start(std::vector<RootInfo> roots = {})
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.filePath("data"), false}, clock,
            [this, roots](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<support::FakeEngine>(clock);
                made->roots = roots;
                // The library owns the engine; this pointer is borrowed and good only while the
                // library keeps it.
                engine = made.get();
                return made;
            },
            Library::System{});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        // The engine is tested first because it stays null until the library has called the
        // function above.
        support::settle([this] {
            return engine && engine->calls.contains("start") && !library->catchingUp() &&
                   library->snapshot();
        });
        tour->setLibrary(library.get());
    }

    // Settings and library data stay apart from the watched folders, so they do not turn up in
    // them. Both folders are declared first and so removed last, after the objects that use them.
    QTemporaryDir data;
    QTemporaryDir watched;
    support::FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Library> library;
    support::FakeEngine* engine = nullptr;
    // Declared after the library it points to, so it is destroyed before it.
    std::unique_ptr<Tour> tour;
    std::unique_ptr<WelcomeFlow> flow;
    std::vector<FolderChooser::Request> asked;
    // Empty stands for a dialog that was cancelled.
    std::optional<FolderChooser::Answer> answer;
    QStringList questions;
    bool confirmAnswer = true;
    QStringList logged;
    int beeps = 0;
};

}  // namespace quorlen::welcome
