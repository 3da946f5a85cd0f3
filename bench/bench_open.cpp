// Opening files in editors: resolving the editors of a file deep in a watched folder, with the
// installed apps already read, and reading a large applications folder.
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Open/InstalledApps.h"
#include "Open/ObsidianHint.h"
#include "Open/Opener.h"
#include "Open/XdgApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

// Despite its name, this returns the real current time, in UTC, wherever the library asks for it.
class NoClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

// Creates the process's one QCoreApplication on the first call; later calls find the statics
// already made, which matters because the benchmark library may enter a benchmark function several
// times. argc and argv are static too, since Qt needs them valid for as long as the application
// object lives.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_open";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void put(const QString& path, const QByteArray& text)
{
    // Drops the last path section to get the folder: "a/b/note.md" gives "a/b". QFile creates no
    // missing folders, so this has to come before the open.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

// A single arg(n) fills every %1, so entry(7) gets "Name=App 7" and "Exec=/usr/bin/app-7 %F". The
// %F survives because arg replaces only a percent sign followed by a number.
QByteArray entry(int n)
{
    return QString(
               "[Desktop Entry]\nType=Application\nName=App %1\nName[de]=Programm %1\n"
               "Comment=An application of the benchmark\nExec=/usr/bin/app-%1 %F\n"
               "Icon=app-%1\nTerminal=false\nCategories=Utility;TextEditor;\n"
               "MimeType=text/plain;text/markdown;application/x-app-%1;\n"
               "\n[Desktop Action new-window]\nName=New Window\nExec=/usr/bin/app-%1 -n\n")
        .arg(n)
        .toUtf8();
}

// Keeps all four XDG locations under root, so the entries written by put are the ones found there,
// not those of the machine running the benchmark.
XdgDirs dirsIn(const QString& root)
{
    XdgDirs dirs;
    dirs.dataHome = root + "/home/.local/share";
    dirs.dataDirs = {root + "/usr/share"};
    dirs.configHome = root + "/home/.config";
    dirs.configDirs = {root + "/etc/xdg"};
    return dirs;
}

void BM_ResolveDeepFile(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString root = dir.filePath("home/work");
    QString folder = root;
    for (int depth = 1; depth <= 15; ++depth) {
        folder += QString("/level%1").arg(depth);
        for (int sibling = 0; sibling < 8; ++sibling)
            put(folder + QString("/note%1.md").arg(sibling), "- [ ] a task #todo\n");
    }
    // Both files sit in the watched root, fifteen folders above deep.md, so a search that climbs
    // from the file passes every level before it meets them.
    put(root + "/.vscode/settings.json", "{}");
    put(root + "/.quorlen.toml", "editor = \"zed\"\n");
    const QString file = folder + "/deep.md";
    put(file, "# Deep\n");
    const XdgDirs dirs = dirsIn(dir.path());
    for (int n = 0; n < 200; ++n)
        put(dirs.dataDirs.first() + QString("/applications/app-%1.desktop").arg(n), entry(n));
    // The file names are the editors' desktop ids, while the contents are the generic entry. 9999
    // and 9998 lie outside 0 to 199, so their app names repeat none of the 200 above.
    put(dirs.dataHome + "/applications/dev.zed.Zed.desktop", entry(9999));
    put(dirs.dataDirs.first() + "/applications/code.desktop", entry(9998));

    Preferences prefs(std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("s.json"))),
                      Preferences::System{});
    NoClock clock;
    // The engine factory returns an error, so the library gets no index engine from it.
    Library library(
        LibraryPaths{dir.filePath("data"), false}, clock,
        [](const QString&, const IndexSettings&) -> Library::EngineResult {
            return std::unexpected(QString("none"));
        },
        Library::System{});
    InstalledApps installed(dirs);
    ObsidianHint hint(prefs, nullptr);
    Opener::System system;
    system.home = dir.filePath("home");
    system.sandboxed = true;  // no login shell here
    Opener opener(library, prefs, installed, hint, system);
    installed.waitForRefreshes();  // the cache is warm

    const QUrl url = QUrl::fromLocalFile(file);
    const std::optional<QUrl> watched = QUrl::fromLocalFile(root);
    // The disk is read on the opener's pool; the answer is waited for here.
    for (auto _ : state) {
        auto choices = opener.resolve(url, watched).result();
        benchmark::DoNotOptimize(choices);
    }
    // Resolved once more after the loop, so that counting the choices adds nothing to the measured
    // time.
    state.counters["choices"] = static_cast<double>(opener.resolve(url, watched).result().size());
}
BENCHMARK(BM_ResolveDeepFile)->Unit(benchmark::kMicrosecond);

void BM_ReadDesktopFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const XdgDirs dirs = dirsIn(dir.path());
    for (int n = 0; n < 500; ++n)
        put(dirs.dataDirs.first() + QString("/applications/app-%1.desktop").arg(n), entry(n));
    // Names app-7, one of the 500 entries just written, as the default for Markdown, so the read
    // has an association to work with as well as the desktop files.
    put(dirs.configHome + "/mimeapps.list",
        "[Default Applications]\ntext/markdown=app-7.desktop\n");
    for (auto _ : state) {
        const XdgApps apps = XdgApps::read(dirs);
        benchmark::DoNotOptimize(apps.size());
    }
    // Counts desktop files, 500 per pass, so the rate reads as files per second; mimeapps.list is
    // not in the count.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_ReadDesktopFiles)->Unit(benchmark::kMillisecond);

}  // namespace
