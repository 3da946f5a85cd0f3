/*
 * Implements three interfaces with fixed answers, so a measured run needs no disk, store or server
 * process. The bench fills the public fields before the measured code reads them, and the getters
 * return those values unchanged. Calls that would alter something do nothing, so these objects
 * hold the same state on each repeat.
 */
#pragma once

// What the Posts controller is given in the benches: a library over a snapshot the bench
// makes, task scopes it sets, and a preview that never runs.
#include "Posts/PostsLibrary.h"
#include "Posts/PostsTasks.h"
#include "Posts/PreviewServer.h"

#include <QUrl>

namespace quorlen::bench {

class BenchLibrary final : public PostsLibrary {
public:
    QString base = QStringLiteral("/bench");
    Snapshot current;
    Snapshot snapshot() const override { return current; }
    std::optional<QUrl> url(const QString& root) const override
    {
        // No lookup happens, so an unknown root gets a URL too. With the default base, root R1
        // gives the local path /bench/R1.
        return QUrl::fromLocalFile(base + u'/' + root);
    }
    QString folder(const RootPath& path) const override
    {
        return base + u'/' + path.root + u'/' + path.path;
    }
    int builtChanges(const RootPath&) const override { return 0; }
    QFuture<std::expected<qint64, WriteRefusal>> performing(const QString&,
                                                            const std::vector<FileChange>&) override
    {
        // A default-constructed QFuture is already finished and cancelled and holds no result:
        // waiting on it returns at once, but a caller must not ask it for a value.
        return {};
    }
    QFuture<std::optional<WriteRefusal>> undoLast() override { return {}; }
    void treatAsBlog(const RootPath&, bool) override {}
};

class BenchTasks final : public PostsTasks {
public:
    QSet<TaskListKey> taken;
    std::vector<TaskList::NamedScope> named;
    QSet<TaskListKey> takenOut() const override { return taken; }
    void forgetTakenOut(const RootPath&) override {}
    // Stays false after a focusFile call, since that call records nothing here.
    bool isFocusFile(const RootPath&) const override { return false; }
    void focusFile(const RootPath&) override {}
    void unfocusFile(const RootPath&) override {}
    void endKeptFocus(const RootPath&) override {}
    void moveKeptFocus(const RootPath&, const RootPath&) override {}
    std::vector<TaskList::NamedScope> scopes() const override { return named; }
    QSet<RootPath> quietProjects() const override { return {}; }
    std::optional<QString> scopeName(const RootPath&) const override { return std::nullopt; }
    std::optional<RootPath> project(const QString&) const override { return std::nullopt; }
};

class BenchPreview final : public PreviewServer {
public:
    // The callback is dropped without being called, so code that waits for the URL gets none.
    void start(const QString&, const QString&, const QString&, const QString&,
               std::function<void(const QUrl&)>) override
    {
    }
    void stop(const QString&, StopReason) override {}
    std::optional<State> state(const QString&) const override { return std::nullopt; }
    std::optional<QString> tool(const QString&) const override { return std::nullopt; }
    QStringList log(const QString&) const override { return {}; }
    bool takeDetailsOpening(const QString&) override { return false; }
    void showLog(const QString&) override {}
};

}  // namespace quorlen::bench
