#pragma once

#include "Settings/SettingsType.h"

#include <QMargins>

namespace quorlen {

// The lengths the panel is laid out and drawn with: gaps, insets and corner radii. Each is
// written in pixels at the standard body size of 13 and follows the type scale as fonts do
// (× `base` ÷ 13), so at 13 every value is the one written here and a larger text size widens
// the layout with its text; a smaller one keeps the standard lengths, as the fixed-size marks
// beside them do. Gaps and insets land on whole pixels (halves away from zero);
// radii are drawn unrounded. `base` is `SettingsType::base()` unless a caller asks for
// another.
namespace Metrics {

// A one-off length in whole pixels.
int scaled(double px, double base = SettingsType::base());
// A one-off painted length, unrounded.
double scaledF(double px, double base = SettingsType::base());

// The side inset of rows, lines and notes in the lists: 12.
int rowInset(double base = SettingsType::base());
// `rowInset` on the left and right, nothing above or below.
QMargins rowMargins(double base = SettingsType::base());
// The padding inside a card, on every side: 12.
int cardPadding(double base = SettingsType::base());
QMargins cardMargins(double base = SettingsType::base());
// Between the blocks of a page and between a card's sections: 12.
int blockSpacing(double base = SettingsType::base());
// Between the lines of a card (title, detail, choices): 6.
int cardLineSpacing(double base = SettingsType::base());
// Between a card or question and the refusal or choices that answer it: 4.
int answerSpacing(double base = SettingsType::base());
// Between a title and the lines of detail stacked under it: 2.
int textLineSpacing(double base = SettingsType::base());
// Between the parts of a line laid side by side (mark, title, count, buttons): 8.
int itemGap(double base = SettingsType::base());
// Between the buttons of a bar (tabs, filter choices, steppers): 2.
int buttonGap(double base = SettingsType::base());
// Around a group's heading line: 12 at the sides, 9 above and below.
QMargins groupHeadMargins(double base = SettingsType::base());
// Around a note that stands in for an empty or waiting page: 8 at the sides, 4 above.
QMargins noteMargins(double base = SettingsType::base());

// The panel window's corners: 18.
double panelRadius(double base = SettingsType::base());
// Cards: the focus card, prompts and offers, notices, group cards and the cards a list's
// lines are sliced from: 12.
double cardRadius(double base = SettingsType::base());
// Boxes raised over or inside a window: the edit card, the date picker, the About window's
// what's-new box, the settings window's cards: 10.
double sheetRadius(double base = SettingsType::base());
// A row's hover, selection and outline: 7.
double rowRadius(double base = SettingsType::base());
// Tabs, the search field and the bar's buttons: 7.
double controlRadius(double base = SettingsType::base());
// Small buttons' fills and hovers, and the keyboard focus ring: 6.
double buttonRadius(double base = SettingsType::base());
// The edit card's fields: 6.
double fieldRadius(double base = SettingsType::base());
// Chips: tags, tiers, snooze marks, triage choices: 5.
double chipRadius(double base = SettingsType::base());

}  // namespace Metrics

}  // namespace quorlen
