#pragma once

#include "Model/FriendlyDate.h"
#include "Model/Preferences.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The choices of the Appearance pane and the texts that go with them.
namespace AppearanceChoices {

// One choice of the date format picker: a style, and whether dates near today read relatively.
struct DateChoice {
    FriendlyDate::Style style = FriendlyDate::Style::ordinal;
    bool relative = false;
    friend bool operator==(const DateChoice&, const DateChoice&) = default;
};

// The menu-bar icon choices: Hidden only while there is another way in to the panel, or while
// the icon is hidden already (so the current value always has its row).
std::vector<Preferences::MenuBarIcon> icons(bool otherWayIn, Preferences::MenuBarIcon current);
QString iconTitle(Preferences::MenuBarIcon icon);
// The icon picker's caption.
QString iconCaption(bool iconCameBack, bool otherWayIn);

// The format choices in the order the picker lists them: per style, the relative one first;
// a divider (none) before every style but the first.
std::vector<std::optional<DateChoice>> dateChoices();
// The choice the stored settings make.
DateChoice dateChoice(FriendlyDate::Style style, const std::optional<int>& relativeWithin);
// The window the choice stores: 30 days when relative, none otherwise.
std::optional<int> relativeWithin(const DateChoice& choice);
// The day every choice is shown with: the start of 4 September 2026 in `calendar`.
QDateTime example(const Calendar& calendar);
// A choice's text: the example in the style with its year, " (System)" for the system style,
// and " · relative within 30 days" for a relative choice.
QString label(FriendlyDate::Style style, bool relative, const Calendar& calendar,
              const QLocale& locale);

}  // namespace AppearanceChoices

}  // namespace quorlen
