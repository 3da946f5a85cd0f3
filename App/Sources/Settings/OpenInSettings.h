#pragma once

#include "Settings/OpenInChoices.h"
#include "Settings/SettingsForm.h"

#include <optional>

class QComboBox;
class QLabel;
class QMenu;

namespace quorlen {

class CappedList;
class InstalledApps;
class Library;
class PlusMinus;
class Preferences;
class SettingsSwitch;

// The Open In pane: the code and Markdown editors a click opens, whether vault Markdown opens in
// Obsidian, and the projects that open in an editor of their own. Which editors are installed
// is read once, on a pool thread, when the pane is made.
class OpenInSettings final : public SettingsForm {
    Q_OBJECT
public:
    OpenInSettings(Library& library, Preferences& preferences, InstalledApps& apps,
                   QWidget* parent = nullptr);

    // Whether the installed editors have been read.
    bool ready() const { return m_installed.has_value(); }
    OpenInChoices::Names projectNames() const;
    std::optional<QString> selection() const { return m_selection; }
    CappedList* projects() const { return m_projects; }
    QMenu* addMenu() const { return m_addMenu; }
    PlusMinus* plusMinus() const { return m_plusMinus; }

    void addOverride(const QString& folder);
    void removeOverride();

private:
    void addEditors();
    void addProjects();
    void showEditors();
    void showProjects();
    void select(const QString& folder);
    OpenInChoices::Installed installed() const
    {
        return m_installed.value_or(OpenInChoices::Installed());
    }

    Library& m_library;
    Preferences& m_preferences;
    std::optional<OpenInChoices::Installed> m_installed;
    std::optional<QString> m_selection;
    QComboBox* m_code = nullptr;
    QLabel* m_detected = nullptr;
    QComboBox* m_markdown = nullptr;
    SettingsSwitch* m_vault = nullptr;
    QLabel* m_none = nullptr;
    CappedList* m_projects = nullptr;
    PlusMinus* m_plusMinus = nullptr;
    QMenu* m_addMenu = nullptr;
};

}  // namespace quorlen
