#pragma once

#include "Clipboard/ClipTransform.h"
#include "Settings/SettingsForm.h"

#include <map>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quorlen {

class HotKeys;
class Library;
class Preferences;
class SettingsRow;
class SettingsSwitch;
class ShortcutRecorder;

// The Clipboard pane: what the Clipboard tab keeps and for how long, one row per transform
// (whether its chip shows, its global shortcut, the options of Unindent and Clean Link), and
// where saved copies go. Every control writes its setting at once.
class ClipboardSettings final : public SettingsForm {
    Q_OBJECT
public:
    // `alwaysAllowed`: whether the desktop lets the app read every copy without asking.
    ClipboardSettings(Library& library, Preferences& preferences, HotKeys& hotKeys,
                      bool alwaysAllowed = true, QWidget* parent = nullptr);

    QToolButton* fold(ClipTransform transform) const;
    bool folded(ClipTransform transform) const { return !m_open.contains(transform); }
    QWidget* options(ClipTransform transform) const;
    ShortcutRecorder* recorder(ClipTransform transform) const { return m_recorders.at(transform); }
    QCheckBox* shows(ClipTransform transform) const { return m_shows.at(transform); }
    QPlainTextEdit* linkField() const { return m_linkField; }
    QPushButton* restoreDefaults() const { return m_restore; }
    QLineEdit* referencesField() const { return m_referencesFile; }
    QComboBox* allCopiesPicker() const { return m_allCopiesPicker; }
    QLabel* allCopiesPath() const { return m_allCopiesPath; }
    SettingsRow* allCopiesRow() const { return m_allCopies; }

private:
    void addCopies();
    void addChips();
    void addReferences();
    QWidget* chipRow(ClipTransform transform);
    QWidget* unindentOptions();
    QWidget* cleanLinkOptions();
    void toggleFold(ClipTransform transform);
    void showFold(ClipTransform transform);
    void linkDraftChanged();
    void showAllCopies();

    Library& m_library;
    Preferences& m_preferences;
    HotKeys& m_hotKeys;
    bool m_alwaysAllowed;
    std::set<ClipTransform> m_open;
    std::map<ClipTransform, QToolButton*> m_folds;
    std::map<ClipTransform, QWidget*> m_options;
    std::map<ClipTransform, ShortcutRecorder*> m_recorders;
    std::map<ClipTransform, QCheckBox*> m_shows;
    SettingsSwitch* m_keepClosed = nullptr;
    QPushButton* m_openSettings = nullptr;
    QPlainTextEdit* m_linkField = nullptr;
    QPushButton* m_restore = nullptr;
    QLineEdit* m_referencesFile = nullptr;
    SettingsRow* m_allCopies = nullptr;
    QComboBox* m_allCopiesPicker = nullptr;
    QLabel* m_allCopiesPath = nullptr;
};

}  // namespace quorlen
