#pragma once

#include "Clipboard.h"
#include "Clipboard/ClipboardServices.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace quorlen {

class HotKeyGrabs;
class HotKeys;
class Preferences;

// What the shell keeps for the clipboard's tools outside the panel for the whole run: the
// transform entries, and the shared global shortcuts with the desktop's key grabs behind them
// (none where the desktop offers none).
class ShellHotKeys final {
public:
    // `settingsPath`: the app's stored values; `platform`: Qt's platform name; `clipboard`: the
    // one the transforms work on, the system's when none is given.
    ShellHotKeys(const QString& settingsPath, Preferences& preferences, const QString& platform,
                 std::unique_ptr<Platform::Clipboard> clipboard = nullptr);
    ~ShellHotKeys();
    ShellHotKeys(const ShellHotKeys&) = delete;
    ShellHotKeys& operator=(const ShellHotKeys&) = delete;

    // Installs the shared shortcuts with what each action does, then grabs the stored ones.
    void start(std::function<void()> togglePanel);

    HotKeys& hotKeys() const { return *m_hotKeys; }
    const ClipboardServices& services() const { return m_services; }

    // Runs the transform's entry on the clipboard with the current clipboard settings, for a
    // menu of the panel; with nothing to read it beeps and gives the entry's error text.
    std::optional<QString> perform(ClipTransform transform);

    // The alert a transform with nothing to read plays.
    std::function<void()> beep;

private:
    ClipboardTools::Settings settings() const;

    Preferences& m_preferences;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<HotKeyGrabs> m_grabs;
    std::unique_ptr<Platform::Clipboard> m_clipboard;
    std::unique_ptr<HotKeys> m_hotKeys;
    ClipboardServices m_services;
};

}  // namespace quorlen
