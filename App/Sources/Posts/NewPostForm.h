#pragma once

#include "Sites/HugoSite.h"

class QWidget;

namespace quorlen {

class PanelState;
class PostsController;

// The new-post form a site's card shows while the site is being written in: the Hugo form for
// a Hugo site, the title-only form for any other.
namespace NewPostForm {

QWidget* make(const HugoSite& site, PostsController& posts, PanelState& state, QWidget* parent);

}  // namespace NewPostForm
}  // namespace quorlen
