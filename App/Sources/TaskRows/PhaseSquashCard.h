#pragma once

#include "Tasks/TasksDrafts.h"

#include <QPointer>
#include <QWidget>

namespace quorlen {

class CardField;
class EditCard;
class TaskIntents;
class TasksEditors;

// The card under a phase line that confirms squashing the phase's done lines into one line.
// It edits the squash draft held by the editors: every edit writes the new text there and
// clears the last refusal. The editors are held weakly; once they are gone the card does nothing.
class PhaseSquashCard final : public QWidget {
    Q_OBJECT

public:
    PhaseSquashCard(PhaseSquashDraft draft, const TasksEditors& editors, TaskIntents& intents,
                    QWidget* parent = nullptr);

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    static bool canSubmit(const QString& text);

private:
    void edited(const QString& text);
    void close();

    PhaseSquashDraft m_draft;
    QPointer<const TasksEditors> m_editors;
    TaskIntents& m_intents;
    EditCard* m_card;
    CardField* m_field;
};

}  // namespace quorlen
