#pragma once

#include "Sites/HugoSite.h"

#include <QWidget>

namespace quorlen {

class PostsController;

// The note under a site's card (and on a project card) that holds what the Posts controller has
// open for the site's preview: the question about its preview configuration first, then the
// card that turns a failure line into a task. Empty, it takes no room.
class PreviewNote final : public QWidget {
    Q_OBJECT

public:
    // `inset`: under a site card, taking the card's side margins.
    PreviewNote(const HugoSite& site, PostsController& posts, bool inset,
                QWidget* parent = nullptr);

    // Whether the note has anything to show for the site.
    static bool shows(const HugoSite& site, const PostsController& posts);

private:
    void rebuild();

    HugoSite m_site;
    PostsController& m_posts;
    bool m_inset;
    QWidget* m_body = nullptr;
    QString m_shown;
};

}  // namespace quorlen
