#pragma once

#include "Panel/PanelState.h"
#include "Posts/PostsController.h"
#include "Sites/HugoSite.h"

#include <QString>

#include <memory>
#include <vector>

namespace quorlen {

// The whole-library list of the Posts tab, worked out without a widget: the shown sites and
// the writing shelves side by side in name order, and the path shown for a nested site.
struct PostsEntries {
    // One card of the list: a site or a project's writing shelf.
    struct Entry {
        enum class Kind { site, shelf };
        Kind kind = Kind::site;
        // `site`: the site, kept where the snapshot holds it rather than copied.
        std::shared_ptr<const HugoSite> site;
        PostsController::Shelf shelf;  // `shelf`

        const RootPath& id() const { return kind == Kind::site ? site->ref : shelf.ref; }
        const QString& name() const { return kind == Kind::site ? site->name : shelf.name; }
    };

    // Whether the query, trimmed of white space, searches for anything.
    static bool searching(const QString& query);
    // The shown sites (none for the docs choice) and the shelves that keep a draft or another
    // document for the choice and query (none for the live and published choices), sorted by
    // name part by part; of two equal names the site goes first, and each kind keeps its order.
    static std::vector<Entry> allEntries(std::vector<std::shared_ptr<const HugoSite>> shown,
                                         std::vector<PostsController::Shelf> shelves,
                                         PanelState::PostsShow show, const QString& query);
    // The same for what the controller shows now; only the kinds the choice lists are asked for.
    static std::vector<Entry> allEntries(const PostsController& posts, const PanelState& state);
    // A nested site's path below the folder it lies in; its whole path otherwise.
    static QString inside(const HugoSite& site);
};

}  // namespace quorlen
