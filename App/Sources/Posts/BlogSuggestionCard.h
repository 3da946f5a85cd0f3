#pragma once

#include "Paths/RootPath.h"
#include "Sites/BlogSuggestion.h"

#include <QString>

#include <functional>

class QWidget;

namespace quorlen {

class IndexSnapshot;
class SuggestionCard;

// The card of a folder that looks like a blog: it names the folder, says why, and offers
// "Not Now" (the suggestion is put away) and "Treat as Blog" (undoable in the library).
namespace BlogSuggestionCard {

// What the two answers do with the folder; the card waits for neither.
struct Acts {
    std::function<void(const RootPath& folder)> dismiss;
    std::function<void(const RootPath& folder)> treatAsBlog;
};

// The folder's display name: a watched folder's given name or folder name; else the last part
// of its path, told apart by the project that holds it ("blog** in **Shop") when another
// suggested folder, offered or put away, ends in the same name.
QString name(const RootPath& folder, const IndexSnapshot* snapshot);
// Why the folder looks like a blog.
QString why(const BlogSuggestion& suggestion);
// "**name** looks like a blog".
QString text(const BlogSuggestion& suggestion, const IndexSnapshot* snapshot);

SuggestionCard* make(const BlogSuggestion& suggestion, const IndexSnapshot* snapshot, Acts acts,
                     QWidget* parent = nullptr);

}  // namespace BlogSuggestionCard

}  // namespace quorlen
