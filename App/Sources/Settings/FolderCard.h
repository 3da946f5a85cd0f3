#pragma once

#include "Model/Library.h"
#include "Projects/ProjectNameCheck.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quorlen {

class FolderStatus;
class Preferences;

// The first section of a folder's page: the Folders symbol, the folder's name, its path and
// status, and renaming. A folder that is itself a project is renamed in the index, through
// the project-name check; any other keeps the name the user gives in the preferences.
class FolderCard final : public QWidget {
    Q_OBJECT
public:
    // What the folder is, from the project at its top: the site system it builds, else its
    // project kind; none when the folder is not a project.
    static std::optional<QString> kind(const Library::Snapshot& full, const Library::Root& root);
    // The name kept for a plain folder after a rename: none (the entry goes) for a blank
    // name or the folder's own name; else the name without the spaces around it.
    static std::optional<QString> kept(const QString& draft, const QString& folderName);

    FolderCard(const Library::Root& root, Library& library, Preferences& preferences,
               QWidget* parent = nullptr);

    void setRoot(const Library::Root& root);
    bool renaming() const { return m_field != nullptr; }
    QLineEdit* field() const { return m_field; }
    QLabel* nameLine() const { return m_name; }
    FolderStatus* status() const { return m_status; }
    // Opens the editor with the name shown now.
    void startRenaming();
    // Commits the editor's text.
    void rename();
    void useFolderName();
    void closeEditor();

private:
    void redraw();
    const ProjectInfo* topProject() const;
    QString folderName() const;
    std::optional<ProjectNameCheck> check() const;
    void buildEditor();
    void followDraft();

    Library::Root m_root;
    Library& m_library;
    Preferences& m_preferences;

    QVBoxLayout* m_column;
    QLabel* m_name;
    QLabel* m_path;
    FolderStatus* m_status;
    QPushButton* m_renameButton;
    QWidget* m_editor = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_commit = nullptr;
};

}  // namespace quorlen
