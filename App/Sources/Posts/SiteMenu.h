#pragma once

#include "Sites/HugoSite.h"

#include <memory>

class QMenu;

namespace quorlen {

class PanelState;
class PostsController;

// The context menu of a site's name: open or reveal the site's folder and open the live site
// (while the site's watched folder is known), "Hide Posts", and for a folder chosen as a blog
// "Stop Treating as Blog" (or the disabled line of a blog its folder settings declare). Hiding
// or stopping the site that is the Posts scope first returns the tab to all sites.
namespace SiteMenu {

std::unique_ptr<QMenu> make(const HugoSite& site, PostsController& posts, PanelState& state);

}  // namespace SiteMenu

}  // namespace quorlen
