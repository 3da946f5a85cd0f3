#pragma once

#include "Model/Calendar.h"
#include "Panel/PanelState.h"
#include "Sites/Post.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// What a site's card lists, worked out without a widget: its live drafts, its other drafts
// (with the new-post form while a post is being started), its published posts, either the first
// three with "More" or, when the tab shows the site alone, all of them by year, and the note of
// a card with nothing to list.
struct SiteCardModel {
    // A run of neighbouring posts of one year, or of posts without a date ("Undated").
    struct Year {
        QString title;
        std::vector<Post> posts;
    };
    struct Input {
        PanelState::PostsShow show = PanelState::PostsShow::both;
        QString query;
        bool everything = false;  // the tab shows this site alone
        bool composing = false;   // a new post is being started for this site
    };
    struct Sections {
        std::vector<Post> liveDrafts;
        bool form = false;  // "Drafts" starts with the new-post form
        std::vector<Post> drafts;
        std::vector<Year> years;       // only when the tab shows the site alone
        std::vector<Post> published;   // otherwise: the published posts shown
        bool more = false;             // fewer are shown than there are
        std::optional<QString> empty;  // the note of a card that lists nothing

        bool hasDrafts() const { return form || !drafts.empty(); }
    };
    using Built = std::function<bool(const Post& draft)>;

    // Runs of neighbouring posts by the year of their date in `calendar`, in the posts' order: a
    // year can come back after a run of another.
    static std::vector<Year> years(const std::vector<Post>& posts,
                                   const Calendar& calendar = Calendar::current());
    static QString yearOf(const Post& post, const Calendar& calendar = Calendar::current());
    // The sections of a site whose posts that match the query are `matching`, in the site's
    // order; `built` tells a draft whose page is built (only asked for when drafts show).
    static Sections sections(const std::vector<const Post*>& matching, const Input& input,
                             const Built& built, const Calendar& calendar = Calendar::current());
    // The note of an empty card.
    static QString emptyText(PanelState::PostsShow show, bool searching);
    // How many published posts the list of all sites shows of a site.
    static constexpr size_t firstPublished = 3;
};

}  // namespace quorlen
