// The folder walk: one thread lists folders, reads stats and owns the database; reading,
// hashing, decoding, parsing and encoding run on a pool, and their outcomes are written in
// walk order, many files to a transaction.
#include "Paths/PathOrder.h"
#include "Scan/FileReader.h"
#include "Scan/RootScanner.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>

namespace quorlen {

namespace {

using Outcome = FileReader::Outcome;
using Read = std::expected<Outcome, DatabaseError>;

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

bool isUnder(const QString& path, const QString& folder)
{
    return folder.isEmpty() || path == folder ||
           (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/');
}

// Collects outcomes in the order their files were met and writes them in blocks.
class BlockWriter {
public:
    BlockWriter(Store& store, const QString& rootID, const QDateTime& now,
                const RootScanner::Tuning& tuning)
        : m_store(store), m_now(now), m_tuning(tuning)
    {
        m_block.rootID = rootID;
        // Room for a whole block up front: a growing vector would copy every save it holds.
        m_block.files.reserve(std::size_t(std::max(1, tuning.blockFiles)));
        m_timer.start();
    }

    void add(FolderRecord record)
    {
        m_block.folders.push_back(std::move(record));
        ++m_size;
    }

    // Rows of files and folders the walk found gone, written with the last block.
    void forget(QStringList files, QStringList folders)
    {
        m_size += int(files.size() + folders.size());
        m_block.forgets.append(std::move(files));
        m_block.forgetFolders.append(std::move(folders));
    }

    std::expected<void, DatabaseError> add(Read read)
    {
        if (!read) return std::unexpected(read.error());
        if (read->changed) ++m_changed;
        switch (read->action) {
            case Outcome::Action::none:
                return {};
            case Outcome::Action::save:
                m_block.files.push_back(std::move(*read->save));
                break;
            case Outcome::Action::restamp:
                m_block.restamps.push_back(std::move(read->restamp));
                break;
            case Outcome::Action::forget:
                m_block.forgets.append(read->path);
                break;
        }
        ++m_size;
        if (m_size >= m_tuning.blockFiles || m_timer.elapsed() >= m_tuning.blockMilliseconds)
            return flush();
        return {};
    }

    std::expected<void, DatabaseError> flush()
    {
        m_timer.restart();
        if (m_size == 0) return {};
        ++m_blocks;
        Store::WriteBlock block;
        block.rootID = m_block.rootID;
        std::swap(block, m_block);
        m_block.files.reserve(std::size_t(std::max(1, m_tuning.blockFiles)));
        m_size = 0;
        return m_store.save(block, m_now);
    }

    qint64 changed() const { return m_changed; }
    // How many blocks were written.
    qint64 blocks() const { return m_blocks; }

private:
    Store& m_store;
    QDateTime m_now;
    RootScanner::Tuning m_tuning;
    Store::WriteBlock m_block;
    int m_size = 0;
    qint64 m_changed = 0;
    qint64 m_blocks = 0;
    QElapsedTimer m_timer;
};

}  // namespace

Store::Result<ScanReport> RootScanner::walk(const RootContext& root, const QString& under,
                                            bool reparse)
{
    IgnoreRules rules = under.isEmpty() ? IgnoreRules(m_settings.globalIgnores, root.config.ignore)
                                        : rulesAbove(under, root, false);
    // What is stored, read once: a file met in the walk is taken out of `stamps` and a folder
    // out of `storedFolders`, so what is left at the end was not seen.
    auto stamps = m_store->fileStamps(root.id);
    if (!stamps) return std::unexpected(stamps.error());
    auto storedFolders = m_store->folderRows(root.id);
    if (!storedFolders) return std::unexpected(storedFolders.error());
    const QDateTime now = m_clock->now();

    const FileReader reader(*m_store, m_settings, root, *m_fileSystem);
    BlockWriter writer(*m_store, root.id, now, m_tuning);
    const int threads = m_tuning.threads > 0 ? m_tuning.threads : QThread::idealThreadCount();
    // Declared after everything its tasks use, so leaving early waits for them first.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, threads));
    // Files go to the pool in small chunks, so handing them over costs little per file.
    struct Job {
        QString path;
        FileStat stat;
        std::optional<FileStamp> stamp;
    };
    constexpr std::size_t chunkSize = 16;
    std::vector<Job> chunk;
    std::deque<std::future<std::vector<Read>>> pending;
    const std::size_t inFlight = std::size_t(std::max(1, threads)) * 8;

    auto takeReady = [&](bool all) -> std::expected<void, DatabaseError> {
        while (!pending.empty()) {
            auto& front = pending.front();
            const bool mustWait = all || pending.size() > inFlight;
            if (!mustWait && front.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return {};
            std::vector<Read> reads = front.get();
            pending.pop_front();
            for (Read& read : reads)
                if (auto done = writer.add(std::move(read)); !done) return done;
        }
        return {};
    };
    auto sendChunk = [&]() -> std::expected<void, DatabaseError> {
        if (chunk.empty()) return {};
        auto task = std::make_shared<std::packaged_task<std::vector<Read>()>>(
            [&reader, jobs = std::move(chunk), reparse, now] {
                std::vector<Read> reads;
                reads.reserve(jobs.size());
                for (const Job& job : jobs)
                    reads.push_back(reader.read(job.path, job.stat, job.stamp, reparse, now));
                return reads;
            });
        chunk.clear();
        pending.push_back(task->get_future());
        pool.start([task] { (*task)(); });
        return takeReady(false);
    };
    auto submit = [&](const QString& path, const FileStat& stat,
                      const std::optional<FileStamp>& stamp) -> std::expected<void, DatabaseError> {
        if (threads <= 1) return writer.add(reader.read(path, stat, stamp, reparse, now));
        chunk.push_back({path, stat, stamp});
        if (chunk.size() >= chunkSize) return sendChunk();
        return {};
    };

    // A stop request is looked for at each folder and after each written block, so a stop
    // during a long walk waits for one block at most.
    bool stopped = false;
    qint64 blocksSeen = 0;
    auto stopRequested = [&] {
        stopped = stopped || (m_stopRequested && m_stopRequested());
        return stopped;
    };
    auto stopAfterBlock = [&] {
        if (writer.blocks() == blocksSeen) return false;
        blocksSeen = writer.blocks();
        return stopRequested();
    };

    // Paths a passing failure (EIO, EMFILE, a mount that hiccuped) kept from view: what is
    // stored under them stays, since they are not known to be gone.
    QStringList kept;
    QStringList stack{under};
    QStringList names;
    std::vector<QString> paths;
    std::vector<std::optional<FileStat::Kind>> kinds;
    while (!stack.isEmpty() && !stopRequested()) {
        const QString folder = stack.takeLast();
        auto listed = m_fileSystem->listWithStats(root.absolute(folder));
        if (!listed) {
            // Only a folder that is gone, or that can no longer be read at all, counts as gone.
            if (!ScanFileSystem::meansGone(listed.error()) && listed.error() != EACCES)
                kept.append(folder);
            continue;
        }
        std::vector<ScanFileSystem::Entry>& entries = *listed;
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return PathOrder::less(a.name, b.name); });
        names.clear();
        paths.clear();
        kinds.clear();
        for (const ScanFileSystem::Entry& entry : entries) {
            names.append(entry.name);
            paths.push_back(joined(folder, entry.name));
            kinds.push_back(entry.stat ? std::optional(entry.stat->kind) : std::nullopt);
        }
        if (m_settings.honourGitignore && names.contains(u".gitignore"))
            addIgnoreFile(folder, QStringLiteral(".gitignore"), rules, root);
        if (!folder.isEmpty() && names.contains(u".quorlen.toml"))
            addProjectIgnores(folder, rules, root);

        // Only the rules based at or above this folder can decide for what is in it.
        const IgnoreRules here = rules.scopedTo(folder);

        // A folder whose record reads as stored is not written again.
        FolderRecord record = folderRecord(folder, names, kinds, root, here);
        const auto stored = storedFolders->constFind(folder);
        const bool same = stored != storedFolders->constEnd() && record.encode() == *stored;
        if (stored != storedFolders->constEnd()) storedFolders->erase(stored);
        if (!same) writer.add(std::move(record));
        if (m_progress) m_progress->read(names, names.size());

        for (qsizetype i = names.size() - 1; i >= 0 && !stopAfterBlock(); --i) {
            const QString& path = paths[std::size_t(i)];
            const auto& stat = entries[std::size_t(i)].stat;
            if (!stat) {
                if (!ScanFileSystem::meansGone(stat.error())) kept.append(path);
                continue;
            }
            switch (stat->kind) {
                case FileStat::Kind::file: {
                    if (here.ignores(path, false) || !indexable(path, root)) break;
                    std::optional<FileStamp> stamp;
                    if (auto found = stamps->find(path); found != stamps->end()) {
                        stamp = std::move(*found);
                        stamps->erase(found);
                    }
                    if (FileReader::unchanged(*stat, stamp, reparse)) break;
                    if (auto done = submit(path, *stat, stamp); !done)
                        return std::unexpected(done.error());
                    break;
                }
                case FileStat::Kind::directory:
                    if (!here.ignores(path, true) && !root.isNested(path)) stack.append(path);
                    break;
                case FileStat::Kind::symlink:
                case FileStat::Kind::other:
                    break;
            }
        }
    }
    if (stopped) {
        // What was written so far is kept; files not read yet are dropped, and nothing unmet
        // counts as gone.
        pool.clear();
        if (auto done = writer.flush(); !done) return std::unexpected(done.error());
        return ScanReport{writer.changed(), {}, std::nullopt, true};
    }
    if (auto done = sendChunk(); !done) return std::unexpected(done.error());
    if (auto done = takeReady(true); !done) return std::unexpected(done.error());

    // What was stored under the walked folder and not met is gone, unless a passing failure
    // hid it.
    auto unseen = [&](const QString& path) {
        return isUnder(path, under) && std::ranges::none_of(kept, [&](const QString& prefix) {
                   return isUnder(path, prefix);
               });
    };
    QStringList goneFiles;
    for (auto it = stamps->cbegin(); it != stamps->cend(); ++it)
        if (unseen(it.key())) goneFiles.append(it.key());
    QStringList goneFolders;
    for (auto it = storedFolders->cbegin(); it != storedFolders->cend(); ++it)
        if (unseen(it.key())) goneFolders.append(it.key());
    const auto forgotten = qint64(goneFiles.size());
    writer.forget(std::move(goneFiles), std::move(goneFolders));
    if (auto done = writer.flush(); !done) return std::unexpected(done.error());
    return ScanReport{writer.changed() + forgotten, {}, std::nullopt};
}

}  // namespace quorlen
