/*
 * Chooses the form once, by the site's system; only the Hugo row is given the panel's state, as
 * the other takes none.
 */
#include "Posts/NewPostForm.h"

#include "Posts/BlogPostRow.h"
#include "Posts/NewPostRow.h"

namespace quorlen {

QWidget* NewPostForm::make(const HugoSite& site, PostsController& posts, PanelState& state,
                           QWidget* parent)
{
    if (site.system == SiteSystem::hugo) return new NewPostRow(site, posts, state, parent);
    return new BlogPostRow(site, posts, parent);
}

}  // namespace quorlen
