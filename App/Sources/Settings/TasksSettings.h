#pragma once

#include "Settings/SettingsForm.h"
#include "Settings/TaskFilesSections.h"

class QLineEdit;

namespace quorlen {

class Library;
class Preferences;

// The Tasks pane: how long done tasks stay, how long a snooze lasts and which file new tasks go
// to, stored the moment they change; then the task-file sections.
class TasksSettings final : public SettingsForm {
    Q_OBJECT
public:
    TasksSettings(Library& library, Preferences& preferences, TaskFilesSections::Hooks hooks,
                  QWidget* parent = nullptr);

    QLineEdit* newTasksField() const { return m_newTasks; }
    TaskFilesSections* sections() const { return m_sections; }

private:
    void addToday();
    void addSnooze();
    void addNewTasks();

    Preferences& m_preferences;
    QLineEdit* m_newTasks = nullptr;
    TaskFilesSections* m_sections = nullptr;
};

}  // namespace quorlen
