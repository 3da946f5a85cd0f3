#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Plan.h"
#include "Paths/RootPath.h"
#include "Projects/MarkdownFile.h"
#include "Projects/ProjectHealth.h"
#include "Projects/ProjectInfo.h"
#include "Projects/ProjectSuggestion.h"
#include "Projects/TagLink.h"
#include "Projects/WrittenDoc.h"
#include "Projects/WrittenDocList.h"
#include "Sites/BlogSuggestion.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"
#include "Snapshot/BesideWork.h"
#include "Snapshot/FileList.h"
#include "Snapshot/FileTable.h"
#include "Snapshot/HiddenItems.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/ItemCarry.h"
#include "Snapshot/Mention.h"
#include "Snapshot/ProjectLists.h"
#include "Snapshot/RootInfo.h"
#include "Snapshot/SearchMemo.h"
#include "Snapshot/SnapshotCache.h"
#include "Snapshot/SnapshotItems.h"
#include "Snapshot/TaskListSearchEntries.h"
#include "Snapshot/TaskListSearchEntry.h"
#include "Snapshot/TestFolderSuggestion.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

// The task lists' caches of a snapshot; their types are theirs.
struct TaskListFileIndex;
struct TaskListFixedPlacement;
struct TaskListShares;

// The one picture of everything indexed that the interface reads. A value: copies are cheap and
// share their caches. Once published it never changes, except that its caches fill in on first
// use, each built at most once under its own lock, whichever thread asks first.
//
// Setting a data field (only while the snapshot is put together) gives that value fresh caches
// for exactly those caches that read the field; other copies keep theirs.
//
// A snapshot that follows another learns so from `follow()` and takes over what it can while
// `warm()` runs; nothing of the snapshot it follows stays on it afterwards, so a published
// snapshot (a const value) holds no state of the carry.
class IndexSnapshot : public std::enable_shared_from_this<IndexSnapshot> {
public:
    using ByProject = QHash<RootPath, ProjectLists>;
    // Each file's first post: its site's position in `sites()` and its own in that site's posts.
    using PostsByFile = QHash<RootPath, std::pair<qsizetype, qsizetype>>;
    using WritingMap = QHash<RootPath, WrittenDocList>;
    // A file's body headings. Shared when copied, so that changing one file's entry in a copy
    // of the whole map copies no other file's headings.
    using FileHeadings = QList<SectionFocus::Heading>;
    using SearchFields = std::function<std::vector<TaskListSearchEntry>(const SnapshotItems&)>;
    using Ordered = std::function<std::vector<ProjectInfo>(const std::vector<ProjectInfo>&)>;

    // The builders of the caches that the task lists own; `warm()` runs them. The task lists'
    // `projects` also builds their file index and shares.
    struct TaskListBuilders {
        SearchFields searchFields;                                                      // `search`
        std::function<const std::vector<ProjectInfo>&(const IndexSnapshot&)> projects;  // `ordered`
        // The caches made of the items alone, which `projects` makes first: a snapshot that
        // follows another can have them made while the rest of it is still being set. None by
        // default.
        std::function<void(const IndexSnapshot&)> itemParts = [](const IndexSnapshot&) {};
    };

    IndexSnapshot() = default;

    // Counts the snapshots one service publishes, from 1; a later snapshot has a greater number,
    // so an older one never replaces a newer one. 0: not published by a service.
    quint64 generation() const { return m_generation; }
    void setGeneration(quint64 generation) { m_generation = generation; }

    // Data fields.
    const std::vector<RootInfo>& roots() const { return m_roots; }
    const std::vector<ProjectInfo>& projects() const { return m_projects; }
    const std::vector<RootPath>& vaults() const { return m_vaults; }
    const SnapshotItems& items() const { return *m_items; }
    // The same items, shared: views into them can keep them alive.
    std::shared_ptr<const SnapshotItems> sharedItems() const { return m_items; }
    const std::map<RootPath, Plan>& plans() const { return m_plans; }
    const QHash<QString, TagLink>& tagLinks() const { return m_tagLinks; }
    const std::vector<ProjectSuggestion>& suggestions() const { return m_suggestions; }
    const QHash<RootPath, ProjectHealth>& health() const { return m_health; }
    const FileTable<QDateTime>& changed() const { return m_changed; }
    const std::vector<HugoSite>& sites() const { return m_sites; }
    const std::vector<TestFolderSuggestion>& testFolders() const { return m_testFolders; }
    const std::vector<BlogSuggestion>& blogSuggestions() const { return m_blogSuggestions; }
    const QSet<RootPath>& configBlogs() const { return m_configBlogs; }
    const std::vector<Mention>& mentions() const { return m_mentions; }
    const QHash<QString, QStringList>& notes() const { return m_notes; }
    const FileList<MarkdownFile>& markdown() const { return m_markdown; }
    const QHash<RootPath, qint64>& focusFiles() const { return m_focusFiles; }
    const FileTable<FileHeadings>& headings() const { return m_headings; }
    const QSet<QString>& dismissedTagChoices() const { return m_dismissedTagChoices; }
    const HiddenItems& hidden() const { return m_hidden; }

    void setRoots(std::vector<RootInfo> roots);
    void setProjects(std::vector<ProjectInfo> projects);
    void setVaults(std::vector<RootPath> vaults) { m_vaults = std::move(vaults); }
    void setItems(std::vector<IndexedItem> items);
    // The same, as runs of items (a maker that keeps each file's items as a run of its own
    // shares them with the snapshot instead of copying them).
    void setItemRuns(SnapshotItems items);
    // Where each file's items lie when they lie together with the files in (root, path) order;
    // none otherwise.
    const std::optional<std::vector<ItemCarry::Run>>& runs() const { return m_items->places(); }
    void setPlans(std::map<RootPath, Plan> plans) { m_plans = std::move(plans); }
    void setTagLinks(QHash<QString, TagLink> tagLinks);
    void setSuggestions(std::vector<ProjectSuggestion> suggestions)
    {
        m_suggestions = std::move(suggestions);
    }
    void setHealth(QHash<RootPath, ProjectHealth> health);
    void setChanged(FileTable<QDateTime> changed);
    void setSites(std::vector<HugoSite> sites);
    void setTestFolders(std::vector<TestFolderSuggestion> testFolders)
    {
        m_testFolders = std::move(testFolders);
    }
    void setBlogSuggestions(std::vector<BlogSuggestion> suggestions)
    {
        m_blogSuggestions = std::move(suggestions);
    }
    void setConfigBlogs(QSet<RootPath> blogs) { m_configBlogs = std::move(blogs); }
    void setMentions(std::vector<Mention> mentions) { m_mentions = std::move(mentions); }
    void setNotes(QHash<QString, QStringList> notes) { m_notes = std::move(notes); }
    // `inFileOrder`: the files come in (root, path) order, so one can be found by halving.
    void setMarkdown(FileList<MarkdownFile> markdown, bool inFileOrder = false);
    bool markdownInFileOrder() const { return m_markdownInFileOrder; }
    void setFocusFiles(QHash<RootPath, qint64> focusFiles) { m_focusFiles = std::move(focusFiles); }
    void setHeadings(FileTable<FileHeadings> headings) { m_headings = std::move(headings); }
    void setDismissedTagChoices(QSet<QString> tags) { m_dismissedTagChoices = std::move(tags); }
    void setHidden(HiddenItems hidden) { m_hidden = std::move(hidden); }

    // Queries.
    // The first project whose folder is `ref`.
    std::optional<ProjectInfo> project(const RootPath& ref) const;
    // The folder of the deepest project that contains `path`.
    std::optional<RootPath> projectContaining(const RootPath& path) const;
    // The deepest listed path that contains `path` (same watched folder; the longest relative
    // path; the earlier one on a tie).
    static std::optional<RootPath> deepest(const std::vector<RootPath>& paths,
                                           const RootPath& path);
    // A project's located and tagged items; two empty lists for a folder without items. The
    // lists are views into this snapshot's items, which they keep alive.
    const ProjectLists& items(const RootPath& project) const;
    static ByProject gather(const std::shared_ptr<const SnapshotItems>& items,
                            const QHash<QString, TagLink>& links);
    // The post stored at a file.
    std::optional<Post> post(const RootPath& file) const;
    // The post stored at a file and its site, pointing into this snapshot; both null when none.
    struct PostAt {
        const HugoSite* site = nullptr;
        const Post* post = nullptr;
    };
    PostAt postAt(const RootPath& file) const;
    // The ambiguous tags whose choice the user has not dismissed, sorted.
    QStringList tagChoices() const;
    // The projects an ambiguous tag could mean, best first.
    std::vector<RootPath> tagCandidates(const QString& tag) const;
    // The open, unsnoozed items with the focus tag (tagged headings left out), at the clock's
    // moment. The list of the first moment asked for is kept; another moment's is worked out.
    // They are the snapshot's own items, valid while it lives: a workspace where most lines
    // carry the tag has tens of thousands, and a copy of each would weigh megabytes.
    using ItemRefs = std::vector<std::reference_wrapper<const IndexedItem>>;
    ItemRefs openFocusItems(const Clock& clock = Clock::system(),
                            const Calendar& calendar = Calendar::current()) const;
    ItemRefs openFocusItems(const QDateTime& now, const Calendar& calendar) const;

    // Caches whose builders belong to their readers.
    const TaskListSearchEntries& searchFields(const SearchFields& build) const;
    const std::vector<ProjectInfo>& ordered(const Ordered& build) const;
    const WritingMap& writing(const std::function<WritingMap(const IndexSnapshot&)>& build) const;
    // The task lists' placement for the today and all scopes, kept for the first moment asked
    // for: `build(snapshot, now)` makes it for the moment it is given, which every later call
    // gets whatever its own moment. It is built from what the shares and the file index are
    // built from.
    template <class Build>
    const std::shared_ptr<TaskListFixedPlacement>& placement(const QDateTime& now,
                                                             Build&& build) const
    {
        return m_placement->value([&] { return std::forward<Build>(build)(*this, now); });
    }
    // The task lists' shares of the items for the today and all scopes as far as they do not
    // depend on the moment, built from the items, projects, watched folders, tag links and change
    // dates.
    template <class Build>
    const std::shared_ptr<const TaskListShares>& shares(Build&& build) const
    {
        return m_shares->value([&] { return std::forward<Build>(build)(*this); });
    }
    // The shares when they have been built (never builds them).
    template <class T = std::shared_ptr<const TaskListShares>>
    const T* builtShares() const
    {
        static_assert(std::is_same_v<T, std::shared_ptr<const TaskListShares>>);
        return m_shares->built();
    }
    // The task lists' index of the items by file, built from the items.
    template <class Build>
    const std::shared_ptr<const TaskListFileIndex>& fileIndex(Build&& build) const
    {
        return m_fileIndex->value([&] { return std::forward<Build>(build)(*this); });
    }
    SearchMemo& searchMemo() const { return *m_searchMemo; }
    // The positions of the search entries the query matches, through the memo.
    std::vector<qsizetype> searchHits(const SearchQuery& query, const SearchFields& build) const;

    // Marks this snapshot as the successor of `previous`, while it is put together: every file
    // outside `changedFiles` has the same items (in the same order), the same change date and
    // the same Markdown entry in both, or none in both. `warm()` then carries over what it can of
    // `previous`'s caches instead of building them from every item, and lets go of `previous`.
    void follow(std::shared_ptr<const IndexSnapshot> previous, QSet<RootPath> changedFiles);

    // While `warm()` runs on a snapshot that follows another: that snapshot, and where each item
    // stood in it when its file did not change. Cache builders use it to carry their values
    // over; none at any other time, or when the items do not allow it.
    struct Carried {
        const IndexSnapshot& previous;
        const ItemCarry& items;
    };
    std::optional<Carried> carried() const;
    // The written documents of the snapshot this one follows when they are built, with the
    // Markdown files in file order in both and the same sites' folders; their builder checks
    // that the rest of what they read (the projects' folders and styles, the documents' review
    // dates) is the same.
    const WritingMap* carriedWriting() const;
    // The snapshot this one follows, while `warm()` runs; null at any other time.
    const IndexSnapshot* followed() const;
    // The files that changed since the snapshot this one follows, while `warm()` runs.
    const QSet<RootPath>* changedFiles() const;
    // The file index when it has been built (never builds it).
    template <class T = std::shared_ptr<const TaskListFileIndex>>
    const T* builtFileIndex() const
    {
        static_assert(std::is_same_v<T, std::shared_ptr<const TaskListFileIndex>>);
        return m_fileIndex->built();
    }

    // Builds the caches every view needs, in order: the project item lists, the search entries,
    // the project order (with what its builder adds), the written documents and the post map.
    // A snapshot that follows another takes over what it can of that one's caches, and then
    // lets go of it. A snapshot of many items built in full (held by a shared pointer) makes
    // the caches after the project item lists and then its search entries on the pool instead,
    // after `warm()` returns: each cache is built once under its own lock, so a reader that
    // comes first waits for that build or makes the value itself, the same value.
    void warm(const TaskListBuilders& builders);
    // Once the items are set: works out which of the followed snapshot's items this one carries
    // (`carried()`; `warm()` does it when it was not done before), and starts making the caches
    // `build` makes of the items alone on the pool, while the rest of the snapshot is set.
    // Whichever thread comes first makes them: `warm()` never waits for the pool to start.
    void warmItems(const std::function<void(const IndexSnapshot&)>& build);

    // Ends what `warm()` left to the pool: what has not started is dropped (its caches are
    // built by their first reader), what is under way is waited for. For whoever lets go of
    // the snapshot for good, so that what that work holds goes with it.
    void settle() const;
    // That work itself, which outlives the snapshot while a task of it is queued or under way:
    // a caller may let go of the snapshot before its work ends, and the work still holds what
    // it reads.
    std::weak_ptr<BesideWork> besideWork() const { return m_beside; }
    // Waits up to `limit` for that work to end, dropping none of it; true when it did.
    bool awaitBeside(std::chrono::milliseconds limit) const { return m_beside->waitForEnd(limit); }
    // Work `warm()` left to the pool that has not ended yet (for tests).
    int besidePending() const { return m_beside->pending(); }

    // Whether each cache has been built (for tests and measurements).
    struct Built {
        bool byProject, search, placement, openFocus, ordered, postsByFile, writing, shares;
    };
    Built built() const;

private:
    void carryItems();

    std::vector<RootInfo> m_roots;
    std::vector<ProjectInfo> m_projects;
    std::vector<RootPath> m_vaults;
    // Shared by the copies, and by the project lists built from them; never changed in place.
    std::shared_ptr<const SnapshotItems> m_items = std::make_shared<const SnapshotItems>();
    std::map<RootPath, Plan> m_plans;
    QHash<QString, TagLink> m_tagLinks;
    std::vector<ProjectSuggestion> m_suggestions;
    QHash<RootPath, ProjectHealth> m_health;
    FileTable<QDateTime> m_changed;
    std::vector<HugoSite> m_sites;
    std::vector<TestFolderSuggestion> m_testFolders;
    std::vector<BlogSuggestion> m_blogSuggestions;
    QSet<RootPath> m_configBlogs;
    std::vector<Mention> m_mentions;
    QHash<QString, QStringList> m_notes;
    FileList<MarkdownFile> m_markdown;
    bool m_markdownInFileOrder = false;
    QHash<RootPath, qint64> m_focusFiles;
    FileTable<FileHeadings> m_headings;
    QSet<QString> m_dismissedTagChoices;
    HiddenItems m_hidden;

    quint64 m_generation = 0;
    std::shared_ptr<BesideWork> m_beside = std::make_shared<BesideWork>();

    // The snapshot this one follows, its files whose items changed, and (while `warm()` runs)
    // where the items stood in it; from `follow()` to the end of `warm()` only.
    struct Following {
        std::shared_ptr<const IndexSnapshot> snapshot;
        QSet<RootPath> changedFiles;
        std::optional<ItemCarry> items;
    };
    std::shared_ptr<const Following> m_following;

    // What the caches are built from: a setter resets the caches that read its field.
    enum Input : unsigned {
        itemsInput = 1u << 0,
        projectsInput = 1u << 1,
        rootsInput = 1u << 2,
        tagLinksInput = 1u << 3,
        changedInput = 1u << 4,
        sitesInput = 1u << 5,
        healthInput = 1u << 6,
        markdownInput = 1u << 7,
    };
    void reset(unsigned inputs);

    std::optional<TaskListSearchEntries> carriedSearch(const SearchFields& build) const;
    // Makes the search entries from the items alone on a pool thread: at once, or once the
    // work already left to the pool has ended.
    void searchBeside(const SearchFields& build, bool afterTheRest) const;
    // Builds the caches of `projects` (and what its builder adds), the written documents and
    // the post map on a pool thread, holding this snapshot while it does; false when no shared
    // pointer holds it, and nothing was started.
    bool warmBeside(
        const std::function<const std::vector<ProjectInfo>&(const IndexSnapshot&)>& projects) const;
    std::optional<ByProject> carriedByProject() const;
    // The items of the changed files alone, in the order of their positions among all the items.
    SnapshotItems freshItems(const ItemCarry& carry) const;

    template <class T>
    using Cache = std::shared_ptr<SnapshotCache<T>>;
    template <class T>
    static Cache<T> fresh()
    {
        return std::make_shared<SnapshotCache<T>>();
    }

    Cache<ByProject> m_byProject = fresh<ByProject>();
    Cache<TaskListSearchEntries> m_search = fresh<TaskListSearchEntries>();
    Cache<std::shared_ptr<TaskListFixedPlacement>> m_placement =
        fresh<std::shared_ptr<TaskListFixedPlacement>>();
    Cache<std::shared_ptr<const TaskListShares>> m_shares =
        fresh<std::shared_ptr<const TaskListShares>>();
    Cache<std::shared_ptr<const TaskListFileIndex>> m_fileIndex =
        fresh<std::shared_ptr<const TaskListFileIndex>>();
    std::shared_ptr<SearchMemo> m_searchMemo = std::make_shared<SearchMemo>();
    // The open focus items at the first moment asked for.
    using OpenFocus = std::pair<QDateTime, ItemRefs>;
    Cache<OpenFocus> m_openFocus = fresh<OpenFocus>();
    Cache<std::vector<ProjectInfo>> m_ordered = fresh<std::vector<ProjectInfo>>();
    Cache<PostsByFile> m_postsByFile = fresh<PostsByFile>();
    Cache<WritingMap> m_writing = fresh<WritingMap>();
};

}  // namespace quorlen
