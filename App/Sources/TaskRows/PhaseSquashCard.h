#pragma once

#include "Tasks/TasksDrafts.h"

#include <QPointer>
#include <QWidget>

namespace quorlen {

class CardField;
class EditCard;
class TasksController;

// The card under a phase line that confirms squashing the phase's done lines into one line.
// It edits the controller's squash draft: every edit writes the new text there and clears the
// last refusal.
class PhaseSquashCard final : public QWidget {
    Q_OBJECT

public:
    PhaseSquashCard(PhaseSquashDraft draft, TasksController& tasks, QWidget* parent = nullptr);

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    static bool canSubmit(const QString& text);

private:
    void edited(const QString& text);
    void close();

    PhaseSquashDraft m_draft;
    QPointer<TasksController> m_tasks;
    EditCard* m_card;
    CardField* m_field;
};

}  // namespace quorlen
