#pragma once

#include "Settings/SettingsForm.h"

class QComboBox;
class QPushButton;

namespace quorlen {

class Preferences;
class SettingsSwitch;
class Updates;

// The General pane: how the app starts, how the panel sits and what it stays in front of, what
// Today's Projects board shows and when a project goes quiet, and, last, the updates.
class GeneralSettings final : public SettingsForm {
    Q_OBJECT
public:
    GeneralSettings(Updates& updates, Preferences& preferences, QWidget* parent = nullptr);

private:
    void addStartup();
    void addPanel();
    void addProjects();
    void addUpdates();
    // The "Stale after" choices for the current value, with it selected.
    void showStaleDays();

    Updates& m_updates;
    Preferences& m_preferences;
    QComboBox* m_staleDays = nullptr;
};

}  // namespace quorlen
