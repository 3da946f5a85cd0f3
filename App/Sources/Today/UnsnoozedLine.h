#pragma once

#include <QWidget>

class QLabel;

namespace quorlen {

class QuietButton;
class TaskIntents;

// The short notice in the snoozed block that a task was just unsnoozed, with "Undo", which
// snoozes it again like Ctrl+Z.
class UnsnoozedLine final : public QWidget {
    Q_OBJECT

public:
    UnsnoozedLine(const QString& text, TaskIntents& intents, QWidget* parent = nullptr);

    QuietButton* undoButton() const { return m_undo; }

private:
    QuietButton* m_undo = nullptr;
};

}  // namespace quorlen
