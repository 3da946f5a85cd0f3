/*
 * Creates the content widget for a settings tab, passing it the shared objects it works on.
 */
#include "Settings/SettingsPanes.h"

#include "Clipboard/HotKeys.h"
#include "Settings/AdvancedSettings.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/ClipboardSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/IntegrationsSettings.h"
#include "Settings/OpenInSettings.h"

namespace quorlen {

// A call makes a new widget without passing a parent, so the caller must place or delete it. Other
// tabs give null, which must be caught before building a SettingsPane, whose constructor
// dereferences its content.
QWidget* SettingsPanes::view(SettingsTab tab) const
{
    switch (tab) {
        case SettingsTab::general:
            return new GeneralSettings(updates, preferences);
        case SettingsTab::appearance:
            return new AppearanceSettings(preferences);
        case SettingsTab::openIn:
            return new OpenInSettings(library, preferences, apps);
        case SettingsTab::integrations:
            return new IntegrationsSettings(library, timers);
        case SettingsTab::clipboard:
            return new ClipboardSettings(library, preferences, HotKeys::shared());
        case SettingsTab::advanced:
            return new AdvancedSettings(library, resetPanel, preferences);
        default:
            return nullptr;
    }
}

}  // namespace quorlen
