// The opening requests: walking the resolved editors and each editor's ways of opening.
#include "Model/Library.h"
#include "Model/Reply.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/ObsidianLink.h"
#include "Open/Opener.h"
#include "Open/XdgApps.h"
#include "ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>

using namespace Qt::StringLiterals;

namespace quorlen {

// The state of one request, shared by the continuations that carry it from editor to editor; it
// lives as long as one of them holds it. `index` names the choice to try next, not the one being
// tried.
struct Opener::Walk {
    std::vector<EditorResolver::Choice> choices;
    size_t index = 0;
    QString file;  // standardized absolute path
    std::optional<int> line;
    std::optional<Anchor> anchor;
    bool folder = false;
    Reply<Result> reply;
};

// One editor's ways of opening and what trying them needs. `tryWays` sees it as const, so the
// chain keeps the same list and tools across its pool jobs even when `m_tools` changes meanwhile.
struct Opener::Ways {
    std::vector<Launch> list;
    Editor editor;
    QString file;
    bool urls = true;
    QHash<QString, QString> tools;  // as they stood when the chain started
};

QFuture<Opener::Result> Opener::open(const RootPath& file, std::optional<int> line,
                                     const std::optional<Anchor>& anchor)
{
    const std::optional<QUrl> root = m_library.url(file.root);
    if (!root) return Reply<Result>::ready(std::nullopt);
    QString base = QDir::cleanPath(root->toLocalFile());
    // cleanPath drops a trailing slash except from "/" itself. A root of "/home/a/notes/" thus
    // becomes "/home/a/notes" and gets its slash back here, while "/" stays as it is instead of
    // turning into "//".
    if (!base.endsWith(u'/')) base += u'/';
    return open(QUrl::fromLocalFile(base + file.path), root, line, anchor);
}

QFuture<Opener::Result> Opener::open(const QUrl& file, const std::optional<QUrl>& root,
                                     std::optional<int> line, const std::optional<Anchor>& anchor)
{
    auto walk = std::make_shared<Walk>();
    walk->file = QDir::cleanPath(file.toLocalFile());
    walk->line = line;
    walk->anchor = anchor;
    return start(walk, resolve(file, root));
}

QFuture<Opener::Result> Opener::openFolder(const QUrl& folder, const std::optional<QUrl>& root)
{
    auto walk = std::make_shared<Walk>();
    walk->file = QDir::cleanPath(folder.toLocalFile());
    walk->folder = true;
    // A name inside the folder, so the marker walk starts in the folder itself.
    return start(walk, resolve(QUrl::fromLocalFile(walk->file + u"/.quorlen-folder"_s), root));
}

QFuture<Opener::Result> Opener::start(std::shared_ptr<Walk> walk,
                                      QFuture<std::vector<EditorResolver::Choice>> choices)
{
    QFuture<Result> future = walk->reply.future();
    choices.then(this, [this, walk](std::vector<EditorResolver::Choice> resolved) {
        walk->choices = std::move(resolved);
        next(walk);
    });
    return future;
}

void Opener::next(std::shared_ptr<Walk> walk)
{
    if (walk->index >= walk->choices.size()) {
        walk->reply(std::nullopt);
        return;
    }
    // The index moves on before the launch, because `finish` may run before `launch` returns, as
    // when the editor has no way to try, and it calls `next` again. With two choices that both
    // fail, the calls see 0, 1 and 2, and the third answers with none.
    const EditorResolver::Choice choice = walk->choices[walk->index++];
    const auto finish = [this, walk, choice](std::optional<Launch::Kind> way) {
        if (way)
            walk->reply(Opened{choice, *way, false});
        else
            next(walk);
    };
    // A folder skips the vault lookup even when the choice is Obsidian.
    if (walk->folder || choice.editor != Editor::obsidian) {
        launch(choice.editor, walk->file, walk->line, true, finish);
        return;
    }
    struct Vault {
        std::optional<QString> folder;
        Plugin plugin = Plugin::missing;
    };
    // The job has its own copy of the path and calls static functions, so it touches nothing of
    // the opener from the pool thread; the continuation runs on this object's thread again.
    onPool([file = walk->file] {
        Vault found{vault(file)};
        if (found.folder) found.plugin = plugin(*found.folder);
        return found;
    }).then(this, [this, walk, choice, finish](const Vault& found) {
        nextInObsidian(walk, choice, found.folder, found.plugin, finish);
    });
}

void Opener::nextInObsidian(std::shared_ptr<Walk> walk, EditorResolver::Choice choice,
                            const std::optional<QString>& vaultFolder, Plugin state, Launched done)
{
    const auto withoutPlugin = [this, walk, vaultFolder, done] {
        m_hint.offer();
        // Outside a vault Obsidian's URL ways are passed over, since `urls` is then false.
        launch(Editor::obsidian, walk->file, walk->line, vaultFolder.has_value(), done);
    };
    if (!vaultFolder || state != Plugin::opensLines) {
        withoutPlugin();
        return;
    }
    const std::optional<QString> text =
        walk->anchor ? std::optional(walk->anchor->text) : std::nullopt;
    const std::optional<QString> heading = walk->anchor ? walk->anchor->heading : std::nullopt;
    const QUrl link = ObsidianLink::open(QFileInfo(*vaultFolder).fileName(), walk->file, walk->line,
                                         text, heading);
    // A link that opened answers the request directly, since `done` would record it with
    // `pluginLink` false. One that failed goes on without the plugin, and `done` then settles the
    // choice.
    openLink(link, [walk, choice, withoutPlugin](bool opened) {
        if (opened)
            walk->reply(Opened{choice, Launch::Kind::url, true});
        else
            withoutPlugin();
    });
}

void Opener::launch(std::optional<Editor> editor, const QString& file, std::optional<int> line,
                    bool urls, Launched done)
{
    if (!editor) {
        openWithDefault(file, [done](bool opened) {
            done(opened ? std::optional(Launch::Kind::app) : std::nullopt);
        });
        return;
    }
    auto ways = std::make_shared<Ways>();
    ways->editor = *editor;
    ways->file = file;
    ways->urls = urls;
    ways->tools = m_tools;
    const QHash<QString, QString>& tools = ways->tools;
    ways->list = launches(
        *editor, file, line, std::nullopt,
        [&tools](const QString& tool) { return tools.contains(tool); }, m_system.sandboxed);
    tryWays(std::move(ways), 0, std::move(done));
}

// Tries the way at `index` and on failure calls itself with the next one; `done` gets the kind
// that worked, or none past the end of the list. `onward` holds `ways`, which keeps the list alive
// while an answer is awaited.
void Opener::tryWays(std::shared_ptr<const Ways> ways, size_t index, Launched done)
{
    if (index >= ways->list.size()) {
        done(std::nullopt);
        return;
    }
    const Launch& way = ways->list[index];
    const Launch::Kind kind = way.kind;
    const auto onward = [this, ways, index, done, kind](bool opened) {
        if (opened)
            done(kind);
        else
            tryWays(ways, index + 1, done);
    };
    switch (kind) {
        case Launch::Kind::url:
            if (!ways->urls) {
                onward(false);
                return;
            }
            openLink(way.url, onward);
            return;
        case Launch::Kind::cli: {
            // An absolute path is run as it stands, a bare name through the tools found by the
            // login shell. A name not found there counts as a failed way, and no process is
            // started for it.
            const QString program =
                way.tool.startsWith(u'/') ? way.tool : ways->tools.value(way.tool);
            if (program.isEmpty()) {
                onward(false);
                return;
            }
            run(program, way.arguments, onward);
            return;
        }
        case Launch::Kind::app:
            // The app and its entry file are found on pool threads; it starts from here.
            m_installed.url(ways->editor)
                .then(this, [this, ways, onward](const std::optional<QUrl>& app) {
                    if (!app) {
                        onward(false);
                        return;
                    }
                    m_installed.load(*app).then(
                        this, [ways, onward](const std::optional<DesktopEntry>& entry) {
                            onward(entry &&
                                   launchEntry(*entry, DesktopEntry::Target::file(ways->file)));
                        });
                });
            return;
    }
    onward(false);
}

void Opener::run(const QString& program, const QStringList& arguments, Done done)
{
    // A QPromise can be moved but not copied, so the job shares it by pointer and keeps it alive
    // until the result is in.
    auto reply = std::make_shared<QPromise<ProcessRunner::Result>>();
    reply->start();
    reply->future().then(this, [done](const ProcessRunner::Result& result) {
        // A tool that exits with 1, is killed at the limit or cannot be launched sends the chain
        // to the next way.
        done(!result.launchError && !result.timedOut && !result.signalled && result.status == 0);
    });
    const std::chrono::milliseconds limit = m_system.toolLimit;
    m_pool.start([reply, program, arguments, limit] {
        reply->addResult(
            ProcessRunner::run({.program = program, .arguments = arguments, .timeout = limit}));
        reply->finish();
    });
}

}  // namespace quorlen
