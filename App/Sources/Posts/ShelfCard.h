#pragma once

#include "Panel/PanelState.h"
#include "Posts/PostsController.h"
#include "Projects/WrittenDoc.h"

#include <QString>

#include <vector>

namespace quorlen {

// What a writing shelf shows, worked out without a widget: its documents split by the Posts
// view choice, and grouped by the year they changed.
struct ShelfCard {
    struct Split {
        std::vector<WrittenDoc> drafts;
        std::vector<WrittenDoc> others;
    };
    struct Year {
        QString title;
        std::vector<WrittenDoc> docs;
    };

    static Split split(const PostsController::Shelf& shelf, PanelState::PostsShow show,
                       const QString& query);
    // Runs of neighbouring documents of one year, in the documents' order.
    static std::vector<Year> years(const std::vector<WrittenDoc>& docs,
                                   const Calendar& calendar = Calendar::current());
};

}  // namespace quorlen
