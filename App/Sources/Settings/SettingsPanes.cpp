#include "Settings/SettingsPanes.h"

#include "Settings/AdvancedSettings.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/GeneralSettings.h"

namespace quorlen {

QWidget* SettingsPanes::view(SettingsTab tab) const
{
    switch (tab) {
        case SettingsTab::general:
            return new GeneralSettings(updates, preferences);
        case SettingsTab::appearance:
            return new AppearanceSettings(preferences);
        case SettingsTab::advanced:
            return new AdvancedSettings(library, resetPanel, preferences);
        default:
            return nullptr;
    }
}

}  // namespace quorlen
