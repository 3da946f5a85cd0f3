/*
 * Decides which editor or application a file or link goes to, and starts it. The work is split by
 * thread: preferences and the library are asked on the calling thread, disk reads go to a pool as
 * jobs holding their own copies of the values, and continuations bound to this object launch the
 * application and report. Construction starts the watch of installed applications and, outside a
 * sandbox, asks the login shell for the editors' command-line tools; `toolsFound` tells when that
 * lookup is over.
 */
#include "Open/Opener.h"

#include "Config/RootConfig.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/Reply.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/ToolLookup.h"
#include "Open/XdgApps.h"
#include "ProcessRunner.h"
#include "Sites/LoginShell.h"
#include "Snapshot/IndexSnapshot.h"
#include "UserDatabase.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QPromise>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString standardized(const QString& path)
{
    // Works on the text alone: `/a/./b/../c/` becomes `/a/c`, without resolving symbolic links or
    // reading the disk. The path comparisons below rely on both sides having this form.
    return QDir::cleanPath(path);
}

}  // namespace

Opener::System Opener::standardSystem()
{
    System system;
    // Runs when `findTools` calls it, not here, so the user database and `SHELL` are read at that
    // point.
    system.loginShell = [] {
        std::optional<QString> fromEnvironment;
        if (qEnvironmentVariableIsSet("SHELL")) fromEnvironment = qEnvironmentVariable("SHELL");
        return LoginShell::choose(UserDatabase::loginShell(), fromEnvironment);
    };
    system.home = QDir::homePath();
    system.sandboxed = qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
    system.openWebPage = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return system;
}

Opener::Opener(Library& library, Preferences& prefs, InstalledApps& installed, ObsidianHint& hint,
               System system, QObject* parent)
    : QObject(parent),
      m_library(library),
      m_prefs(prefs),
      m_installed(installed),
      m_hint(hint),
      m_system(std::move(system))
{
    m_pool.setMaxThreadCount(4);
    m_pool.setExpiryTimeout(5000);
    m_reads.setMaxThreadCount(2);
    m_reads.setExpiryTimeout(5000);
    m_installed.watch();
    // In a sandbox no shell is asked, so `m_tools` keeps its initial value and this lookup sends
    // no `toolsFound`.
    if (!m_system.sandboxed) findTools();
}

Opener::~Opener()
{
    // A running tool is killed by its watchdog at the latest; its continuation is dropped with
    // this object.
    m_reads.waitForDone();
    m_pool.waitForDone();
}

void Opener::findTools()
{
    const QString shell = m_system.loginShell ? m_system.loginShell() : QStringLiteral("/bin/sh");
    const std::chrono::milliseconds limit = m_system.lookupLimit;
    // A `QPromise` can be moved but not copied; the shared pointer lets the pool's job hold it and
    // finish it after this function has returned.
    auto reply = std::make_shared<QPromise<ProcessRunner::Result>>();
    reply->start();
    reply->future().then(this, [this](const ProcessRunner::Result& result) {
        // After a timeout the output is cut behind its last newline: `one\ntw` becomes `one\n`.
        // Without a newline `lastIndexOf` gives -1, so nothing is kept.
        QString output = QString::fromUtf8(result.output);
        // A shell killed mid-line leaves a piece of a path: only whole lines count.
        if (result.timedOut && !output.endsWith(u'\n'))
            output.truncate(output.lastIndexOf(u'\n') + 1);
        // A shell that could not be started leaves `m_tools` as it was, but the signal is sent
        // either way, so nobody waits for a lookup that has already failed.
        if (!result.launchError) m_tools = ToolLookup::parse(output);
        emit toolsFound();
    });
    m_pool.start([reply, shell, limit] {
        // The editors' command-line tools the login shell is asked for. Made here, on the pool's
        // thread: a list shared with it would be read there while the program's exit may be
        // destroying it.
        const QStringList tools = {u"zed"_s, u"codium"_s, u"windsurf"_s};
        reply->addResult(ProcessRunner::run({
            .program = shell,
            .arguments = {QStringLiteral("-l"), QStringLiteral("-c"), ToolLookup::script(tools)},
            .timeout = limit,
        }));
        reply->finish();
    });
}

QFuture<bool> Opener::isInstalled(Editor editor)
{
    return m_installed.url(editor).then([](const std::optional<QUrl>& app) { return bool(app); });
}

QFuture<std::optional<Editor>> Opener::detectedCodeEditor()
{
    // The job takes the service's address, not `this`, so `m_installed` has to outlive the jobs on
    // the pool.
    InstalledApps* installed = &m_installed;
    return onPool([installed] { return firstCodeEditor(*installed); });
}

std::optional<Editor> Opener::firstCodeEditor(InstalledApps& installed)
{
    // The order of `codeEditors` is the preference: the first installed one wins. `urlBlocking`
    // may read the disk, so this belongs on a pool thread.
    for (const Editor editor : codeEditors())
        if (installed.urlBlocking(editor)) return editor;
    return std::nullopt;
}

std::optional<QString> Opener::projectFolder(const QString& file) const
{
    const Library::Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const QString path = standardized(file);
    for (const Library::Root& root : m_library.roots()) {
        const QString folder = standardized(root.info.url.toLocalFile());
        // The added slash keeps neighbours apart: with the folder `/home/u/notes`,
        // `/home/u/notes/a/b.md` matches and leaves `a/b.md` as its relative path, while
        // `/home/u/notes2/b.md` does not match.
        if (folder.isEmpty() || !path.startsWith(folder + u'/')) continue;
        const RootPath ref{root.info.id, path.mid(folder.size() + 1)};
        // A project around the file comes first; the deepest vault holding it is the fallback. If
        // there is neither, the search ends with this root, and later roots are not tried.
        std::optional<RootPath> owner = snapshot->projectContaining(ref);
        if (!owner) owner = IndexSnapshot::deepest(snapshot->vaults(), ref);
        if (!owner) return std::nullopt;
        return m_library.folder(*owner);
    }
    return std::nullopt;
}

std::optional<Editor> Opener::rootEditor(const QUrl& root)
{
    QFile config(Library::configUrl(root).toLocalFile());
    if (!config.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = config.readAll();
    // Bytes that are not valid UTF-8 decode to replacement characters, which encode back to
    // different bytes, so the comparison below finds them.
    const QString text = QString::fromUtf8(bytes);
    // Only text that reads as UTF-8 counts.
    if (text.toUtf8() != bytes) return std::nullopt;
    return RootConfig::parse(text).editor;
}

QFuture<std::vector<EditorResolver::Choice>> Opener::resolve(const QUrl& file,
                                                             const std::optional<QUrl>& root)
{
    const QString path = standardized(file.toLocalFile());
    // What the preferences and the library say is asked here; the rest reads the disk.
    EditorResolver::Choices choices;
    // An editor chosen for the project is looked up by the folder `projectFolder` returns, so the
    // preferences must hold it under that same spelling.
    if (const auto folder = projectFolder(path)) {
        const auto editors = m_prefs.projectEditors();
        if (const auto it = editors.constFind(*folder); it != editors.cend())
            choices.projectOverride = it.value();
    }
    choices.vaultMarkdownInObsidian = m_prefs.vaultMarkdownInObsidian();
    // No setting means the editor is detected. That can read the disk, so only the wish to detect
    // is noted here and the search runs on the pool.
    const std::optional<EditorSetting> setting = m_prefs.codeEditor();
    if (setting) choices.codeEditor = setting->editor();
    choices.markdownEditor = m_prefs.markdownEditor();
    InstalledApps* installed = &m_installed;
    return onPool(
        [choices, detect = !setting, path, root, home = m_system.home, installed]() mutable {
            // The job is `mutable` so that it can complete its own copy of the choices with the
            // two that need the disk, before the resolver is made from them.
            if (root) choices.rootEditor = rootEditor(*root);
            const auto isInstalled = [installed](Editor editor) {
                return installed->urlBlocking(editor).has_value();
            };
            if (detect) choices.codeEditor = firstCodeEditor(*installed);
            const std::optional<QString> rootPath =
                root ? std::optional(standardized(root->toLocalFile())) : std::nullopt;
            const EditorResolver resolver(choices, isInstalled);
            return resolver.resolve(path, markers(path, rootPath, home));
        });
}

// Collects marker names from the file's folder upwards. For `/home/u/p/src/a.cpp` with the root
// `/home/u/p`, it lists `/home/u/p/src`, then `/home/u/p`, and stops. Without a root it climbs
// until it meets the home folder or `/`. Neither of those two is listed, even when it is the root
// itself, so a marker lying in the home folder does not count for everything below it.
QSet<QString> Opener::markers(const QString& file, const std::optional<QString>& root,
                              const QString& home)
{
    static const QStringList kNames = {u".obsidian"_s, u".vscode"_s, u".idea"_s,
                                       u"Package.swift"_s};
    const QString stop = root ? standardized(*root) : QStringLiteral("/");
    const QString homePath = standardized(home);
    QSet<QString> found;
    QString folder = QFileInfo(standardized(file)).path();
    if (!folder.startsWith(u'/')) return found;  // not an absolute path: nothing to walk
    while (folder != homePath && folder != u"/") {
        // Listing names only: no stat per entry.
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            if (kNames.contains(name) || name.endsWith(u".xcodeproj") ||
                name.endsWith(u".xcworkspace"))
                found.insert(name);
        // Checked after the listing, so the root's own markers count. A file elsewhere, such as
        // `/tmp/x/a.cpp`, gets just its own folder listed.
        if (folder == stop || !folder.startsWith(stop)) break;
        folder = QFileInfo(folder).path();
    }
    return found;
}

QFuture<std::vector<QUrl>> Opener::apps(const QUrl& file)
{
    Reply<std::vector<QUrl>> reply;
    m_installed.apps().then(
        this, [this, path = file.toLocalFile(), reply](std::shared_ptr<const XdgApps> installed) {
            // The entries live in the apps list, which a refresh may replace meanwhile: the
            // pointer holds it. The type may be told from the file's first bytes.
            onPool([installed, path] {
                // The result holds URLs rather than entry pointers, so it stays valid after the
                // job lets go of the apps list.
                std::vector<QUrl> urls;
                for (const DesktopEntry* entry :
                     installed->openWith(QMimeDatabase().mimeTypeForFile(path)))
                    urls.push_back(QUrl::fromLocalFile(entry->location));
                return urls;
            }).then(this, [reply](std::vector<QUrl> urls) { reply(std::move(urls)); });
        });
    return reply.future();
}

QFuture<bool> Opener::openWith(const QUrl& file, const QUrl& app)
{
    // The entry file is read on a pool thread and the launch follows on this object's thread. An
    // entry that cannot be loaded gives false, as does a failed launch.
    return m_installed.load(app).then(
        this, [path = file.toLocalFile()](const std::optional<DesktopEntry>& entry) {
            return entry && launchEntry(*entry, DesktopEntry::Target::file(path));
        });
}

// Starts the entry's command detached, so the application lives on after this process ends. True
// means that the process started, not that it managed to open the target.
bool Opener::launchEntry(const DesktopEntry& entry, const DesktopEntry::Target& target)
{
    // An app that needs a terminal would start without one and wait on nothing.
    if (entry.terminal) return false;
    const std::optional<QStringList> command = entry.command(target);
    if (!command) return false;
    QProcess process;
    // The first item is the program and the rest its arguments, passed on as a list: no shell
    // splits them again, so a path with spaces stays one argument.
    process.setProgram(command->first());
    process.setArguments(command->mid(1));
    // With the null device on all three streams, the application neither reads this process's
    // input nor writes into its output.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

// For web links `done` is called before this returns, and true means just that the link was handed
// over, since `openWebPage` reports no result. For other schemes `done` comes later, from a
// continuation, and tells whether a handler was found and started.
void Opener::openLink(const QUrl& url, Done done)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (!m_system.openWebPage) {
            done(false);
            return;
        }
        m_system.openWebPage(url);
        done(true);
        return;
    }
    // The scheme's registered handler, started directly: a generic opener would "succeed" for
    // a scheme nothing handles, and the chain would stop there.
    m_installed.apps().then(this, [url, scheme, done](std::shared_ptr<const XdgApps> installed) {
        // The pointer leads into the apps list, which the continuation's `installed` keeps alive
        // until the launch is done.
        const DesktopEntry* handler =
            installed->defaultFor({QStringLiteral("x-scheme-handler/") + scheme});
        done(handler && launchEntry(*handler, DesktopEntry::Target::link(url)));
    });
}

void Opener::openWithDefault(const QString& path, Done done)
{
    m_installed.apps().then(this, [this, path, done](std::shared_ptr<const XdgApps> installed) {
        // The type may be told from the file's first bytes: read on the pool.
        onPool([installed, path]() -> std::optional<DesktopEntry> {
            const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
            // The file's own type goes first and its ancestors follow, so a Markdown file without
            // an application for `text/markdown` can still open in one for `text/plain`.
            QStringList types = {type.name()};
            types << type.allAncestors();
            // Returned as a copy, because the launch happens in a later continuation that no
            // longer holds the apps list.
            if (const DesktopEntry* app = installed->defaultFor(types)) return *app;
            return std::nullopt;
        }).then(this, [path, done](const std::optional<DesktopEntry>& app) {
            done(app && launchEntry(*app, DesktopEntry::Target::file(path)));
        });
    });
}

}  // namespace quorlen
