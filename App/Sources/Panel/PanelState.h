#pragma once

#include "Panel/DockedFrame.h"
#include "Panel/Motion.h"
#include "Paths/RootPath.h"
#include "Projects/PickerEntry.h"
#include "Settings/SettingsTab.h"
#include "TaskList/ShowFile.h"
#include "TimerSource.h"

#include <QIcon>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QKeyEvent;
class QMenu;

namespace quorlen {

// The one state every view of the panel shares: the tab shown, the folder picked as the scope
// of the tabs, how each tab is narrowed, the open detail pages, the filter bar and its search,
// the window's docking flags, and the callbacks through which the state asks the shell and the
// tab controllers for names, menus and actions. The user's choices are kept in the settings
// under keys beginning with "panel.". Lives on the interface thread.
//
// A change of view (tab, pick, scope, narrowing, view choice) ends with `leaveView`, so the tab
// controllers can drop what belonged to the old view. Detail pages and picks change while
// `changeAnimation()` names the animation the views show the change with.
class PanelState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QSet<Filter> filters READ filters WRITE setFilters NOTIFY filtersChanged)
    Q_PROPERTY(std::optional<ShowFile> fileChoice READ fileChoice WRITE setFileChoice NOTIFY
                   fileChoiceChanged)
    Q_PROPERTY(
        bool snoozedChoice READ snoozedChoice WRITE setSnoozedChoice NOTIFY snoozedChoiceChanged)
    Q_PROPERTY(PostsShow postsShow READ postsShow WRITE setPostsShow NOTIFY postsShowChanged)
    Q_PROPERTY(ClipShow clipShow READ clipShow WRITE setClipShow NOTIFY clipShowChanged)
    Q_PROPERTY(TodayShow todayShow READ todayShow WRITE setTodayShow NOTIFY todayShowChanged)
    Q_PROPERTY(bool projectCardOpen READ projectCardOpen WRITE setProjectCardOpen NOTIFY
                   projectCardOpenChanged)
    Q_PROPERTY(std::optional<QString> focusDetail READ focusDetail WRITE setFocusDetail NOTIFY
                   focusDetailChanged)
    Q_PROPERTY(bool barShown READ barShown WRITE setBarShown NOTIFY barShownChanged)
    Q_PROPERTY(bool pickerOpen READ pickerOpen WRITE setPickerOpen NOTIFY pickerOpenChanged)
    Q_PROPERTY(bool searching READ searching WRITE setSearching NOTIFY searchingChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY typedChanged)
    Q_PROPERTY(
        bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
    Q_PROPERTY(bool dockedLeft READ dockedLeft WRITE setDockedLeft NOTIFY dockedLeftChanged)
    Q_PROPERTY(bool floating READ floating WRITE setFloating NOTIFY floatingChanged)
    Q_PROPERTY(bool docks READ docks WRITE setDocks NOTIFY docksChanged)

public:
    enum class Tab { today, tasks, posts, clipboard };
    Q_ENUM(Tab)
    // The kind of place a scope title stands for.
    enum class TabKind { tasks, posts, clipboard };
    Q_ENUM(TabKind)
    enum class Filter { tasks, ideas };
    Q_ENUM(Filter)
    enum class PostsShow { both, docs, drafts, live, published };
    Q_ENUM(PostsShow)
    enum class ClipShow { all, qa, links, saved };
    Q_ENUM(ClipShow)
    // `fresh` is stored as "new", a word C++ keeps for itself.
    enum class TodayShow { all, top, drafts, fresh, stale, snoozed, projects };
    Q_ENUM(TodayShow)

    // A scope known only by its title until a tab can place it.
    struct LegacyPick {
        TabKind kind = TabKind::tasks;
        QString name;

        bool operator==(const LegacyPick&) const = default;
    };

    // Another view's request that the Posts tab show a site's preview-server details. Each
    // request has a higher id, so asking again for the same site is still a change.
    struct ServerDetailsAsk {
        RootPath site;
        int id = 0;

        bool operator==(const ServerDetailsAsk&) const = default;
    };

    // The view to come back to after a visit to a site's server details.
    struct ServerReturn {
        Tab tab = Tab::today;
        std::optional<RootPath> picked;
        std::optional<LegacyPick> legacyPick;
        std::optional<QString> postsDetail;
        std::optional<QString> focusDetail;
        TodayShow todayShow = TodayShow::all;
        QString title;  // the header title when the view was left

        bool operator==(const ServerReturn&) const = default;
    };

    // The header title: a name and an optional suffix.
    struct TitleParts {
        QString name;
        std::optional<QString> suffix;

        bool operator==(const TitleParts&) const = default;
    };

    // The state over the app's settings (taken over), read at once; the typing delay waits on
    // `timers`, which must outlive the state.
    PanelState(std::unique_ptr<QSettings> settings, TimerSource& timers, QObject* parent = nullptr);
    ~PanelState() override;

    // --- Values ---

    static QString toRaw(Tab value);
    static QString toRaw(Filter value);
    static QString toRaw(PostsShow value);
    static QString toRaw(ClipShow value);
    static QString toRaw(TodayShow value);
    static std::optional<Tab> tabFromRaw(QStringView raw);
    static std::optional<Filter> filterFromRaw(QStringView raw);
    static std::optional<PostsShow> postsShowFromRaw(QStringView raw);
    static std::optional<ClipShow> clipShowFromRaw(QStringView raw);
    static std::optional<TodayShow> todayShowFromRaw(QStringView raw);

    static std::span<const Tab> allTabs();
    static TabKind kind(Tab tab);
    // The titles of the "all" scopes and the tab each belongs to: "Today", "All tasks",
    // "All sites", "All copies".
    static std::optional<Tab> allsTab(const QString& title);
    // The Today view choices offered to the user: every one but the projects board.
    static std::span<const TodayShow> todayChoices();
    // What an empty list says for a scope title.
    static QString nothing(Tab tab, const QString& scope);
    // The animation detail pages and picks change in: ease-out, 0.15 s.
    static Animation detailAnimation();

    // --- Callbacks, given once by the dock panel and the app shell ---

    std::function<std::optional<QIcon>(const QString& scope)> scopeImage = [](const QString&) {
        return std::optional<QIcon>();
    };
    std::function<std::vector<PickerEntry>()> pickerEntries = [] {
        return std::vector<PickerEntry>();
    };
    std::function<std::vector<RootPath>()> todayProjects = [] { return std::vector<RootPath>(); };
    std::function<std::optional<RootPath>(TabKind, const QString& title)> placeOf =
        [](TabKind, const QString&) { return std::optional<RootPath>(); };
    std::function<std::optional<QString>(TabKind, const RootPath&)> scopeAt =
        [](TabKind, const RootPath&) { return std::optional<QString>(); };
    // A new menu the caller owns, or none.
    std::function<std::unique_ptr<QMenu>(const QString& scope)> scopeMenu;
    std::function<bool(ShowFile)> hasFile = [](ShowFile) { return false; };
    std::function<bool()> enterList = [] { return false; };
    // A new menu the caller owns; an empty one until the shell gives its own.
    std::function<std::unique_ptr<QMenu>()> appMenu;
    std::function<void()> showAbout = [] {};
    std::function<void()> showSettings = [] {};
    std::function<void(SettingsTab)> showSettingsTab = [](SettingsTab) {};
    std::function<void(const RootPath&)> showSiteSettings = [](const RootPath&) {};
    std::function<void()> undo = [] {};
    std::function<void()> leaveView = [] {};
    std::function<void()> hide = [] {};
    std::function<void(bool fullHeight)> floatOrDock = [](bool) {};
    std::function<std::optional<QString>(const QString& scope)> postsBack = [](const QString&) {
        return std::optional<QString>();
    };
    std::function<std::optional<QString>(const QString& title)> detailSite = [](const QString&) {
        return std::optional<QString>();
    };
    std::function<std::optional<QString>()> detailTitle = [] { return std::optional<QString>(); };

    // --- Stored fields ---

    Tab tab() const { return m_tab; }
    void setTab(Tab value);
    const QSet<Filter>& filters() const { return m_filters; }
    void setFilters(const QSet<Filter>& value);
    std::optional<ShowFile> fileChoice() const { return m_fileChoice; }
    void setFileChoice(std::optional<ShowFile> value);
    bool snoozedChoice() const { return m_snoozedChoice; }
    void setSnoozedChoice(bool value);
    PostsShow postsShow() const { return m_postsShow; }
    void setPostsShow(PostsShow value);
    ClipShow clipShow() const { return m_clipShow; }
    void setClipShow(ClipShow value);
    TodayShow todayShow() const { return m_todayShow; }
    void setTodayShow(TodayShow value);
    bool projectCardOpen() const { return m_projectCardOpen; }
    void setProjectCardOpen(bool value);
    const QSet<RootPath>& foldedInfo() const { return m_foldedInfo; }
    const QSet<RootPath>& foldedSiteInfo() const { return m_foldedSiteInfo; }
    const std::optional<QString>& postsDetail() const { return m_postsDetail; }
    const std::optional<QString>& focusDetail() const { return m_focusDetail; }
    void setFocusDetail(const std::optional<QString>& value);
    const std::optional<ServerDetailsAsk>& serverDetailsAsk() const { return m_serverDetailsAsk; }
    bool barShown() const { return m_barShown; }
    void setBarShown(bool value);
    bool pickerOpen() const { return m_pickerOpen; }
    void setPickerOpen(bool value);
    bool searching() const { return m_searching; }
    void setSearching(bool value);
    const QString& query() const { return m_query; }
    void setQuery(const QString& value);
    const QString& typed() const { return m_typed; }
    // The search field writes every edit here; `query` follows by the typing delay.
    void setTyped(const QString& value);
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool value);
    bool dockedLeft() const { return m_dockedLeft; }
    void setDockedLeft(bool value);
    bool floating() const { return m_floating; }
    void setFloating(bool value);
    bool docks() const { return m_docks; }
    void setDocks(bool value);
    DockedFrame::Corners squareCorners() const { return m_squareCorners; }
    void setSquareCorners(DockedFrame::Corners value);

    // The animation to show the change being announced with, while a change of detail page or
    // pick is announced; none otherwise.
    const std::optional<Animation>& changeAnimation() const { return m_animation; }

    // --- Scope (computed) ---

    std::optional<RootPath> pick() const;
    std::optional<QString> pickName() const;
    QString scope(Tab tab) const;
    std::optional<RootPath> cardProject() const;
    bool pickMissing() const;
    bool onBoard() const;
    bool showsList() const;
    std::optional<ShowFile> listFile() const;
    bool showsTasks() const;
    bool showsIdeas() const;
    bool showsSnoozed() const;
    bool isNarrowed() const;
    std::optional<QString> postsDetailInView() const;
    TitleParts titleParts() const;
    QString title() const;
    std::optional<QString> backScope() const;

    // --- Changing the view ---

    void pick(const std::optional<RootPath>& folder);
    void setScope(const QString& title);
    void show(TodayShow value);
    void show(const QSet<Filter>& value);
    void show(ShowFile file);
    void showSnoozed();
    bool showAll();
    void setInfoOpen(const RootPath& folder, bool site, bool open);
    void openFocusDetail(const QString& title);
    bool closeFocusDetail();
    void goBack();
    void showServerDetails(const QString& site, const RootPath& ref);
    bool takeServerDetails(const RootPath& site);
    void reset();

    // --- Search bar ---

    bool startSearch();
    bool endSearch();
    bool returnToSearchField();
    bool hideBar();

    // The panel's key equivalents (Ctrl stands for the Command key); true when handled.
    bool handleKey(const QKeyEvent& event);

signals:
    void tabChanged();
    void filtersChanged();
    void fileChoiceChanged();
    void snoozedChoiceChanged();
    void postsShowChanged();
    void clipShowChanged();
    void todayShowChanged();
    void projectCardOpenChanged();
    void foldedInfoChanged();
    void foldedSiteInfoChanged();
    void pickedChanged();
    void legacyPickChanged();
    void postsDetailChanged();
    void focusDetailChanged();
    void serverDetailsAskChanged();
    void serverReturnChanged();
    void barShownChanged();
    void pickerOpenChanged();
    void searchingChanged();
    void queryChanged();
    void typedChanged();
    void searchFocusedChanged();
    void dockedLeftChanged();
    void floatingChanged();
    void docksChanged();
    void squareCornersChanged();

private:
    // Stores a value, announcing it only when it differs. True when it changed.
    template <class T>
    bool store(T& field, const T& value, void (PanelState::*changed)());
    // Runs `change` while `changeAnimation()` is the detail animation.
    void animated(const std::function<void()>& change);

    void read();
    void setPicked(const std::optional<RootPath>& value);
    void setLegacyPick(const std::optional<LegacyPick>& value);
    void setPostsDetail(const std::optional<QString>& value);
    void setServerReturn(const std::optional<ServerReturn>& value);
    void setServerDetailsAsk(const std::optional<ServerDetailsAsk>& value);
    void typedChangedFrom(const QString& old);
    void comeBack(const ServerReturn& saved);
    std::optional<QString> pickedScopeName(TabKind kind) const;
    QString allTitle(Tab tab) const;

    std::unique_ptr<QSettings> m_settings;
    TimerSource& m_timers;

    Tab m_tab = Tab::today;
    QSet<Filter> m_filters{Filter::tasks, Filter::ideas};
    std::optional<ShowFile> m_fileChoice;
    bool m_snoozedChoice = false;
    PostsShow m_postsShow = PostsShow::both;
    ClipShow m_clipShow = ClipShow::all;
    TodayShow m_todayShow = TodayShow::all;
    bool m_projectCardOpen = false;
    QSet<RootPath> m_foldedInfo;
    QSet<RootPath> m_foldedSiteInfo;
    std::optional<RootPath> m_picked;
    std::optional<LegacyPick> m_legacyPick;
    std::optional<QString> m_postsDetail;
    std::optional<QString> m_focusDetail;
    std::optional<ServerDetailsAsk> m_serverDetailsAsk;
    std::optional<ServerReturn> m_serverReturn;
    bool m_barShown = true;
    bool m_pickerOpen = false;
    bool m_searching = false;
    QString m_query;
    QString m_typed;
    std::unique_ptr<TimerSource::Pending> m_typingWait;
    bool m_searchFocused = false;
    bool m_dockedLeft = false;
    bool m_floating = false;
    bool m_docks = true;
    DockedFrame::Corners m_squareCorners = DockedFrame::Corners::rounded();
    std::optional<Animation> m_animation;

    friend size_t qHash(Filter filter, size_t seed = 0) noexcept
    {
        return ::qHash(static_cast<int>(filter), seed);
    }
};

}  // namespace quorlen
