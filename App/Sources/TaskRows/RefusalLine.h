#pragma once

#include "Rows/RefusalText.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;

namespace quorlen {

class ChoiceRow;
class ItemActions;
class PanelState;

// Shown under a task's row while the Tasks controller holds a refusal for it: the refusal's
// sentence, its detail, and the one way forward it allows (pick one of several matching lines,
// open the file, or open the Folders settings). It keeps no state: its owner builds it again
// when the controller's refusal changes.
class RefusalLine final : public QWidget {
    Q_OBJECT

public:
    // `state` may be null (no panel around the line): the settings choice then does nothing.
    RefusalLine(RefusalText text, ItemActions& tasks, PanelState* state, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }
    QLabel* detail() const { return m_detail; }
    const std::vector<QAbstractButton*>& candidates() const { return m_candidates; }
    // The row of choices under the line, or null when it offers none.
    ChoiceRow* choices() const { return m_choices; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintColours();

    RefusalText m_text;
    ItemActions& m_tasks;
    PanelState* m_state;
    QLabel* m_message = nullptr;
    QLabel* m_detail = nullptr;
    std::vector<QAbstractButton*> m_candidates;
    ChoiceRow* m_choices = nullptr;
};

}  // namespace quorlen
