#pragma once

#include "Config/RootConfig.h"
#include "Model/Library.h"
#include "Settings/AddFormatSheet.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace quorlen {

class CappedList;
class PlusMinus;
class Preferences;
class SettingsGroup;
class SettingsSwitch;

// The Tasks pane's two task-file sections: the switches of the well-known task files, and one
// watched folder's own task formats, read from its settings file, with adding (through the
// add-format sheet), removing, fixing a missing shape and opening the file at a format's line.
// Every format edit is one undoable write through the library; the list reads the file again
// after each refresh of the library.
class TaskFilesSections final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The watched folder of the project the panel shows, if any.
        std::function<std::optional<QString>()> folderInView = [] {
            return std::optional<QString>();
        };
        // Opens a file at a line (from 1) in the user's editor.
        std::function<void(const QUrl&, int)> openAt = [](const QUrl&, int) {};
    };

    TaskFilesSections(Library& library, Preferences& preferences, Hooks hooks,
                      QWidget* parent = nullptr);
    ~TaskFilesSections() override;

    // The folder whose formats show: the chosen one while it is watched, else the first.
    std::optional<Library::Root> root() const;
    const std::vector<RootConfig::TaskEntry>& entries() const { return m_entries; }
    bool hasConfig() const { return m_hasConfig; }
    std::optional<int> selection() const { return m_selection; }
    const std::optional<QString>& refusal() const { return m_refusal; }
    AddFormatSheet* sheet() const { return m_sheet; }
    QComboBox* folderMenu() const { return m_folderMenu; }
    PlusMinus* plusMinus() const { return m_plusMinus; }
    // Loads done so far, for tests waiting on a reload.
    int loads() const { return m_loads; }

    void chooseFolder(const QString& id);
    void select(int index);
    void openSheet();
    void removeSelected();
    void change(const Library::FormatEdit& edit);
    void openEntry(const RootConfig::TaskEntry& entry);
    // Back to the state of a pane just shown.
    void reset();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addWellKnown();
    void addFormats();
    void showFolderControl();
    void load();
    void rebuildList();
    void showFooter();
    void fetchPaths();
    void closeSheet();

    Library& m_library;
    Preferences& m_preferences;
    Hooks m_hooks;

    std::optional<QString> m_folder;
    std::vector<RootConfig::TaskEntry> m_entries;
    bool m_hasConfig = false;
    std::optional<int> m_selection;
    std::optional<QString> m_refusal;
    int m_loads = 0;
    quint64 m_loadGeneration = 0;
    // The sheet's paths, for one folder at one snapshot.
    QString m_pathsKey;
    QStringList m_paths;

    std::vector<SettingsSwitch*> m_switches;
    SettingsGroup* m_formats = nullptr;
    QWidget* m_folderControl = nullptr;
    QComboBox* m_folderMenu = nullptr;
    QLabel* m_folderPath = nullptr;
    QWidget* m_listContent = nullptr;
    PlusMinus* m_plusMinus = nullptr;
    QLabel* m_refusalLine = nullptr;
    QPointer<AddFormatSheet> m_sheet;
};

}  // namespace quorlen
