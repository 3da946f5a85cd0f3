#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/FriendlyDate.h"
#include "Mutations/NewTaskPostPlacement.h"
#include "Paths/RootPath.h"
#include "Posts/HugoError.h"
#include "Posts/HugoNew.h"
#include "Posts/PostFields.h"
#include "Posts/PostsLibrary.h"
#include "Posts/PostsRules.h"
#include "Posts/PreviewServer.h"
#include "Projects/WrittenDoc.h"
#include "Rows/RefusalText.h"
#include "Sites/HugoContent.h"
#include "Sites/HugoNewPost.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/TodaySquash.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QAction;
class QSettings;

namespace quorlen {

class PanelState;
class PostsTasks;
class Preferences;

// The state and choices behind the Posts tab: which sites' posts show, which post's page is
// open, the drafts in progress, the post writes (publish, unpublish, new tasks) and their undo,
// the previews, and the site and post menus. It keeps no copy of the index: every list is
// worked out from the library's latest snapshot when asked. Lives on the interface thread.
class PostsController final : public QObject {
    Q_OBJECT

public:
    struct PostRefusal {
        RootPath file;
        RefusalText text;
        bool operator==(const PostRefusal&) const = default;
    };
    struct Detail {
        RootPath file;
        QString from;
        bool operator==(const Detail&) const = default;
    };
    struct DetailPost {
        Post post;
        HugoSite site;
    };
    struct PreviewAsking {
        RootPath site;
        QString config;
        bool operator==(const PreviewAsking&) const = default;
    };
    // A failure line of a site's preview about to become a task, and the task files it can go
    // to (never empty once known: a file to make when none of them is there).
    struct ErrorTask {
        RootPath site;
        QString line;
        std::vector<RootPath> files;
        bool makes = false;  // none of them is there: the one offered is made by the add
        bool operator==(const ErrorTask&) const = default;
    };
    // The piece of writing touched last: a draft post of a site, or a draft note on a shelf.
    struct Draft {
        enum class Kind { post, note };
        Kind kind = Kind::post;
        Post post;       // `post`
        HugoSite site;   // `post`
        WrittenDoc doc;  // `note`
        const RootPath& file() const { return kind == Kind::post ? post.file : doc.file; }
        std::optional<QDateTime> modified() const;
        QString title() const { return kind == Kind::post ? post.title : doc.title; }
        // "<root>|<path>"
        QString key() const;
    };
    struct Counts {
        int done = 0;
        int total = 0;
        bool operator==(const Counts&) const = default;
    };
    // A project's written documents, under its scope name.
    struct Shelf {
        RootPath ref;
        QString name;
        std::vector<WrittenDoc> docs;
    };
    // The outside effects; each may be left empty.
    struct System {
        std::function<void(const RootPath& file)> openFile = {};
        std::function<void(const RootPath& file, int line)> openLine = {};
        std::function<void(const QUrl& folder, const QUrl& root)> openFolder = {};
        // The editor a folder opens in, by name; none for the system's default. Finding it
        // reads the disk around the folder, so the answer comes later.
        std::function<QFuture<std::optional<QString>>(const QUrl& folder, const QUrl& root)>
            editor = {};
        // Adds the "Open With" submenu of a file or folder to a menu.
        std::function<void(QMenu& menu, const QUrl& url)> openWith = {};
        // Opens a web page; `front` brings the browser to the front.
        std::function<void(const QUrl& url, bool front)> openURL = {};
        std::function<void(const QUrl& url)> reveal = {};
        std::function<void(const QString& text)> copy = {};
        std::function<void()> beep = {};
        std::function<void(const QString& line)> log = {};
        // The home folder that paths shown with "~" are relative to.
        QString home = {};
    };

    PostsController(PostsLibrary& library, PostsTasks& tasks, Preferences& preferences,
                    QSettings& defaults, PreviewServer& preview, const Clock& clock, System system,
                    Calendar calendar = Calendar::current(), QObject* parent = nullptr);
    ~PostsController() override;

    PostsLibrary& library() const { return m_library; }
    PreviewServer& preview() const { return m_preview; }
    const Calendar& calendar() const { return m_calendar; }

    // --- Stored fields ---
    const QSet<QString>& shown() const { return m_shown; }
    const QSet<QString>& hidden() const { return m_hidden; }
    const std::optional<PostRefusal>& refusal() const { return m_refusal; }
    void setRefusal(std::optional<PostRefusal> refusal);
    const std::optional<RootPath>& composing() const { return m_composing; }
    const std::optional<Detail>& detail() const { return m_detail; }
    void setDetail(std::optional<Detail> detail);
    const QHash<QString, double>& squashedDrafts() const { return m_squashedDrafts; }
    const std::optional<RootPath>& addingTask() const { return m_addingTask; }
    void setAddingTask(std::optional<RootPath> post);
    const std::optional<PreviewAsking>& previewAsking() const { return m_previewAsking; }
    const std::optional<ErrorTask>& errorTask() const { return m_errorTask; }
    // Opens the error-task card of a site with a line; its files are looked up on the disk off
    // the interface thread and the card shows once they are known. None closes it.
    void setErrorTask(const std::optional<HugoSite>& site, const QString& line = {});
    const std::optional<RootPath>& publishAsking() const { return m_publishAsking; }
    void setPublishAsking(std::optional<RootPath> post);

    // --- Sites ---
    std::vector<HugoSite> sites() const;
    QString folderKey(const HugoSite& site) const;
    bool isShown(const HugoSite& site) const;
    void show(const HugoSite& site);
    void hide(const HugoSite& site);
    std::vector<HugoSite> shownSites() const;
    std::vector<HugoSite> hiddenSites() const;
    std::vector<HugoSite> scopeSites() const;
    QStringList scopeNames() const;
    std::optional<HugoSite> site(const QString& name) const;
    std::optional<QString> scopeForRefusal(const RootPath& file) const;
    void toggleComposing(const HugoSite& site);

    // --- Post page ---
    std::optional<DetailPost> detailPost() const;
    std::optional<QString> back(const QString& from) const;
    void left(const QString& to);
    // Opens a post's page from a scope: stores it and names the scope the tab must show.
    QString openPost(const Post& post, const QString& from);
    // What a post's page reads of the disk: the file's outline and other front-matter fields
    // (none when the file has no address, cannot be read or is not UTF-8), its live address and
    // whether a draft's page is built. Read on a pool thread; the answer comes back here.
    struct DetailLoad {
        std::optional<HugoContent::Outline> outline;
        std::vector<PostFields::Field> fields;
        std::optional<QUrl> live;
        bool liveDraft = false;
    };
    QFuture<DetailLoad> loadDetail(const Post& post, const HugoSite& site) const;

    // --- Posts of a scope ---
    std::vector<Post> visiblePosts(const QString& scope, const QString& query) const;
    // The posts of `site` that the query keeps, in order, pointing into `site.posts`; every
    // post when the query has no terms.
    std::vector<const Post*> matching(const HugoSite& site, const QString& query) const;
    // The shown sites in order, pointing into the snapshot that the answer holds.
    struct SitesIn {
        PostsLibrary::Snapshot snapshot;
        std::vector<const HugoSite*> sites;
    };
    SitesIn shownSitesIn() const;
    // The outside effects the controller was given, for the views that act on a site directly.
    const System& system() const { return m_system; }

    // --- Addresses ---
    std::optional<QUrl> url(const RootPath& path) const;
    int builtChanges(const HugoSite& site) const;
    bool isBuilt(const Post& post, const HugoSite& site) const;
    std::optional<QUrl> liveURL(const Post& post, const HugoSite& site) const;
    QString today() const;

    // --- Drafts in progress ---
    std::optional<Draft> draftInProgress(const std::optional<RootPath>& within,
                                         const QDateTime& now) const;
    std::optional<Draft> todayDraft(const std::optional<RootPath>& within,
                                    const QDateTime& now) const;
    void squashDraft(const Draft& draft);
    void unsquashDraft(const RootPath& file);
    // The draft Today shows now, as Today's squash puts it away and its undo brings it back.
    std::optional<TodaySquash::Draft> squashingToday();
    // The unfinished writing of one site or shelf, newest first.
    struct DraftGroup {
        QString name;
        std::vector<Draft> drafts;
    };
    // The draft posts of the shown sites and the draft notes of the shelves inside `within`
    // (all without one), each group newest first and the groups by their newest draft; with
    // `before`, only drafts changed earlier (a post without a date is always kept). The list
    // is kept for the snapshot: it holds until the next call with or without a cut.
    const std::vector<DraftGroup>& allDrafts(const std::optional<RootPath>& within,
                                             const std::optional<QDateTime>& before) const;
    // A draft note opens in its editor; a draft post opens its page in the Posts tab, with the
    // tab's scope as the way back.
    void open(const Draft& draft, PanelState& state);

    // --- Writing shelves ---
    std::vector<Shelf> shelves() const;
    std::optional<Shelf> shelf(const RootPath& project) const;
    std::vector<Shelf> shelvesInAll(bool searching) const;
    // The sites with posts inside a folder, split by whether their posts are shown.
    struct NestedSites {
        std::vector<HugoSite> shown;
        std::vector<HugoSite> offered;
    };
    NestedSites nestedSites(const RootPath& folder) const;
    // The Posts scope name of a folder, and the project folder a scope name stands for.
    std::optional<QString> scopeName(const RootPath& folder) const;
    std::optional<RootPath> project(const QString& name) const;
    // Copies a written document's path, marked as a copy from its shelf.
    void copy(const WrittenDoc& doc, const Shelf& shelf);
    // The Tasks side's menu of the project a shelf stands for, by its scope name.
    std::unique_ptr<QMenu> projectMenu(const QString& scope);

    // --- Publishing ---
    void askToPublish(const Post& post);
    void publish(const Post& post);
    void publishEndingFocus(const Post& post);
    std::optional<HugoSite> site(const Post& post) const;

    // --- Writes and undo ---
    void undo(const std::vector<Post>& visible, std::function<void()> undid,
              std::function<void(const RootPath&, const RefusalText&)> elsewhere);
    std::optional<RefusalText> refusalText(const WriteRefusal& refusal) const;

    // --- Tasks in posts ---
    std::vector<IndexedItem> tasks(const Post& post) const;
    int openTasks(const Post& post) const;
    Counts taskCounts(const Post& post) const;
    QStringList sections(const RootPath& post) const;
    QFuture<std::optional<RefusalText>> addTask(const QString& text, const RootPath& post,
                                                const NewTask::PostPlacement& placement);
    // Adds a task made of a preview's error line to a task file, which is made when it is not
    // there yet.
    QFuture<std::optional<RefusalText>> addErrorTask(const QString& text, const RootPath& target);
    std::optional<Post> focusedPost(const RootPath& file) const;

    // --- Previews ---
    QString previewCommand(const HugoSite& site) const;
    // `shared`: the older command shared by every Hugo site, when one is stored.
    static QString defaultPreviewCommand(const HugoSite& site, const QString& folder,
                                         const std::optional<QString>& shared = std::nullopt);
    // Opens a page a failure report names, at its line. Reports are made in the site's build
    // folder, so their paths are read from there.
    void openReportPage(const HugoSite& site, const HugoReport::Page& page);
    // Whether the site has a preview command of its own in the settings.
    bool ownPreviewCommand(const HugoSite& site) const;
    // The folder the site's preview server is known by: its build folder.
    QString previewKey(const HugoSite& site) const;
    bool isPreviewing(const HugoSite& site) const;
    void startPreview(const HugoSite& site, bool asks, const QString& pagePath);
    void preview(const Post& post, const HugoSite& site);
    void answerPreviewConfig(bool use, const HugoSite& site);
    bool takeDetailsOpening(const HugoSite& site);
    std::optional<HugoSite> previewSite(const std::optional<RootPath>& project) const;
    // The task files an error task of the site can go to, of those that exist, in order: the
    // new-tasks file, TODO.md, PLAN.md and BUGS.md of the project holding the site (or of the
    // site); the new-tasks file alone when none is there. Reads the disk.
    std::vector<RootPath> errorTaskFiles(const HugoSite& site) const;
    // The name shown before an error task's file: the project holding the site, or the site.
    static QString projectName(const HugoSite& site);
    // Each offered name's file and its local path (empty where its folder is not known).
    std::vector<std::pair<RootPath, QString>> errorTaskCandidates(const HugoSite& site) const;

    // --- Menus ---
    std::unique_ptr<QMenu> siteMenu(const QString& scope, PanelState& state);
    std::unique_ptr<QMenu> postMenu(const Post& post, const HugoSite& site);
    QAction* stopBlogItem(const HugoSite& site, PanelState& state, QMenu& menu);
    void copy(const Post& post, const HugoSite& site);
    // Opens a file in its editor through the opener.
    void openFile(const RootPath& file);
    // A path as the user reads it, with the home folder written "~".
    QString shownPath(const QString& path) const;

    // --- Post rows ---
    // How the rows write dates, from the user's date settings, and the moment they draw at.
    FriendlyDate dates() const;
    QDateTime now() const;
    // Where the post's built page would stand in the site's output folder (an absolute path);
    // none when the site's watched folder is unknown.
    std::optional<QString> builtPath(const Post& post, const HugoSite& site) const;
    // The outside effects a post row's menu reaches: a web page in the browser, a file shown
    // in the file manager, and the "Open With" submenu of a file.
    void openLink(const QUrl& url);
    void reveal(const QUrl& file);
    void addOpenWith(QMenu& menu, const QUrl& file);
    // Whether the file is the kept file focus; and the menu's "Focus" / "Remove Focus", which
    // clears the refusal first.
    bool isFocusFile(const RootPath& file) const;
    void toggleFocus(const RootPath& file);

    // --- New posts ---
    using HugoError = quorlen::HugoError;
    // The site whose new-post form is open; none closes it.
    void setComposing(std::optional<RootPath> site);
    // A new post in a Hugo site, made by the site's own hugo when it can be found, else
    // written here; the answer is none once the file is made and opened.
    QFuture<std::optional<HugoError>> createPost(const QString& title, const QString& section,
                                                 bool bundle, const HugoSite& site);
    // A new post in a site of any other system.
    QFuture<std::optional<HugoError>> createBlogPost(const QString& title, const HugoSite& site);
    RootPath blogPostFile(const QString& title, const HugoSite& site) const;
    // Where a path inside the site's folder is on disk.
    QString onDisk(const QString& sitePath, const HugoSite& site) const;
    static std::vector<HugoNewPost::Section> sections(const HugoSite& site);
    HugoNewPost::Layout layout(const HugoSite& site) const;
    // The moment as new Jekyll and Hexo drafts write it: "2025-03-01 17:05:09".
    QString draftStamp() const;
    // How long `hugo new` may take; shortened by tests.
    void setHugoPatience(HugoNew::Patience patience) { m_hugoPatience = patience; }

signals:
    // Any stored field changed, or a write finished: views that read the controller redraw.
    void changed();

private:
    void store(const QString& key, const QSet<QString>& value);
    void storeDetail();
    void storeSquashed();
    void perform(const QString& title, const RootPath& file, FileChange::Kind kind,
                 std::function<void()> onDone = {});
    FileChange::Kind change(const Post& post) const;
    void move(const Post& post, const HugoSite& site, bool endingFocus);
    void starting(const HugoSite& site, bool asks, std::function<void()> start);
    void serve(const HugoSite& site, std::function<void(const QUrl&)> then);
    std::optional<QString> previewConfig(const HugoSite& site) const;
    PostsRules::ShownChoices choices() const;
    // The snapshot's sites in order, and the snapshot that holds them while they are read.
    struct SiteList {
        PostsLibrary::Snapshot snapshot;
        PostsRules::Sites sites;
    };
    SiteList siteList() const;
    PostsRules::KeyOf keyOf() const;
    PostsRules::Sites shownOf(const PostsRules::Sites& sites) const;
    PostsRules::Sites scopeOf(const PostsRules::Sites& sites) const;
    // The open post among the scope sites, pointing into the snapshot.
    std::optional<std::pair<const Post*, const HugoSite*>> detailIn(
        const PostsRules::Sites& scopes) const;
    const HugoSite* siteIn(const PostsRules::Sites& scopes, const QString& name) const;
    const std::vector<SearchQuery::Haystack>& haystacks(const HugoSite& site) const;
    bool exists(const RootPath& path) const;
    // Writes one change titled "Add Task"; answers the refusal's text, or `fallback` when the
    // refusal has none of its own.
    QFuture<std::optional<RefusalText>> writeTask(FileChange change,
                                                  std::optional<RefusalText> fallback);
    // Creates a new post's file titled "New Post"; `shown` names it in the fallback line.
    void createFile(const RootPath& file, const QString& text, const QString& shown,
                    std::function<void(std::optional<HugoError>)> answer);

    PostsLibrary& m_library;
    PostsTasks& m_tasks;
    Preferences& m_preferences;
    QSettings& m_defaults;
    PreviewServer& m_preview;
    const Clock& m_clock;
    System m_system;
    Calendar m_calendar;

    QSet<QString> m_shown;
    QSet<QString> m_hidden;
    std::optional<PostRefusal> m_refusal;
    std::optional<RootPath> m_composing;
    std::optional<Detail> m_detail;
    QHash<QString, double> m_squashedDrafts;
    std::optional<RootPath> m_addingTask;
    std::optional<PreviewAsking> m_previewAsking;
    std::optional<ErrorTask> m_errorTask;
    quint64 m_errorTaskAsks = 0;
    std::function<void()> m_afterAsking;
    std::optional<RootPath> m_publishAsking;
    HugoNew::Patience m_hugoPatience;
    // Each post's prepared search text, made again only when its texts change.
    struct Hay {
        QString title;
        std::optional<QString> section;
        std::optional<QString> note;
        SearchQuery::Haystack haystack;
    };
    mutable QHash<RootPath, Hay> m_haystacks;
    // The same for each site, in the order of its posts as last searched: a new snapshot whose
    // posts are unchanged takes them over in one pass.
    struct SiteHays {
        std::vector<Hay> posts;
        std::vector<SearchQuery::Haystack> haystacks;
    };
    mutable QHash<RootPath, SiteHays> m_siteHaystacks;
    // The shelves of the last snapshot and scopes asked about: the Today page and the list ask
    // for them on every keystroke.
    struct KeptShelves {
        std::weak_ptr<const IndexSnapshot> snapshot;
        std::vector<std::pair<QString, RootPath>> projects;
        std::vector<Shelf> shelves;
    };
    mutable KeptShelves m_keptShelves;
    // The drafts of the last snapshot, scope and sources asked about, in source order, each
    // group newest first and not yet cut: Today asks for them on every keystroke, the stale
    // blocks with a cut that moves with the clock.
    struct KeptDrafts {
        std::weak_ptr<const IndexSnapshot> snapshot;
        std::optional<RootPath> within;
        std::vector<RootPath> sites;
        std::vector<RootPath> shelves;
        std::vector<DraftGroup> groups;  // in source order, each newest first, none empty
        std::vector<DraftGroup> sorted;  // the groups by their newest draft
        std::vector<qint64> times;       // every draft's change date, earliest first
        // The list with the cut asked for last, which holds for every cut that no draft's
        // change date lies between.
        std::optional<QDateTime> cutAt;
        std::vector<DraftGroup> cut;
    };
    mutable KeptDrafts m_keptDrafts;
    // The shelves of the snapshot, kept as `m_keptShelves`.
    const std::vector<Shelf>& keptShelves() const;
    // Every project's written documents of a snapshot, as its shelf holds them: copied out of
    // the snapshot on the pool before it is shown, and taken by the first shelves made of it.
    struct WarmDocs {
        std::weak_ptr<const IndexSnapshot> snapshot;
        QHash<RootPath, std::vector<WrittenDoc>> docs;
    };
    mutable std::optional<WarmDocs> m_warmDocs;

public:
    // Work for each new snapshot before it is shown (see `Library::addWarm`): its shelves'
    // documents are copied out on the pool, not by the first Today page that shows a draft.
    std::function<std::function<void()>(const PostsLibrary::Snapshot&)> warm();
};

}  // namespace quorlen
