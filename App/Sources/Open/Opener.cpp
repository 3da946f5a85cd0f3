#include "Open/Opener.h"

#include "Config/RootConfig.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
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
    return QDir::cleanPath(path);
}

}  // namespace

Opener::System Opener::standardSystem()
{
    System system;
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
    m_installed.watch();
    if (!m_system.sandboxed) findTools();
}

Opener::~Opener()
{
    // A running tool is killed by its watchdog at the latest; its continuation is dropped with
    // this object.
    m_pool.waitForDone();
}

void Opener::findTools()
{
    const QString shell = m_system.loginShell ? m_system.loginShell() : QStringLiteral("/bin/sh");
    const std::chrono::milliseconds limit = m_system.lookupLimit;
    auto reply = std::make_shared<QPromise<ProcessRunner::Result>>();
    reply->start();
    reply->future().then(this, [this](const ProcessRunner::Result& result) {
        QString output = QString::fromUtf8(result.output);
        // A shell killed mid-line leaves a piece of a path: only whole lines count.
        if (result.timedOut && !output.endsWith(u'\n'))
            output.truncate(output.lastIndexOf(u'\n') + 1);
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

bool Opener::isInstalled(Editor editor) const
{
    return m_installed.url(editor).has_value();
}

std::optional<Editor> Opener::detectedCodeEditor() const
{
    for (const Editor editor : codeEditors())
        if (isInstalled(editor)) return editor;
    return std::nullopt;
}

std::optional<QString> Opener::projectFolder(const QString& file) const
{
    const Library::Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const QString path = standardized(file);
    for (const Library::Root& root : m_library.roots()) {
        const QString folder = standardized(root.info.url.toLocalFile());
        if (folder.isEmpty() || !path.startsWith(folder + u'/')) continue;
        const RootPath ref{root.info.id, path.mid(folder.size() + 1)};
        std::optional<RootPath> owner = snapshot->projectContaining(ref);
        if (!owner) owner = IndexSnapshot::deepest(snapshot->vaults(), ref);
        if (!owner) return std::nullopt;
        return m_library.folder(*owner);
    }
    return std::nullopt;
}

std::vector<EditorResolver::Choice> Opener::resolve(const QUrl& file,
                                                    const std::optional<QUrl>& root) const
{
    const QString path = standardized(file.toLocalFile());
    EditorResolver::Choices choices;
    if (root) {
        QFile config(Library::configUrl(*root).toLocalFile());
        if (config.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = config.readAll();
            const QString text = QString::fromUtf8(bytes);
            // Only text that reads as UTF-8 counts.
            if (text.toUtf8() == bytes) choices.rootEditor = RootConfig::parse(text).editor;
        }
    }
    if (const auto folder = projectFolder(path)) {
        const auto editors = m_prefs.projectEditors();
        if (const auto it = editors.constFind(*folder); it != editors.cend())
            choices.projectOverride = it.value();
    }
    choices.vaultMarkdownInObsidian = m_prefs.vaultMarkdownInObsidian();
    if (const auto setting = m_prefs.codeEditor())
        choices.codeEditor = setting->editor();
    else
        choices.codeEditor = detectedCodeEditor();
    choices.markdownEditor = m_prefs.markdownEditor();

    const EditorResolver resolver(choices, [this](Editor editor) { return isInstalled(editor); });
    const std::optional<QString> rootPath =
        root ? std::optional(standardized(root->toLocalFile())) : std::nullopt;
    return resolver.resolve(path, markers(path, rootPath, m_system.home));
}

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
        if (folder == stop || !folder.startsWith(stop)) break;
        folder = QFileInfo(folder).path();
    }
    return found;
}

std::vector<QUrl> Opener::apps(const QUrl& file) const
{
    const QString path = file.toLocalFile();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // The entries live in the apps list, which a refresh may replace meanwhile: hold it.
    const std::shared_ptr<const XdgApps> installed = m_installed.apps();
    std::vector<QUrl> urls;
    for (const DesktopEntry* entry : installed->openWith(type))
        urls.push_back(QUrl::fromLocalFile(entry->location));
    return urls;
}

bool Opener::openWith(const QUrl& file, const QUrl& app) const
{
    const std::optional<DesktopEntry> entry = XdgApps::load(app.toLocalFile());
    return entry && launchEntry(*entry, DesktopEntry::Target::file(file.toLocalFile()));
}

bool Opener::launchEntry(const DesktopEntry& entry, const DesktopEntry::Target& target)
{
    // An app that needs a terminal would start without one and wait on nothing.
    if (entry.terminal) return false;
    const std::optional<QStringList> command = entry.command(target);
    if (!command) return false;
    QProcess process;
    process.setProgram(command->first());
    process.setArguments(command->mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool Opener::openLink(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (!m_system.openWebPage) return false;
        m_system.openWebPage(url);
        return true;
    }
    // The scheme's registered handler, started directly: a generic opener would "succeed" for
    // a scheme nothing handles, and the chain would stop there.
    const std::shared_ptr<const XdgApps> installed = m_installed.apps();
    const DesktopEntry* handler =
        installed->defaultFor({QStringLiteral("x-scheme-handler/") + scheme});
    return handler && launchEntry(*handler, DesktopEntry::Target::link(url));
}

bool Opener::openWithDefault(const QString& path) const
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList types = {type.name()};
    types << type.allAncestors();
    const std::shared_ptr<const XdgApps> installed = m_installed.apps();
    const DesktopEntry* app = installed->defaultFor(types);
    return app && launchEntry(*app, DesktopEntry::Target::file(path));
}

}  // namespace quorlen
