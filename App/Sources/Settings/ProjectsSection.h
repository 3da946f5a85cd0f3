#pragma once

#include "Model/Library.h"
#include "Projects/ProjectInfo.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quorlen {

class CappedList;
class SurfaceRows;
class Updating;

// The "Projects" section of a folder's page: the projects found inside the watched folder,
// those sharing a plain parent folder folded into one group row, each with its kind, its path,
// its submodule badge and the name it shows under. A project can be renamed (the index keeps
// the name; its folder stays as it is) or ignored, and a group ignored as a whole, through one
// edit of the folder's settings file; a project being ignored leaves the list at once.
class ProjectsSection final : public QWidget {
    Q_OBJECT
public:
    // One row of the list: a project, or a group of the projects directly in one folder.
    struct Row {
        enum class Kind { project, group };
        Kind kind = Kind::project;
        // A project's relative path, or a group's folder path.
        QString key;
        // The project, or the group's members in path order.
        std::vector<ProjectInfo> projects;

        // "p:" or "g:" followed by the key.
        QString id() const;
        bool operator==(const Row&) const = default;
    };

    // The rows in display order for the folder's listed projects, given in path order.
    static std::vector<Row> rows(const std::vector<ProjectInfo>& projects);
    // The projects the section lists: the folder's own projects below its top, less those at
    // or below a folder a pending ignore edit adds, in path order.
    static std::vector<ProjectInfo> listed(const Library::Snapshot& full, const QString& root,
                                           const std::optional<Library::IgnoreEdit>& pending);
    // A project row's path label: the path without the group's folder when inside one, then
    // "/".
    static QString label(const QString& path, const std::optional<QString>& under);

    ProjectsSection(const Library::Root& root, Library& library, QWidget* parent = nullptr);

    // The folder again, after the library listed it anew.
    void setRoot(const Library::Root& root);
    const std::vector<Row>& shownRows() const { return m_rows; }
    const std::optional<QString>& refusal() const { return m_refusal; }
    const QSet<QString>& openGroups() const { return m_open; }
    const std::optional<RootPath>& renaming() const { return m_renaming; }
    // Ignores the folder at the relative path with one edit of the settings file.
    void ignore(const QString& folder);

private:
    std::optional<Library::IgnoreEdit> pending() const;
    void follow();
    void rebuild();
    QWidget* projectRow(const ProjectInfo& project, const std::optional<QString>& under);
    QWidget* plainRow(const ProjectInfo& project, const std::optional<QString>& under);
    QWidget* renameRow(const ProjectInfo& project, const std::optional<QString>& under);
    QWidget* groupRow(const Row& row);
    void toggle(const QString& folder);
    void startRenaming(const ProjectInfo& project);
    void save(const ProjectInfo& project);
    void endRenaming();

    Library::Root m_root;
    Library& m_library;
    std::optional<QString> m_refusal;
    QSet<QString> m_open;
    std::optional<RootPath> m_renaming;
    QString m_draft;

    std::vector<Row> m_rows;
    Updating* m_updating;
    SurfaceRows* m_surface;
    QWidget* m_content = nullptr;
    QLabel* m_refusalLine;
    QLineEdit* m_field = nullptr;
};

}  // namespace quorlen
