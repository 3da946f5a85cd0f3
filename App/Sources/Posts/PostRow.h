#pragma once

#include "Posts/PostsController.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace quorlen {

class FocusPickTarget;
class PanelState;
class PostRefusal;
class PostRowHeader;

// The line that stands for one post of a site in the Posts tab: its header (state mark,
// title, open-task and focus chips, note or section and date) and, while the last post action
// was refused for this post, the refusal under it. A click on the header opens the post's page,
// a double click opens the file in its editor, its context menu carries every action on the
// post. The row writes nothing itself: every action goes through the controller. It follows
// the controller and the library: the chips, the refusal and the live-draft mark change in
// place, so the keyboard stays on the row.
// `withYear`: the date text includes the year (the site card decides).
class PostRow final : public QWidget {
    Q_OBJECT

public:
    PostRow(const Post& post, const HugoSite& site, PostsController& posts, PanelState& state,
            QWidget* parent = nullptr, bool withYear = false);
    ~PostRow() override;

    // What a click on a post's row does: the post's page opens, and the tab goes back to the
    // scope it came from when the page is left.
    static void openPage(PostsController& posts, PanelState& state, const Post& post);

    const Post& post() const { return m_post; }
    PostRowHeader* header() const { return m_header; }
    // The refusal line, or null while there is none for this post.
    PostRefusal* refusal() const { return m_refusal; }
    FocusPickTarget* pickTarget() const { return m_pick; }
    // The menu popped up last, while it is open.
    QMenu* openMenu() const { return m_menu; }

private:
    void refresh();
    void showMenu(const QPoint& at);

    Post m_post;
    HugoSite m_site;
    PostsController& m_posts;
    PanelState& m_state;
    QVBoxLayout* m_column = nullptr;
    PostRowHeader* m_header = nullptr;
    PostRefusal* m_refusal = nullptr;
    std::optional<RefusalText> m_refusalText;
    FocusPickTarget* m_pick = nullptr;
    QPointer<QMenu> m_menu;
};

}  // namespace quorlen
