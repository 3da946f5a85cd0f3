#pragma once

namespace quorlen {

// The panes of the settings window, in the order the window lists them.
enum class SettingsTab {
    general,
    appearance,
    folders,
    openIn,
    integrations,
    tasks,
    hugoSites,
    clipboard,
    advanced,
};

}  // namespace quorlen
