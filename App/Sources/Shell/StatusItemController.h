#pragma once

#include "Model/Preferences.h"
#include "Panel/StatusItemText.h"
#include "Shell/AppMenu.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace quorlen {

// The app's tray item: the mark with the #p0 dot, the tooltip naming the open #p0 tasks, a
// click that toggles the panel, and the menu. Some trays never send clicks, so "Show Panel"
// stays in the menu; without a tray host the item is simply not shown and the panel is
// reached from its shortcut, a second launch and the app's links.
class StatusItemController final : public QObject {
    Q_OBJECT

public:
    StatusItemController(const AppMenu& menu, std::function<void()> panelClick,
                         QObject* parent = nullptr);
    ~StatusItemController() override;

    // The #p0 entries of the menu, asked for each time the menu opens.
    std::function<std::vector<QAction*>(QObject* parent)> p0Items = [](QObject*) {
        return std::vector<QAction*>();
    };

    const StatusItemText::P0s& p0() const { return m_p0; }
    // Replaces what the tray tells of the open #p0 tasks; redraws only when it changed.
    void setP0(const StatusItemText::P0s& p0);
    bool quiet() const { return m_quiet; }
    void setQuiet(bool quiet);
    bool dotAllowed() const { return m_dotAllowed; }
    void setDotAllowed(bool allowed);
    Preferences::MenuBarIcon look() const { return m_look; }
    void setLook(Preferences::MenuBarIcon look);
    bool appMode() const { return m_appMode; }
    void setAppMode(bool on);

    bool showsDot() const;
    QString toolTip() const;
    bool visible() const;
    QSystemTrayIcon& item() const { return *m_item; }
    // The menu as a right click opens it now.
    std::unique_ptr<QMenu> menu() const;

    // Redraws the picture, the tooltip and the visibility.
    void update();

private:
    const AppMenu& m_menu;
    std::function<void()> m_panelClick;
    std::unique_ptr<QSystemTrayIcon> m_item;
    std::unique_ptr<QMenu> m_contextMenu;
    StatusItemText::P0s m_p0;
    bool m_quiet = false;
    bool m_dotAllowed = true;
    Preferences::MenuBarIcon m_look = Preferences::MenuBarIcon::monochrome;
    bool m_appMode = false;
};

}  // namespace quorlen
