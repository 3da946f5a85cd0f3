#pragma once

#include "Settings/SettingsNav.h"

#include "Sites/HugoSite.h"

#include <QPointer>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace quorlen {

class SettingsPane;
class SettingsPanelWindow;
class SettingsSearchResults;
class SettingsSidebar;

// The one settings window of the process: made on first use, kept for the life of the app,
// and only hidden when closed, so reopening it shows the same place and search text. It shows
// one page per pane and the Search page beside the sidebar; which page follows the
// navigation state.
class SettingsWindow final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The sites the panel knows, in its order.
        std::function<std::vector<HugoSite>()> sites = [] { return std::vector<HugoSite>{}; };
        // Forgets the panel's remembered state and view choices.
        std::function<void()> resetPanel = [] {};
        // The watched folder of the project picked in the panel.
        std::function<std::optional<QString>()> folderInView = [] {
            return std::optional<QString>();
        };
        // Opens a file at a line in the user's editor.
        std::function<void(const QUrl&, int)> openAt = [](const QUrl&, int) {};
        // Undoes the library's last change.
        std::function<void()> undo = [] {};
        // Asks the library to retry watched folders that were unavailable.
        std::function<void()> retryUnavailable = [] {};
        // Told once, when the window is made (the app's own keys join it).
        std::function<void(QWidget&)> windowMade = [](QWidget&) {};
        // The content of a pane's page, made once with the window; none leaves the pane's
        // placeholder.
        std::function<QWidget*(SettingsTab)> view = [](SettingsTab) -> QWidget* { return nullptr; };
        // The name of a watched folder, when it is one.
        std::function<std::optional<QString>(const QString&)> folderName = [](const QString&) {
            return std::optional<QString>();
        };
    };

    // `settings` keeps the window's frame under "Settings".
    SettingsWindow(Hooks hooks, std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~SettingsWindow() override;

    // Goes to the pane when one is given (as the whole history while the window does not exist
    // yet) and makes the window the first time. Never shows it.
    void makeWindow(std::optional<SettingsTab> pane = std::nullopt);
    // makeWindow, then brings the window forward with the keyboard.
    void show(std::optional<SettingsTab> pane = std::nullopt);
    // Shows one site's page, with the Sites pane's top level before it in the history.
    void showSite(const RootPath& site);

    SettingsPanelWindow* window() const { return m_window.get(); }
    SettingsNav& nav() { return m_nav; }
    SettingsSidebar* sidebar() const { return m_sidebar; }
    // The page now shown: a pane's raw value or "search".
    QString currentPage() const;
    SettingsPane* page(const QString& id) const;
    SettingsSearchResults* results() const { return m_results; }

    // The title of the page inside a pane the current place points at, if any.
    std::optional<QString> pageTitle(SettingsTab tab) const;
    // Further search entries for a pane: one per site for the Sites pane.
    std::vector<SettingsEntry> siteEntries(SettingsTab tab) const;

private:
    void build();
    void select();

    Hooks m_hooks;
    std::unique_ptr<QSettings> m_settings;
    SettingsNav m_nav;
    std::unique_ptr<SettingsPanelWindow> m_window;
    SettingsSidebar* m_sidebar = nullptr;
    QStackedWidget* m_pages = nullptr;
    SettingsSearchResults* m_results = nullptr;
    QString m_shown;
};

}  // namespace quorlen
