#pragma once

#include "Posts/PostsController.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace quorlen {

class DocRow;
class PanelState;
class QuietButton;
class ShelfName;

// A project's writing shelf on the Posts tab: the project's name, its drafts, then its other
// notes or docs: the first three with "More" in the list of all sites, every one by year when
// the tab shows the project alone. A document's row opens it in its editor.
class PostsViewShelf final : public QWidget {
    Q_OBJECT

public:
    PostsViewShelf(const PostsController::Shelf& shelf, PostsController& posts, PanelState& state,
                   bool everything, QWidget* parent = nullptr);

    QStringList sectionTitles() const { return m_titles; }
    ShelfName* name() const { return m_name; }
    const std::vector<DocRow*>& rows() const { return m_rows; }
    QuietButton* moreButton() const { return m_more; }
    QLabel* note() const { return m_note; }

private:
    QStringList m_titles;
    ShelfName* m_name = nullptr;
    std::vector<DocRow*> m_rows;
    QuietButton* m_more = nullptr;
    QLabel* m_note = nullptr;
};

}  // namespace quorlen
