#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace quorlen {

class GroupExplanation;
class Updating;

// The head of a section of a folder's page: its title with the "Updating…" mark at the end of
// the line, and its explanation under it, both lined up with the rows inside the surface below.
struct FolderSectionHead {
    Updating* updating = nullptr;
    GroupExplanation* explanation = nullptr;

    // Adds the head to `column`, its widgets owned by `owner`.
    static FolderSectionHead add(QVBoxLayout& column, const QString& title,
                                 const QString& explanation, QWidget* owner);
};

}  // namespace quorlen
