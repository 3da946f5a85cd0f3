#pragma once

#include "Model/FriendlyDate.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectBoardModel.h"
#include "TaskList/TaskList.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace quorlen {

class BoardRow;
class Clock;
class EmptyNote;
class IndexSnapshot;
class Library;
class PanelState;
class Preferences;
class ProjectLooks;
class QuietFold;
class Reveal;
class SuggestionCard;
class Tween;

// The Today tab's page of every project at a glance: a card of rows ordered by recent activity,
// in quiet mode the quiet ones folded behind "Quiet (n)", then the cards of folders that look
// like projects. It follows the snapshot, the search and the preferences it reads by itself;
// whether the fold is open lives as long as the board. A row's click makes that project the
// tab's scope.
class ProjectBoard final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        Library& library;
        Preferences& preferences;
        PanelState& state;  // the search it filters by and the scope a row's click sets
        ProjectLooks& looks;
        const Clock& clock;
        // The project scopes of a snapshot, in picker order.
        std::function<const std::vector<TaskList::NamedScope>&(
            const std::shared_ptr<const IndexSnapshot>&)>
            scopes;
        // The quiet projects of the latest snapshot now.
        std::function<QSet<RootPath>()> quiet;
    };

    explicit ProjectBoard(Sources sources, QWidget* parent = nullptr);
    ~ProjectBoard() override;

    // What is drawn now.
    std::vector<BoardRow*> rows() const;
    QuietFold* fold() const { return m_fold; }
    bool quietOpen() const { return m_quietOpen; }
    // How far the quiet rows are uncovered: 0 folded, 1 open.
    double quietOpenness() const;
    bool moving() const;
    std::optional<QString> note() const;
    std::vector<SuggestionCard*> suggestionCards() const;

    // Builds the board again from what it reads.
    void rebuild();
    // Opens or folds the quiet rows, under the fold's spring unless reduced motion is asked.
    void toggleQuiet();

private:
    BoardRow* makeRow(const ProjectBoardRow& row, const FriendlyDate& dates, const QDateTime& now,
                      const SearchQuery& search, QWidget* parent);
    void placeQuiet(double openness);

    Sources m_sources;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_card = nullptr;
    QuietFold* m_fold = nullptr;
    Reveal* m_quietRows = nullptr;
    EmptyNote* m_note = nullptr;
    std::vector<SuggestionCard*> m_cards;
    bool m_quietOpen = false;
    std::unique_ptr<Tween> m_motion;
};

}  // namespace quorlen
