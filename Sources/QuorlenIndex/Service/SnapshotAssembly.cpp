/*
 * Puts one IndexSnapshot together from the store's rows and the contexts of the open folders. Each
 * build uses a new assembly whose steps run in a fixed order and leave their results in members
 * that later steps read: grants decide which folders are covered, that filters the rows, and the
 * rows become items, plans and the rest. The first step that fails ends the build with its error.
 * The results are then moved or copied into the snapshot, and the fill steps add what is worked
 * out from the finished parts. File and item rows come from a SnapshotRows that outlives the
 * build, so they are copied from it and not moved.
 */
#include "Service/SnapshotAssembly.h"

#include "Scan/FileStat.h"
#include "Service/SnapshotSites.h"
#include "Snapshot/Mention.h"
#include "TaskList/TaskList.h"

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// A stored time as a date. Plain UTC dates are made without a time zone lookup, which counts
// with tens of thousands of files.
QDateTime moment(double seconds)
{
    // The cast drops what is below a millisecond: 12.3456 s becomes 12345 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
}

}  // namespace

SnapshotAssembly::Result SnapshotAssembly::build(const Input& input, const QDateTime& now)
{
    SnapshotAssembly assembly(input);
    return assembly.run(now);
}

// Null when the folder is not open; otherwise a pointer to the caller's context, not a copy.
const RootContext* SnapshotAssembly::context(const QString& rootID) const
{
    const auto found = m_in.open.find(rootID);
    return found == m_in.open.end() ? nullptr : found->second;
}

SnapshotAssembly::Result SnapshotAssembly::run(const QDateTime& now)
{
    auto grants = serviceResult(m_in.store.grants());
    if (!grants) return std::unexpected(grants.error());
    m_grants = std::move(*grants);
    // Needs m_grants, and has to come before readRows, which leaves out the rows of covered
    // folders.
    findCovered();
    if (auto rows = readRows(); !rows) return std::unexpected(rows.error());
    if (auto projects = buildProjects(); !projects) return std::unexpected(projects.error());
    buildRoots();
    if (auto items = buildItems(); !items) return std::unexpected(items.error());
    buildPlans();
    if (auto links = buildTagLinks(); !links) return std::unexpected(links.error());
    if (auto detected = detect(); !detected) return std::unexpected(detected.error());
    if (auto health = buildHealth(now); !health) return std::unexpected(health.error());
    buildVaults();

    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setRoots(std::move(m_roots));
    // Copied where its neighbours are moved, because fillSites still reads m_projects below.
    snapshot->setProjects(m_projects);
    snapshot->setVaults(std::move(m_vaults));
    snapshot->setItems(std::move(m_items), std::move(m_itemRuns));
    snapshot->setPlans(std::move(m_plans));
    snapshot->setTagLinks(m_tagLinks);
    snapshot->setSuggestions(std::move(m_suggestions));
    snapshot->setHealth(std::move(m_health));

    // These read the snapshot itself: fillFileFacts goes through its items, so setItems must have
    // run, and fillSites changes one field of the hidden set, so it follows fillHidden.
    fillFileFacts(*snapshot);
    fillHidden(*snapshot);
    fillSites(*snapshot);

    snapshot->warm(TaskList::builders());
    return std::shared_ptr<const IndexSnapshot>(std::move(snapshot));
}

// Collects the folders whose rows this snapshot leaves out, because an open folder already shows
// the same files.
void SnapshotAssembly::findCovered()
{
    // A folder that cannot be opened but lies in an open one would otherwise show its stale
    // rows beside the open folder's fresh ones.
    for (const GrantRecord& grant : m_grants) {
        if (!m_in.unavailable.contains(grant.rootID)) continue;
        const QString path = realPath(grant.path);
        for (const auto& [id, open] : m_in.open) {
            // The added slash keeps siblings apart: with "/a" open, "/a/b" is covered but "/ab" is
            // not. A grant for the open folder's config file itself counts as covered too.
            if (path == open->url || path.startsWith(open->url + u'/') ||
                (open->configFile && path == *open->configFile)) {
                m_covered.insert(grant.rootID);
                break;
            }
        }
    }
}

// Brings the kept rows up to date first, then points m_files at them. Folders and projects are not
// kept between builds and are read in full each time.
std::expected<void, ServiceError> SnapshotAssembly::readRows()
{
    if (auto updated = m_in.rows->update(m_in.store); !updated) return updated;
    m_files = &m_in.rows->files();
    // Only a covered folder costs a copy of the file rows. The kept ones stay whole, since later
    // snapshots may need the rows left out here.
    if (!m_covered.isEmpty()) {
        for (const FileRecord& file : m_in.rows->files())
            if (!m_covered.contains(file.rootID)) m_keptFiles.push_back(file);
        m_files = &m_keptFiles;
    }

    auto folders = serviceResult(m_in.store.allFolders());
    if (!folders) return std::unexpected(folders.error());
    m_folders.reserve(folders->size());
    for (FolderRecord& folder : *folders)
        if (!m_covered.contains(folder.rootID)) m_folders.push_back(std::move(folder));

    auto projects = serviceResult(m_in.store.projectRecords());
    if (!projects) return std::unexpected(projects.error());
    for (ProjectRecord& project : *projects)
        if (!m_covered.contains(project.rootID)) m_projectRows.push_back(std::move(project));
    return {};
}

// Lays the items of all files end to end in m_items and notes in m_itemRuns which stretch belongs
// to which file.
std::expected<void, ServiceError> SnapshotAssembly::buildItems()
{
    // Kept items may still carry the project worked out for an earlier project list, so this has
    // to happen before they are copied.
    m_in.rows->settleProjects(m_projectRefs);
    // Counts covered files too, so the reservation may be larger than needed but is never too
    // small.
    size_t count = 0;
    for (const auto& [file, items] : m_in.rows->items()) count += items.size();
    m_items.reserve(count);
    for (const auto& [file, items] : m_in.rows->items()) {
        if (m_covered.contains(file.root) || items.empty()) continue;
        // The kept rows' own path, so that the next snapshot's runs share it with these.
        m_itemRuns.push_back(
            {file, std::uint32_t(m_items.size()), std::uint32_t(m_items.size() + items.size())});
        // Appended after the run is noted, as the run starts at the size before it: files with 3
        // and 2 items give the runs 0 to 3 and 3 to 5, the end excluded.
        m_items.insert(m_items.end(), items.begin(), items.end());
    }
    return {};
}

void SnapshotAssembly::fillSites(IndexSnapshot& snapshot)
{
    // A failing read of the chosen blogs only loses those blogs.
    auto chosen = m_in.store.blogs();
    const Calendar calendar = Calendar::current();
    const SnapshotSites::Input input{
        m_grants,
        files(),
        m_folders,
        m_projects,
        m_nested,
        m_dismissed,
        [this](const QString& rootID) { return context(rootID); },
        m_in.settings,
        chosen ? std::move(*chosen) : std::vector<RootPath>{},
        calendar,
        m_in.configCache,
    };
    SnapshotSites::Output sites = SnapshotSites::build(input);
    snapshot.setSites(std::move(sites.sites));
    snapshot.setConfigBlogs(std::move(sites.configBlogs));
    snapshot.setBlogSuggestions(std::move(sites.blogSuggestions));
    // Read back, changed in one field and set again, so that the other hidden items stay as they
    // were.
    HiddenItems hidden = snapshot.hidden();
    hidden.blogSuggestions = std::move(sites.hiddenBlogSuggestions);
    snapshot.setHidden(std::move(hidden));
}

// A file without a plan gets no entry, while a plan that has no phases gets an empty one.
void SnapshotAssembly::buildPlans()
{
    for (const FileRecord& file : files()) {
        if (!file.plan) continue;
        Plan plan;
        plan.phases.reserve(file.plan->size());
        for (const PlanPhaseRecord& phase : *file.plan)
            plan.phases.push_back(
                {phase.name, qsizetype(phase.line), int(phase.done), int(phase.total)});
        m_plans.insert_or_assign(RootPath{file.rootID, file.path}, std::move(plan));
    }
}

// Gathers the facts kept per file in one pass over the file rows. Change times are stored only for
// files that have items; focus lines and headings are taken from files of any kind, notes only
// from Markdown files.
void SnapshotAssembly::fillFileFacts(IndexSnapshot& snapshot) const
{
    QSet<RootPath> withItems;
    for (const IndexedItem& item : snapshot.items()) withItems.insert({item.root, item.item.path});

    QHash<RootPath, QDateTime> changed;
    changed.reserve(withItems.size());
    QHash<RootPath, qint64> focusFiles;
    QHash<RootPath, std::vector<SectionFocus::Heading>> headings;
    QHash<QString, QStringList> notes;
    std::vector<MarkdownFile> markdown;
    markdown.reserve(files().size());
    for (const FileRecord& file : files()) {
        const RootPath ref{file.rootID, file.path};
        if (withItems.contains(ref)) changed.insert(ref, moment(file.mtime));
        if (file.focusLine) focusFiles.insert(ref, *file.focusLine);
        if (file.headings) headings.insert(ref, *file.headings);
        // For "notes/a.MD" the dot is at 7 and the slash at 5, so the extension is "MD". In
        // "a.b/readme" the last dot belongs to the folder and the file is skipped, as is a name
        // without a dot, where the position is -1.
        const qsizetype dot = file.path.lastIndexOf(u'.');
        const qsizetype slash = file.path.lastIndexOf(u'/');
        // A name that starts with its only dot (".md") has no extension.
        if (dot <= slash + 1) continue;
        const QStringView extension = QStringView(file.path).sliced(dot + 1);
        if (extension.compare(u"md", Qt::CaseInsensitive) != 0 &&
            extension.compare(u"markdown", Qt::CaseInsensitive) != 0)
            continue;
        notes[file.rootID].append(file.path);
        markdown.push_back(MarkdownFile{ref, moment(file.mtime), file.note});
    }
    snapshot.setChanged(std::move(changed));
    snapshot.setMentions(Mention::gather(snapshot.items()));
    snapshot.setFocusFiles(std::move(focusFiles));
    snapshot.setHeadings(std::move(headings));
    snapshot.setNotes(std::move(notes));
    snapshot.setMarkdown(std::move(markdown), true);
}

}  // namespace quorlen
