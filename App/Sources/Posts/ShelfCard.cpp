/*
 * Turns a shelf's documents into the plan its card draws, with no widget involved. `plan` leads:
 * `split` filters by the query and the view choice, the non-drafts are then cut short or grouped
 * by `years`, and `word` supplies the noun for the heading and the empty line. Nothing is kept
 * between calls.
 */
#include "Posts/ShelfCard.h"

#include "Posts/PostsEntries.h"
#include "Posts/PostsRules.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The list shows this many of a shelf's other documents, and a link to the rest.
constexpr size_t kListed = 3;

}  // namespace

ShelfCard::Split ShelfCard::split(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                                  const QString& query)
{
    using Show = PanelState::PostsShow;
    Split split;
    const bool drafts = show == Show::both || show == Show::drafts;
    const bool others = show == Show::both || show == Show::docs;
    // A view choice other than both, drafts or docs leaves the two lists empty, since neither flag
    // is then set.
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
        // The year is read in the calendar's time zone: a change at 23:30 UTC on 31 December
        // counts as the next year in a zone one hour ahead.
        const QString title =
            QString::number(doc.modified.toTimeZone(calendar.timeZone).date().year());
        // Only the last group is compared, so documents from 2024, 2023 and 2024 again give three
        // groups; one group per year needs input sorted by date.
        if (groups.empty() || groups.back().title != title) groups.push_back(Year{title, {}});
        groups.back().docs.push_back(doc);
    }
    return groups;
}

QString ShelfCard::word(const PostsController::Shelf& shelf)
{
    return !shelf.docs.empty() && shelf.docs.front().kind == WrittenDoc::Kind::doc ? u"docs"_s
                                                                                   : u"notes"_s;
}

ShelfCard::Plan ShelfCard::plan(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                                const QString& query, bool everything, const Calendar& calendar)
{
    const bool searching = PostsEntries::searching(query);
    Split parts = split(shelf, show, query);
    // Counted before the cut below, so `more` can tell that documents were left out: with 5 held,
    // 3 are listed and `more` is true. A search lists every match and needs no link.
    const size_t held = parts.others.size();
    std::vector<WrittenDoc> others = std::move(parts.others);
    if (!everything && !searching && held > kListed) others.resize(kListed);
    const QString kind = word(shelf);

    Plan plan;
    if (!parts.drafts.empty())
        plan.sections.push_back(Section{u"Drafts"_s, {}, std::move(parts.drafts), true});
    if (everything && !searching) {
        for (Year& year : years(others, calendar))
            plan.sections.push_back(
                Section{year.title, u"year-"_s + year.title, std::move(year.docs), false});
    } else if (!others.empty()) {
        QString title = kind;
        // Indexing the first letter is fine because `word` returns "docs" or "notes", never an
        // empty string.
        title[0] = title[0].toUpper();
        plan.more = !searching && others.size() < held;
        plan.sections.push_back(Section{title, {}, std::move(others), true});
    }
    if (plan.sections.empty())
        plan.empty = searching                               ? u"No matching "_s + kind + u'.'
                     : show == PanelState::PostsShow::drafts ? u"No drafts."_s
                                                             : u"No "_s + kind + u'.';
    return plan;
}

}  // namespace quorlen
