/*
 * Supplies the rows, texts and stored values behind the pickers of the Appearance pane, as plain
 * functions that keep no state. For dates, dateChoices() gives the rows and label() their texts,
 * while dateChoice() and relativeWithin() convert between a picked row and the two stored
 * settings. For the icon, icons() decides which rows exist and iconCaption() explains why.
 */
#include "Settings/AppearanceChoices.h"

using namespace Qt::StringLiterals;

namespace quorlen {

using Icon = Preferences::MenuBarIcon;

std::vector<Icon> AppearanceChoices::icons(bool otherWayIn, Icon current)
{
    if (otherWayIn || current == Icon::hidden)
        return {Icon::monochrome, Icon::colour, Icon::hidden};
    return {Icon::monochrome, Icon::colour};
}

QString AppearanceChoices::iconTitle(Icon icon)
{
    switch (icon) {
        case Icon::monochrome:
            return u"Monochrome"_s;
        case Icon::colour:
            return u"Colour"_s;
        case Icon::hidden:
            return u"Hidden"_s;
    }
    // Reached only by a number outside the enum, which a cast from an int can produce.
    return {};
}

QString AppearanceChoices::iconCaption(bool iconCameBack, bool otherWayIn)
{
    // The came-back notice is tested first, so it wins even when there is another way in.
    if (iconCameBack)
        return u"It's back in the menu bar: Hidden needs Show in Dock and app switcher, or a "
               u"keyboard shortcut."_s;
    if (otherWayIn)
        return u"Colour draws the ␣ in Sage. Hidden leaves the taskbar, Alt+Tab or your keyboard "
               u"shortcut to bring the panel."_s;
    return u"Colour draws the ␣ in Sage. Hidden is offered with Show in Dock and app switcher, "
           u"or a keyboard shortcut."_s;
}

std::vector<std::optional<AppearanceChoices::DateChoice>> AppearanceChoices::dateChoices()
{
    std::vector<std::optional<DateChoice>> choices;
    bool first = true;
    for (const FriendlyDate::Style style : allCases<FriendlyDate::Style>()) {
        // The divider goes in before a style rather than after, so none trails the list: three
        // styles would give 3 × 2 rows and 2 dividers, 8 entries.
        if (!first) choices.emplace_back(std::nullopt);
        first = false;
        choices.emplace_back(DateChoice{style, true});
        choices.emplace_back(DateChoice{style, false});
    }
    return choices;
}

AppearanceChoices::DateChoice AppearanceChoices::dateChoice(
    FriendlyDate::Style style, const std::optional<int>& relativeWithin)
{
    // Whatever its length, a stored window counts as relative: 7 days selects the same row as 30,
    // and picking that row again stores 30.
    return {style, relativeWithin.has_value()};
}

std::optional<int> AppearanceChoices::relativeWithin(const DateChoice& choice)
{
    return choice.relative ? std::optional<int>(30) : std::nullopt;
}

QDateTime AppearanceChoices::example(const Calendar& calendar)
{
    return calendar.startOfDay(QDate(2026, 9, 4));
}

QString AppearanceChoices::label(FriendlyDate::Style style, bool relative, const Calendar& calendar,
                                 const QLocale& locale)
{
    const FriendlyDate dates(style, std::nullopt, calendar, locale);
    QString text = dates.string(example(calendar), QDateTime::currentDateTimeUtc(), true);
    if (style == FriendlyDate::Style::system) text += u" (System)"_s;
    // This 30 is written apart from the one relativeWithin() stores, so the two must change
    // together.
    if (relative) text += u" · relative within "_s + QString::number(30) + u" days"_s;
    return text;
}

}  // namespace quorlen
