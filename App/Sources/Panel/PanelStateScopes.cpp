// What each tab is limited to and what it is called, and the operations that move the panel to
// another scope, narrowing or detail page.
#include "Panel/PanelState.h"

using namespace Qt::StringLiterals;

namespace quorlen {

// The picked folder comes first. A title-only pick is looked up anew on every call, under its own
// kind and then among the tasks, so it takes effect once placeOf() knows the title.
std::optional<RootPath> PanelState::pick() const
{
    if (m_picked) return m_picked;
    if (!m_legacyPick) return std::nullopt;
    if (auto place = placeOf(m_legacyPick->kind, m_legacyPick->name)) return place;
    return placeOf(TabKind::tasks, m_legacyPick->name);
}

// The first name found for the folder, asked in the order tasks, posts, clipboard. If no tab knows
// the folder there is none, and scope() and onBoard() then act as if nothing were picked.
std::optional<QString> PanelState::pickName() const
{
    const auto picked = pick();
    if (!picked) return std::nullopt;
    for (TabKind kind : {TabKind::tasks, TabKind::posts, TabKind::clipboard})
        if (auto name = scopeAt(kind, *picked)) return name;
    return std::nullopt;
}

// Prefers this tab's own name for the folder and falls back to another tab's: a folder known only
// as a task scope still titles the Posts tab.
std::optional<QString> PanelState::pickedScopeName(TabKind tabKind) const
{
    const auto picked = pick();
    if (!picked) return std::nullopt;
    const auto name = pickName();
    if (!name) return std::nullopt;
    if (auto own = scopeAt(tabKind, *picked)) return own;
    return name;
}

// Uses the titles allsTab() maps back to a tab, hence "All sites" here and not the "All posts" of
// allTitle(). Today has one title whatever is picked.
QString PanelState::scope(Tab of) const
{
    switch (of) {
        case Tab::today:
            return u"Today"_s;
        case Tab::posts:
            if (auto detail = postsDetailInView()) return *detail;
            if (auto name = pickedScopeName(TabKind::posts)) return *name;
            return u"All sites"_s;
        case Tab::tasks:
            if (auto name = pickedScopeName(TabKind::tasks)) return *name;
            return u"All tasks"_s;
        case Tab::clipboard:
            if (auto name = pickedScopeName(TabKind::clipboard)) return *name;
            return u"All copies"_s;
    }
    return u"Today"_s;
}

std::optional<RootPath> PanelState::cardProject() const
{
    if (m_focusDetail || postsDetailInView() || !m_query.isEmpty()) return std::nullopt;
    const auto picked = pick();
    if (!picked || !pickName()) return std::nullopt;
    return picked;
}

// True when another tab knows the picked folder but the current one does not.
bool PanelState::pickMissing() const
{
    if (m_tab == Tab::today || postsDetailInView() || m_focusDetail) return false;
    const auto picked = pick();
    if (!picked || !pickName()) return false;
    return !scopeAt(kind(m_tab), *picked);
}

// Tests pickName() and not pick(), so a picked folder that no tab knows does not hide the board.
bool PanelState::onBoard() const
{
    return m_tab == Tab::today && m_todayShow == TodayShow::projects && !pickName();
}

bool PanelState::showsList() const
{
    return m_tab == Tab::tasks || (m_tab == Tab::today && !onBoard());
}

std::optional<ShowFile> PanelState::listFile() const
{
    return m_tab == Tab::tasks ? m_fileChoice : std::nullopt;
}

// The kind filter counts only on the Tasks tab with no file or snoozed choice; in every other case
// tasks and ideas both pass.
bool PanelState::showsTasks() const
{
    if (m_tab != Tab::tasks || m_fileChoice || m_snoozedChoice) return true;
    return m_filters.contains(Filter::tasks);
}

bool PanelState::showsIdeas() const
{
    if (m_tab != Tab::tasks || m_fileChoice || m_snoozedChoice) return true;
    return m_filters.contains(Filter::ideas);
}

bool PanelState::showsSnoozed() const
{
    if (m_tab == Tab::tasks) return m_snoozedChoice;
    if (m_tab == Tab::today) return m_todayShow == TodayShow::snoozed;
    return false;
}

bool PanelState::isNarrowed() const
{
    switch (m_tab) {
        case Tab::tasks:
            return m_fileChoice || m_snoozedChoice ||
                   m_filters != QSet<Filter>{Filter::tasks, Filter::ideas};
        case Tab::posts:
            return m_postsShow != PostsShow::both;
        case Tab::clipboard:
            return m_clipShow != ClipShow::all;
        case Tab::today:
            // The projects board is not a narrowing, so showAll() leaves it in place and returns
            // false.
            return m_todayShow != TodayShow::all && m_todayShow != TodayShow::projects;
    }
    return false;
}

// The stored detail only tells that one is open; the title comes from detailTitle() and must have
// a site by detailSite(). Otherwise the Posts tab acts as if no detail were open.
std::optional<QString> PanelState::postsDetailInView() const
{
    if (!m_postsDetail) return std::nullopt;
    const auto title = detailTitle();
    if (!title || !detailSite(*title)) return std::nullopt;
    return title;
}

QString PanelState::allTitle(Tab of) const
{
    switch (of) {
        case Tab::today:
            return u"All today"_s;
        case Tab::tasks:
            return u"All tasks"_s;
        case Tab::posts:
            return u"All posts"_s;
        case Tab::clipboard:
            return u"All copies"_s;
    }
    return u"All today"_s;
}

// Goes from the most specific to the least: focus detail, post, projects board, then the pick or
// "all" title with a suffix for the narrowing.
PanelState::TitleParts PanelState::titleParts() const
{
    if (m_focusDetail) return {*m_focusDetail, u"Focus"_s};
    if (m_tab == Tab::posts)
        if (auto site = detailSite(scope(Tab::posts))) return {*site, u"Post"_s};
    if (onBoard()) return {u"All projects"_s, std::nullopt};

    TitleParts parts{pickName().value_or(allTitle(m_tab)), std::nullopt};
    switch (m_tab) {
        case Tab::tasks:
            if (m_fileChoice)
                parts.suffix = quorlen::title(*m_fileChoice);
            else if (m_snoozedChoice)
                parts.suffix = u"Snoozed"_s;
            else if (m_filters.size() == 1)
                parts.suffix = m_filters.contains(Filter::tasks) ? u"Tasks"_s : u"Ideas"_s;
            break;
        case Tab::posts: {
            // Indexed by the enum's value, so the order must follow PostsShow: live is 3 and gives
            // "Live". The empty first entry fills the place of both, which gets no suffix. The
            // tables below work the same way.
            static const QString suffixes[] = {
                {}, u"Docs"_s, u"Drafts"_s, u"Live"_s, u"Published"_s};
            if (m_postsShow != PostsShow::both)
                parts.suffix = suffixes[static_cast<int>(m_postsShow)];
            break;
        }
        case Tab::clipboard: {
            static const QString suffixes[] = {{}, u"Q&A"_s, u"Links"_s, u"Saved"_s};
            if (m_clipShow != ClipShow::all) parts.suffix = suffixes[static_cast<int>(m_clipShow)];
            break;
        }
        case Tab::today: {
            static const QString suffixes[] = {{},         u"Top"_s,     u"Drafts"_s,  u"New"_s,
                                               u"Stale"_s, u"Snoozed"_s, u"Projects"_s};
            if (m_todayShow != TodayShow::all)
                parts.suffix = suffixes[static_cast<int>(m_todayShow)];
            break;
        }
    }
    return parts;
}

QString PanelState::title() const
{
    const TitleParts parts = titleParts();
    return parts.suffix ? parts.name + u" \u00B7 "_s + *parts.suffix : parts.name;
}

// With a focus detail open the title is only a label, since goBack() closes the detail without
// using it. Otherwise only the Posts tab has a way back, and a saved view goes before postsBack().
std::optional<QString> PanelState::backScope() const
{
    if (m_focusDetail) {
        if (m_tab == Tab::today) return u"All today"_s;
        return pickName().value_or(allTitle(m_tab));
    }
    if (m_tab != Tab::posts) return std::nullopt;
    if (m_serverReturn) return m_serverReturn->title;
    return postsBack(scope(Tab::posts));
}

void PanelState::pick(const std::optional<RootPath>& folder)
{
    setLegacyPick(std::nullopt);
    setServerReturn(std::nullopt);
    // Taken after the title-only pick is gone and before setTodayShow() runs, as onBoard() depends
    // on both.
    const bool wasOnBoard = onBoard();
    if (wasOnBoard) {
        endSearch();
        if (!folder) setTodayShow(TodayShow::all);
    }
    // Also drops a projects choice left on the Today tab while another tab is shown.
    if (folder && (m_todayShow == TodayShow::projects || wasOnBoard)) setTodayShow(TodayShow::all);
    setPostsDetail(std::nullopt);
    setFocusDetail(std::nullopt);
    // Picking the same folder again still closes the detail pages above, but the view counts as
    // left only if the board was showing.
    if (folder == m_picked) {
        if (wasOnBoard) leaveView();
        return;
    }
    animated([&] { setPicked(folder); });
    leaveView();
}

// Tries the title in a fixed order: the board, an "all" title, a post when on the Posts tab, then
// a folder. Only the first two can switch tabs.
void PanelState::setScope(const QString& name)
{
    setFocusDetail(std::nullopt);
    setServerReturn(std::nullopt);
    if (name == u"All projects"_s) {
        setTab(Tab::today);
        // The pick has to go first, because show() refuses the board while a folder is picked.
        pick(std::nullopt);
        show(TodayShow::projects);
        return;
    }
    if (const auto all = allsTab(name)) {
        setTab(*all);
        pick(std::nullopt);
        return;
    }
    if (m_tab == Tab::posts && detailSite(name)) {
        animated([&] { setPostsDetail(name); });
        leaveView();
        return;
    }
    auto found = placeOf(kind(m_tab), name);
    if (!found) found = placeOf(TabKind::tasks, name);
    if (found) {
        pick(found);
        return;
    }
    // The title has no known folder yet. The old pick must be cleared, since pick() would prefer
    // it over the title.
    setPicked(std::nullopt);
    setLegacyPick(LegacyPick{.kind = kind(m_tab), .name = name});
    leaveView();
}

void PanelState::show(TodayShow value)
{
    if (value == m_todayShow || (value == TodayShow::projects && pick())) return;
    setTodayShow(value);
    leaveView();
}

void PanelState::show(const QSet<Filter>& value)
{
    if (value.isEmpty()) return;
    // Equal filters still go on when a file or snoozed choice is set, because that choice must be
    // cleared. showAll() relies on this to leave the snoozed list when both filters are already
    // on.
    if (value == m_filters && !m_fileChoice && !m_snoozedChoice) return;
    setFilters(value);
    setFileChoice(std::nullopt);
    setSnoozedChoice(false);
    leaveView();
}

void PanelState::show(ShowFile file)
{
    if (m_fileChoice == file) return;
    setFileChoice(file);
    setSnoozedChoice(false);
    leaveView();
}

void PanelState::showSnoozed()
{
    if (m_snoozedChoice) return;
    setSnoozedChoice(true);
    setFileChoice(std::nullopt);
    leaveView();
}

bool PanelState::showAll()
{
    if (!isNarrowed()) return false;
    switch (m_tab) {
        case Tab::tasks:
            show(QSet<Filter>{Filter::tasks, Filter::ideas});
            break;
        case Tab::posts:
            setPostsShow(PostsShow::both);
            // The plain setter does not end the view, unlike the show() calls used for Tasks and
            // Today.
            leaveView();
            break;
        case Tab::clipboard:
            setClipShow(ClipShow::all);
            leaveView();
            break;
        case Tab::today:
            show(TodayShow::all);
            break;
    }
    return true;
}

void PanelState::openFocusDetail(const QString& name)
{
    animated([&] { setFocusDetail(name); });
}

bool PanelState::closeFocusDetail()
{
    if (!m_focusDetail) return false;
    animated([&] { setFocusDetail(std::nullopt); });
    return true;
}

// Goes back one level a call: the focus detail, then the view saved by showServerDetails(), then
// the scope above.
void PanelState::goBack()
{
    if (closeFocusDetail()) return;
    if (m_tab == Tab::posts && m_serverReturn) {
        // A copy: coming back clears the saved return first.
        const ServerReturn saved = *m_serverReturn;
        comeBack(saved);
        return;
    }
    if (const auto back = backScope()) setScope(*back);
}

void PanelState::showServerDetails(const QString& site, const RootPath& ref)
{
    // If the site's own page is already in view, only a new request is made and an earlier saved
    // return is kept.
    const bool showing =
        m_tab == Tab::posts && !m_focusDetail && !postsDetailInView() && scope(Tab::posts) == site;
    if (!showing) {
        // Taken before the steps below, which close the details and can replace the pick.
        const ServerReturn saved{.tab = m_tab,
                                 .picked = m_picked,
                                 .legacyPick = m_legacyPick,
                                 .postsDetail = m_postsDetail,
                                 .focusDetail = m_focusDetail,
                                 .todayShow = m_todayShow,
                                 .title = title()};
        endSearch();
        setTab(Tab::posts);
        setScope(site);
        // Set last, because setTab() and setScope() clear the saved return.
        setServerReturn(saved);
    }
    // A waiting request with id 3 is replaced by one with id 4, so even the same site counts as
    // changed and is announced. Once a request is taken, the next starts at 1, which differs from
    // none.
    const int id = m_serverDetailsAsk ? m_serverDetailsAsk->id : 0;
    setServerDetailsAsk(ServerDetailsAsk{.site = ref, .id = id + 1});
}

// A request is handed out once: the matching site clears it, another site leaves it waiting.
bool PanelState::takeServerDetails(const RootPath& site)
{
    if (!m_serverDetailsAsk || m_serverDetailsAsk->site != site) return false;
    setServerDetailsAsk(std::nullopt);
    return true;
}

void PanelState::comeBack(const ServerReturn& saved)
{
    // Needed because setTab() returns early, clearing nothing, when the saved tab is Posts, the
    // one already shown.
    setServerReturn(std::nullopt);
    // Goes before the details, because a real change of tab closes the focus detail restored
    // below.
    setTab(saved.tab);
    setLegacyPick(saved.legacyPick);
    setPostsDetail(saved.postsDetail);
    setTodayShow(saved.todayShow);
    animated([&] {
        setPicked(saved.picked);
        setFocusDetail(saved.focusDetail);
    });
    leaveView();
}

// Goes through the setters, so changed values are announced and the stored choices become the
// defaults. Folded info, the window flags and a waiting server request stay as they are.
void PanelState::reset()
{
    setTab(Tab::today);
    setPicked(std::nullopt);
    setLegacyPick(std::nullopt);
    setPostsDetail(std::nullopt);
    setFocusDetail(std::nullopt);
    setServerReturn(std::nullopt);
    setFilters({Filter::tasks, Filter::ideas});
    setFileChoice(std::nullopt);
    setSnoozedChoice(false);
    setPostsShow(PostsShow::both);
    setClipShow(ClipShow::all);
    setProjectCardOpen(false);
    setTodayShow(TodayShow::all);
    setBarShown(true);
}

}  // namespace quorlen
