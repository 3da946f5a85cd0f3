/*
 * Builds the Appearance pane in three groups and keeps its pickers in step with the preferences.
 * The theme picker and the switches are handed to PreferenceBinding, but the icon and date pickers
 * are wired by hand because their rows are rebuilt while the pane lives. A user's pick is written
 * to the preferences, whose change signals lead back to showIcons() or showDates(), and these
 * clear and refill the picker from the stored values. The preferences are held by reference and
 * must outlive the pane.
 */
#include "Settings/AppearanceSettings.h"

#include "Model/PreferenceKeys.h"
#include "Settings/AppearanceChoices.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsSwitch.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace K = PreferenceKeys;
using Icon = Preferences::MenuBarIcon;

AppearanceSettings::AppearanceSettings(Preferences& preferences, QWidget* parent)
    : SettingsForm(SettingsTab::appearance, parent), m_preferences(preferences)
{
    addTheme();
    addMenuBar();
    addDates();
}

void AppearanceSettings::addTheme()
{
    SettingsGroup* group = addGroup(u"Theme"_s, u"Light, dark, or as your system is set."_s);
    auto* theme = new QComboBox;
    theme->setObjectName(u"appearance"_s);
    PreferenceBinding::bind(*theme, m_preferences, K::appearance,
                            std::vector<std::pair<QString, Preferences::Appearance>>{
                                {u"System"_s, Preferences::Appearance::system},
                                {u"Light"_s, Preferences::Appearance::light},
                                {u"Dark"_s, Preferences::Appearance::dark},
                            });
    group->addRow(new SettingsRow(u"Appearance"_s, std::nullopt, theme));
}

void AppearanceSettings::addMenuBar()
{
    SettingsGroup* group =
        addGroup(u"Menu bar and Dock"_s, u"Where Quorlen shows outside the panel."_s);
    m_icons = new QComboBox;
    m_icons->setObjectName(u"menuBarIcon"_s);
    // The caption starts empty; showIcons() writes it through the label kept in m_iconCaption, so
    // that label must be set before the first call.
    auto* row = new SettingsRow(u"Menu bar icon"_s, QString(), m_icons);
    m_iconCaption = row->captionLabel();
    m_iconCaption->setObjectName(u"menuBarIconCaption"_s);
    group->addRow(row);
    // QComboBox sends activated only for a user's choice, so the refill in showIcons() cannot
    // write a preference back.
    connect(m_icons, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_preferences.setMenuBarIcon(Icon(m_icons->itemData(index).toInt()));
    });
    // Any change can bring or take a way in (the taskbar entry, a shortcut set elsewhere).
    connect(&m_preferences, &Preferences::changed, this, &AppearanceSettings::showIcons);
    connect(&m_preferences, &Preferences::iconCameBackChanged, this,
            &AppearanceSettings::showIcons);
    // The signals above report later changes only, so the first fill is made by hand.
    showIcons();

    auto* dot = group->add(new SettingsSwitch(u"Show a dot in the menu bar for #p0 tasks"_s,
                                              u"Also badges the Dock icon."_s));
    PreferenceBinding::bind(*dot, m_preferences, K::menuBarDot);
    auto* dock = group->add(new SettingsSwitch(u"Show in Dock and app switcher"_s,
                                               u"Off, Quorlen lives in the menu bar only."_s));
    PreferenceBinding::bind(*dock, m_preferences, K::showInDock);
}

void AppearanceSettings::showIcons()
{
    const bool otherWayIn = m_preferences.hasOtherWayIn();
    const Icon current = m_preferences.menuBarIcon();
    {
        // Clearing and refilling move the current index; the blocker keeps those passing values
        // from being announced as changes, and the inner scope ends it before the caption is set.
        const QSignalBlocker quiet(m_icons);
        m_icons->clear();
        for (const Icon icon : AppearanceChoices::icons(otherWayIn, current))
            m_icons->addItem(AppearanceChoices::iconTitle(icon), int(icon));
        // The row is looked up by its stored number, not its position, as Hidden is not always
        // listed. icons() includes the current value, so one of the three icons is always found.
        m_icons->setCurrentIndex(m_icons->findData(int(current)));
    }
    m_iconCaption->setText(
        AppearanceChoices::iconCaption(m_preferences.iconCameBack(), otherWayIn));
}

void AppearanceSettings::addDates()
{
    SettingsGroup* group = addGroup(u"Dates"_s, u"How dates read in lists and cards."_s);
    m_dates = new QComboBox;
    m_dates->setObjectName(u"dateFormat"_s);
    group->addRow(new SettingsRow(u"Format"_s, std::nullopt, m_dates));
    connect(m_dates, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_dates->itemData(index);
        // Dividers carry no data, so an invalid value means there is no choice to store.
        if (!data.isValid()) return;
        // Undoes the packing in showDates(), style × 2 plus 1 when relative: 5 gives style 2,
        // relative, and 4 gives style 2, not relative. Both parts are read before either setter
        // runs, since a setter's change signal can rebuild the picker's items.
        const AppearanceChoices::DateChoice choice{FriendlyDate::Style(data.toInt() / 2),
                                                   data.toInt() % 2 == 1};
        m_preferences.setDateStyle(choice.style);
        m_preferences.setRelativeWithin(AppearanceChoices::relativeWithin(choice));
    });
    connect(&m_preferences, &Preferences::dateStyleChanged, this, &AppearanceSettings::showDates);
    connect(&m_preferences, &Preferences::relativeWithinChanged, this,
            &AppearanceSettings::showDates);
    showDates();
}

// Rebuilds every row instead of only moving the selection, then selects the stored choice. The
// dividers take up index positions too, so the row is found by its packed number.
void AppearanceSettings::showDates()
{
    // The labels follow the user's calendar and language each time they are drawn.
    const QSignalBlocker quiet(m_dates);
    m_dates->clear();
    const Calendar calendar = Calendar::current();
    const QLocale locale;
    for (const auto& choice : AppearanceChoices::dateChoices()) {
        if (!choice) {
            m_dates->insertSeparator(m_dates->count());
            continue;
        }
        // The number packed here must match both the lookup below and the decoding in addDates();
        // changing one alone would select or store the wrong format.
        m_dates->addItem(
            AppearanceChoices::label(choice->style, choice->relative, calendar, locale),
            int(choice->style) * 2 + (choice->relative ? 1 : 0));
    }
    const AppearanceChoices::DateChoice shown =
        AppearanceChoices::dateChoice(m_preferences.dateStyle(), m_preferences.relativeWithin());
    m_dates->setCurrentIndex(m_dates->findData(int(shown.style) * 2 + (shown.relative ? 1 : 0)));
}

// Refills both pickers each time the pane is shown, because a new system calendar or language
// changes the date labels without any signal from the preferences.
void AppearanceSettings::showEvent(QShowEvent* event)
{
    SettingsForm::showEvent(event);
    showIcons();
    showDates();
}

}  // namespace quorlen
