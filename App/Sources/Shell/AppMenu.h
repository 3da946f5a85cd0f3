#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace quorlen {

class Preferences;

// Builds the app's menus: the tray item's menu, which is also the panel's own menu, and the
// app's key equivalents (Ctrl stands for the Command key). A Linux desktop gives a panel app no
// menu bar of its own, so the panel's tab and search keys stay the panel state's, and there is
// no Services menu and no hiding of other apps.
class AppMenu {
public:
    struct Actions {
        std::function<void()> showPanel = [] {};
        std::function<void()> showAbout = [] {};
        std::function<void()> showSettings = [] {};
        std::function<void()> quit = [] {};
        std::function<void(const QUrl&)> openURL = [](const QUrl&) {};
    };

    AppMenu(Actions actions, Preferences& preferences);

    // The menu: the #p0 items and a separator (when given), "Hide Panel" (with `hidePanel`) or
    // "Show Panel", "Quiet", "Settings…", "About Quorlen", "Quorlen Help" and "Quit Quorlen".
    std::unique_ptr<QMenu> make(const std::function<void()>& hidePanel,
                                const std::vector<QAction*>& p0) const;
    // Ctrl+Q and Ctrl+, on a window, whichever widget in it has the keyboard.
    void addKeys(QWidget& window) const;

    static QUrl helpURL();
    const Actions& actions() const { return m_actions; }

private:
    Actions m_actions;
    Preferences& m_preferences;
};

}  // namespace quorlen
