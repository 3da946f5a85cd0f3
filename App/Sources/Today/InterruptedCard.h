#pragma once

#include "Writer/InterruptedWrite.h"

#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class TaskIntents;
class TasksWriter;

// The card of a journalled write found half done: it names the file, warns that it may be
// half-written and offers to open it, to put back its bytes from before the write, or to keep
// it as it is. It stays while the snapshot lists the write; when putting the bytes back was
// refused, the refusal's sentence shows under it so the user knows why it did not go.
class InterruptedCard final : public QWidget {
    Q_OBJECT

public:
    // `showsRefusal`: this card is the one the user last answered.
    InterruptedCard(const InterruptedWrite& write, const TasksWriter& writer, TaskIntents& intents,
                    bool showsRefusal, QWidget* parent = nullptr);

    static QString name(const InterruptedWrite& write);

    ChoiceRow* choiceRow() const { return m_row; }
    // The refusal under the card; none when there is nothing to show.
    QLabel* refusalLabel() const { return m_refusal; }
    // Told the write's id when one of the answers that resolve it is chosen.
    std::function<void(qint64 id)> answered;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_card = nullptr;
    ChoiceRow* m_row = nullptr;
    QLabel* m_refusal = nullptr;
};

}  // namespace quorlen
