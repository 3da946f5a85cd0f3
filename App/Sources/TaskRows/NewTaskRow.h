#pragma once

#include "Mutations/NewTaskPlacement.h"
#include "Paths/RootPath.h"
#include "Rows/RefusalText.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksDrafts.h"
#include "Tasks/TasksHandle.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class CardField;
class EditCard;

// The inline field in which one new task is typed under a group: it shows where the task goes
// (file and section), lets the user pick another of the group's task files and a section of
// the chosen file, asks before creating a task file that does not exist yet, and hands the
// line to the controller. Its state lives as long as the row; opening a row again makes a new
// one. The chosen file's sections are read away from the interface thread.
class NewTaskRow final : public QWidget {
    Q_OBJECT

public:
    using Placement = NewTask::Placement;

    // `group` points into `list`, which the row keeps alive.
    NewTaskRow(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
               NewTaskTarget target, TasksHandle tasks, std::optional<TaskList::Section> here,
               std::optional<QString> phase, QWidget* parent = nullptr);
    ~NewTaskRow() override;

    // The file the task goes to: the picked one, else the target's.
    RootPath chosen() const { return m_picked.value_or(m_target.file); }
    const std::optional<RootPath>& picked() const { return m_picked; }
    const QStringList& sections() const { return m_sections; }
    const Placement& placement() const { return m_placement; }
    const std::optional<QString>& asking() const { return m_asking; }
    const std::optional<RefusalText>& refusal() const { return m_refusal; }
    QString text() const;
    // The group's task files other than the target's, in their order.
    std::vector<RootPath> others() const;
    // The places the choice menu offers: the heading it was opened at, then the sections.
    std::vector<Placement> places() const;
    bool canChoose() const;
    // The sections of the chosen file have been read since it was last chosen.
    bool read() const { return m_read; }

    // The parts of the card as they are drawn now.
    QString destination() const;
    QString note() const;
    QString verb() const;
    bool canSubmit() const;
    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    // The choice menu as it would open now; the caller owns it.
    std::unique_ptr<QMenu> choiceMenu();

    // What the name of a file is in the row: its path within the group's project or folder.
    static QString name(const RootPath& file, const TaskList::Group& group);
    // The label of a placement; `here` is the section the row was opened at.
    static QString label(const Placement& placement, const std::optional<TaskList::Section>& here);

    // The card's actions: the verb, Cancel, and Return in the field (⌘Return: `again`).
    void verbAction();
    void cancel();
    void submit(bool again);

private:
    std::optional<Placement> hereHeading() const;
    void readSections();
    void sectionsRead(qint64 generation, std::optional<QString> content);
    void write(const QString& line, const RootPath& file, bool creating);
    void choose(const std::optional<RootPath>& picked);
    void close();
    void raiseFocus();
    void textChanged();
    void render();
    void popMenu(QWidget* at);

    std::shared_ptr<const TaskList> m_list;
    const TaskList::Group& m_group;
    NewTaskTarget m_target;
    TasksHandle m_tasks;
    std::optional<TaskList::Section> m_here;
    std::optional<QString> m_phase;

    std::optional<RootPath> m_picked;
    QStringList m_sections;
    Placement m_placement = Placement::top();
    std::optional<QString> m_asking;
    std::optional<RefusalText> m_refusal;
    int m_focus = 0;
    bool m_again = false;
    bool m_read = false;
    // Each read of the chosen file; an older read's answer is dropped.
    qint64 m_reads = 0;

    CardField* m_field;
    EditCard* m_card = nullptr;
    QPointer<QWidget> m_anchor;
};

}  // namespace quorlen
