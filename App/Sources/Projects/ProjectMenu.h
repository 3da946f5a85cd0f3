#pragma once

#include "Open/EditorResolver.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlen {

// The entries of a project's menu and of its "Open With" submenu, worked out from plain facts
// about the project; the Tasks controller turns them into a menu and runs what is chosen.
namespace ProjectMenu {

enum class Action {
    focus,
    removeFocus,
    open,
    openWith,
    reveal,
    info,
    rename,
    removeTour,
    stopTreating
};

// One entry: an action with its title, or a separator (no action).
struct Entry {
    std::optional<Action> action;
    QString title;

    static Entry separator() { return {}; }
    bool isSeparator() const { return !action; }
    bool operator==(const Entry&) const = default;
};

struct Facts {
    bool focused = false;  // among the kept project focuses
    // The title of the open entry ("Open" or "Open in " + an editor).
    QString openTitle = QStringLiteral("Open");
    bool tour = false;  // the project is the tour's folder
    bool canStopPromotion = false;
};

std::vector<Entry> entries(const Facts& facts);

// "Open in " + the first choice's editor when it names one; else "Open".
QString openTitle(const std::vector<EditorResolver::Choice>& choices);

// The lines of the "Open With" submenu for `apps` applications, the default one first: each
// names its application by index, and a separator (no index) stands before the second.
struct AppLine {
    std::optional<qsizetype> app;
    bool operator==(const AppLine&) const = default;
};
std::vector<AppLine> openWithLines(qsizetype apps);

}  // namespace ProjectMenu

}  // namespace quorlen
