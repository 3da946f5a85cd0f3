/*
 * Holds the global shortcuts with the settings, key grabs and clipboard they work on, and gives
 * each shortcut its action in start(). Transforms started by a shortcut or by perform() build
 * their settings afresh, so a changed preference counts from the next one.
 */
#include "Shell/ShellHotKeys.h"

#include "Clipboard.h"
#include "Clipboard/ClipboardTools.h"
#include "Clipboard/HotKeys.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "X11HotKeyGrabs.h"

#include <QApplication>
#include <QSettings>

namespace quorlen {

ShellHotKeys::ShellHotKeys(const QString& settingsPath, Preferences& preferences,
                           const QString& platform, std::unique_ptr<Platform::Clipboard> clipboard)
    : m_preferences(preferences),
      m_defaults(JsonSettingsFormat::open(settingsPath)),
      m_grabs(X11HotKeyGrabs::open(platform)),
      m_clipboard(clipboard ? std::move(clipboard) : Platform::systemClipboard()),
      m_hotKeys(std::make_unique<HotKeys>(m_defaults.get(), m_grabs.get()))
{
    beep = [] { QApplication::beep(); };
}

ShellHotKeys::~ShellHotKeys()
{
    // Cleared just when the shared one is ours, so no pointer to a destroyed object stays behind
    // and another's is left alone.
    if (&HotKeys::shared() == m_hotKeys.get()) HotKeys::setShared(nullptr);
}

void ShellHotKeys::start(std::function<void()> togglePanel)
{
    HotKeys& keys = *m_hotKeys;
    HotKeys::setShared(&keys);
    keys.togglePanel = std::move(togglePanel);
    keys.transformClipboard = [this](ClipTransform transform) {
        ClipboardTools::transformClipboard(*m_clipboard, transform, settings(), beep);
    };
    keys.flipQuietMode = [this] { m_preferences.setQuietMode(!m_preferences.quietMode()); };
    keys.checkMenuBarIcon = [this] { m_preferences.checkMenuBarIcon(); };
    // Comes last, so that every action is set before a shortcut can fire.
    keys.start();
}

std::optional<QString> ShellHotKeys::perform(ClipTransform transform)
{
    const std::optional<QString> error = m_services.perform(transform, *m_clipboard, settings());
    // The alert can be replaced from outside, even by an empty function, which would throw if
    // called.
    if (error && beep) beep();
    return error;
}

ClipboardTools::Settings ShellHotKeys::settings() const
{
    return ClipboardTools::Settings::of(m_preferences, m_defaults.get());
}

}  // namespace quorlen
