#pragma once

#include "../Model/FakeEngine.h"
#include "WorkPool.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/SettingsWriter.h"
#include "Tasks/TasksController.h"

#include "Support/FixedClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorlen::support {

// A Tasks controller over a library on a fake engine, with its remembered choices in a
// settings file of a temporary folder and a pinned clock.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest()
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->projects = projects;
                made->roots = roots;
                made->fill = [this](IndexSnapshot& snapshot) {
                    if (fill) fill(snapshot);
                };
                engine = made.get();
                return made;
            },
            Library::System{});
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("prefs.json"))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(data.filePath("settings.json")));
    }

    // Work still running on the pool (the launch's prune of the side files, background list
    // builds) answers through the library and the controller: it has to end while they exist.
    ~ControllerTest() override
    {
        WorkPool::instance()->waitForDone();
        drain();
    }

    // Starts the library so that writes reach the engine.
    void startLibrary()
    {
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        settle(
            [this] { return engine && engine->calls.contains("start") && !library->catchingUp(); });
        drain();
    }

    TasksController& make(const std::function<void(TasksOptions&)>& adjust = {})
    {
        TasksOptions services;
        // Builds report no time, so whether a list is built at once or in the pool never
        // depends on how busy the machine is; tests of that choice give their own builder.
        services.builder = [](const SearchRequest& request, const IndexSnapshot& snapshot,
                              const QDateTime& now, const std::atomic<bool>* stop) {
            TasksController::Built built =
                TasksBuilds::build(request, snapshot, now, Calendar(), stop);
            built.took = 0;
            return built;
        };
        if (adjust) adjust(services);
        controller = std::make_unique<TasksController>(*library, *preferences, *defaults, clock,
                                                       services, nullptr, Calendar());
        TasksRequests& requests = controller->requests();
        QObject::connect(&requests, &TasksRequests::openRequested,
                         [this](const RootPath& file, std::optional<qsizetype> line,
                                const std::optional<Anchor>&) {
                             opened.push_back({file, line});
                         });
        QObject::connect(&requests, &TasksRequests::copyRequested,
                         [this](const QString& text) { copied << text; });
        QObject::connect(&requests, &TasksRequests::showScopeRequested,
                         [this](const QString& scope) { scopes << scope; });
        return *controller;
    }

    QStringList performed() const
    {
        QStringList writes;
        if (engine)
            for (const QString& call : engine->calls)
                if (call.startsWith("perform ")) writes << call.mid(8);
        return writes;
    }

    // The focus prompts as kept in their file, once the saves asked for are made.
    std::optional<QByteArray> keptPrompts() const
    {
        SettingsWriter::shared().save([] {}, true);
        QFile file(data.filePath("focus-prompts.json"));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
    bool promptsKept() const { return keptPrompts().has_value(); }
    void forgetPrompts() const
    {
        SettingsWriter::shared().save([] {}, true);
        QFile::remove(data.filePath("focus-prompts.json"));
    }

    QTemporaryDir data;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    std::vector<ProjectInfo> projects;  // what the engine's snapshots hold
    std::vector<RootInfo> roots;
    std::function<void(IndexSnapshot&)> fill;
    std::unique_ptr<Library> library;
    FakeEngine* engine = nullptr;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<TasksController> controller;
    std::vector<std::pair<RootPath, std::optional<qsizetype>>> opened;
    QStringList copied;
    QStringList scopes;
};

}  // namespace quorlen::support
