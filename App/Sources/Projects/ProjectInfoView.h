#pragma once

#include "Open/Editor.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"

#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QMenu;

namespace quorlen {

class IndexSnapshot;
class Library;
class Opener;
class Preferences;

// The details of one project, row by row: its folder, the earlier names its tags still answer
// to, why it was taken for a project, whether the user marked it, whose it is, which editor
// opens it, whether its changelog is read for tasks and which tags point at it. Each row that
// can change carries its control. The folder is listed on a pool thread once per snapshot; the
// editor names come from the opener's answers.
class ProjectInfoView final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        Library& library;
        Preferences& preferences;
        Opener* opener = nullptr;  // none: "Opens in" reads "System default"
        std::function<void(const QUrl& folder)> reveal;
    };

    ProjectInfoView(RootPath project, Sources sources, QWidget* parent = nullptr);

    std::optional<ProjectInfo> info() const;
    QStringList linkedTags() const;
    bool readsChangelog() const;
    void setReadsChangelog(bool reads);
    std::optional<Editor> override() const;
    void setOverride(const std::optional<Editor>& editor);
    // The ownership button's effect: back to what was detected when overridden, else the flip.
    void flipOwnership();

    // The rows drawn now, label by label, with the value's and the context's text.
    struct Row {
        QString label;
        QString value;
        std::optional<QString> context;
    };
    const std::vector<Row>& rows() const { return m_rows; }
    // Whether the folder has been listed for the current snapshot.
    bool listed() const { return m_entries.has_value(); }
    // The editor menu as it would open now.
    std::unique_ptr<QMenu> editorMenu() const;

    void rebuild();

private:
    void listFolder();
    void resolveEditors();
    QString folder() const;
    void addRow(const QString& label, QWidget* value, const QString& valueText,
                const std::optional<QString>& context);

    RootPath m_project;
    Sources m_sources;
    std::optional<QStringList> m_entries;
    const IndexSnapshot* m_listedFor = nullptr;
    qint64 m_listing = 0;
    std::optional<QString> m_opensIn;
    qint64 m_resolving = 0;
    QSet<Editor> m_installed;
    QGridLayout* m_grid = nullptr;
    std::vector<Row> m_rows;
};

}  // namespace quorlen
