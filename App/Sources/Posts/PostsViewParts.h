#pragma once

#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QWidget>

#include <functional>

namespace quorlen {

// The pieces of the Posts tab that other views draw, given to the tab's list by the panel. A
// piece that is not given draws nothing.
struct PostsViewParts {
    // One post's row, under the site card.
    std::function<QWidget*(const Post& post, const HugoSite& site, QWidget* parent)> postRow;
    // The new-post form at the top of a site's drafts (the Hugo form for Hugo sites, the blog
    // form for the other site systems), while the controller's composing() names the site.
    std::function<QWidget*(const HugoSite& site, QWidget* parent)> newPostForm;
    // The page of one post, shown in place of the list while it is open.
    std::function<QWidget*(const Post& post, const HugoSite& site, QWidget* parent)> postPage;
};

}  // namespace quorlen
