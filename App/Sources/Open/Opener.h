#pragma once

#include "Model/Anchor.h"
#include "Model/Reply.h"
#include "Open/DesktopEntry.h"
#include "Open/EditorResolver.h"
#include "Open/Launch.h"
#include "Paths/RootPath.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QMenu;
class QWidget;

namespace quorlen {

class InstalledApps;
class Library;
class ObsidianHint;
class Preferences;
class XdgApps;

// Opens a file, a line of a file or a folder in the editor or app that suits it: it gathers
// the user's choices and the project markers around the file, asks the resolver for the ordered
// editors, and tries each editor's ways of opening (its URL scheme, its command-line tool, its
// installed app) until one works. Notes in an Obsidian vault open through the companion
// plugin's link when the plugin opens lines; otherwise the plugin hint is offered. Nothing is
// ever reported: a request that nothing can open ends quietly.
//
// Lives on the interface thread, which never waits on the disk: the file's surroundings, the
// folder's settings, the vault's plugin, the installed apps and their entry files are read on
// pool threads, and requests go on as continuations on the interface thread. Command-line
// tools and the login-shell lookup run and are waited for on a pool thread, each under a
// watchdog.
class Opener final : public QObject {
    Q_OBJECT

public:
    // The companion plugin's state in a vault.
    enum class Plugin { missing, outdated, opensLines };

    // What the opener needs of the system; `standardSystem` fills it for the running session.
    struct System {
        // The shell the tools are looked up in: the user database's, then $SHELL, then /bin/sh.
        std::function<QString()> loginShell;
        // The user's home folder, where the marker walk stops.
        QString home;
        // Whether the app runs sandboxed (no tool lookups, no command-line launches).
        bool sandboxed = false;
        // Opens a web page in the browser.
        std::function<void(const QUrl&)> openWebPage;
        // The watchdogs: a lookup shell and an editor's tool are killed (whole process group)
        // after these.
        std::chrono::milliseconds lookupLimit{10'000};
        std::chrono::milliseconds toolLimit{30'000};
    };

    // How a request was opened.
    struct Opened {
        EditorResolver::Choice choice;
        Launch::Kind way = Launch::Kind::app;
        bool pluginLink = false;  // through the companion plugin's link
        bool operator==(const Opened&) const = default;
    };
    using Result = std::optional<Opened>;  // none: nothing could open it

    static System standardSystem();

    // Starts the watch of installed apps and, unless sandboxed, the tool lookup.
    Opener(Library& library, Preferences& prefs, InstalledApps& installed, ObsidianHint& hint,
           System system, QObject* parent = nullptr);
    ~Opener() override;

    // The apps the desktop has installed, which "Open With" lists.
    InstalledApps& installed() const { return m_installed; }

    // Opening. Each returns at once; the future tells how it went (callers may ignore it).
    QFuture<Result> open(const RootPath& file, std::optional<int> line = std::nullopt,
                         const std::optional<Anchor>& anchor = std::nullopt);
    QFuture<Result> open(const QUrl& file, const std::optional<QUrl>& root,
                         std::optional<int> line = std::nullopt,
                         const std::optional<Anchor>& anchor = std::nullopt);
    QFuture<Result> openFolder(const QUrl& folder, const std::optional<QUrl>& root);

    // The editors that open a file, in order, with their reasons. The preferences and the
    // library are asked at once; the answer comes once the disk has been read.
    QFuture<std::vector<EditorResolver::Choice>> resolve(const QUrl& file,
                                                         const std::optional<QUrl>& root);
    // The entry files of the apps that can open a file, its default app first, the rest by
    // name.
    QFuture<std::vector<QUrl>> apps(const QUrl& file);
    // The "Open With" item for a file or folder: a submenu (owned by `parent`) listing the
    // installed applications as last read, the default one first and set apart; each opens the
    // file. Its item is enabled only when it lists any.
    QMenu* openWithItem(const QUrl& file, QWidget* parent);
    // Opens a file with the app of an entry file; false when it could not start.
    QFuture<bool> openWith(const QUrl& file, const QUrl& app);

    // The first installed code editor, in the order the settings list them.
    QFuture<std::optional<Editor>> detectedCodeEditor();
    QFuture<bool> isInstalled(Editor editor);
    // The command-line tools the login shell found (name to path); empty until it answered.
    const QHash<QString, QString>& tools() const { return m_tools; }
    // The one-time offer of the Obsidian plugin, which the task pages show.
    ObsidianHint& hint() const { return m_hint; }
    bool sandboxed() const { return m_system.sandboxed; }

    // The readings of the disk the requests make on pool threads; each blocks where it is
    // called.
    //
    // The project markers in the file's folder and the folders above it, up to the watched
    // folder (or "/"), never listing the home folder or "/".
    static QSet<QString> markers(const QString& file, const std::optional<QString>& root,
                                 const QString& home);
    // The vault folder holding a file: the nearest folder upwards with a ".obsidian" entry.
    static std::optional<QString> vault(const QString& file);
    // The companion plugin's state in a vault folder.
    static Plugin plugin(const QString& vault);
    // The editor a watched folder's settings file names; none when the file is missing or
    // does not read as UTF-8.
    static std::optional<Editor> rootEditor(const QUrl& root);

signals:
    // The login shell's answer arrived (also when it found nothing or was killed).
    void toolsFound();

private:
    struct Walk;
    struct Ways;
    using Done = std::function<void(bool)>;
    using Launched = std::function<void(std::optional<Launch::Kind>)>;

    std::optional<QString> projectFolder(const QString& file) const;
    // The first installed code editor; blocks on the disk until the apps have been read.
    static std::optional<Editor> firstCodeEditor(InstalledApps& installed);
    // Walks the choices once they have been resolved.
    QFuture<Result> start(std::shared_ptr<Walk> walk,
                          QFuture<std::vector<EditorResolver::Choice>> choices);
    void next(std::shared_ptr<Walk> walk);
    // The Obsidian choice: the plugin's link when the vault's plugin opens lines, otherwise
    // the hint and Obsidian's own ways.
    void nextInObsidian(std::shared_ptr<Walk> walk, EditorResolver::Choice choice,
                        const std::optional<QString>& vault, Plugin plugin, Launched done);
    // The launch chain of one editor (none: the system's default app).
    void launch(std::optional<Editor> editor, const QString& file, std::optional<int> line,
                bool urls, Launched done);
    void tryWays(std::shared_ptr<const Ways> ways, size_t index, Launched done);
    // Runs a tool off this thread; `done` gets whether it exited with status 0.
    void run(const QString& program, const QStringList& arguments, Done done);
    // Opens a link with the handler of its scheme; `done` gets false when no app handles it.
    void openLink(const QUrl& url, Done done);
    void openWithDefault(const QString& path, Done done);
    static bool launchEntry(const DesktopEntry& entry, const DesktopEntry::Target& target);
    void findTools();
    // Runs `work` on the reading pool; its answer is given there.
    template <class Work>
    auto onPool(Work work) -> QFuture<std::invoke_result_t<Work>>;

    Library& m_library;
    Preferences& m_prefs;
    InstalledApps& m_installed;
    ObsidianHint& m_hint;
    System m_system;
    QHash<QString, QString> m_tools;
    QThreadPool m_pool;   // where child processes are waited for
    QThreadPool m_reads;  // where the disk is read for requests
};

template <class Work>
auto Opener::onPool(Work work) -> QFuture<std::invoke_result_t<Work>>
{
    Reply<std::invoke_result_t<Work>> reply;
    m_reads.start([work = std::move(work), reply]() mutable { reply(work()); });
    return reply.future();
}

}  // namespace quorlen
