#pragma once

#include "Posts/PreviewServer.h"
#include "PostsFixture.h"
#include "Preview/PreviewLog.h"

#include <QProcess>
#include <QPromise>

namespace quorlen::support {

// A preview manager that finds hugo under a PATH the test gives (or not at all) and keeps each
// site's preview log in a folder of the test's.
class NewPostPreview final : public PreviewServer {
public:
    std::optional<QString> path;
    std::optional<QString> hugoVersion = QStringLiteral("v0.120.0");
    QString logs;
    int lookups = 0;

    void hugoPATH(const std::shared_ptr<PreviewLog>&,
                  std::function<void(std::optional<QString>)> then) override
    {
        ++lookups;
        then(path);
    }
    std::optional<QString> version() const override { return hugoVersion; }
    QString logPath(const QString& site) const override
    {
        return logs + u'/' + PreviewLog::fileName(site);
    }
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

// The test's library, whose writes can be held back until the test lets them answer, so a
// form's "working" state lasts as long as a real write would take.
class HeldLibrary final : public PostsLibrary {
public:
    explicit HeldLibrary(FakePostsLibrary& inner) : m_inner(inner)
    {
        connect(&inner, &PostsLibrary::snapshotChanged, this, &PostsLibrary::snapshotChanged);
    }

    using Answer = std::expected<qint64, WriteRefusal>;
    bool hold = false;

    Snapshot snapshot() const override { return m_inner.snapshot(); }
    std::optional<QUrl> url(const QString& root) const override { return m_inner.url(root); }
    QString folder(const RootPath& path) const override { return m_inner.folder(path); }
    int builtChanges(const RootPath& site) const override { return m_inner.builtChanges(site); }
    QFuture<Answer> performing(const QString& title,
                               const std::vector<FileChange>& changes) override
    {
        QFuture<Answer> answer = m_inner.performing(title, changes);
        if (!hold) return answer;
        auto promise = std::make_shared<QPromise<Answer>>();
        promise->start();
        m_held.emplace_back(promise, answer);
        return promise->future();
    }
    QFuture<std::optional<WriteRefusal>> undoLast() override { return m_inner.undoLast(); }
    void treatAsBlog(const RootPath& path, bool blog) override { m_inner.treatAsBlog(path, blog); }

    // Lets every held write answer.
    void release()
    {
        for (auto& [promise, answer] : m_held) {
            promise->addResult(answer.result());
            promise->finish();
        }
        m_held.clear();
    }

private:
    FakePostsLibrary& m_inner;
    std::vector<std::pair<std::shared_ptr<QPromise<Answer>>, QFuture<Answer>>> m_held;
};

// The Posts fixture with a controller over the preview manager above, whose opened files are
// recorded.
class NewPostTest : public PostsTest {
protected:
    void SetUp() override
    {
        PostsTest::SetUp();
        hugo.logs = data.filePath(QStringLiteral("logs"));
        PostsController::System system;
        system.openFile = [this](const RootPath& file) { files.push_back(file); };
        system.log = [this](const QString& line) { logged << line; };
        system.home = library.base;
        controller.reset();
        controller = std::make_unique<PostsController>(held, tasks, *preferences, *defaults, hugo,
                                                       clock, system, calendar);
    }

    // The site's preview log as written so far.
    QString logText(const QString& site) const
    {
        QFile file(hugo.logPath(site));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The title of a text's YAML front matter as PyYAML reads it back from a file.
    QString yamlTitle(const QString& text) const
    {
        const QString path = data.filePath(QStringLiteral("read-back.md"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("<unwritten>");
        file.write(text.toUtf8());
        file.close();
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, yaml\n"
                                     "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                     "front = text.split('---\\n')[1]\n"
                                     "sys.stdout.write(yaml.safe_load(front)['title'])\n"),
                      path});
        if (!python.waitForFinished(20000) || python.exitCode() != 0)
            return QStringLiteral("<python failed: ") +
                   QString::fromUtf8(python.readAllStandardError()) + u'>';
        return QString::fromUtf8(python.readAllStandardOutput());
    }

    // The text of the last file the library was asked to create.
    QString created() const
    {
        if (library.writes.empty()) return {};
        const auto& change = library.writes.back().second.front();
        if (const auto* create = std::get_if<FileChange::Create>(&change.kind)) return create->text;
        return {};
    }

    HeldLibrary held{library};
    NewPostPreview hugo;
    std::vector<RootPath> files;
};

}  // namespace quorlen::support
