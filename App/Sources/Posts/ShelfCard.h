#pragma once

#include "Model/Calendar.h"
#include "Panel/PanelState.h"
#include "Posts/PostsController.h"
#include "Projects/WrittenDoc.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What a writing shelf shows, worked out without a widget: its documents split by the Posts
// view choice, grouped by the year they changed, and the sections, link and empty line the
// shelf's card draws from them.
struct ShelfCard {
    struct Split {
        std::vector<WrittenDoc> drafts;
        std::vector<WrittenDoc> others;
    };
    struct Year {
        QString title;
        std::vector<WrittenDoc> docs;
    };
    // One titled run of document rows.
    struct Section {
        QString title;
        // "year-" + the year for a year's group on the project's page, so it can be scrolled
        // to; empty otherwise.
        QString anchor;
        std::vector<WrittenDoc> docs;
        bool withYear = true;  // the rows' change dates show their year
    };
    struct Plan {
        std::vector<Section> sections;
        // The list shows fewer documents than the shelf holds: "More" shows them all.
        bool more = false;
        // The line that stands for the documents when none shows.
        std::optional<QString> empty;
    };

    static Split split(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                       const QString& query);
    // Runs of neighbouring documents of one year, in the documents' order.
    static std::vector<Year> years(const std::vector<WrittenDoc>& docs,
                                   const Calendar& calendar = Calendar::current());
    // "docs" when the shelf's first document is a doc, else "notes".
    static QString word(const PostsController::Shelf& shelf);
    // `everything`: the card is the page of the picked project rather than one entry of the
    // list, so every document shows, by year unless a search is on.
    static Plan plan(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                     const QString& query, bool everything,
                     const Calendar& calendar = Calendar::current());
};

}  // namespace quorlen
