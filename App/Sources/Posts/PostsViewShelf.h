#pragma once

#include "Posts/PostsController.h"

#include <QWidget>

class QLabel;

namespace quorlen {

class PanelState;
class QuietButton;

// A project's writing shelf on the Posts tab: the project's name, its drafts, then its other
// notes or docs: the first three with "More" in the list of all sites, every one by year when
// the tab shows the project alone. A document's line opens it in its editor.
class PostsViewShelf final : public QWidget {
    Q_OBJECT

public:
    PostsViewShelf(const PostsController::Shelf& shelf, PostsController& posts, PanelState& state,
                   bool everything, QWidget* parent = nullptr);

    // "docs" when the shelf's first document is a doc, else "notes".
    static QString word(const PostsController::Shelf& shelf);
    QStringList sectionTitles() const { return m_titles; }
    QuietButton* moreButton() const { return m_more; }
    QLabel* note() const { return m_note; }

private:
    QStringList m_titles;
    QuietButton* m_more = nullptr;
    QLabel* m_note = nullptr;
};

}  // namespace quorlen
