#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Panel/Palette.h"

#include <QString>

#include <optional>

namespace quorlen {

// The texts and marks of the question card, worked out from the copy each time it draws.
namespace QuestionCardText {

// The caption shows unless it repeats the copy's first line (spaces and tabs trimmed).
bool showsCaption(const QuestionList& questions, const QString& original);
// As many "0" as the widest question number has digits, then ".".
QString numberTemplate(const QuestionList& questions);

// How an answer chip draws: its title colour when not hovered, its fill and its border.
struct ChipLook {
    Palette::Name tone = Palette::Name::dim;
    bool filled = false;
    std::optional<Palette::Name> border;
    bool operator==(const ChipLook&) const = default;
};
ChipLook chipLook(bool on, bool recommended, bool hovering);
// The chip's tooltip: the title, and ", recommended" after it for the recommended choice.
QString chipHelp(const QString& title, bool recommended);

// A note counts once it has more than spaces and tabs.
bool notePresent(const QString& note);
// The pencil's tooltip, and its spoken name.
QString pencilHelp(const QString& note);
QString pencilName(const QString& note);

// The text field of a question: "Note"/"Note on %lld" beside choices, "Answer"/"Answer to %lld"
// for a question without any.
QString fieldPlaceholder(const QuestionList::Question& question);
QString fieldName(const QuestionList::Question& question);

}  // namespace QuestionCardText

}  // namespace quorlen
