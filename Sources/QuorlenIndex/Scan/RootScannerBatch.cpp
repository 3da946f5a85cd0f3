// Change batches and ignore-list changes: re-reading only what a set of changed paths, or a
// changed ignore list, touches.
#include "Paths/PathOrder.h"
#include "Scan/ReadPipeline.h"
#include "Scan/RootScanner.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <map>

namespace quorlen {

namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/');
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// The folder-relative form of an absolute path of a batch, or none when it lies outside.
std::optional<QString> relative(const QString& absolute, const RootContext& root)
{
    if (root.configFile && absolute == *root.configFile) return QStringLiteral(".quorlen.toml");
    if (absolute == root.url) return QString();
    const QString prefix = root.url.endsWith(u'/') ? root.url : root.url + u'/';
    if (absolute.startsWith(prefix)) return absolute.mid(prefix.size());
    return std::nullopt;
}

}  // namespace

QSet<QString> RootScanner::submodules(std::span<const QString> changedBy, const QString& in)
{
    QSet<QString> result;
    if (changedBy.empty() || changedBy.front() != u"modules") return result;
    QStringList path;
    if (!in.isEmpty()) path.append(in);
    for (const QString& component : changedBy.subspan(1)) {
        if (component == u"modules") continue;
        path.append(component);
        result.insert(path.join(u'/'));
    }
    return result;
}

Store::Result<ScanReport> RootScanner::apply(const QSet<QString>& paths, const RootContext& root)
{
    ScanReport report;
    QSet<QString> refresh;
    // The rules for a folder's contents are its parent's and its own files' (as `rulesAbove`
    // builds them from the top), so each folder's settings files are read once per batch
    // however many of its files and subfolders the batch names. A map: its entries stay put
    // while others are added.
    std::map<QString, IgnoreRules> rulesByFolder;
    std::function<const IgnoreRules&(const QString&)> rulesOf =
        [&](const QString& folder) -> const IgnoreRules& {
        if (const auto found = rulesByFolder.find(folder); found != rulesByFolder.end())
            return found->second;
        if (folder.isEmpty())
            return rulesByFolder.emplace(folder, rulesAbove(folder, root, true)).first->second;
        IgnoreRules rules = rulesOf(parentOf(folder));
        if (m_settings.honourGitignore)
            addIgnoreFile(folder, QStringLiteral(".gitignore"), rules, root);
        addProjectIgnores(folder, rules, root);
        return rulesByFolder.emplace(folder, std::move(rules)).first->second;
    };

    // Changed files are read on the pool and saved in blocks, as a walk does, together with the
    // records of their folders. What else the batch does to the store (forgetting what is gone,
    // walking a new folder) is written at once: the paths come parents first, so nothing handed
    // to the pipeline before lies at or under such a path.
    // A batch smaller than one chunk would send it to a single pool thread while this one
    // waits: it is read here instead, without starting a pool's thread for it.
    WalkTuning tuning = m_tuning;
    if (paths.size() < WalkTuning::chunkFiles) tuning.threads = 1;
    ReadPipeline pipeline(*m_store, m_settings, root, *m_fileSystem, m_clock->now(), tuning, false,
                          true);

    QStringList sorted(paths.begin(), paths.end());
    std::sort(sorted.begin(), sorted.end(), PathOrder::less);
    std::vector<std::pair<QString, QString>> mapped;  // absolute and folder-relative
    mapped.reserve(std::size_t(sorted.size()));
    QStringList relatives;
    for (const QString& absolute : sorted) {
        auto path = relative(absolute, root);
        if (!path || path->isEmpty() || root.isNested(*path)) continue;
        relatives.append(*path);
        mapped.emplace_back(absolute, std::move(*path));
    }
    // What is stored of the batch's paths, read in one go. A path at or under one the batch
    // forgets or walks before reaching it is asked again, as the store then holds it.
    auto stored = m_store->fileStamps(root.id, relatives);
    if (!stored) return std::unexpected(stored.error());
    // The stored rows of the batch's paths and their folders: a path gone with a folder row
    // was a folder, and a folder whose record reads as stored is not written again.
    QStringList folderPaths = relatives;
    for (const QString& path : relatives) folderPaths.append(parentOf(path));
    folderPaths.removeDuplicates();
    auto storedFolders = m_store->folderRows(root.id, folderPaths);
    if (!storedFolders) return std::unexpected(storedFolders.error());
    QStringList rewritten;
    auto storedStamp = [&](const QString& path) -> Result<std::optional<FileStamp>> {
        const bool stale = std::ranges::any_of(
            rewritten, [&](const QString& done) { return isUnder(path, done); });
        if (stale) {
            auto existing = m_store->file(root.id, path);
            if (!existing) return std::unexpected(existing.error());
            if (!*existing) return std::nullopt;
            return FileReader::stampOf(**existing);
        }
        const auto found = stored->constFind(path);
        if (found == stored->constEnd()) return std::nullopt;
        return *found;
    };

    for (const auto& [absolute, path] : mapped) {
        const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
        if (const qsizetype git = pieces.indexOf(u".git"); git >= 0) {
            // Nothing inside .git is read: its folder's git facts are read again later.
            const QString folder = pieces.first(git).join(u'/');
            report.gitChanged.insert(folder);
            const QStringList after = pieces.mid(git + 1);
            report.gitChanged.unite(
                submodules(std::span<const QString>(after.begin(), after.end()), folder));
            if (git == pieces.size() - 1) refresh.insert(folder);
            continue;
        }
        const QString parent = pieces.first(pieces.size() - 1).join(u'/');
        const QString& name = pieces.last();
        if (path == u".quorlen.toml") {
            if (root.configFile && absolute != *root.configFile) continue;
            report.walkRequest =
                ScanReport::WalkRequest{true, QStringLiteral("the root's .quorlen.toml changed")};
            return report;
        }
        if (name == u".quorlen.toml" || (name == u".gitignore" && m_settings.honourGitignore)) {
            report.walkRequest = ScanReport::WalkRequest{false, path + QStringLiteral(" changed")};
            return report;
        }
        // Deciding projects reads a few marker files' text; any such file may change them.
        if (isMarker(name) && !indexable(path, root)) report.foldersChanged = true;

        auto stat = m_fileSystem->lstat(absolute);
        if (!stat || stat->kind != FileStat::Kind::file || !stored->contains(path))
            refresh.insert(parent);
        if (!stat) {
            // Only a path that is gone is forgotten; one that could not be read this time stays
            // as stored until a later batch or walk can see it.
            if (!ScanFileSystem::meansGone(stat.error())) continue;
            if (storedFolders->contains(path)) report.foldersChanged = true;
            rewritten.append(path);
            auto forgotten = forgetCounting(root, path);
            if (!forgotten) return std::unexpected(forgotten.error());
            report.changedFiles += *forgotten;
            continue;
        }
        const bool isFolder = stat->kind == FileStat::Kind::directory;
        const bool ignored = rulesOf(parent).ignoresAnywhere(path, isFolder);
        if (stat->kind == FileStat::Kind::file) {
            auto stamp = storedStamp(path);
            if (!stamp) return std::unexpected(stamp.error());
            if (ignored || !indexable(path, root)) {
                if (*stamp) {
                    rewritten.append(path);
                    if (auto done = m_store->forget(root.id, path); !done)
                        return std::unexpected(done.error());
                    report.changedFiles += 1;
                }
                continue;
            }
            if (auto sent = pipeline.submit(path, *stat, *stamp); !sent)
                return std::unexpected(sent.error());
        } else if (isFolder && !ignored) {
            rewritten.append(path);
            report.foldersChanged = true;
            auto walked = walk(root, path, false);
            if (!walked) return std::unexpected(walked.error());
            report.changedFiles += walked->changedFiles;
        } else {
            if (storedFolders->contains(path)) report.foldersChanged = true;
            rewritten.append(path);
            auto forgotten = forgetCounting(root, path);
            if (!forgotten) return std::unexpected(forgotten.error());
            report.changedFiles += *forgotten;
        }
    }
    if (auto drained = pipeline.drain(); !drained) return std::unexpected(drained.error());
    report.changedFiles += pipeline.writer().changed();

    // Each folder's entries are read through the open folder, as the walk reads them. A file
    // that was stored as a file and is one still leaves its folder's entries as they were, so
    // only the folders of paths that came, went or changed kind are listed again; a record
    // that reads as stored is not written again.
    QStringList names;
    std::vector<std::optional<FileStat::Kind>> kinds;
    for (const QString& folder : refresh) {
        auto listed = m_fileSystem->listWithStats(root.absolute(folder));
        if (!listed) continue;
        const IgnoreRules& rules = rulesOf(folder);
        if (!folder.isEmpty() && rules.ignoresAnywhere(folder, true)) continue;
        names.clear();
        kinds.clear();
        for (const ScanFileSystem::Entry& entry : *listed) {
            names.append(entry.name);
            kinds.push_back(entry.stat ? std::optional(entry.stat->kind) : std::nullopt);
        }
        FolderRecord record = folderRecord(folder, names, kinds, root, rules);
        const bool stale = std::ranges::any_of(
            rewritten, [&](const QString& done) { return isUnder(folder, done); });
        const auto found = storedFolders->constFind(folder);
        if (!stale && found != storedFolders->constEnd() && record.encode() == *found) continue;
        report.foldersChanged = true;
        pipeline.writer().add(std::move(record));
    }
    if (auto done = pipeline.writer().flush(); !done) return std::unexpected(done.error());
    return report;
}

Store::Result<qint64> RootScanner::updateIgnores(const RootContext& from, const RootContext& to)
{
    const IgnoreRules oldRules(m_settings.globalIgnores, from.config.ignore);
    const IgnoreRules newRules(m_settings.globalIgnores, to.config.ignore);
    auto before = m_store->fileCount(to.id, {});
    if (!before) return std::unexpected(before.error());

    // Newly ignored: folders first, then files, each not already inside a collected path.
    QStringList collected;
    auto insideCollected = [&](const QString& path) {
        return std::ranges::any_of(collected,
                                   [&](const QString& done) { return isUnder(path, done); });
    };
    auto folders = m_store->folders(to.id);
    if (!folders) return std::unexpected(folders.error());
    std::sort(folders->begin(), folders->end(), [](const FolderRecord& a, const FolderRecord& b) {
        return PathOrder::less(a.path, b.path);
    });
    for (const FolderRecord& folder : *folders) {
        if (folder.path.isEmpty() || insideCollected(folder.path)) continue;
        if (newRules.ignoresAnywhere(folder.path, true)) collected.append(folder.path);
    }
    auto files = m_store->files(to.id);
    if (!files) return std::unexpected(files.error());
    QStringList filePaths;
    for (const auto& [path, record] : *files) filePaths.append(path);
    std::sort(filePaths.begin(), filePaths.end(), PathOrder::less);
    for (const QString& path : filePaths) {
        if (insideCollected(path)) continue;
        if (newRules.ignoresAnywhere(path, false)) collected.append(path);
    }
    QSet<QString> refresh;
    for (const QString& path : collected) {
        if (auto done = m_store->forget(to.id, path); !done) return std::unexpected(done.error());
        refresh.insert(parentOf(path));
    }

    // Removed patterns: entries that the old rules hid and the new ones show come back.
    const bool removed = std::ranges::any_of(from.config.ignore, [&](const QString& entry) {
        return !to.config.ignore.contains(entry);
    });
    if (removed) {
        auto stored = m_store->folders(to.id);
        if (!stored) return std::unexpected(stored.error());
        for (const FolderRecord& folder : *stored) {
            auto names = m_fileSystem->list(to.absolute(folder.path));
            if (!names) continue;
            std::optional<IgnoreRules> inside;
            for (const QString& name : *names) {
                const QString path = joined(folder.path, name);
                if (to.isNested(path)) continue;
                if (!oldRules.ignores(path, true) && !oldRules.ignores(path, false)) continue;
                auto stat = m_fileSystem->lstat(to.absolute(path));
                if (!stat) continue;
                const bool isFolder = stat->kind == FileStat::Kind::directory;
                if (!oldRules.ignores(path, isFolder) || newRules.ignores(path, isFolder)) continue;
                if (!inside) inside = rulesAbove(folder.path, to, true);
                if (inside->ignores(path, isFolder)) continue;
                if (stat->kind == FileStat::Kind::file && indexable(path, to)) {
                    auto read = process(path, *stat, std::nullopt, to, false);
                    if (!read) return std::unexpected(read.error());
                    refresh.insert(folder.path);
                } else if (isFolder) {
                    auto walked = walk(to, path, false);
                    if (!walked) return std::unexpected(walked.error());
                    refresh.insert(folder.path);
                }
            }
        }
    }

    for (const QString& folder : refresh) {
        if (auto done = refreshFolder(folder, to, rulesAbove(folder, to, true)); !done)
            return std::unexpected(done.error());
    }
    auto after = m_store->fileCount(to.id, {});
    if (!after) return std::unexpected(after.error());
    return std::abs(*after - *before) + collected.size();
}

}  // namespace quorlen
