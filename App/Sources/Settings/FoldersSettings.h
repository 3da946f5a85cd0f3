#pragma once

#include "Model/Library.h"
#include "Settings/FolderChooser.h"
#include "Snapshot/FolderLink.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QMenu;
class QPushButton;

class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace quorlen {

class FolderCard;
class IgnoresSection;
class Preferences;
class ProjectsSection;
class SettingsNav;
class SurfaceRows;

// The Folders pane: the list of watched folders, those being added and the links that could be
// followed, with adding (the folder dialog or a drop) and stopping; or, while the settings
// navigation names a watched folder, that folder's page: its card, its projects, its ignored
// paths and stopping. Everything it changes goes through the library, the preferences and the
// navigation; it keeps only the sentence of the last link operation and the folder whose stop
// is being confirmed.
class FoldersSettings final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // Asks for folders to add, or to ignore inside a folder.
        FolderChooser::Ask choose;
        // Opens a file in the user's editor.
        std::function<void(const QUrl&)> openFile = [](const QUrl&) {};
    };

    FoldersSettings(Library& library, Preferences& preferences, SettingsNav& nav, Hooks hooks,
                    QWidget* parent = nullptr);
    ~FoldersSettings() override;

    // The folder the navigation's place names, when it is watched.
    std::optional<Library::Root> shownFolder() const;
    FolderCard* card() const { return m_card; }
    ProjectsSection* projects() const { return m_projects; }
    IgnoresSection* ignores() const { return m_ignores; }
    QMessageBox* stopDialog() const { return m_stopDialog; }
    const std::optional<QString>& linkProblem() const { return m_linkProblem; }

    void chooseFolders();
    void follow(const FolderLink& link, const Library::Root& root);
    // The watched folder holding the link through which `root` is followed, and that link.
    std::optional<std::pair<Library::Root, FolderLink>> followedLink(
        const Library::Root& root) const;
    QString stopTitle(const Library::Root& root) const;
    // Shows the stop confirmation for the folder.
    void askToStop(const Library::Root& root);
    void stopWatching(const Library::Root& root);
    // The context menu of a folder's row.
    QMenu* menu(const Library::Root& root, QWidget* parent);
    // Adds the dropped folders; whether any URL could be one.
    bool drop(const QList<QUrl>& urls);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    QString listKey() const;
    void rebuildList();
    void buildPage(const Library::Root& root);
    QWidget* addingRow(const QUrl& url);
    void unfoldChanged();
    void rootsChanged();

    Library& m_library;
    Preferences& m_preferences;
    SettingsNav& m_nav;
    Hooks m_hooks;
    std::optional<QString> m_linkProblem;
    std::optional<Library::Root> m_stopping;

    bool m_shownOnce = false;
    QStringList m_ids;
    // Folders asked to stop whose name the preferences forget once the library drops them.
    QSet<QString> m_forgetting;

    QStackedLayout* m_faces;
    QWidget* m_list;
    SurfaceRows* m_rows;
    QWidget* m_rowsContent = nullptr;
    QString m_listKey;
    QToolButton* m_addButton;
    QLabel* m_problemLine;
    QWidget* m_page = nullptr;
    QString m_pageId;
    FolderCard* m_card = nullptr;
    ProjectsSection* m_projects = nullptr;
    IgnoresSection* m_ignores = nullptr;
    QLabel* m_stopLabel = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPointer<QMessageBox> m_stopDialog;
};

}  // namespace quorlen
