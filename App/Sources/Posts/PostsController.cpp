/*
 * Turns the library's snapshot of sites and written documents into what the Posts views ask for:
 * site lists, scopes, the open post, drafts, shelves and search results. A typical query takes the
 * snapshot through siteList(), narrows it by the stored show and hide choices, works on pointers
 * into it, and copies out what it returns. Setters and toggles update a field, write it to the
 * settings where it is persistent, and emit changed(). Haystacks, shelves and draft groups are
 * kept between calls; the shelves and groups are rebuilt when the snapshot or their sources
 * differ. warm() can prepare a snapshot's documents in advance, and keptShelves() uses them up.
 */
#include "Posts/PostsController.h"

#include "Clipboard/CopyText.h"
#include "Model/Preferences.h"
#include "Model/SettingsReader.h"
#include "Model/StateKeys.h"
#include "Panel/PanelState.h"
#include "Posts/PostsTasks.h"
#include "Projects/ProjectInfo.h"
#include "Sites/HugoContent.h"
#include "Sites/StaticBlog.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/WrittenDocs.h"
#include "WorkPool.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>
#include <QVariantMap>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString sitesKey = u"posts.sites"_s;
const QString hiddenKey = u"posts.hidden"_s;
const QString squashedKey = u"posts.squashedDrafts"_s;
// Doubles as a marker in a stored detail: back() accepts this name without looking for it among
// the scope names, and readDetail() falls back to it.
const QString allSites = u"All sites"_s;
const QString detailKey = StateKeys::postsDetail.text();

// A missing or unreadable list gives an empty set, so a first run starts with no choices made.
QSet<QString> readSet(const QSettings& settings, const QString& key)
{
    const auto strings = SettingsReader(settings).strings(key);
    return strings ? QSet<QString>(strings->begin(), strings->end()) : QSet<QString>();
}

// The stored value is checked before use: anything other than a map, a map holding a non-string,
// or one without root or path counts as no open post. A missing "from" is tolerated and becomes
// "All sites".
std::optional<PostsController::Detail> readDetail(const QSettings& settings)
{
    const QVariant value = settings.value(detailKey);
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    for (auto at = map.begin(); at != map.end(); ++at)
        if (at.value().typeId() != QMetaType::QString) return std::nullopt;
    if (!map.contains(u"root"_s) || !map.contains(u"path"_s)) return std::nullopt;
    return PostsController::Detail{
        RootPath{map.value(u"root"_s).toString(), map.value(u"path"_s).toString()},
        map.value(u"from"_s, allSites).toString()};
}

// One value that is not a number discards the whole map rather than that entry alone. Integer
// types are accepted beside doubles and converted.
QHash<QString, double> readSquashed(const QSettings& settings)
{
    const QVariant value = settings.value(squashedKey);
    if (value.typeId() != QMetaType::QVariantMap) return {};
    QHash<QString, double> squashed;
    const QVariantMap map = value.toMap();
    for (auto at = map.begin(); at != map.end(); ++at) {
        const int type = at.value().typeId();
        if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong &&
            type != QMetaType::UInt && type != QMetaType::ULongLong)
            return {};
        squashed.insert(at.key(), at.value().toDouble());
    }
    return squashed;
}

bool samePath(const RootPath& a, const RootPath& b)
{
    return a.root == b.root && a.path == b.path;
}

// No folder means no restriction. The slash is part of the prefix so that a sibling is not taken
// for a child: with folder "/w/blog", "/w/blog/en" is inside but "/w/blog2" is not.
bool insideFolder(const QString& key, const std::optional<QString>& folder)
{
    return !folder || key == *folder || key.startsWith(*folder + u'/');
}

}  // namespace

// Only the member that matches the kind is filled, so the other one's date must not be read.
std::optional<QDateTime> PostsController::Draft::modified() const
{
    if (kind == Kind::post) return post.modified;
    return doc.modified;
}

// Names the draft in the stored squashed map. unsquashDraft() builds the same root, bar, path
// string by hand, so the two must change together.
QString PostsController::Draft::key() const
{
    return file().root + u'|' + file().path;
}

PostsController::PostsController(PostsLibrary& library, PostsTasks& tasks, Preferences& preferences,
                                 QSettings& defaults, PreviewServer& preview, const Clock& clock,
                                 System system, Calendar calendar, QObject* parent)
    : QObject(parent),
      m_library(library),
      m_tasks(tasks),
      m_preferences(preferences),
      m_defaults(defaults),
      m_preview(preview),
      m_clock(clock),
      m_system(std::move(system)),
      m_calendar(std::move(calendar)),
      m_shown(readSet(defaults, sitesKey)),
      m_hidden(readSet(defaults, hiddenKey)),
      m_detail(readDetail(defaults)),
      m_squashedDrafts(readSquashed(defaults))
{
    // A new snapshot and a preview change are both passed on as changed(), so a view has one
    // signal to listen to.
    connect(&m_library, &PostsLibrary::snapshotChanged, this, &PostsController::changed);
    connect(&m_preview, &PreviewServer::changed, this, &PostsController::changed);
}

PostsController::~PostsController() = default;

// --- Stored fields ---

void PostsController::setRefusal(std::optional<PostRefusal> refusal)
{
    // An equal value returns without a signal, which keeps listeners from redrawing for nothing.
    if (m_refusal == refusal) return;
    m_refusal = std::move(refusal);
    emit changed();
}

void PostsController::setDetail(std::optional<Detail> detail)
{
    // The field is set and stored before the signal, so a listener that asks for the post page at
    // once sees the new one.
    m_detail = std::move(detail);
    storeDetail();
    emit changed();
}

void PostsController::setAddingTask(std::optional<RootPath> post)
{
    if (m_addingTask == post) return;
    m_addingTask = std::move(post);
    emit changed();
}

void PostsController::setPublishAsking(std::optional<RootPath> post)
{
    if (m_publishAsking == post) return;
    m_publishAsking = std::move(post);
    emit changed();
}

// A QSet has no fixed order; sorting makes the same set write the same list each time.
void PostsController::store(const QString& key, const QSet<QString>& value)
{
    QStringList sorted(value.begin(), value.end());
    sorted.sort();
    m_defaults.setValue(key, sorted);
}

void PostsController::storeDetail()
{
    // No open post removes the key instead of writing an empty map, and readDetail() then finds
    // nothing to restore.
    if (!m_detail) {
        m_defaults.remove(detailKey);
        return;
    }
    m_defaults.setValue(detailKey, QVariantMap{{u"root"_s, m_detail->file.root},
                                               {u"path"_s, m_detail->file.path},
                                               {u"from"_s, m_detail->from}});
}

void PostsController::storeSquashed()
{
    QVariantMap map;
    for (auto at = m_squashedDrafts.begin(); at != m_squashedDrafts.end(); ++at)
        map.insert(at.key(), at.value());
    m_defaults.setValue(squashedKey, map);
}

// --- Sites ---

PostsRules::ShownChoices PostsController::choices() const
{
    return {m_preferences.postsForSites(), m_shown, m_hidden};
}

// The site pointers lead into the snapshot, and the list carries both so that the pointers stay
// valid as long as the list lives. Without a snapshot the list of sites is empty. A caller must
// keep the list while it uses any pointer taken from it.
PostsController::SiteList PostsController::siteList() const
{
    SiteList list{m_library.snapshot(), {}};
    if (list.snapshot) list.sites = PostsRules::ordered(list.snapshot->sites());
    return list;
}

// The returned function holds a bare pointer to this controller, so it must not outlive it; here
// it is used within the call that asks for it.
PostsRules::KeyOf PostsController::keyOf() const
{
    return [this](const HugoSite& site) { return folderKey(site); };
}

PostsRules::Sites PostsController::shownOf(const PostsRules::Sites& sites) const
{
    return PostsRules::shownSites(sites, keyOf(), choices());
}

PostsRules::Sites PostsController::scopeOf(const PostsRules::Sites& sites) const
{
    return PostsRules::scopeSites(sites, keyOf(), choices());
}

namespace {

// Public getters return whole sites, since pointers would dangle once the snapshot is let go. In a
// call such as copies(siteList().sites) the temporary list lives to the end of the expression,
// which is long enough for the copying.
std::vector<HugoSite> copies(const PostsRules::Sites& sites)
{
    std::vector<HugoSite> made;
    made.reserve(sites.size());
    for (const HugoSite* site : sites) made.push_back(*site);
    return made;
}

}  // namespace

std::vector<HugoSite> PostsController::sites() const
{
    return copies(siteList().sites);
}

QString PostsController::folderKey(const HugoSite& site) const
{
    return m_library.folder(site.ref);
}

bool PostsController::isShown(const HugoSite& site) const
{
    return PostsRules::isShown(site, folderKey(site), choices());
}

// The key leaves the hidden set as well as entering the shown one, so the two stored choices never
// contradict each other for this site.
void PostsController::show(const HugoSite& site)
{
    const QString key = folderKey(site);
    m_hidden.remove(key);
    store(hiddenKey, m_hidden);
    m_shown.insert(key);
    store(sitesKey, m_shown);
    emit changed();
}

void PostsController::hide(const HugoSite& site)
{
    // The preview is looked up by the folder the site is built from, while the show and hide
    // choices use the site's own folder, so the two keys are worked out separately.
    m_preview.stop(m_library.folder(site.buildRef()), PreviewServer::StopReason::hidePosts);
    const QString key = folderKey(site);
    // Only sites the rules hide by key are recorded as hidden; for the others, leaving the shown
    // set is the whole change.
    if (PostsRules::hidesByKey(site)) {
        m_hidden.insert(key);
        store(hiddenKey, m_hidden);
    }
    m_shown.remove(key);
    store(sitesKey, m_shown);
    emit changed();
}

std::vector<HugoSite> PostsController::shownSites() const
{
    return copies(shownOf(siteList().sites));
}

std::vector<HugoSite> PostsController::hiddenSites() const
{
    return copies(PostsRules::hiddenSites(siteList().sites, keyOf(), choices()));
}

std::vector<HugoSite> PostsController::scopeSites() const
{
    return copies(scopeOf(siteList().sites));
}

// The open post's title is listed as a scope of its own, right after the site that holds it: sites
// A and B with a post "Hello" open from A give A, Hello, B. A title that already stands among the
// names is not added again.
QStringList PostsController::scopeNames() const
{
    const SiteList list = siteList();
    const PostsRules::Sites scopes = scopeOf(list.sites);
    QStringList names = PostsRules::uniqueNames(scopes);
    if (const auto open = detailIn(scopes); open && !names.contains(open->first->title)) {
        for (size_t at = 0; at < scopes.size(); ++at)
            if (scopes[at] == open->second) {
                // The position is the site's index plus one, which holds because names and scopes
                // run in the same order. The break matters too, since the insertion shifts the
                // later names.
                names.insert(qsizetype(at) + 1, open->first->title);
                break;
            }
    }
    return names;
}

// Names and sites are matched by index, so uniqueNames() has to give one name for each site in the
// order of the scopes. The pointer returned belongs to the caller's list.
const HugoSite* PostsController::siteIn(const PostsRules::Sites& scopes, const QString& name) const
{
    const QStringList names = PostsRules::uniqueNames(scopes);
    for (qsizetype at = 0; at < names.size(); ++at)
        if (names[at] == name) return scopes[size_t(at)];
    return nullptr;
}

std::optional<HugoSite> PostsController::site(const QString& name) const
{
    const SiteList list = siteList();
    if (const HugoSite* found = siteIn(scopeOf(list.sites), name)) return *found;
    return std::nullopt;
}

// Finds the scope under which a refusal about this file can be shown. A file whose site is outside
// the current scopes gives nothing.
std::optional<QString> PostsController::scopeForRefusal(const RootPath& file) const
{
    const SiteList list = siteList();
    const PostsRules::Sites scopes = scopeOf(list.sites);
    const QStringList names = PostsRules::uniqueNames(scopes);
    for (size_t at = 0; at < scopes.size(); ++at)
        for (const Post& post : scopes[at]->posts)
            if (samePath(post.file, file)) return names[qsizetype(at)];
    return std::nullopt;
}

void PostsController::toggleComposing(const HugoSite& site)
{
    // An old refusal is dropped whether composing starts or stops. Only one site can be composing,
    // so asking for another moves it there, and asking for the same one closes it.
    m_refusal.reset();
    if (m_composing == site.ref)
        m_composing.reset();
    else
        m_composing = site.ref;
    emit changed();
}

// --- Post page ---

std::optional<std::pair<const Post*, const HugoSite*>> PostsController::detailIn(
    const PostsRules::Sites& scopes) const
{
    // Finds the open post again in the current snapshot by its file, so a changed title or date
    // shows up without storing the detail anew. A post that was removed, or whose site left the
    // scopes, gives nothing. The pointers are valid only while the caller holds its SiteList.
    if (!m_detail) return std::nullopt;
    for (const HugoSite* site : scopes)
        for (const Post& post : site->posts)
            if (samePath(post.file, m_detail->file)) return std::pair{&post, site};
    return std::nullopt;
}

std::optional<PostsController::DetailPost> PostsController::detailPost() const
{
    const SiteList list = siteList();
    if (const auto open = detailIn(scopeOf(list.sites)))
        return DetailPost{*open->first, *open->second};
    return std::nullopt;
}

// Answers only when the scope being left is the open post's title. The stored origin is used if it
// can still be reached; if its site has since been hidden or renamed, the way back leads to the
// post's own site.
std::optional<QString> PostsController::back(const QString& from) const
{
    if (!m_detail) return std::nullopt;
    const auto open = detailPost();
    if (!open || open->post.title != from) return std::nullopt;
    if (m_detail->from == allSites || scopeNames().contains(m_detail->from)) return m_detail->from;
    return open->site.name;
}

// Moving to the open post's own title is not leaving it. Any other scope clears the detail, as
// does a post that can no longer be found.
void PostsController::left(const QString& to)
{
    if (!m_detail) return;
    if (const auto open = detailPost(); open && open->post.title == to) return;
    setDetail(std::nullopt);
}

// Returns the title because that is the scope name the page goes by; the caller sets it as the
// scope.
QString PostsController::openPost(const Post& post, const QString& from)
{
    setDetail(Detail{post.file, from});
    return post.title;
}

// --- Posts of a scope ---

const std::vector<SearchQuery::Haystack>& PostsController::haystacks(const HugoSite& site) const
{
    // Only title, section and note are compared, so a post whose date or draft state alone changed
    // keeps its haystack.
    const auto same = [](const Hay& hay, const Post& post) {
        return hay.title == post.title && hay.section == post.section && hay.note == post.note;
    };
    SiteHays& kept = m_siteHaystacks[site.ref];
    // The usual case between keystrokes: the site's posts read the same in the same order, and the
    // kept list goes back without building anything. The result runs parallel to site.posts, index
    // for index.
    if (kept.posts.size() == site.posts.size() && std::ranges::equal(kept.posts, site.posts, same))
        return kept.haystacks;
    SiteHays made;
    made.posts.reserve(site.posts.size());
    made.haystacks.reserve(site.posts.size());
    for (size_t at = 0; at < site.posts.size(); ++at) {
        const Post& post = site.posts[at];
        // Posts that kept their position are taken from the previous list. One new post at the
        // front shifts all the others, and those are then found by file in m_haystacks below.
        if (at < kept.posts.size() && same(kept.posts[at], post)) {
            made.posts.push_back(kept.posts[at]);
            made.haystacks.push_back(kept.haystacks[at]);
            continue;
        }
        Hay& hay = m_haystacks[post.file];
        // Empty bytes mark an entry that the lookup has just created, which must be filled even if
        // its other fields happen to match.
        if (hay.haystack.bytes.isEmpty() || !same(hay, post))
            hay = Hay{post.title, post.section, post.note, PostsRules::haystack(post)};
        made.posts.push_back(Hay{post.title, post.section, post.note, {}});
        made.haystacks.push_back(hay.haystack);
    }
    kept = std::move(made);
    return kept.haystacks;
}

std::vector<Post> PostsController::visiblePosts(const QString& scope, const QString& query) const
{
    const SiteList list = siteList();
    const PostsRules::Sites scopes = scopeOf(list.sites);
    // The open post's title is tried before the site names, and the query is not applied to it:
    // the page shows that one post whatever is typed.
    if (const auto open = detailIn(scopes); open && open->first->title == scope)
        return {*open->first};
    const auto haystacksOf =
        [this](const HugoSite& site) -> const std::vector<SearchQuery::Haystack>& {
        return haystacks(site);
    };
    if (const HugoSite* one = siteIn(scopes, scope))
        return PostsRules::matching(*one, SearchQuery(query), haystacksOf);
    // A scope that is neither the open post nor a site, "All sites" among them, gets the posts of
    // the shown sites together.
    return PostsRules::allSitesPosts(shownOf(list.sites), query, haystacksOf);
}

// --- Addresses ---

std::optional<QUrl> PostsController::url(const RootPath& path) const
{
    const auto root = m_library.url(path.root);
    if (!root) return std::nullopt;
    // An empty path means the root itself. Returning early avoids adding a slash to it.
    if (path.path.isEmpty()) return root;
    QString folder = root->toLocalFile();
    if (!folder.endsWith(u'/')) folder += u'/';
    return QUrl::fromLocalFile(folder + path.path);
}

int PostsController::builtChanges(const HugoSite& site) const
{
    return m_library.builtChanges(site.ref);
}

// Built means that the output file is on disk now, so the answer can change without a new
// snapshot.
bool PostsController::isBuilt(const Post& post, const HugoSite& site) const
{
    const auto path = builtPath(post, site);
    return path && QFileInfo::exists(*path);
}

std::optional<QUrl> PostsController::liveURL(const Post& post, const HugoSite& site) const
{
    // A post has a live address only if its site has a base and its page has been built.
    if (!site.baseURL || !isBuilt(post, site)) return std::nullopt;
    if (post.pagePath.isEmpty()) return site.baseURL;
    QString base = site.baseURL->toString();
    if (!base.endsWith(u'/')) base += u'/';
    // Exactly one slash must join the two parts: a base ending in "/blog" and a page path
    // "/posts/a/" give "/blog/posts/a/".
    QString page = post.pagePath;
    while (page.startsWith(u'/')) page.remove(0, 1);
    return QUrl(base + page);
}

QString PostsController::today() const
{
    // The day is taken in the calendar's time zone, not the machine's. Around midnight the two can
    // differ by a date.
    const QDate day = m_clock.now().toTimeZone(m_calendar.timeZone).date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString PostsController::shownPath(const QString& path) const
{
    // With home "/home/me", "/home/me/blog" becomes "~/blog", while "/home/me2" stays whole
    // because the prefix must end at a slash.
    const QString home = m_system.home.isEmpty() ? QDir::homePath() : m_system.home;
    if (path == home) return u"~"_s;
    if (path.startsWith(home + u'/')) return u"~"_s + path.mid(home.size());
    return path;
}

bool PostsController::exists(const RootPath& path) const
{
    const auto at = url(path);
    return at && QFileInfo::exists(at->toLocalFile());
}

// --- Drafts in progress ---

std::optional<PostsController::Draft> PostsController::draftInProgress(
    const std::optional<RootPath>& within, const QDateTime& now) const
{
    // A stale limit of 7 days puts the start 604800 seconds before now, and a draft changed
    // exactly then still counts. The widening to qint64 keeps the product from overflowing an int.
    const QDateTime start = now.addSecs(-qint64(m_preferences.staleDays()) * 86400);
    const std::optional<QString> folder =
        within ? std::optional<QString>(m_library.folder(*within)) : std::nullopt;
    // The newest is found by pointing into the snapshot and only it is made into a draft: the
    // Today page asks on every redraw, and a site of thousands of posts copied once for each of
    // its drafts cost the page tens of milliseconds.
    const SiteList list = siteList();
    const Post* bestPost = nullptr;
    const HugoSite* bestSite = nullptr;
    const WrittenDoc* bestDoc = nullptr;
    std::optional<QDateTime> newest;
    // Undated drafts never qualify. The comparison is strict, so of two equally new drafts the
    // first one met wins, and posts are met before shelf documents.
    const auto newer = [&](const std::optional<QDateTime>& modified) {
        return modified && *modified >= start && (!newest || *modified > *newest);
    };
    for (const HugoSite* site : shownOf(list.sites)) {
        if (!insideFolder(folderKey(*site), folder)) continue;
        for (const Post& post : site->posts)
            if (post.isDraft && newer(post.modified)) {
                bestPost = &post;
                bestSite = site;
                newest = post.modified;
            }
    }
    for (const Shelf& shelf : keptShelves()) {
        if (!insideFolder(m_library.folder(shelf.ref), folder)) continue;
        for (const WrittenDoc& doc : shelf.docs)
            if (doc.isDraft && newer(doc.modified)) {
                bestDoc = &doc;
                newest = doc.modified;
            }
    }
    // A document is set only when it beat the newest post found earlier, so it goes first. Both
    // pointers may be filled here, and testing the post first would return the older draft.
    if (bestDoc) return Draft{Draft::Kind::note, {}, {}, *bestDoc};
    if (bestPost) return Draft{Draft::Kind::post, *bestPost, *bestSite, {}};
    return std::nullopt;
}

namespace {

// The groups made of each source's group, in source order, without the empty ones, sorted by
// their newest draft (a post without a date as the distant past), newest first; equal dates
// keep source order.
template <typename Make>
std::vector<PostsController::DraftGroup> sortedGroups(
    const std::vector<PostsController::DraftGroup>& sources, Make make)
{
    std::vector<PostsController::DraftGroup> groups;
    groups.reserve(sources.size());
    for (const PostsController::DraftGroup& source : sources) {
        PostsController::DraftGroup made = make(source);
        if (!made.drafts.empty()) groups.push_back(std::move(made));
    }
    // Reads the front draft as the group's newest, so make must return drafts newest first. Empty
    // groups were dropped above, which is what makes front() valid.
    std::ranges::stable_sort(
        groups, std::greater<>(), [](const PostsController::DraftGroup& group) {
            const auto modified = group.drafts.front().modified();
            return modified ? modified->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        });
    return groups;
}

}  // namespace

// Works in two stages: the groups of all drafts are kept for the snapshot, scope and sources, and
// the cut by date is kept on top of them. The reference returned points into that store and holds
// only until a later call rebuilds it, so a caller that needs the groups longer must copy them.
const std::vector<PostsController::DraftGroup>& PostsController::allDrafts(
    const std::optional<RootPath>& within, const std::optional<QDateTime>& before) const
{
    // A post without a date sorts as the distant past.
    const auto changed = [](const Draft& draft) {
        const auto modified = draft.modified();
        return modified ? modified->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    const SiteList list = siteList();
    const PostsRules::Sites shown = shownOf(list.sites);
    const std::vector<Shelf>& shelved = keptShelves();
    std::vector<RootPath> sites;
    sites.reserve(shown.size());
    for (const HugoSite* site : shown) sites.push_back(site->ref);
    std::vector<RootPath> shelfRefs;
    shelfRefs.reserve(shelved.size());
    for (const Shelf& shelf : shelved) shelfRefs.push_back(shelf.ref);

    // A snapshot is never changed once made: the same one with the same scope and sources has
    // the same drafts.
    KeptDrafts& kept = m_keptDrafts;
    // The test for no snapshot is needed: an expired weak pointer locks to null, which would equal
    // a null snapshot and let old groups pass as current.
    if (!list.snapshot || kept.snapshot.lock() != list.snapshot || kept.within != within ||
        kept.sites != sites || kept.shelves != shelfRefs) {
        const std::optional<QString> folder =
            within ? std::optional<QString>(m_library.folder(*within)) : std::nullopt;
        std::vector<DraftGroup> groups;
        const auto add = [&](QString name, std::vector<Draft> drafts) {
            if (drafts.empty()) return;
            // The date cut and sortedGroups() both depend on this newest-first order within a
            // group.
            std::ranges::stable_sort(drafts, std::greater<>(), changed);
            groups.push_back(DraftGroup{std::move(name), std::move(drafts)});
        };
        for (const HugoSite* site : shown) {
            if (!insideFolder(folderKey(*site), folder)) continue;
            // Each draft keeps its site without the site's posts: a site of thousands of posts
            // is not copied once for each of its drafts.
            HugoSite bare = *site;
            bare.posts.clear();
            std::vector<Draft> drafts;
            for (const Post& post : site->posts)
                if (post.isDraft) drafts.push_back(Draft{Draft::Kind::post, post, bare, {}});
            add(site->name, std::move(drafts));
        }
        for (const Shelf& shelf : shelved) {
            if (!insideFolder(m_library.folder(shelf.ref), folder)) continue;
            std::vector<Draft> drafts;
            for (const WrittenDoc& doc : shelf.docs)
                if (doc.isDraft) drafts.push_back(Draft{Draft::Kind::note, {}, {}, doc});
            add(shelf.name, std::move(drafts));
        }
        // Dates from all groups in one sorted list, used below to tell whether a new cut can
        // differ from the last. Undated drafts are left out because they survive any cut.
        std::vector<qint64> times;
        for (const DraftGroup& group : groups)
            for (const Draft& draft : group.drafts)
                if (const auto modified = draft.modified())
                    times.push_back(modified->toMSecsSinceEpoch());
        std::ranges::sort(times);
        // Replacing the whole record also clears the last cut and its date, so a cut made from
        // older groups cannot be returned.
        kept = KeptDrafts{list.snapshot,
                          within,
                          std::move(sites),
                          std::move(shelfRefs),
                          std::move(groups),
                          {},
                          std::move(times),
                          std::nullopt,
                          {}};
        kept.sorted = sortedGroups(kept.groups, [](const DraftGroup& group) {
            return DraftGroup{group.name, group.drafts};
        });
    }
    if (!before) return kept.sorted;
    if (kept.cutAt) {
        // The cut keeps what changed strictly earlier: it moves nothing while no change date
        // lies in [earlier, later).
        const qint64 from = std::min(kept.cutAt->toMSecsSinceEpoch(), before->toMSecsSinceEpoch());
        const qint64 to = std::max(kept.cutAt->toMSecsSinceEpoch(), before->toMSecsSinceEpoch());
        // With dates 50, 150 and 300 and a last cut at 100, a cut at 140 finds 150 as the first
        // date from 100 on, which is not below 140, so the kept cut stands. A cut at 200 has 150
        // in between and is made again.
        const auto at = std::ranges::lower_bound(kept.times, from);
        if (at == kept.times.end() || *at >= to) return kept.cut;
    }

    kept.cutAt = before;
    // The groups are sorted again after cutting, since losing its newest drafts can move a group
    // behind another; a group left with none disappears.
    kept.cut = sortedGroups(kept.groups, [&](const DraftGroup& group) {
        // Newest first with the undated last: what the cut keeps is the tail from the first
        // draft changed before it.
        const auto from = std::ranges::find_if(group.drafts, [&](const Draft& draft) {
            const auto modified = draft.modified();
            return !modified || *modified < *before;
        });
        return DraftGroup{group.name, std::vector<Draft>(from, group.drafts.end())};
    });
    return kept.cut;
}

void PostsController::open(const Draft& draft, PanelState& state)
{
    // A document opens outside the panel through the system hook, if one is set, and the panel
    // stays where it is.
    if (draft.kind == Draft::Kind::note) {
        if (m_system.openFile) m_system.openFile(draft.doc.file);
        return;
    }
    state.setTab(PanelState::Tab::posts);
    // The scope is read before it is replaced, since it becomes the place that back() returns to.
    const QString from = state.scope(PanelState::Tab::posts);
    state.setScope(openPost(draft.post, from));
}

// Looks at the newest draft in progress alone. When that one has rolled off or was squashed the
// answer is nothing, not the next newest.
std::optional<PostsController::Draft> PostsController::todayDraft(
    const std::optional<RootPath>& within, const QDateTime& now) const
{
    auto draft = draftInProgress(within, now);
    if (!draft || !draft->modified()) return std::nullopt;
    if (PostsRules::rollOff(*draft->modified(), m_calendar) <= now) return std::nullopt;
    // Squashing holds for the version that was dismissed: a stored time of 2.5 hides a draft
    // changed at 2500 ms, and an edit at 3000 ms brings it back.
    const auto squashed = m_squashedDrafts.constFind(draft->key());
    if (squashed != m_squashedDrafts.constEnd() &&
        *squashed >= double(draft->modified()->toMSecsSinceEpoch()) / 1000.0)
        return std::nullopt;
    return draft;
}

void PostsController::squashDraft(const Draft& draft)
{
    const auto modified = draft.modified();
    // An undated draft cannot be squashed, as there would be no time to compare a later edit with.
    if (!modified) return;
    m_squashedDrafts = PostsRules::squashing(m_squashedDrafts, draft.key(),
                                             double(modified->toMSecsSinceEpoch()) / 1000.0);
    storeSquashed();
    emit changed();
}

void PostsController::unsquashDraft(const RootPath& file)
{
    m_squashedDrafts.remove(file.root + u'|' + file.path);
    storeSquashed();
    emit changed();
}

std::optional<TodaySquash::Draft> PostsController::squashingToday()
{
    const auto draft = todayDraft(std::nullopt, m_clock.now());
    if (!draft) return std::nullopt;
    // The callbacks may be run after this controller is gone, so they check a guarded pointer. The
    // first one keeps the draft as it was shown, so an edit made in the meantime is not squashed
    // along with it.
    QPointer<PostsController> self(this);
    return TodaySquash::Draft{draft->file(),
                              [self, shown = *draft] {
                                  if (self) self->squashDraft(shown);
                              },
                              [self](const RootPath& file) {
                                  if (self) self->unsquashDraft(file);
                              }};
}

// --- Writing shelves ---

std::vector<PostsController::Shelf> PostsController::shelves() const
{
    return keptShelves();
}

// The reference returned is good until a call finds a new snapshot or a different list of projects
// and replaces the shelves. Without a snapshot a shared empty list is returned and the kept
// shelves are left alone.
const std::vector<PostsController::Shelf>& PostsController::keptShelves() const
{
    static const std::vector<Shelf> none;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return none;
    std::vector<std::pair<QString, RootPath>> projects;
    for (const auto& [name, scope] : m_tasks.scopes())
        if (scope.kind == TaskList::Scope::Kind::project)
            projects.emplace_back(name, scope.project);
    // A snapshot is never changed once made, so the same one with the same projects has the
    // same shelves.
    if (m_keptShelves.snapshot.lock() == snapshot && m_keptShelves.projects == projects)
        return m_keptShelves.shelves;
    // The documents copied out on the pool are taken as they are, each once.
    QHash<RootPath, std::vector<WrittenDoc>> warmed;
    // Warmed documents count only if they were made from this very snapshot; otherwise each
    // project's documents are fetched in the loop below.
    if (m_warmDocs && m_warmDocs->snapshot.lock() == snapshot) warmed = std::move(m_warmDocs->docs);
    std::vector<Shelf> found;
    for (const auto& [name, project] : projects) {
        std::vector<WrittenDoc> docs;
        if (const auto made = warmed.find(project); made != warmed.end()) {
            docs = std::move(*made);
            warmed.erase(made);
        } else {
            docs = Writing::docs(project, *snapshot);
        }
        // A project without documents gets no shelf.
        if (!docs.empty()) found.push_back(Shelf{project, name, std::move(docs)});
    }
    // Warmed documents are dropped whether they matched or not: their contents have been moved
    // out, or they belong to another snapshot.
    m_warmDocs.reset();
    // The shelves of the snapshot before hold every project's documents: let go of on the pool.
    auto before = std::make_shared<KeptShelves>(
        std::exchange(m_keptShelves, KeptShelves{snapshot, std::move(projects), std::move(found)}));
    // The old shelves and the warmed documents that no project claimed are moved into the task, so
    // the cost of freeing them does not fall on the caller.
    WorkPool::instance()->start([before = std::move(before), unused = std::move(warmed)]() mutable {
        before.reset();
        unused.clear();
    });
    return m_keptShelves.shelves;
}

// Works in two steps. The outer function copies a snapshot's documents out and touches no member
// of the controller; the function it returns hands them over and does nothing if the controller is
// gone. A null snapshot gives an empty function, so the caller must test it before calling.
std::function<std::function<void()>(const PostsLibrary::Snapshot&)> PostsController::warm()
{
    QPointer<PostsController> self(this);
    return [self](const PostsLibrary::Snapshot& snapshot) -> std::function<void()> {
        if (!snapshot) return {};
        auto warmed = std::make_shared<WarmDocs>();
        warmed->snapshot = snapshot;
        const auto& every = Writing::all(*snapshot);
        for (auto project = every.cbegin(); project != every.cend(); ++project)
            warmed->docs.insert(project.key(), project.value().toVector());
        return [self, warmed] {
            if (self) self->m_warmDocs = std::move(*warmed);
        };
    };
}

std::optional<PostsController::Shelf> PostsController::shelf(const RootPath& project) const
{
    for (const Shelf& one : keptShelves())
        if (samePath(one.ref, project)) return one;
    return std::nullopt;
}

// A quiet project's shelf is left out of the combined list unless a search is on or it holds at
// least one draft.
std::vector<PostsController::Shelf> PostsController::shelvesInAll(bool searching) const
{
    const QSet<RootPath> quiet = m_tasks.quietProjects();
    std::vector<Shelf> kept;
    for (const Shelf& one : keptShelves())
        if (searching || quiet.isEmpty() || !quiet.contains(one.ref) ||
            std::ranges::any_of(one.docs, &WrittenDoc::isDraft))
            kept.push_back(one);
    return kept;
}

// Splits the sites nested directly in this folder into those already shown and those that could
// be. Sites without posts are in neither list.
PostsController::NestedSites PostsController::nestedSites(const RootPath& folder) const
{
    const SiteList list = siteList();
    NestedSites split;
    for (const HugoSite* site : list.sites) {
        if (!site->nestedIn || *site->nestedIn != folder || site->posts.empty()) continue;
        (isShown(*site) ? split.shown : split.offered).push_back(*site);
    }
    return split;
}

// A site in scope goes by its unique name. A folder that is no site itself goes by its project's
// scope name, but only if it has a shelf or nested sites with posts to show there.
std::optional<QString> PostsController::scopeName(const RootPath& folder) const
{
    const SiteList list = siteList();
    const PostsRules::Sites scopes = scopeOf(list.sites);
    const QStringList names = PostsRules::uniqueNames(scopes);
    for (size_t at = 0; at < scopes.size(); ++at)
        if (scopes[at]->ref == folder) return names[qsizetype(at)];
    // A hidden or out-of-scope site has no scope name.
    for (const HugoSite* site : list.sites)
        if (site->ref == folder) return std::nullopt;
    const NestedSites nested = nestedSites(folder);
    if (shelf(folder) || !nested.shown.empty() || !nested.offered.empty())
        return m_tasks.scopeName(folder);
    return std::nullopt;
}

std::optional<RootPath> PostsController::project(const QString& name) const
{
    // Site names go before project names.
    if (site(name)) return std::nullopt;
    return m_tasks.project(name);
}

void PostsController::copy(const WrittenDoc& doc, const Shelf& shelf)
{
    const auto at = url(doc.file);
    // If the root cannot be resolved to a folder, the path relative to the root is copied in place
    // of the full one.
    const QString path = at ? shownPath(at->toLocalFile()) : doc.file.path;
    if (m_system.copy) m_system.copy(CopyText::filed(path, shelf.name));
}

}  // namespace quorlen
