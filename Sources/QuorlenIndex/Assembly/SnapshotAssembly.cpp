#include "Assembly/SnapshotAssembly.h"

#include "Assembly/SnapshotSites.h"
#include "Scan/FileStat.h"
#include "Snapshot/Mention.h"
#include "TaskList/TaskList.h"

#include <thread>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Moves a store read's value into `into`; the failure, as the service's error, when it failed.
template <class T>
std::optional<ServiceError> readInto(T& into, std::expected<T, DatabaseError> read)
{
    if (!read) return ServiceError::from(read.error());
    into = std::move(*read);
    return std::nullopt;
}

// A stored time as a date. Plain UTC dates are made without a time zone lookup, which counts
// with tens of thousands of files.
QDateTime moment(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
}

}  // namespace

SnapshotAssembly::Result SnapshotAssembly::build(const Input& input, const QDateTime& now)
{
    SnapshotAssembly assembly(input);
    return assembly.run(now);
}

ServiceError SnapshotAssembly::givenUp()
{
    return ServiceError{u"The snapshot was given up."_s};
}

const RootContext* SnapshotAssembly::context(const QString& rootID) const
{
    const auto found = m_in.open.find(rootID);
    return found == m_in.open.end() ? nullptr : found->second;
}

SnapshotAssembly::Result SnapshotAssembly::run(const QDateTime& now)
{
    Result built = assemble(now);
    // The kept rows have moved on: a basis they did not reach is no basis.
    if (!built && m_in.basis) m_in.basis->forget();
    return built;
}

SnapshotAssembly::Result SnapshotAssembly::assemble(const QDateTime& now)
{
    auto grants = serviceResult(m_in.store.grants());
    if (!grants) return std::unexpected(grants.error());
    m_grants = std::move(*grants);
    findCovered();
    if (auto rows = readRows(); !rows) return std::unexpected(rows.error());
    // Given up between its longer steps; the rows read by then stay as they were read.
    if (stopped()) return std::unexpected(givenUp());
    if (auto inputs = readInputs(); !inputs) return std::unexpected(inputs.error());
    if (auto projects = buildProjects(); !projects) return std::unexpected(projects.error());
    if (auto items = buildItems(); !items) return std::unexpected(items.error());
    if (stopped()) return std::unexpected(givenUp());
    const IndexSnapshot::TaskListBuilders builders = TaskList::builders();
    auto snapshot = std::make_shared<IndexSnapshot>();
    // A change's items are final from here on, and the caches made of them alone take about as
    // long as the rest of the snapshot does: the pool starts on them meanwhile. Nothing below
    // changes what they read.
    if (m_changes) {
        snapshot->setItemRuns(std::move(m_items));
        QSet<RootPath> changedFiles;
        for (const auto& [file, before] : *m_changes) changedFiles.insert(file);
        snapshot->follow(m_previous->snapshot, std::move(changedFiles));
        ++m_reused.followed;
        snapshot->warmItems(builders.itemParts);
    }
    // Built in full, the file facts are a pass over every file row that nothing below reads
    // or changes: they are gathered on a thread of their own from here on, and the mentions
    // beside them once the snapshot holds its items.
    std::optional<FileFacts> facts;
    std::jthread gathering;
    const IndexSnapshot* factsBase = m_changes ? nullptr : factsBasis();
    if (!m_changes && !factsBase)
        gathering = std::jthread([this, &facts] { facts = gatherFileFacts(); });
    buildRoots();
    buildPlans();
    if (auto links = buildTagLinks(); !links) return std::unexpected(links.error());
    if (auto detected = detect(); !detected) return std::unexpected(detected.error());
    if (stopped()) return std::unexpected(givenUp());
    if (auto health = buildHealth(now); !health) return std::unexpected(health.error());
    buildVaults();

    snapshot->setRoots(std::move(m_roots));
    snapshot->setProjects(m_projects);
    snapshot->setVaults(std::move(m_vaults));
    if (!m_changes) snapshot->setItemRuns(std::move(m_items));
    snapshot->setPlans(std::move(m_plans));
    snapshot->setTagLinks(m_tagLinks);
    snapshot->setSuggestions(std::move(m_suggestions));
    snapshot->setHealth(std::move(m_health));
    // Built in full: nothing of the kept snapshot is patched, so no spare fits anymore.
    if (!m_changes && m_in.basis) m_in.basis->dropSpares();
    if (m_in.basis) snapshot->setGeneration(++m_in.basis->generation);

    std::vector<Mention> mentions;
    std::jthread mentioning;
    if (m_changes) {
        patchFileFacts(*snapshot, *m_previous->snapshot, *m_changes);
        ++m_reused.fileFacts;
    } else if (factsBase) {
        patchFileFacts(*snapshot, *factsBase, *m_in.rows->changes());
    } else {
        mentioning = std::jthread(
            [&mentions, &items = snapshot->items()] { mentions = Mention::gather(items); });
    }
    fillHidden(*snapshot);
    fillSites(*snapshot);
    if (stopped()) return std::unexpected(givenUp());
    if (gathering.joinable()) {
        gathering.join();
        mentioning.join();
        facts->mentions = std::move(mentions);
        setFileFacts(*snapshot, std::move(*facts));
    }

    snapshot->warm(builders);
    std::shared_ptr<const IndexSnapshot> made(std::move(snapshot));
    keep(made);
    return made;
}

void SnapshotAssembly::keep(const std::shared_ptr<const IndexSnapshot>& snapshot)
{
    SnapshotBasis* basis = m_in.basis;
    if (!basis) return;
    basis->retired = std::exchange(basis->snapshot, snapshot);
    basis->inputs = std::move(m_inputs);
    basis->nested = std::move(m_nested);
    basis->fixtures = std::move(m_fixtures);
    basis->hiddenSuggestions = snapshot->hidden().suggestions;
    basis->tagCounts = std::move(m_tagCounts);
    basis->testFolderCounts = std::move(m_testFolderCounts);
    basis->siteReads = std::move(m_siteReads);
    basis->healthFiles = std::move(m_healthFiles);
    basis->reuse.followed += m_reused.followed;
    basis->reuse.fileFacts += m_reused.fileFacts;
    basis->reuse.tagLinks += m_reused.tagLinks;
    basis->reuse.detection += m_reused.detection;
    basis->reuse.sites += m_reused.sites;
    basis->reuse.items += m_reused.items;
    basis->reuse.itemsInPlace += m_reused.itemsInPlace;
}

void SnapshotAssembly::findCovered()
{
    // A folder that cannot be opened but lies in an open one would otherwise show its stale
    // rows beside the open folder's fresh ones.
    for (const GrantRecord& grant : m_grants) {
        if (!m_in.unavailable.contains(grant.rootID)) continue;
        const QString path = realPath(grant.path);
        for (const auto& [id, open] : m_in.open) {
            if (path == open->url || path.startsWith(open->url + u'/') ||
                (open->configFile && path == *open->configFile)) {
                m_covered.insert(grant.rootID);
                break;
            }
        }
    }
}

std::expected<void, ServiceError> SnapshotAssembly::readRows()
{
    if (auto updated = m_in.rows->update(m_in.store, m_in.stop); !updated) return updated;
    m_files = &m_in.rows->files();
    if (!m_covered.isEmpty()) {
        for (const FileRecord& file : m_in.rows->files())
            if (!m_covered.contains(file.rootID)) m_keptFiles.push_back(file);
        m_files = &m_keptFiles;
    }

    // The kept rows as they are, shared, unless some folders are covered.
    m_inputs.folders = m_in.rows->folders();
    m_inputs.projectRows = m_in.rows->projectRows();
    if (!m_covered.isEmpty()) {
        std::vector<FolderRecord> folders;
        for (const FolderRecord& folder : *m_in.rows->folders())
            if (!m_covered.contains(folder.rootID)) folders.push_back(folder);
        std::vector<ProjectRecord> projects;
        for (const ProjectRecord& project : *m_in.rows->projectRows())
            if (!m_covered.contains(project.rootID)) projects.push_back(project);
        m_inputs.folders = SharedRecords<FolderRecord>(std::move(folders));
        m_inputs.projectRows = SharedRecords<ProjectRecord>(std::move(projects));
    }
    return {};
}

std::expected<void, ServiceError> SnapshotAssembly::readInputs()
{
    m_inputs.unavailable = m_in.unavailable;
    for (const auto& [id, open] : m_in.open) m_inputs.open.emplace(id, *open);
    m_inputs.settings.emplace(m_in.settings);
    m_inputs.calendar = Calendar::current();
    // Each read in turn; the first failure ends the assembly.
    if (auto failed = readInto(m_inputs.names, m_in.store.projectNames()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.earlierNames, m_in.store.projectEarlierNames()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.promotions, m_in.store.promotions()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.tagLinks, m_in.store.tagLinks()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.driftDocs, m_in.store.driftDocs()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.hiddenHealth, m_in.store.hiddenHealth()))
        return std::unexpected(*failed);
    if (auto failed = readInto(m_inputs.dismissed, m_in.store.dismissedSuggestions()))
        return std::unexpected(*failed);
    // A failing read of the chosen blogs only loses those blogs.
    if (auto blogs = m_in.store.blogs()) m_inputs.blogs = std::move(*blogs);
    readOtherSites();

    const SnapshotBasis* basis = m_in.basis;
    if (basis && basis->snapshot && basis->inputs == m_inputs) m_previous = basis;
    return {};
}

void SnapshotAssembly::findChanges()
{
    // Runs after the items were given their projects: other projects mean other items
    // everywhere, which the rows then no longer tell apart.
    if (!m_previous || !m_in.rows->changes()) {
        m_previous = nullptr;
        return;
    }
    // Files of covered folders are in no snapshot; their rows seldom change, and then the
    // snapshot is built in full.
    for (const auto& [file, before] : *m_in.rows->changes()) {
        if (!m_covered.contains(file.root)) continue;
        m_previous = nullptr;
        return;
    }
    m_changes = &*m_in.rows->changes();
}

std::expected<void, ServiceError> SnapshotAssembly::buildItems()
{
    m_in.rows->settleProjects(m_projectRefs);
    findChanges();
    if (patchItems()) return {};
    // Each file's run as the kept rows hold it, shared with them, with the rows' own paths so
    // that the next snapshot's runs share them too.
    std::vector<SnapshotItems::FileRun> runs;
    runs.reserve(m_in.rows->items().size());
    for (const auto& [file, items] : m_in.rows->items()) {
        if (m_covered.contains(file.root) || items->empty()) continue;
        runs.push_back({file, items});
    }
    m_items = SnapshotItems::fromRuns(std::move(runs));
    return {};
}

bool SnapshotAssembly::patchItems()
{
    // The followed snapshot's runs, each changed file's taken out and put in again from the
    // rows; the runs of every other file are shared, not copied, and keep their places.
    if (!m_changes) return false;
    std::vector<SnapshotItems::FileRun> changed;
    changed.reserve(m_changes->size());
    for (const auto& [file, change] : *m_changes) {
        const auto now = m_in.rows->items().find(file);
        if (now != m_in.rows->items().end())
            changed.push_back({now->first, now->second});
        else
            changed.push_back({file, nullptr});
    }
    std::optional<SnapshotItems> items = spareItems(changed.size());
    const bool inPlace = items && items->patch(changed);
    if (!inPlace) items = SnapshotItems::patched(m_previous->snapshot->items(), changed);
    // Anything amiss (rows that moved on some other way) builds the list in full.
    if (!items || items->size() != m_in.rows->itemCount()) return false;
    m_items = std::move(*items);
    ++m_reused.items;
    if (inPlace) ++m_reused.itemsInPlace;
    return true;
}

std::optional<SnapshotItems> SnapshotAssembly::spareItems(size_t changes) const
{
    // Patched in place, each changed file moves the tables past it: for a few files that is
    // far less than copying them, for many it is more.
    constexpr size_t kMostInPlace = 8;
    SnapshotBasis* basis = m_in.basis;
    if (changes > kMostInPlace || !basis || !basis->spareFactsFit() ||
        basis->snapshot != m_previous->snapshot)
        return std::nullopt;
    return std::exchange(basis->spareFacts->items, std::nullopt);
}

bool SnapshotAssembly::sitesLeftAlone() const
{
    if (!m_changes) return false;
    const SnapshotSites::Reads& reads = m_previous->siteReads;
    for (const auto& [file, before] : *m_changes)
        if (!SnapshotSites::leavesAlone(reads, file, before.file, m_in.rows->file(file)))
            return false;
    return SnapshotSites::sameOnDisk(reads, m_in.configCache);
}

void SnapshotAssembly::fillSites(IndexSnapshot& snapshot)
{
    HiddenItems hidden = snapshot.hidden();
    if (sitesLeftAlone()) {
        const IndexSnapshot& previous = *m_previous->snapshot;
        snapshot.setSites(previous.sites());
        snapshot.setConfigBlogs(previous.configBlogs());
        snapshot.setBlogSuggestions(previous.blogSuggestions());
        hidden.blogSuggestions = previous.hidden().blogSuggestions;
        snapshot.setHidden(std::move(hidden));
        m_siteReads = m_previous->siteReads;
        ++m_reused.sites;
        return;
    }
    const SnapshotSites::Input input{
        m_grants,
        files(),
        folderRows(),
        m_projects,
        m_nested,
        m_dismissed,
        [this](const QString& rootID) { return context(rootID); },
        m_in.settings,
        m_inputs.blogs.value_or(std::vector<RootPath>{}),
        m_inputs.calendar,
        m_in.configCache,
    };
    SnapshotSites::Output sites = SnapshotSites::build(input, &m_siteReads);
    snapshot.setSites(std::move(sites.sites));
    snapshot.setConfigBlogs(std::move(sites.configBlogs));
    snapshot.setBlogSuggestions(std::move(sites.blogSuggestions));
    hidden.blogSuggestions = std::move(sites.hiddenBlogSuggestions);
    snapshot.setHidden(std::move(hidden));
}

void SnapshotAssembly::buildPlans()
{
    const auto add = [&](const FileRecord& file) {
        if (!file.plan) return;
        const std::vector<PlanPhaseRecord> phases = *file.plan;
        Plan plan;
        plan.phases.reserve(phases.size());
        for (const PlanPhaseRecord& phase : phases)
            plan.phases.push_back(
                {phase.name, qsizetype(phase.line), int(phase.done), int(phase.total)});
        m_plans.insert_or_assign(RootPath{file.rootID, file.path}, std::move(plan));
    };
    if (m_changes) {
        m_plans = m_previous->snapshot->plans();
        for (const auto& [file, before] : *m_changes) {
            m_plans.erase(file);
            if (const FileRecord* row = m_in.rows->file(file)) add(*row);
        }
        return;
    }
    for (const FileRecord& file : files()) add(file);
}

namespace {

bool isMarkdown(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A name that starts with its only dot (".md") has no extension.
    if (dot <= slash + 1) return false;
    const QStringView extension = QStringView(path).sliced(dot + 1);
    return extension.compare(u"md", Qt::CaseInsensitive) == 0 ||
           extension.compare(u"markdown", Qt::CaseInsensitive) == 0;
}

// Sets or removes one entry, leaving a hash that already holds it untouched: changing a hash
// shared with the previous snapshot copies all of it.
template <class K, class V>
void put(QHash<K, V>& hash, const K& key, const std::optional<V>& value)
{
    const auto found = hash.constFind(key);
    const bool has = found != hash.constEnd();
    if (value && !(has && *found == *value))
        hash.insert(key, *value);
    else if (!value && has)
        hash.remove(key);
}

bool mentionsAnyone(const std::vector<IndexedItem>& items)
{
    return std::ranges::any_of(items, [](const IndexedItem& indexed) {
        return indexed.item.kind != ItemKind::principle && !indexed.item.mentions().isEmpty();
    });
}

}  // namespace

SnapshotAssembly::FileFacts SnapshotAssembly::gatherFileFacts() const
{
    // The files with items are those with a run in the rows; both come in file order, so they
    // are found walking beside the files.
    const std::map<RootPath, SnapshotItems::Run>& runs = m_in.rows->items();
    auto run = runs.begin();
    QHash<RootPath, QDateTime> changed;
    changed.reserve(qsizetype(runs.size()));
    QHash<RootPath, qint64> focusFiles;
    QHash<RootPath, IndexSnapshot::FileHeadings> headings;
    // Sized once for all: grown entry by entry, the table is moved about as it doubles.
    qsizetype withHeadings = 0;
    for (const FileRecord& file : files())
        if (m_in.rows->headings(file)) ++withHeadings;
    headings.reserve(withHeadings);
    QHash<QString, QStringList> notes;
    const QString* notesRoot = nullptr;
    QStringList* rootNotes = nullptr;
    std::vector<MarkdownFile> markdown;
    markdown.reserve(files().size());
    for (const FileRecord& file : files()) {
        const RootPath ref{file.rootID, file.path};
        while (run != runs.end() && run->first < ref) ++run;
        if (run != runs.end() && run->first == ref && !run->second->empty())
            changed.insert(ref, moment(file.mtime));
        if (file.focusLine) focusFiles.insert(ref, *file.focusLine);
        if (const SnapshotRows::Headings* kept = m_in.rows->headings(file))
            headings.insert(ref, *kept);
        if (!isMarkdown(file.path)) continue;
        // The files of one folder come together: its list is looked up once for them.
        if (!notesRoot || *notesRoot != file.rootID) {
            notesRoot = &file.rootID;
            rootNotes = &notes[file.rootID];
        }
        rootNotes->append(file.path);
        markdown.push_back(MarkdownFile{ref, moment(file.mtime), file.note});
    }
    return FileFacts{std::move(changed),    {},
                     std::move(focusFiles), std::move(headings),
                     std::move(notes),      std::move(markdown)};
}

void SnapshotAssembly::setFileFacts(IndexSnapshot& snapshot, FileFacts facts)
{
    snapshot.setChanged(std::move(facts.changed));
    snapshot.setMentions(std::move(facts.mentions));
    snapshot.setFocusFiles(std::move(facts.focusFiles));
    snapshot.setHeadings(std::move(facts.headings));
    snapshot.setNotes(std::move(facts.notes));
    snapshot.setMarkdown(std::move(facts.markdown), true);
}

const IndexSnapshot* SnapshotAssembly::factsBasis() const
{
    // The file facts are made of the file rows and of which files have items alone, whatever
    // else the snapshot is made of: over rows whose changes since the kept snapshot are known,
    // that snapshot's facts with the changed files' put in anew are the facts of these rows.
    // The rows of covered folders are left out of a snapshot, so a build that leaves any out
    // (now or before) gathers its own.
    const SnapshotBasis* basis = m_in.basis;
    if (!basis || !basis->snapshot || !m_in.rows->changes()) return nullptr;
    if (!m_covered.isEmpty() || !basis->inputs.covered.isEmpty()) return nullptr;
    return basis->snapshot.get();
}

void SnapshotAssembly::patchFileFacts(IndexSnapshot& snapshot, const IndexSnapshot& previous,
                                      const std::map<RootPath, SnapshotRows::Before>& changes) const
{
    // The previous snapshot's facts with the changed files' taken out and put in again. The
    // hashes are copied once each (they are shared with the previous snapshot) and changed in
    // place; the per-file tables share all but the changed files' entries with it.
    FileTable<QDateTime> changed = previous.changed();
    QHash<RootPath, qint64> focusFiles = previous.focusFiles();
    FileTable<IndexSnapshot::FileHeadings> headings = previous.headings();
    QHash<QString, QStringList> notes = previous.notes();
    FileList<MarkdownFile> markdown = previous.markdown();
    bool mentions = false;
    for (const auto& [file, before] : changes) {
        const FileRecord* row = m_in.rows->file(file);
        const auto items = m_in.rows->items().find(file);
        const bool hasItems = items != m_in.rows->items().end();
        mentions = mentions || mentionsAnyone(before.items) ||
                   (hasItems && mentionsAnyone(*items->second));

        changed.put(file,
                    row && hasItems ? std::optional<QDateTime>(moment(row->mtime)) : std::nullopt);
        put(focusFiles, file, row ? row->focusLine : std::nullopt);
        const SnapshotRows::Headings* kept = row ? m_in.rows->headings(*row) : nullptr;
        headings.put(file, kept ? std::optional(*kept) : std::nullopt);

        if (!isMarkdown(file.path)) continue;
        const bool was = markdown.find(file) != nullptr;
        if (row) markdown.put(file, MarkdownFile{file, moment(row->mtime), row->note});
        if (row && !was) {
            QStringList& paths = notes[file.root];
            const auto place =
                std::lower_bound(paths.begin(), paths.end(), file.path,
                                 [&](const QString& path, const QString& other) {
                                     return RootPath{file.root, path} < RootPath{file.root, other};
                                 });
            paths.insert(place, file.path);
        } else if (!row && was) {
            markdown.put(file, std::nullopt);
            QStringList& paths = notes[file.root];
            paths.removeOne(file.path);
            if (paths.isEmpty()) notes.remove(file.root);
        }
    }
    snapshot.setChanged(std::move(changed));
    snapshot.setMentions(mentions ? Mention::gather(snapshot.items()) : previous.mentions());
    snapshot.setFocusFiles(std::move(focusFiles));
    snapshot.setHeadings(std::move(headings));
    snapshot.setNotes(std::move(notes));
    snapshot.setMarkdown(std::move(markdown), true);
}

}  // namespace quorlen
