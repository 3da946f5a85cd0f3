#pragma once

#include "Snapshot/IndexedItem.h"

#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class TaskIntents;
class TasksFocus;

// The inline question asked before every open task of a focus is ticked: the controller's
// question with "Cancel" and "Tick All". A tap on the question itself does nothing and goes
// no further.
class TickAllAsk final : public QWidget {
    Q_OBJECT

public:
    TickAllAsk(const IndexedItem& item, const TasksFocus& focus, TaskIntents& intents,
               QWidget* parent = nullptr);

    QLabel* question() const { return m_question; }
    ChoiceRow* choiceRow() const { return m_row; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_question = nullptr;
    ChoiceRow* m_row = nullptr;
};

}  // namespace quorlen
