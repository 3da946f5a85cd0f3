#pragma once

#include "Model/FriendlyDate.h"
#include "Model/SearchQuery.h"
#include "Panel/Clickable.h"
#include "Projects/ActivityBars.h"
#include "Projects/ProjectBoardRow.h"

#include <QDateTime>

#include <vector>

namespace quorlen {

// One project on the board: a dot in its health tone, its name (heavier when it has news) over
// its status phrase, and its activity bars at the end. It lights up under the pointer; a click
// anywhere on it, or its accessible press, opens the project.
class BoardRow final : public Clickable {
    Q_OBJECT

public:
    // The status line: the plan's phrase (never stale), else how recently it was active.
    struct Status {
        QString text;
        bool stale = false;
        bool operator==(const Status&) const = default;
    };
    static Status status(const ProjectBoardRow& row, const FriendlyDate& dates,
                         const QDateTime& now);

    BoardRow(ProjectBoardRow row, const FriendlyDate& dates, const QDateTime& now,
             SearchQuery search, QWidget* parent = nullptr);

    const ProjectBoardRow& row() const { return m_row; }
    const Status& shownStatus() const { return m_status; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    QFont nameFont() const;
    QFont statusFont() const;

    ProjectBoardRow m_row;
    Status m_status;
    SearchQuery m_search;
    std::vector<ActivityBars::Bar> m_bars;
    int m_barsWidth = 0;
};

}  // namespace quorlen
