#pragma once

#include "Paths/RootPath.h"
#include "Projects/ProjectSuggestion.h"

#include <QString>

class QWidget;

namespace quorlen {

class IndexSnapshot;
class Library;
class SuggestionCard;

// The card of a folder that looks like a project: it names the folder, says why, and offers
// "Not Now" (the suggestion is put away) and "Treat as Project" (undoable).
namespace ProjectSuggestionCard {

// The folder's display name: its relative path, else its watched folder's given name or the
// last part of that folder's path, else the watched folder's id.
QString name(const RootPath& folder, const IndexSnapshot& snapshot);
// One sentence per reason, joined by single spaces.
QString why(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot);
// "**name** looks like a project".
QString text(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot);

SuggestionCard* make(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot,
                     Library& library, QWidget* parent = nullptr);

}  // namespace ProjectSuggestionCard

}  // namespace quorlen
