#pragma once

#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Posts/PostsController.h"
#include "Posts/PostsLibrary.h"
#include "Posts/PostsTasks.h"
#include "Posts/PreviewServer.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QMenu>
#include <QPromise>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace quorlen::support {

// A library of one snapshot the test sets; the watched folders are folders of a temporary
// folder, named by their ids.
class FakePostsLibrary final : public PostsLibrary {
public:
    QString base;
    Snapshot current = std::make_shared<IndexSnapshot>();
    std::vector<std::pair<QString, std::vector<FileChange>>> writes;
    std::optional<WriteRefusal> refuseWrites;
    std::optional<WriteRefusal> undoAnswer;
    // Writes wait until the test answers them, as a write to the disk does.
    bool holdWrites = false;
    std::vector<std::shared_ptr<QPromise<std::expected<qint64, WriteRefusal>>>> held;
    void answerHeld()
    {
        for (const auto& promise : held) {
            promise->addResult(std::expected<qint64, WriteRefusal>(qint64(writes.size())));
            promise->finish();
        }
        held.clear();
    }
    int undos = 0;
    std::vector<std::pair<RootPath, bool>> blogChoices;

    Snapshot snapshot() const override { return current; }
    std::optional<QUrl> url(const QString& root) const override
    {
        if (root == u"gone") return std::nullopt;
        return QUrl::fromLocalFile(base + u'/' + root);
    }
    QString folder(const RootPath& path) const override
    {
        return base + u'/' + path.root + (path.path.isEmpty() ? QString() : u'/' + path.path);
    }
    int builtChanges(const RootPath&) const override { return 0; }
    QFuture<std::expected<qint64, WriteRefusal>> performing(
        const QString& title, const std::vector<FileChange>& changes) override
    {
        writes.emplace_back(title, changes);
        if (holdWrites) {
            held.push_back(std::make_shared<QPromise<std::expected<qint64, WriteRefusal>>>());
            held.back()->start();
            return held.back()->future();
        }
        if (refuseWrites)
            return QtFuture::makeReadyFuture(
                std::expected<qint64, WriteRefusal>(std::unexpected(*refuseWrites)));
        return QtFuture::makeReadyFuture(
            std::expected<qint64, WriteRefusal>(qint64(writes.size())));
    }
    QFuture<std::optional<WriteRefusal>> undoLast() override
    {
        ++undos;
        return QtFuture::makeReadyFuture(undoAnswer);
    }
    void treatAsBlog(const RootPath& path, bool blog) override
    {
        blogChoices.emplace_back(path, blog);
    }

    void setSites(std::vector<HugoSite> sites)
    {
        auto made = std::make_shared<IndexSnapshot>(*current);
        made->setSites(std::move(sites));
        current = made;
        emit snapshotChanged();
    }
    void setItems(std::vector<IndexedItem> items)
    {
        auto made = std::make_shared<IndexSnapshot>(*current);
        made->setItems(std::move(items));
        current = made;
        emit snapshotChanged();
    }
};

class FakePostsTasks final : public PostsTasks {
public:
    QSet<TaskListKey> taken;
    QSet<RootPath> focus;
    QStringList calls;

    QSet<TaskListKey> takenOut() const override { return taken; }
    void forgetTakenOut(const RootPath& file) override
    {
        calls << QStringLiteral("forget ") + file.path;
        for (auto at = taken.begin(); at != taken.end();)
            at = at->file == file ? taken.erase(at) : std::next(at);
    }
    bool isFocusFile(const RootPath& file) const override { return focus.contains(file); }
    void focusFile(const RootPath& file) override { focus.insert(file); }
    void unfocusFile(const RootPath& file) override { focus.remove(file); }
    void endKeptFocus(const RootPath& file) override
    {
        calls << QStringLiteral("end ") + file.path;
    }
    void moveKeptFocus(const RootPath& from, const RootPath& to) override
    {
        calls << QStringLiteral("move ") + from.path + QStringLiteral(" > ") + to.path;
    }
    std::vector<TaskList::NamedScope> named;
    QSet<RootPath> quiet;
    std::vector<TaskList::NamedScope> scopes() const override { return named; }
    QSet<RootPath> quietProjects() const override { return quiet; }
    std::optional<QString> scopeName(const RootPath& project) const override
    {
        for (const auto& [name, scope] : named)
            if (scope.kind == TaskList::Scope::Kind::project && scope.project == project)
                return name;
        return std::nullopt;
    }
    std::optional<RootPath> project(const QString& name) const override
    {
        for (const auto& [each, scope] : named)
            if (each == name && scope.kind == TaskList::Scope::Kind::project) return scope.project;
        return std::nullopt;
    }
    std::unique_ptr<QMenu> projectMenu(const QString& scope) override
    {
        auto menu = std::make_unique<QMenu>();
        menu->setTitle(scope);
        menu->addAction(QStringLiteral("Rename Project…"));
        return menu;
    }
};

class FakePreview final : public PreviewServer {
public:
    struct Start {
        QString folder, site, command, basePath;
    };
    std::vector<Start> starts;
    QHash<QString, State> states;
    QHash<QString, QStringList> logs;
    QUrl served = QUrl(QStringLiteral("http://127.0.0.1:1313"));

    void start(const QString& folder, const QString& site, const QString& command,
               const QString& basePath, std::function<void(const QUrl&)> then) override
    {
        starts.push_back({folder, site, command, basePath});
        states[folder] = State::running;
        if (then) then(served);
    }
    void stop(const QString& folder, StopReason reason) override
    {
        states.remove(folder);
        logs[folder] << stopLine(reason);
    }
    std::optional<State> state(const QString& folder) const override
    {
        if (!states.contains(folder)) return std::nullopt;
        return states.value(folder);
    }
    std::optional<QString> tool(const QString&) const override { return std::nullopt; }
    QStringList log(const QString& folder) const override { return logs.value(folder); }
    bool takeDetailsOpening(const QString& folder) override { return opensDetails.remove(folder); }
    void showLog(const QString& site) override { shownLogs << site; }
    std::optional<QUrl> address(const QString& folder) const override
    {
        if (states.value(folder) != State::running || !states.contains(folder)) return std::nullopt;
        return served;
    }
    std::optional<HugoReport> report(const QString& folder) const override
    {
        if (!reports.contains(folder)) return std::nullopt;
        return reports.value(folder);
    }
    std::optional<QStringList> rebuildErrors(const QString& folder) const override
    {
        if (!broken.contains(folder)) return std::nullopt;
        return broken.value(folder);
    }
    std::optional<Run> run(const QString& folder) const override
    {
        if (!runs.contains(folder)) return std::nullopt;
        return runs.value(folder);
    }
    // Sets a folder's state (none forgets it) and tells the views.
    void set(const QString& folder, std::optional<State> state)
    {
        if (state)
            states[folder] = *state;
        else
            states.remove(folder);
        emit changed();
    }
    QStringList shownLogs;
    QSet<QString> opensDetails;
    QHash<QString, HugoReport> reports;
    QHash<QString, QStringList> broken;
    QHash<QString, Run> runs;
};

// A controller over the fakes, on 6 May 2024 at noon in Berlin.
class PostsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library.base = QDir(folder.path()).canonicalPath();
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(
                JsonSettingsFormat::open(data.filePath(QStringLiteral("prefs.json")))),
            Preferences::System{});
        defaults.reset(JsonSettingsFormat::open(data.filePath(QStringLiteral("settings.json"))));
        make();
    }

    void make()
    {
        PostsController::System system;
        system.openURL = [this](const QUrl& url, bool front) {
            opened << (front ? QStringLiteral("front ") : QStringLiteral("back ")) + url.toString();
        };
        system.copy = [this](const QString& text) { copied = text; };
        system.openFile = [this](const RootPath& file) { openedFiles << file.path; };
        system.reveal = [this](const QUrl& url) { revealed << url; };
        system.beep = [this] { ++beeps; };
        system.log = [this](const QString& line) { logged << line; };
        system.home = library.base;
        system.editor = [](const QUrl& folder, const QUrl&) {
            std::optional<QString> editor;
            if (folder.path().endsWith(QStringLiteral("/blog"))) editor = QStringLiteral("Zed");
            return QtFuture::makeReadyFuture(editor);
        };
        system.openWith = [this](QMenu& menu, const QUrl& url) {
            menu.addMenu(QStringLiteral("Open With"));
            openedWith << url;
        };
        controller.reset();
        controller = std::make_unique<PostsController>(library, tasks, *preferences, *defaults,
                                                       preview, clock, system, calendar);
    }

    static Post post(const QString& root, const QString& path, const QString& title, bool draft,
                     std::optional<QDateTime> modified = std::nullopt)
    {
        Post made;
        made.file = RootPath{root, path};
        made.title = title;
        made.isDraft = draft;
        made.modified = modified;
        return made;
    }

    // Writes a file under the watched folder `root`.
    void write(const QString& root, const QString& path, const QByteArray& bytes)
    {
        const QString at = library.base + u'/' + root + u'/' + path;
        QDir().mkpath(QFileInfo(at).path());
        QFile file(at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir data;
    QTemporaryDir folder;
    Calendar calendar{QTimeZone("Europe/Berlin")};
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(12, 0), QTimeZone("Europe/Berlin"))};
    FakePostsLibrary library;
    FakePostsTasks tasks;
    FakePreview preview;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<PostsController> controller;
    QStringList opened;
    QString copied;
    QStringList logged;
    QList<QUrl> openedWith;
    QStringList openedFiles;
    QList<QUrl> revealed;
    int beeps = 0;
};

}  // namespace quorlen::support
