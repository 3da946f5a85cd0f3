/*
 * Sorts a site's matching posts into the sections its card shows, with no widget involved.
 * `sections` makes one pass: drafts are divided by the `built` callback and published posts are
 * collected up to a limit. What was collected then goes either to `years` or to the plain
 * published list, and `emptyText` words the case where nothing is left.
 */
#include "Posts/SiteCardModel.h"

#include "Posts/PostsEntries.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString SiteCardModel::yearOf(const Post& post, const Calendar& calendar)
{
    if (!post.date) return u"Undated"_s;
    return QString::number(post.date->toTimeZone(calendar.timeZone).date().year());
}

std::vector<SiteCardModel::Year> SiteCardModel::years(const std::vector<Post>& posts,
                                                      const Calendar& calendar)
{
    std::vector<Year> groups;
    for (const Post& post : posts) {
        QString title = yearOf(post, calendar);
        // Only the last group is compared, so the posts' order is kept and a year that comes back
        // after another starts a second group. Undated posts group in the same way.
        if (groups.empty() || groups.back().title != title)
            groups.push_back(Year{std::move(title), {}});
        groups.back().posts.push_back(post);
    }
    return groups;
}

QString SiteCardModel::emptyText(PanelState::PostsShow show, bool searching)
{
    using Show = PanelState::PostsShow;
    if (searching) return u"No matching posts."_s;
    switch (show) {
        case Show::docs:
            return u"No docs."_s;
        case Show::drafts:
            return u"No drafts."_s;
        case Show::live:
            return u"No live drafts."_s;
        case Show::published:
            return u"No published posts."_s;
        case Show::both:
            break;
    }
    return u"No posts yet."_s;
}

SiteCardModel::Sections SiteCardModel::sections(const std::vector<const Post*>& matching,
                                                const Input& input, const Built& built,
                                                const Calendar& calendar)
{
    using Show = PanelState::PostsShow;
    const bool searching = PostsEntries::searching(input.query);
    const bool drafts =
        input.show == Show::both || input.show == Show::drafts || input.show == Show::live;
    const bool published = input.show == Show::both || input.show == Show::published;
    // A search or a site shown alone lifts the limit on published posts.
    const bool whole = input.everything || searching;

    Sections made;
    made.form = input.composing;
    size_t publishedCount = 0;
    std::vector<Post> shown;
    for (const Post* post : matching) {
        if (post->isDraft) {
            if (!drafts) continue;
            // Without a callback every draft counts as not live.
            const bool live = built && built(*post);
            // Under `both` a draft lands in exactly one of the two lists. The narrower choices
            // drop the other kind: `drafts` leaves out live ones, and `live` leaves out the rest.
            if (live && input.show != Show::drafts) made.liveDrafts.push_back(*post);
            if (!live && input.show != Show::live) made.drafts.push_back(*post);
            continue;
        }
        if (!published) continue;
        // Counted even when the post is not kept, so that `more` can compare the full number with
        // the number shown.
        ++publishedCount;
        if (whole || shown.size() < firstPublished) shown.push_back(*post);
    }
    if (input.everything) {
        made.years = years(shown, calendar);
    } else {
        made.more = !searching && shown.size() < publishedCount;
        made.published = std::move(shown);
    }
    // A post being started counts as content, so the card shows its form and not an empty line.
    const bool nothing = made.liveDrafts.empty() && made.drafts.empty() && made.years.empty() &&
                         made.published.empty() && !input.composing;
    if (nothing) made.empty = emptyText(input.show, searching);
    return made;
}

}  // namespace quorlen
