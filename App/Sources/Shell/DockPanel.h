#pragma once

#include "Clipboard/ClipTransform.h"
#include "Model/Library.h"
#include "Open/ObsidianLink.h"
#include "Panel/PanelPages.h"
#include "Panel/PanelState.h"
#include "Panel/PanelTab.h"
#include "Sites/HugoSite.h"
#include "Today/TasksView.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QSettings;

namespace quorlen {

class ClipboardController;
class ClipboardTab;
class Clock;
namespace Platform {
class Clipboard;
}
class DockPlacement;
class FocusFileWriter;
class Opener;
class Tour;
class PanelPresenter;
class PanelView;
class PanelWindow;
class PostsController;
class PostsLibrary;
class PostsTab;
class PostsTasks;
class HugoPreview;
class Preferences;
class ProjectLooks;
class SquashNotices;
class TasksController;
class TasksItemActions;
class TasksTab;
class TimerSource;
class TodayPieces;
class X11Windows;

// The controller of the app's one panel: it makes the window, the shared panel state and the
// tab controllers, and is the one place where they are connected to each other, so views and
// controllers never hold one another. It also routes the window's keys (Ctrl+C, Escape,
// Ctrl+Z, the list keys), shows a newly added folder, lands on a line another program asked
// for, and forgets what the panel remembered when asked to.
class DockPanel final : public QObject {
    Q_OBJECT

public:
    struct Parts {
        Library& library;
        Preferences& preferences;
        Opener& opener;
        Tour* tour = nullptr;  // the project menu's "Remove Tour…"; none in tests without one
        // A new handle on the app's settings file, where the panel keeps its "panel.*" keys.
        std::function<std::unique_ptr<QSettings>()> settings;
        const Clock& clock;
        TimerSource& timers;
        X11Windows* x11 = nullptr;  // none without an X display
        bool reduceMotion = false;
        // The folder of copied images; none keeps them beside the index.
        QString clipboardImages = {};
    };

    explicit DockPanel(Parts parts, QObject* parent = nullptr);
    ~DockPanel() override;

    PanelState& state() const { return *m_state; }
    TasksController& tasks() const { return *m_tasks; }
    ClipboardController& clipboard() const { return *m_clipboard; }
    PostsController& posts() const { return *m_posts; }
    PanelWindow& window() const { return *m_window; }
    DockPlacement& placement() const { return *m_placement; }
    PanelPresenter& presenter() const { return *m_presenter; }
    PanelView& view() const { return *m_view; }
    // The tabs, in the order they were added; the Tasks side's comes first.
    const std::vector<std::unique_ptr<PanelTab>>& tabs() const { return m_tabs; }
    // Adds a tab: its keys, menus, reset and status go through it from now on, and the panel
    // carries out its requests. Answers the tab, which the panel keeps.
    PanelTab& addTab(std::unique_ptr<PanelTab> tab);
    // The tab that draws the state's current tab; none for a tab not built yet.
    PanelTab* shownTab() const;
    FocusFileWriter& focusFile() const { return *m_focusFile; }
    // The sites' preview servers.
    HugoPreview& previews() const { return *m_preview; }
    // What the item menus of the rows offer and do.
    TasksItemActions& itemActions() const { return *m_itemActions; }
    // The user's last looks at the projects.
    ProjectLooks& looks() const { return *m_looks; }

    // Whether the app shows itself as a regular application (the "Dock" setting).
    bool appMode = false;

    // The menu the panel's own menu button opens, given by the app; the current tab's squash
    // item is added to each menu it makes.
    void setAppMenu(std::function<std::unique_ptr<QMenu>()> make);
    // What the Clipboard tab's menu runs to transform the system clipboard, given by the app
    // with the hot keys' own; the error text when there was nothing to read.
    void setClipboardTransform(std::function<std::optional<QString>(ClipTransform)> transform);

    void show();
    void hide();
    void toggleHere(bool fromMark);
    void restorePlace();
    void updateLevel();
    void dockingChanged();

    // A folder was added or a project promoted: the Tasks tab on it.
    void open(const Library::Added& added);
    // Lands the Tasks tab on the line a link asks for. The file is read off this thread, below
    // a size cap and within a time limit; until then (and without it) the indexed lines count.
    void reveal(const ObsidianLink::Reveal& request, bool showing);

    // Escape: the first thing in the chain that closes; whether anything did. After the
    // search, the tab shown closes what it has open, then the other tabs do.
    bool cancel();
    // Ctrl with a key: the shown tab's copy, then the state's key equivalents.
    bool keyEquivalent(const QKeyEvent& event);
    // Ctrl+Z: the shown tab's undo; when it has nothing of its own, the Tasks side's.
    void undo();
    // The panel's Ctrl+C on the Clipboard tab: the open tile's copy goes out (its answers when
    // it shows its questions with one answered). False, doing nothing, while a text field with
    // a selection has the keyboard, the panel is hidden, another tab shows or no tile is open.
    bool copyOpenTile();
    // The Today line's click: the Clipboard tab with the newest copy open.
    void openLatestCopy();

    // The #p0 entry of the status menu (made under `parent`).
    std::vector<QAction*> p0MenuItems(QObject* parent);
    // The sites with at least one post, by name.
    std::vector<HugoSite> sites() const;
    // Forgets the remembered views and docks the panel 380 points wide at the right edge.
    void resetState();
    // The keys `resetState` removes, in order: those of the state-key table that a reset
    // forgets, then any key a tab keeps that the table does not list.
    QStringList stateKeys() const;
    // Adds the shown tab's items (its squash item) to a freshly made menu.
    void addListItems(QMenu& menu);

    // The name under which the Tasks list shows a project; none when it does not.
    std::optional<QString> scopeName(const RootPath& project) const;

    // What the panel shows, for the running copy's status answer; each tab adds its part.
    QJsonObject status() const;

    // The longest file a reveal reads, and how long it waits for it.
    static constexpr qint64 revealSizeCap = 16 * 1024 * 1024;
    static constexpr int revealPatience = 2000;

signals:
    // A reveal has landed (or given up on its line).
    void revealed();

private:
    struct PendingReveal;
    void installCallbacks();
    // The Posts controller and its tab.
    void makePosts();
    // The pages of the Today and Tasks tabs and the pieces drawn on them (DockPanelToday.cpp).
    PanelPages pages();
    TasksView::Slots todaySlots();
    QWidget* projectCard(const RootPath& project, QWidget* parent);
    QWidget* clipboardView(QWidget* parent);
    // The tab requests the panel carries out.
    void showScope(const QString& name);
    void showPage(const RootPath& place);
    void closeDetail();
    // The tab that draws tabs of the kind.
    PanelTab* tabOf(PanelState::TabKind kind) const;
    void land(const ObsidianLink::Reveal& request, const QString& root, const QString& relative,
              std::optional<int> lineCount);

    Library& m_library;
    Preferences& m_preferences;
    const Clock& m_clock;
    Opener& m_opener;
    Tour* m_tour = nullptr;
    // What the task rows' menus and refusal lines do, for the pages of the Today and Tasks tabs.
    std::unique_ptr<TasksItemActions> m_itemActions;
    std::function<std::unique_ptr<QSettings>()> m_openSettings;
    std::unique_ptr<QSettings> m_settings;
    TimerSource& m_timers;
    std::unique_ptr<PanelState> m_state;
    std::unique_ptr<TasksController> m_tasks;
    // Follows the controller's list, so it goes before the controller does.
    std::unique_ptr<FocusFileWriter> m_focusFile;
    std::unique_ptr<TodayPieces> m_todayPieces;
    std::unique_ptr<ProjectLooks> m_looks;
    std::unique_ptr<SquashNotices> m_notices;
    std::unique_ptr<Platform::Clipboard> m_systemClipboard;
    std::unique_ptr<ClipboardController> m_clipboard;
    ClipboardTab* m_clipboardTab = nullptr;
    // The Posts side: the library and Tasks side as it sees them, the preview servers, and
    // the controller, which goes before what it holds.
    std::unique_ptr<PostsLibrary> m_postsLibrary;
    std::unique_ptr<PostsTasks> m_postsTasks;
    std::unique_ptr<HugoPreview> m_preview;
    std::unique_ptr<PostsController> m_posts;
    std::unique_ptr<PanelWindow> m_window;
    std::unique_ptr<DockPlacement> m_placement;
    std::unique_ptr<PanelPresenter> m_presenter;
    PanelView* m_view = nullptr;
    // After the controllers they stand for: a tab goes before its controller does.
    std::vector<std::unique_ptr<PanelTab>> m_tabs;
    TasksTab* m_tasksTab = nullptr;
    std::function<std::unique_ptr<QMenu>()> m_appMenu;
    quint64 m_reveals = 0;
};

}  // namespace quorlen
