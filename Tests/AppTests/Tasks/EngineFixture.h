/*
 * Puts a controller on top of a real index on disk in two stages: a short-lived engine registers
 * the watched folder and stops, then the library opens the same index through an engine of its
 * own. A test calls startEngine() from its body, after SetUp() has resolved the folder path.
 * TearDown() takes things down from the top, the controller before the library it was built on.
 */
#pragma once

#include "../Model/FakeEngine.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/ServiceEngine.h"
#include "Tasks/TasksController.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorlen::support {

// A Tasks controller over the library and the real engine, watching one temporary folder.
class EngineControllerTest : public ::testing::Test {
protected:
    // Symbolic links are resolved here, as a temporary folder can sit behind one, so `folder` and
    // the URL made from it name the real location.
    void SetUp() override { folder = QDir(watched.path()).canonicalPath(); }

    void TearDown() override
    {
        controller.reset();
        // The library is null when a test never called startEngine() or an assertion ended it
        // early.
        if (library) await(library->stop());
    }

    static IndexSettings settings()
    {
        return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
    }

    // Adds the folder to a new index, starts the library over it and, once it has caught up
    // (and `ready` holds, when given), a controller.
    void startEngine(const std::function<bool()>& ready = {})
    {
        {
            // The block destroys this engine before the library opens the index. A failed
            // assertion inside it leaves startEngine() at once, with no library or controller
            // made.
            auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
            ASSERT_TRUE(await(earlier->launch()).has_value());
            // A failed add becomes an empty id, which the next assertion catches.
            root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
            ASSERT_FALSE(root.isEmpty());
            await(earlier->stop());
        }
        library = std::make_unique<Library>(paths, clock, ServiceEngine::factory(clock),
                                            Library::System{});
        library->start(settings());
        settle(
            [&] {
                // `ready` runs only once a snapshot exists, so it may read the snapshot without a
                // check.
                return !library->catchingUp() && library->snapshot() != nullptr &&
                       (!ready || ready());
            },
            10000);
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("prefs.json"))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(data.filePath("settings.json")));
        controller = std::make_unique<TasksController>(*library, *preferences, *defaults, clock,
                                                       TasksOptions{}, nullptr, Calendar());
        QObject::connect(&controller->requests(), &TasksRequests::beepRequested,
                         [this] { ++beeps; });
    }

    QTemporaryDir data;
    QTemporaryDir watched;
    QString folder;
    QString root;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    LibraryPaths paths{data.path(), false};
    std::unique_ptr<Library> library;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<TasksController> controller;
    int beeps = 0;
};

}  // namespace quorlen::support
