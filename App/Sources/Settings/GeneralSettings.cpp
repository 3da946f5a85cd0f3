/*
 * Builds the General pane group by group and ties its controls to the preferences and the updater.
 * Plain settings go through PreferenceBinding. Launch at login, the stale days and automatic
 * checks are wired by hand instead: a show step copies the stored value into the control, runs
 * once at the start and again on the matching change signal, while the user's own changes are sent
 * back the other way. These show steps block the control's signals, so displaying a value is not
 * mistaken for a choice.
 */
#include "Settings/GeneralSettings.h"

#include "Clipboard/ShortcutRecorder.h"
#include "Model/PreferenceKeys.h"
#include "Settings/BuildFacts.h"
#include "Settings/GeneralChoices.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsSwitch.h"
#include "Shell/Updates.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace K = PreferenceKeys;

namespace {

// The switch is created without a parent; the callers here hand it straight to a group's addRow.
SettingsSwitch* boundSwitch(Preferences& preferences, const PreferenceKey<bool>& key,
                            const QString& label, std::optional<QString> caption = std::nullopt)
{
    auto* toggle = new SettingsSwitch(label, std::move(caption));
    PreferenceBinding::bind(*toggle, preferences, key);
    return toggle;
}

}  // namespace

GeneralSettings::GeneralSettings(Updates& updates, Preferences& preferences, QWidget* parent)
    : SettingsForm(SettingsTab::general, parent), m_updates(updates), m_preferences(preferences)
{
    addStartup();
    addPanel();
    addProjects();
    addUpdates();
}

void GeneralSettings::addStartup()
{
    SettingsGroup* group = addGroup(u"Startup"_s, u"What happens when you log in."_s);
    auto* launch = group->add(new SettingsSwitch(u"Launch at login"_s));
    // The switch asks for the change and then shows what the system reports, so a refused
    // change springs back.
    auto show = [this, launch] {
        // Without the blocker, setChecked would emit toggled, and the handler below would write
        // the value back as if the user had clicked.
        const QSignalBlocker quiet(launch);
        launch->setChecked(m_preferences.launchAtLogin());
    };
    show();
    connect(&m_preferences, &Preferences::launchAtLoginChanged, launch, show);
    connect(launch, &QAbstractButton::toggled, this, [this, show](bool on) {
        m_preferences.setLaunchAtLogin(on);
        // Read back at once instead of waiting for launchAtLoginChanged. If turning it on is
        // refused, launchAtLogin() still gives false and the switch returns to off.
        show();
    });
}

void GeneralSettings::addPanel()
{
    SettingsGroup* group = addGroup(
        u"Panel"_s, u"How you open the panel, where it sits, and what it stays in front of."_s);
    auto* panelKey = new ShortcutRecorder(HotKeyAction::panel());
    panelKey->setTitle(u"Show or hide the panel"_s);
    group->addRow(new SettingsRow(u"Show or hide the panel"_s, std::nullopt, panelKey));
    group->addRow(boundSwitch(m_preferences, K::dockToEdges, u"Dock to screen edges"_s,
                              u"Drop the panel near an edge to dock it at full height."_s));
    auto* front = new QComboBox;
    PreferenceBinding::bind(*front, m_preferences, K::keepInFront,
                            std::vector<std::pair<QString, KeepInFront>>{
                                {u"Never"_s, KeepInFront::never},
                                {u"When docked"_s, KeepInFront::whenDocked},
                                {u"Always"_s, KeepInFront::always},
                            });
    group->addRow(new SettingsRow(u"Keep panel in front"_s, u"Over other apps' windows."_s, front));
    group->addRow(boundSwitch(m_preferences, K::reopenWhereLeft, u"Reopen where you left it"_s));
}

void GeneralSettings::addProjects()
{
    SettingsGroup* group = addGroup(
        u"Projects"_s, u"What Today's Projects board shows, and when a project goes quiet."_s);
    auto* quietSwitch = new SettingsSwitch(u"Quiet"_s);
    // The row already shows the title "Quiet", so the switch hides its own label.
    quietSwitch->setLabelHidden(true);
    PreferenceBinding::bind(*quietSwitch, m_preferences, K::quietMode);
    auto* quietKey = new ShortcutRecorder(HotKeyAction::quietMode());
    quietKey->setTitle(u"Quiet mode"_s);
    auto* quiet =
        new SettingsRow(u"Quiet"_s, u"Folds inactive projects, and hides the extras."_s, quietKey);
    // This row carries two controls: the recorder for the shortcut, passed to its constructor, and
    // the switch bound to quietMode.
    quiet->addControl(quietSwitch);
    quiet->addInfo(
        u"Folds projects with no activity past Stale after into Quiet on Today's Projects, and "
        u"hides the #p0 dot, Today's draft and copy lines, and the Clipboard's question dots. A "
        u"project with a focus or a #p0 stays out."_s);
    group->addRow(quiet);
    group->addRow(boundSwitch(m_preferences, K::draftInToday, u"Draft in progress"_s,
                              u"Your last-changed draft, on Today."_s));
    group->addRow(boundSwitch(m_preferences, K::latestCopyInToday, u"Latest copy"_s,
                              u"Your newest copy, on Today."_s));
    group->addRow(boundSwitch(m_preferences, K::suggestProjects,
                              u"Suggest folders that look like projects"_s,
                              u"Offered on Today. Nothing is added without your say."_s));
    m_staleDays = new QComboBox;
    m_staleDays->setObjectName(u"staleDays"_s);
    group->addRow(new SettingsRow(u"Stale after"_s, std::nullopt, m_staleDays));
    // Must follow the creation of m_staleDays, which showStaleDays uses without a null check.
    showStaleDays();
    connect(&m_preferences, &Preferences::staleDaysChanged, this, &GeneralSettings::showStaleDays);
    // QComboBox emits activated only when the user picks an item, not when code changes the
    // selection, so refilling the list never writes a preference.
    connect(m_staleDays, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_preferences.setStaleDays(m_staleDays->itemData(index).toInt());
    });
}

void GeneralSettings::showStaleDays()
{
    // Keeps clear, addItem and setCurrentIndex from announcing passing selections while the list
    // is being rebuilt.
    const QSignalBlocker quiet(m_staleDays);
    m_staleDays->clear();
    const int current = m_preferences.staleDays();
    // Each item carries its day count as data beside the text, and the activated handler reads
    // that number back, so the wording can change freely.
    for (const int days : GeneralChoices::dayChoices(current))
        m_staleDays->addItem(QString::number(days) + u" days without activity"_s, days);
    // findData always succeeds because dayChoices includes the current value: 45 is found at index
    // 2 of 14, 30, 45, 60, 90, and 30 at index 1 of the four fixed choices.
    m_staleDays->setCurrentIndex(m_staleDays->findData(current));
}

void GeneralSettings::addUpdates()
{
    SettingsGroup* group = addGroup(u"Updates"_s, u"New versions of Quorlen, from quorlen.app."_s);
    auto* automatic = group->add(
        new SettingsSwitch(u"Check for updates automatically"_s, m_updates.updater().note()));
    // Like the launch switch, this one shows what its source reports, but it is read again only
    // when Updates signals a change, not after each toggle.
    auto show = [this, automatic] {
        const QSignalBlocker quiet(automatic);
        automatic->setChecked(m_updates.automaticallyChecks());
    };
    show();
    connect(&m_updates, &Updates::automaticallyChecksChanged, automatic, show);
    connect(automatic, &QAbstractButton::toggled, &m_updates, &Updates::setAutomaticallyChecks);
    auto* check = new QPushButton(u"Check Now"_s);
    check->setObjectName(u"checkNow"_s);
    connect(check, &QPushButton::clicked, this, [this] {
        // Before the updater runs there is no one to ask.
        if (m_updates.started()) m_updates.updater().checkNow();
    });
    auto* version = group->add(new SettingsRow(BuildFacts::currentVersion(), std::nullopt, check));
    version->setObjectName(u"version"_s);
    check->setAccessibleName(u"Check Now"_s);
}

}  // namespace quorlen
