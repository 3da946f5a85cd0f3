/*
 * Builds the Tasks pane as three groups of rows with the task-file sections below them, in the
 * order the constructor adds them. The two pickers are tied to their preferences by
 * PreferenceBinding, while the file name field is wired by hand in both directions: typing writes
 * the preference, and a change of the preference rewrites the field. Preferences is held by
 * reference and has to outlive the pane.
 */
#include "Settings/TasksSettings.h"

#include "Model/PreferenceKeys.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsType.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace K = PreferenceKeys;

TasksSettings::TasksSettings(Library& library, Preferences& preferences,
                             TaskFilesSections::Hooks hooks, QWidget* parent)
    : SettingsForm(SettingsTab::tasks, parent), m_preferences(preferences)
{
    setObjectName(u"tasksSettings"_s);
    addToday();
    addSnooze();
    addNewTasks();
    // The hooks are moved on here, so the constructor must not read them after this line.
    m_sections = new TaskFilesSections(library, preferences, std::move(hooks), this);
    addWidget(m_sections);
}

void TasksSettings::addToday()
{
    SettingsGroup* group = addGroup(u"Today"_s, u"What happens to tasks once they're done."_s);
    auto* squash = new QComboBox;
    squash->setObjectName(u"clearFinished"_s);
    // These choices are written out one by one, unlike the snooze lengths below, so a new
    // ClearFinished value needs its own pair here before the user can pick it.
    PreferenceBinding::bind(*squash, m_preferences, K::clearFinished,
                            std::vector<std::pair<QString, ClearFinished>>{
                                {u"After 5 minutes"_s, ClearFinished::fiveMinutes},
                                {u"After 15 minutes"_s, ClearFinished::fifteenMinutes},
                                {u"The next day"_s, ClearFinished::nextDay},
                            });
    group->addRow(new SettingsRow(u"Squash done tasks"_s, u"Search still finds them."_s, squash));
}

void TasksSettings::addSnooze()
{
    SettingsGroup* group = addGroup(u"Snooze"_s, u"How long S puts a task off."_s);
    auto* snooze = new QComboBox;
    snooze->setObjectName(u"snoozeFor"_s);
    std::vector<std::pair<QString, SnoozeLength>> choices;
    // Goes through the whole enum, so a new SnoozeLength joins the picker by itself, under the
    // text that title gives it.
    for (const SnoozeLength length : allCases<SnoozeLength>())
        choices.emplace_back(title(length), length);
    PreferenceBinding::bind(*snooze, m_preferences, K::snoozeFor, std::move(choices));
    group->addRow(new SettingsRow(u"Snooze for"_s,
                                  u"It comes back that morning. The Snooze menu offers every "
                                  u"length."_s,
                                  snooze));
}

void TasksSettings::addNewTasks()
{
    SettingsGroup* group =
        addGroup(u"New tasks"_s, u"Where a task you add from the panel is written."_s);
    m_newTasks = new QLineEdit;
    m_newTasks->setObjectName(u"newTasksFile"_s);
    m_newTasks->setAccessibleName(u"Add new tasks to"_s);
    m_newTasks->setPlaceholderText(u"TODO.md"_s);
    m_newTasks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    m_newTasks->setFont(mono);
    m_newTasks->setFixedWidth(int(SettingsType::settings(180)));
    // textEdited fires for the user's typing and not for setText, so filling the field here or in
    // the slot below does not write the preference back.
    m_newTasks->setText(m_preferences.newTasksFile());
    // Stored as typed, blanks and all; the rest of the app reads the trimmed name.
    connect(m_newTasks, &QLineEdit::textEdited, &m_preferences, &Preferences::setNewTasksFile);
    // Typing stores the name, and the change signal can come straight back here. The comparison
    // leaves the field alone then, because setText would throw the cursor to the end while the
    // user edits the middle. With the field as context, the connection ends when the field is
    // deleted.
    connect(&m_preferences, &Preferences::newTasksFileChanged, m_newTasks, [this] {
        if (m_newTasks->text() != m_preferences.newTasksFile())
            m_newTasks->setText(m_preferences.newTasksFile());
    });
    group->addRow(new SettingsRow(u"Add new tasks to"_s,
                                  u"In each project's top folder. You're asked before one is "
                                  u"made."_s,
                                  m_newTasks));
}

}  // namespace quorlen
