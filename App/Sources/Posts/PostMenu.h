#pragma once

#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <functional>
#include <memory>

class QMenu;

namespace quorlen {

class PostsController;

// The context menu of a post's row: publish or unpublish, focus, edit, preview, view on the
// live site, open with another application, show in the file manager, copy. Entries that need
// an address the post does not have are left out. The menu holds the controller weakly and
// the post by value, so it can outlive the row that asked for it.
struct PostMenu {
    // `openPage` opens the post's page as a click on the row does; a draft with open tasks or
    // the focus opens it before publishing, since its page asks first.
    static std::unique_ptr<QMenu> make(PostsController& posts, const Post& post,
                                       const HugoSite& site, std::function<void()> openPage);
};

}  // namespace quorlen
