#pragma once

#include "Model/FriendlyDate.h"
#include "Projects/HealthRows.h"
#include "Projects/ProjectInfoView.h"
#include "Projects/ProjectNews.h"
#include "Tasks/TasksDrafts.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace quorlen {

class ActivityBars;
class Clickable;
class FoldChevron;
class PanelState;
class ProjectInfoFold;
class ProjectLooks;
class RenameCard;
class SinceLine;

// The card that heads a tab's page while the panel is scoped to one project. Folded it is one
// header line: a chevron, the health dot, how recent the activity is with the counts of flags
// and of what was done or added since the last look, and the activity bars. Unfolded it also
// shows the news since the last look, the health rows and the project's info fold. While the
// project is renamed from here, the rename card sits under it. Whether cards are unfolded is
// one panel-wide setting; an info request for this project unfolds it and its details.
class ProjectCard final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        HealthRows::Sources health;
        ProjectInfoView::Sources info;
        PanelState& state;
        ProjectLooks& looks;
        // The pending request to show a project's details, and its clearing.
        std::function<std::optional<RootPath>()> infoProject;
        std::function<void()> clearInfoProject;
        // The rename under way, and its end.
        std::function<std::optional<RenameTarget>()> renaming;
        std::function<void()> endRename;
        // The project's site preview: its play button at the header's end, and the note under
        // the header for its question or error task; none when the project has no site.
        std::function<QWidget*(QWidget* parent)> previewDeck = {};
        std::function<QWidget*(QWidget* parent)> previewNote = {};
    };

    // The header's status line, in its parts: the lead (coloured amber when stale) and the
    // counts after it.
    struct Line {
        QString lead;
        bool stale = false;
        QStringList extras;
        QString plain() const;
        bool operator==(const Line&) const = default;
    };
    static Line line(const std::optional<ProjectHealth>& health,
                     const std::optional<ProjectNews>& news, const FriendlyDate& dates,
                     const QDateTime& now);

    ProjectCard(RootPath project, Sources sources, QWidget* parent = nullptr);

    const RootPath& project() const { return m_project; }
    bool isOpen() const;
    QString statusText() const { return m_line.plain(); }
    bool showsBars() const;
    Clickable* header() const { return m_header; }
    HealthRows* healthRows() const { return m_health; }
    SinceLine* sinceLine() const { return m_since; }
    ProjectInfoFold* infoFold() const { return m_fold; }
    RenameCard* renameCard() const { return m_rename; }
    int reviews() const { return m_reviews; }
    QWidget* previewDeck() const { return m_deck; }

    // Looks at the pending info request and the rename target again; the owner calls it on
    // every change of either.
    void followRequests();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshHeader();
    void refreshBody();
    void refreshSince();
    void hideNews();
    std::optional<ProjectHealth> health() const;
    std::optional<ProjectNews> news() const;
    FriendlyDate dates() const { return m_sources.health.dates(); }

    RootPath m_project;
    Sources m_sources;
    int m_reviews = 0;
    Line m_line;
    QWidget* m_card = nullptr;
    Clickable* m_header = nullptr;
    FoldChevron* m_chevron = nullptr;
    QWidget* m_dot = nullptr;
    QLabel* m_status = nullptr;
    ActivityBars* m_bars = nullptr;
    QWidget* m_deck = nullptr;
    QHBoxLayout* m_headerLine = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_sinceSlot = nullptr;
    SinceLine* m_since = nullptr;
    HealthRows* m_health = nullptr;
    ProjectInfoFold* m_fold = nullptr;
    RenameCard* m_rename = nullptr;
};

}  // namespace quorlen
