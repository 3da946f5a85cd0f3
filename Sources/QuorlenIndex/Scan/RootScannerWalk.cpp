// The folder walk: one thread lists folders, reads stats and owns the database; reading,
// hashing, decoding, parsing and encoding run on a pool, and their outcomes are written in
// walk order, many files to a transaction.
#include "Paths/PathOrder.h"
#include "Scan/ReadPipeline.h"
#include "Scan/RootScanner.h"
#include "Store/ConnectionCache.h"

#include <algorithm>

namespace quorlen {

namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

bool isUnder(const QString& path, const QString& folder)
{
    return folder.isEmpty() || path == folder ||
           (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/');
}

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

    // The walk's blocks of saves get the connection's large cache; it is as before once the
    // walk ends, which lets go of the pages beyond that.
    const ConnectionCache::Widened cache(m_store->db(), ConnectionCache::walking);

    ReadPipeline pipeline(*m_store, m_settings, root, *m_fileSystem, now, m_tuning, reparse);
    BlockWriter& writer = pipeline.writer();
    auto submit = [&](const QString& path, const FileStat& stat,
                      const std::optional<FileStamp>& stamp) {
        return pipeline.submit(path, stat, stamp);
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
    // The files handed to the reader, as long as they are few enough to name.
    std::optional<QStringList> submitted = QStringList();
    QStringList stack{under};
    // With nothing stored for the folder every file is read, and described as it is opened:
    // the listing need only tell files from folders, sparing a call on every name.
    const bool kindsOnly = stamps->empty();
    QStringList names;
    std::vector<QString> paths;
    std::vector<std::optional<FileStat::Kind>> kinds;
    while (!stack.isEmpty() && !stopRequested()) {
        const QString folder = stack.takeLast();
        auto listed = kindsOnly ? m_fileSystem->listWithKinds(root.absolute(folder))
                                : m_fileSystem->listWithStats(root.absolute(folder));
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

        // Files go out in the order of their names, so their rows reach the tables' keys one
        // after another and fill the keys' pages instead of splitting them; folders go on the
        // stack from the last, so the first is walked next.
        for (qsizetype i = 0; i < names.size() && !stopAfterBlock(); ++i) {
            const QString& path = paths[std::size_t(i)];
            const auto& stat = entries[std::size_t(i)].stat;
            if (!stat) {
                if (!ScanFileSystem::meansGone(stat.error())) kept.append(path);
                continue;
            }
            if (stat->kind != FileStat::Kind::file || here.ignores(path, false) ||
                !indexable(path, root))
                continue;
            std::optional<FileStamp> stamp;
            if (auto found = stamps->find(path); found != stamps->end()) {
                stamp = std::move(*found);
                stamps->erase(found);
            }
            if (FileReader::unchanged(*stat, stamp, reparse)) continue;
            if (submitted) {
                if (submitted->size() < ScanReport::namedFilesAtMost)
                    submitted->append(path);
                else
                    submitted.reset();
            }
            if (auto done = submit(path, *stat, stamp); !done) return std::unexpected(done.error());
        }
        for (qsizetype i = names.size() - 1; i >= 0 && !stopRequested(); --i) {
            const QString& path = paths[std::size_t(i)];
            const auto& stat = entries[std::size_t(i)].stat;
            if (stat && stat->kind == FileStat::Kind::directory && !here.ignores(path, true) &&
                !root.isNested(path))
                stack.append(path);
        }
    }
    if (stopped) {
        // What was written so far is kept; files not read yet are dropped, and nothing unmet
        // counts as gone.
        pipeline.cancel();
        if (auto done = writer.flush(); !done) return std::unexpected(done.error());
        ScanReport report;
        report.changedFiles = writer.changed();
        report.stopped = true;
        return report;
    }
    if (auto done = pipeline.drain(); !done) return std::unexpected(done.error());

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
    if (submitted && goneFolders.isEmpty() &&
        submitted->size() + goneFiles.size() <= ScanReport::namedFilesAtMost)
        submitted->append(goneFiles);
    else
        submitted.reset();
    writer.forget(std::move(goneFiles), std::move(goneFolders));
    if (auto done = writer.flush(); !done) return std::unexpected(done.error());
    ScanReport report;
    report.changedFiles = writer.changed() + forgotten;
    report.files = std::move(submitted);
    return report;
}

}  // namespace quorlen
