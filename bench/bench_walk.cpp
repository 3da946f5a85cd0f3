// Walking a watched folder of 50,000 generated Markdown notes into a fresh index.sqlite on
// disk: the first walk, a second walk of the unchanged folder, and walks after touching (mtime
// only) and after editing 1% of the files; beside them, the bare baselines a walk cannot beat:
// listing and lstat-ing every file, and that plus reading every byte.
#include "Scan/RootContext.h"
#include "Scan/RootScanner.h"
#include "Scan/ScanFileSystem.h"
#include "Store/Store.h"
#include "WalkCorpus.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <memory>

using namespace quorlen;

namespace {

constexpr int kNotes = 50000;

// The order of the members matters at teardown: they are destroyed last to first, so the store is
// let go before `dir` removes the folder that holds its database.
struct Folder {
    QTemporaryDir dir;
    QString root;
    QString database;
    bench::WalkCorpus corpus;
    std::unique_ptr<Store> store;
    RootContext context;

    Folder()
    {
        root = dir.path() + QStringLiteral("/notes");
        // Kept beside the notes folder, not in it, so a walk of `root` never meets the index it is
        // writing.
        database = dir.path() + QStringLiteral("/index.sqlite");
        corpus = bench::WalkCorpus::write(root, kNotes);
        context = RootContext::load(QStringLiteral("bench"), root, {});
    }

    static Folder& shared()
    {
        // Made by the first benchmark that asks and kept until exit, so the notes are written
        // once. Callers ask before their timed loop, which leaves the writing out of the figures.
        static Folder folder;
        return folder;
    }

    // Needs an open store: `store` is null until BM_ColdWalk has opened it.
    RootScanner scanner()
    {
        return RootScanner(*store, IndexSettings(IgnoreRules::defaultGlobal(), true, 30, {}, {},
                                                 IndexSettings::defaultReferenceFile, false,
                                                 IndexSettings::defaultNotSites, {}, {}, {}));
    }
};

// Lists every folder and lstats every entry; with `read`, reads every regular file whole.
qint64 bareWalk(const QByteArray& folder, bool read, qint64& bytes)
{
    qint64 files = 0;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return 0;
    // Subfolders are gathered here and entered only after this folder is closed. Only one
    // directory stream is open at a time, however deep the tree, and the one shared buffer is
    // never in use by two levels.
    std::vector<QByteArray> folders;
    static thread_local std::vector<char> buffer(1 << 20);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const QByteArray path = folder + '/' + entry->d_name;
        // lstat describes a symbolic link itself, so a link is neither a folder nor a regular file
        // here: it is not followed or counted, and a link back to a parent cannot cause endless
        // recursion.
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            folders.push_back(path);
        } else if (S_ISREG(info.st_mode)) {
            ++files;
            if (read) {
                const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ssize_t got = 0;
                    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += got;
                    ::close(fd);
                }
            }
        }
    }
    ::closedir(dir);
    for (const QByteArray& child : folders) files += bareWalk(child, read, bytes);
    return files;
}

void baseline(benchmark::State& state, bool read)
{
    Folder& folder = Folder::shared();
    qint64 files = 0;
    qint64 bytes = 0;
    for (auto _ : state) files = bareWalk(QFile::encodeName(folder.root), read, bytes);
    state.counters["files"] = double(files);
    state.counters["files/s"] = benchmark::Counter(double(files), benchmark::Counter::kIsRate);
}

void BM_ListAndLstat(benchmark::State& state)
{
    baseline(state, false);
}
void BM_ListLstatAndRead(benchmark::State& state)
{
    baseline(state, true);
}

void walk(benchmark::State& state, Folder& folder)
{
    qint64 changed = 0;
    for (auto _ : state) {
        // The scanner is made anew in each round, so its construction is part of the measured
        // time.
        auto report = folder.scanner().walk(folder.context, {}, false);
        if (!report) {
            state.SkipWithError(report.error().message.toUtf8().constData());
            return;
        }
        // Overwritten each round: the counter shows the last walk's changes, not a sum.
        changed = report->changedFiles;
    }
    state.counters["changed"] = double(changed);
    state.counters["files/s"] =
        benchmark::Counter(double(folder.corpus.files), benchmark::Counter::kIsRate);
    state.counters["dbMB"] = double(QFileInfo(folder.database).size()) / 1e6;
}

void BM_ColdWalk(benchmark::State& state)
{
    Folder& folder = Folder::shared();
    // The old store goes before its file is removed, so that the new one starts from an empty
    // database with nothing still holding the old.
    folder.store.reset();
    QFile::remove(folder.database);
    auto store = Store::open(folder.database);
    if (!store) {
        state.SkipWithError("the index could not be opened");
        return;
    }
    folder.store = std::move(*store);
    state.counters["MB"] = double(folder.corpus.bytes) / 1e6;
    walk(state, folder);
}

void BM_WarmWalk(benchmark::State& state)
{
    walk(state, Folder::shared());
}

// Every hundredth note, changed before the timed walk.
void changeOnePercent(Folder& folder, bool edit)
{
    // Picks 500 of the 50,000 notes. Note 12300, for example, gives dir 123, so area3 (123 % 10),
    // topic5 (12 % 7), f123 and note12300.md. The path has to follow the layout the corpus was
    // written in.
    for (int note = 0; note < kNotes; note += 100) {
        const int dir = note / 100;
        const QString path = QStringLiteral("%1/area%2/topic%3/f%4/note%5.md")
                                 .arg(folder.root)
                                 .arg(dir % 10)
                                 .arg(dir / 10 % 7)
                                 .arg(dir)
                                 .arg(note);
        if (edit) {
            QFile file(path);
            if (file.open(QIODevice::Append)) file.write("- [ ] one more thing #todo\n");
        } else {
            struct stat info {};
            ::stat(QFile::encodeName(path).constData(), &info);
            // Keeps the access time and moves the modification time a minute on, so it differs
            // even when compared in whole seconds. The content and size stay as they were.
            utimbuf times{info.st_atime, info.st_mtime + 60};
            ::utime(QFile::encodeName(path).constData(), &times);
        }
    }
}

void BM_TouchedWalk(benchmark::State& state)
{
    Folder& folder = Folder::shared();
    changeOnePercent(folder, false);
    walk(state, folder);
}

// The appended line makes each chosen note 27 bytes longer, so here the content differs as well as
// the time.
void BM_EditedWalk(benchmark::State& state)
{
    Folder& folder = Folder::shared();
    changeOnePercent(folder, true);
    walk(state, folder);
}

}  // namespace

// One iteration each where a walk changes what the next one sees; the unchanged walk repeats.
BENCHMARK(BM_ListAndLstat)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListLstatAndRead)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Benchmarks run in the order they are registered, and these four rely on it: the cold walk opens
// and fills the store, the warm one finds nothing altered since, and the last two then change the
// notes.
BENCHMARK(BM_ColdWalk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarmWalk)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchedWalk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditedWalk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
