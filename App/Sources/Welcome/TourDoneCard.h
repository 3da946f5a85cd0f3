#pragma once

#include "Welcome/WelcomePanel.h"

#include <functional>

class QUrl;

namespace quorlen {

class IndexSnapshot;
class Tour;
class WelcomeLabel;

// The card a task page shows once every task of the tour is done or snoozed: a word of
// congratulation, a link to the setting-up page, and Keep Tour or Remove Tour. A removal that
// failed says why under the text until the next try.
class TourDoneCard final : public WelcomePanel {
    Q_OBJECT
public:
    // `openPage` opens a web page (the default browser in the app).
    TourDoneCard(Tour& tour, std::function<void(const QUrl&)> openPage, QWidget* parent = nullptr);

    // Whether a task page offers the card: its search is empty, it shows all tasks or the
    // tour's own project (never Today), a snapshot exists, the tour is not kept and is done.
    static bool offered(const Tour& tour, const IndexSnapshot* snapshot, bool searchEmpty,
                        bool allTasksOrTourScope);
    static QString text();

private:
    void showProblem();

    Tour& m_tour;
    WelcomeLabel* m_problem;
};

}  // namespace quorlen
