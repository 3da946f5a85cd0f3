#pragma once

#include "Settings/SettingsTab.h"

#include <functional>

class QWidget;

namespace quorlen {

class InstalledApps;
class Library;
class TimerSource;
class Preferences;
class Updates;

// Builds the content of the panes this window has settings for, from the app's shared
// objects; a pane it does not build is left to its placeholder.
struct SettingsPanes {
    Updates& updates;
    Preferences& preferences;
    Library& library;
    TimerSource& timers;
    InstalledApps& apps;
    std::function<void()> resetPanel;

    // The pane's content, or none.
    QWidget* view(SettingsTab tab) const;
};

}  // namespace quorlen
