#include "Posts/ShelfCard.h"

#include "Posts/PostsRules.h"

namespace quorlen {

ShelfCard::Split ShelfCard::split(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                                  const QString& query)
{
    using Show = PanelState::PostsShow;
    Split split;
    const bool drafts = show == Show::both || show == Show::drafts;
    const bool others = show == Show::both || show == Show::docs;
    for (const WrittenDoc& doc : PostsRules::matching(shelf.docs, query)) {
        if (doc.isDraft && drafts) split.drafts.push_back(doc);
        if (!doc.isDraft && others) split.others.push_back(doc);
    }
    return split;
}

std::vector<ShelfCard::Year> ShelfCard::years(const std::vector<WrittenDoc>& docs,
                                              const Calendar& calendar)
{
    std::vector<Year> groups;
    for (const WrittenDoc& doc : docs) {
        const QString title =
            QString::number(doc.modified.toTimeZone(calendar.timeZone).date().year());
        if (groups.empty() || groups.back().title != title) groups.push_back(Year{title, {}});
        groups.back().docs.push_back(doc);
    }
    return groups;
}

}  // namespace quorlen
