#pragma once

#include "Clipboard/HotKeyAction.h"
#include "Clipboard/Shortcut.h"
#include "HotKeyGrabs.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <set>

class QSettings;

namespace quorlen {

// The global shortcuts: showing or hiding the panel, quiet mode and each clipboard transform.
// Keeps them in the app's stored values under "shortcuts.clipboard", grabs them from the
// desktop so that they work whichever app is in front, and runs an action when its shortcut
// is pressed. There are no built-in shortcuts.
class HotKeys final : public QObject {
    Q_OBJECT
public:
    static inline const QString storedKey = QStringLiteral("shortcuts.clipboard");

    // Reads the stored shortcuts from `defaults` (none: nothing is kept). Without `grabs` the
    // desktop offers no global keys: nothing is grabbed and every `set` of a shortcut fails.
    HotKeys(QSettings* defaults, HotKeyGrabs* grabs, QObject* parent = nullptr);
    ~HotKeys() override;

    // The instance the shell installed; until then one of its own that stores and grabs
    // nothing.
    static HotKeys& shared();
    static void setShared(HotKeys* hotKeys);

    bool available() const { return m_grabs != nullptr; }
    const std::map<HotKeyAction, Shortcut>& shortcuts() const { return m_shortcuts; }
    std::optional<Shortcut> shortcut(const HotKeyAction& action) const;

    // What the actions do; each does nothing until the shell sets it.
    std::function<void()> togglePanel = [] {};
    std::function<void(ClipTransform)> transformClipboard = [](ClipTransform) {};
    std::function<void()> flipQuietMode = [] {};
    // Asked after every change, so a hidden tray icon comes back when nothing else reaches
    // the panel.
    std::function<void()> checkMenuBarIcon = [] {};

    // Listens for presses once and grabs every stored shortcut; one that cannot be grabbed
    // stays stored but inactive.
    void start();
    // Stores and grabs the shortcut for the action (none clears it). Another action holding
    // the same combination loses it. False when the combination cannot be grabbed: the
    // action keeps its earlier shortcut.
    bool set(const std::optional<Shortcut>& shortcut, const HotKeyAction& action);
    void run(const HotKeyAction& action);
    bool grabbed(const HotKeyAction& action) const { return m_registered.contains(action); }

signals:
    void shortcutsChanged();

private:
    void load();
    void save();
    bool grab(const HotKeyAction& action);
    void release(const HotKeyAction& action);
    void pressed(int id);

    QSettings* m_defaults;
    QPointer<HotKeyGrabs> m_grabs;
    bool m_started = false;
    std::map<HotKeyAction, Shortcut> m_shortcuts;
    std::set<HotKeyAction> m_registered;
};

}  // namespace quorlen
