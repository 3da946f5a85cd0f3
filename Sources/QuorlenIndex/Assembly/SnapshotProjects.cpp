// The snapshot's projects, tag links, health and hidden lists.
#include "Assembly/SnapshotAssembly.h"
#include "Projects/HealthCheck.h"
#include "Scan/GitReader.h"
#include "Snapshot/ParallelChunks.h"
#include "Snapshot/TestFolderSuggestion.h"

#include <algorithm>

namespace quorlen {

using namespace Qt::StringLiterals;

namespace {

// Handed to ProjectInfo::settle in buildProjects as the way to get an owner out of a remote. An
// empty optional stands for a remote that yields none.
std::optional<QString> ownerOf(const QString& remote)
{
    return GitReader::owner(remote);
}

}  // namespace

// Fills m_projects and m_projectRefs from the same rows, then settles the projects as one list.
// Tag links, health and the hidden lists all read these two, so it has to run before them.
std::expected<void, ServiceError> SnapshotAssembly::buildProjects()
{
    const QHash<RootPath, QString>& names = m_inputs.names;

    m_projects.reserve(projectRows().size());
    m_projectRefs.reserve(projectRows().size());
    for (const ProjectRecord& row : projectRows()) {
        const RootPath ref{row.rootID, row.path};
        const auto name = names.constFind(ref);
        // A project without a stored name is passed as no name at all, which keeps it apart from
        // one whose stored name is an empty string.
        m_projects.push_back(ProjectInfo::make(
            row, name == names.constEnd() ? std::nullopt : std::optional<QString>(*name),
            m_inputs.earlierNames.value(ref)));
        m_projectRefs.push_back(ref);
    }

    // Promotion is only told apart for open folders: a closed one has no settings file to ask.
    ProjectInfo::Promotions from;
    for (const auto& [id, open] : m_in.open) {
        if (m_covered.contains(id)) continue;
        for (const QString& path : open->config.promote) from.inConfig.insert(RootPath{id, path});
    }
    for (const PromotionRecord& promotion : m_inputs.promotions)
        if (m_in.open.contains(promotion.rootID))
            from.inIndex.insert(RootPath{promotion.rootID, promotion.path});
    // Runs only after every row is in the list and both promotion sets are filled, since it is
    // given the whole list at once and changes the projects in place.
    ProjectInfo::settle(m_projects, m_in.settings, from, ownerOf);
    return {};
}

// Counts how many items name each tag and keeps one link for each tag in use. It resolves tags
// against m_projects, so the projects must be settled first; a full count also reads m_items.
std::expected<void, ServiceError> SnapshotAssembly::buildTagLinks()
{
    const std::map<QString, TagLinkRecord>& stored = m_inputs.tagLinks;
    // A tag without a stored choice is still resolved, from the projects alone.
    const auto link = [&](const QString& tag) {
        const auto found = stored.find(tag);
        return TagLink::resolve(
            tag, m_projects,
            found == stored.end() ? std::nullopt : std::optional<TagLinkRecord>(found->second));
    };
    if (m_changes) {
        // Links depend on the projects and the stored choices, which are the previous
        // snapshot's: only tags that came or went are linked or dropped.
        m_tagCounts = m_previous->tagCounts;
        m_tagLinks = m_previous->snapshot->tagLinks();
        const auto count = [&](const std::vector<IndexedItem>& items, qint64 step) {
            for (const IndexedItem& item : items)
                for (const QString& tag : item.item.categoryTags()) m_tagCounts[tag] += step;
        };
        // Takes off the file's items as they were, then adds them as they are. A tag that stays in
        // the file ends at its old count, a new file only adds, and a file that is gone only
        // subtracts. Counts may pass through zero on the way, so nothing is dropped until all
        // files are done.
        for (const auto& [file, before] : *m_changes) {
            count(before.items, -1);
            if (const auto now = m_in.rows->items().find(file); now != m_in.rows->items().end())
                count(*now->second, 1);
        }
        bool same = true;
        // If the only item naming a tag went away, its count is 1 - 1 = 0, so both the link and
        // the count are removed. A tag going from 0 to 1 has no link yet and gets one. A tag going
        // from 3 to 2 is left as it is. Erasing returns the next position, which is why the loop
        // header does not advance.
        for (auto tag = m_tagCounts.begin(); tag != m_tagCounts.end();) {
            if (*tag > 0 && !m_tagLinks.contains(tag.key())) {
                m_tagLinks.insert(tag.key(), link(tag.key()));
                same = false;
            }
            if (*tag > 0) {
                ++tag;
                continue;
            }
            if (m_tagLinks.remove(tag.key())) same = false;
            tag = m_tagCounts.erase(tag);
        }
        // With no link added or removed, the previous table is assigned again, so both snapshots
        // share one table even if the calls above detached this copy.
        if (same) m_tagLinks = m_previous->snapshot->tagLinks();
        ++m_reused.tagLinks;
        return {};
    }
    // Every item's tags are read: with many items, counted a stretch of items per core, then
    // added up.
    const size_t parts =
        m_items.size() < 4096 ? 1 : size_t(std::max(1, QThread::idealThreadCount()));
    // One table per part, so the threads never write to the same hash and need no lock; the tables
    // are summed on one thread afterwards.
    std::vector<QHash<QString, qint64>> counted(parts);
    inParallelChunks(
        parts,
        [&](size_t part) {
            QHash<QString, qint64>& into = counted[part];
            // Multiplying before dividing makes the stretches meet without gaps or overlaps: 5000
            // items in 3 parts give 0 to 1666, 1666 to 3333 and 3333 to 5000.
            for (size_t at = m_items.size() * part / parts,
                        end = m_items.size() * (part + 1) / parts;
                 at < end; ++at)
                for (const QString& tag : m_items[at].item.categoryTags()) ++into[tag];
        },
        2);
    for (const QHash<QString, qint64>& part : counted)
        for (auto tag = part.constBegin(); tag != part.constEnd(); ++tag)
            m_tagCounts[tag.key()] += tag.value();
    for (auto tag = m_tagCounts.constBegin(); tag != m_tagCounts.constEnd(); ++tag)
        m_tagLinks.insert(tag.key(), link(tag.key()));
    return {};
}

// The result points into the rows of files(), so it may be used only while that vector stays
// unchanged. Files outside every project appear in no list.
std::vector<std::vector<const FileRecord*>> SnapshotAssembly::filesByProject() const
{
    // Each file belongs to the deepest project that holds it. The files a project holds are
    // one run of the sorted rows, found by searching; deeper projects overwrite the owner of
    // their runs.
    std::vector<std::vector<const FileRecord*>> owned(m_projects.size());
    if (m_projects.empty()) return owned;
    const std::vector<FileRecord>& rows = files();
    // Position of the first row not less than the given place. The binary search is valid only
    // because the rows are sorted by root and then path.
    const auto lower = [&](const RootPath& at) {
        return size_t(std::partition_point(rows.begin(), rows.end(),
                                           [&](const FileRecord& file) {
                                               return RootPath{file.rootID, file.path} < at;
                                           }) -
                      rows.begin());
    };
    std::vector<size_t> byDepth(m_projects.size());
    for (size_t i = 0; i < byDepth.size(); ++i) byDepth[i] = i;
    // A nested project's path is longer than that of the project holding it, so sorting by length
    // puts holders first. With projects "a" and "a/b", the file "a/b/c.txt" is first given to "a"
    // and then overwritten by "a/b". The stable sort lets the later of two equal lengths win, as
    // in patchHealthFiles.
    std::ranges::stable_sort(byDepth, {}, [&](size_t i) { return m_projects[i].ref.path.size(); });
    std::vector<qsizetype> owner(rows.size(), -1);
    for (const size_t i : byDepth) {
        const RootPath& ref = m_projects[i].ref;
        size_t first = 0;
        size_t last = 0;
        // A project at the root itself owns every row of that root. It needs its own case because
        // adding a slash to an empty path would match no relative path.
        if (ref.path.isEmpty()) {
            first = lower(RootPath{ref.root, QString()});
            last = first;
            while (last < rows.size() && rows[last].rootID == ref.root) ++last;
        } else {
            // The character after '/' is '0', so the range from "a/" up to "a0" holds exactly the
            // paths that begin with "a/". Neighbours such as "a-b/x" and "a.txt" sort before it,
            // and "ab/x" after it.
            first = lower(RootPath{ref.root, ref.path + u'/'});
            last = lower(RootPath{ref.root, ref.path + u'0'});
        }
        for (size_t at = first; at < last; ++at) owner[at] = qsizetype(i);
    }
    // Walking the rows in order is what leaves each project's list in file order.
    for (size_t at = 0; at < rows.size(); ++at)
        if (owner[at] >= 0) owned[size_t(owner[at])].push_back(&rows[at]);
    return owned;
}

std::expected<void, ServiceError> SnapshotAssembly::buildHealth(const QDateTime& now)
{
    const QHash<RootPath, QString>& drift = m_inputs.driftDocs;
    // Kept as a member because fillHidden reads it later, so health has to be built before the
    // hidden lists.
    m_hiddenHealth = m_inputs.hiddenHealth;

    // Each project's folder row (the first one of its path); other folders are only looked at.
    QHash<RootPath, const FolderRecord*> folders;
    folders.reserve(qsizetype(m_projects.size()));
    // Every project gets a null entry first, so the pass over the folders only looks up and never
    // adds. A project without a folder row stays null and is evaluated without one.
    for (const ProjectInfo& project : m_projects) folders.insert(project.ref, nullptr);
    for (const FolderRecord& folder : folderRows()) {
        const auto at = folders.find(RootPath{folder.rootID, folder.path});
        if (at != folders.end() && !*at) *at = &folder;
    }
    QHash<RootPath, QSet<QString>> hiddenChecks;
    for (const HiddenHealthKey& key : std::as_const(m_hiddenHealth))
        hiddenChecks[key.project].insert(key.check);
    // Passed as the hidden checks of a project that is not yours, in place of the stored ones.
    const QSet<QString> allChecks{u"recency"_s, u"docDrift"_s, u"missingSetup"_s};

    // The patch sets m_healthFiles only when it succeeds. Either way each project ends up with a
    // summary, which the unchecked dereference below relies on.
    if (!patchHealthFiles()) {
        m_healthFiles.clear();
        const auto owned = filesByProject();
        for (size_t i = 0; i < m_projects.size(); ++i)
            m_healthFiles.insert(m_projects[i].ref,
                                 std::make_shared<const HealthCheck::FileSummary>(
                                     HealthCheck::FileSummary::of(owned[i])));
    }
    m_health.reserve(qsizetype(m_projects.size()));
    // Worked out once from the same moment and calendar, then shared by all projects.
    const ActivitySpan::Days days = ActivitySpan::Days::of(now, m_inputs.calendar);
    for (const ProjectInfo& project : m_projects) {
        const FolderRecord* folder = folders.value(project.ref);
        const auto doc = drift.constFind(project.ref);
        m_health.insert(project.ref,
                        HealthCheck::evaluate(
                            project, folder ? std::optional<FolderRecord>(*folder) : std::nullopt,
                            *m_healthFiles.value(project.ref),
                            doc == drift.constEnd() ? std::nullopt : std::optional<QString>(*doc),
                            project.isYours() ? hiddenChecks.value(project.ref) : allChecks,
                            m_in.settings, now, m_inputs.calendar, &days));
    }
    return {};
}

// Returns false, with m_healthFiles untouched, whenever the previous summaries cannot be carried
// over; buildHealth then reads all files again.
bool SnapshotAssembly::patchHealthFiles()
{
    if (!m_changes) return false;
    const QHash<RootPath, std::shared_ptr<const HealthCheck::FileSummary>>& before =
        m_previous->healthFiles;
    // The same number of entries, with each project found among them, means the previous summaries
    // cover these projects.
    if (before.size() != qsizetype(m_projects.size())) return false;
    for (const ProjectInfo& project : m_projects)
        if (!before.contains(project.ref)) return false;
    // A file belongs to the deepest project that holds it (the later one of equal depth).
    const auto owner = [&](const RootPath& file) -> const ProjectInfo* {
        const ProjectInfo* found = nullptr;
        for (const ProjectInfo& project : m_projects) {
            const RootPath& ref = project.ref;
            // Comparing the character after the prefix keeps "apple/x" out of a project at "app":
            // the text starts with "app", but the next character is 'l' and not a slash.
            if (ref.root != file.root ||
                (!ref.path.isEmpty() &&
                 !(file.path.size() > ref.path.size() && file.path.startsWith(ref.path) &&
                   file.path[ref.path.size()] == u'/')))
                continue;
            if (!found || ref.path.size() >= found->ref.path.size()) found = &project;
        }
        return found;
    };
    // Each changed project's files are copied once, then changed file by file.
    std::map<RootPath, HealthCheck::FileSummary> changed;
    // A new file has no earlier row and is only added; a deleted one has no current row and is
    // only removed. If a summary cannot take the old row out, the whole patch is given up.
    for (const auto& [file, was] : *m_changes) {
        const ProjectInfo* project = owner(file);
        if (!project) continue;
        auto at = changed.find(project->ref);
        if (at == changed.end())
            at = changed.emplace(project->ref, *before.value(project->ref)).first;
        if (was.file && !at->second.remove(*was.file)) return false;
        if (const FileRecord* row = m_in.rows->file(file)) at->second.add(*row);
    }
    // Unchanged projects share their summaries with the previous snapshot. Changed ones get a new
    // object, so what the basis holds is never altered.
    m_healthFiles = before;
    for (auto& [project, files] : changed)
        m_healthFiles.insert(project,
                             std::make_shared<const HealthCheck::FileSummary>(std::move(files)));
    return true;
}

// Needs the tag links, hidden health keys and fixtures in place, and for a full build the
// snapshot's items. It moves m_hiddenSuggestions out, so it can run only once per assembly.
void SnapshotAssembly::fillHidden(IndexSnapshot& snapshot)
{
    QSet<QString> tagChoices;
    QSet<RootPath> dismissedTests;
    for (const DismissedSuggestionRecord& row : m_dismissed) {
        // For this kind of row the path field holds the tag itself.
        if (row.kind == u"tagChoice"_s) tagChoices.insert(row.path);
        if (row.kind == u"testFolders"_s) dismissedTests.insert(RootPath{row.rootID, row.path});
    }

    // Following the previous snapshot, only the projects that hold a changed file are looked
    // at again: their counts of items in test folders lose the changed files' items as they
    // were and gain them as they are.
    QSet<RootPath> touched;
    QHash<RootPath, const TestFolderSuggestion*> kept;
    if (m_changes) {
        m_testFolderCounts = m_previous->testFolderCounts;
        for (const auto& [file, before] : *m_changes) {
            const std::optional<RootPath> project = IndexSnapshot::deepest(m_projectRefs, file);
            if (!project) continue;
            touched.insert(*project);
            // Starts from empty counts when the project had none before.
            TestFolderSuggestion::Counts& counts = m_testFolderCounts[*project];
            for (const IndexedItem& item : before.items)
                if (item.project == project)
                    TestFolderSuggestion::tally(counts, *project, item, -1);
            if (const auto now = m_in.rows->items().find(file); now != m_in.rows->items().end())
                for (const IndexedItem& item : *now->second)
                    if (item.project == project)
                        TestFolderSuggestion::tally(counts, *project, item, 1);
        }
        // Only pointers are kept here; the entries belong to the previous snapshot, which the
        // basis holds.
        for (const TestFolderSuggestion& found : m_previous->snapshot->testFolders())
            kept.insert(found.project, &found);
    } else {
        // Each project's items are counted apart, on every core.
        std::vector<TestFolderSuggestion::Counts> counts(m_projects.size());
        // Each call writes only to its own slot of the vector. The shared hash is filled
        // afterwards on one thread.
        inParallelChunks(
            m_projects.size(),
            [&](size_t at) {
                const RootPath& project = m_projects[at].ref;
                TestFolderSuggestion::tallyAll(counts[at], project,
                                               snapshot.items(project).located);
            },
            2);
        for (size_t at = 0; at < m_projects.size(); ++at)
            m_testFolderCounts.insert(m_projects[at].ref, std::move(counts[at]));
    }
    std::vector<TestFolderSuggestion> testFolders;
    HiddenItems hidden;
    for (const ProjectInfo& project : m_projects) {
        // Checked before anything is reused, so a dismissed project goes to the hidden list and is
        // never suggested as well.
        if (dismissedTests.contains(project.ref)) {
            hidden.testFolders.push_back(project.ref);
            continue;
        }
        // No changed file lies in this project, so the previous answer still holds, including when
        // it was no suggestion.
        if (m_changes && !touched.contains(project.ref)) {
            if (const TestFolderSuggestion* found = kept.value(project.ref))
                testFolders.push_back(*found);
            continue;
        }
        if (auto found = TestFolderSuggestion::fromCounts(project.ref,
                                                          m_testFolderCounts.value(project.ref)))
            testFolders.push_back(std::move(*found));
    }
    std::sort(hidden.testFolders.begin(), hidden.testFolders.end());

    hidden.suggestions = std::move(m_hiddenSuggestions);
    const QSet<RootPath> refs(m_projectRefs.begin(), m_projectRefs.end());
    // Stored keys of projects that are not in this snapshot are left out.
    for (const HiddenHealthKey& key : std::as_const(m_hiddenHealth))
        if (refs.contains(key.project)) hidden.healthChecks.push_back({key.project, key.check});
    std::sort(hidden.healthChecks.begin(), hidden.healthChecks.end(),
              [](const HiddenItems::HealthCheck& a, const HiddenItems::HealthCheck& b) {
                  if (a.project != b.project) return a.project < b.project;
                  return a.check < b.check;
              });
    // An unlinked tag is always listed, but an ambiguous one only when its choice was dismissed.
    for (auto link = m_tagLinks.constBegin(); link != m_tagLinks.constEnd(); ++link) {
        if (std::holds_alternative<TagLink::Unlinked>(link->value))
            hidden.unlinkedTags.append(link.key());
        if (std::holds_alternative<TagLink::Ambiguous>(link->value) &&
            tagChoices.contains(link.key()))
            hidden.tagChoices.append(link.key());
    }
    // Hash order is not fixed, so sorting gives equal contents the same order in every snapshot.
    std::sort(hidden.unlinkedTags.begin(), hidden.unlinkedTags.end());
    std::sort(hidden.tagChoices.begin(), hidden.tagChoices.end());
    hidden.fixtureSites = m_fixtures;
    std::sort(hidden.fixtureSites.begin(), hidden.fixtureSites.end());

    // The sets are moved away only here, after the loops above have finished reading them.
    snapshot.setDismissedTagChoices(std::move(tagChoices));
    snapshot.setTestFolders(std::move(testFolders));
    snapshot.setHidden(std::move(hidden));
}

}  // namespace quorlen
