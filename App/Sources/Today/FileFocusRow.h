#pragma once

#include "Snapshot/FileFocusFacts.h"
#include "Snapshot/IndexedItem.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace quorlen {

class TaggedText;
class TaskIntents;
class TasksFocus;

// The compact row of a focus that stands for many tasks (a file, a section, a project, a set
// of failed tests): an icon, the title, a count line and the next task, which opens its file
// at its line. Titles and the next task keep to two lines while the focus card is closed.
class FileFocusRow final : public QWidget {
    Q_OBJECT

public:
    FileFocusRow(IndexedItem item, FileFocusFacts file, const TasksFocus& focus,
                 TaskIntents& intents, QWidget* parent = nullptr);

    // "no open tasks", "1 open task", "3 open tasks in 2 files".
    static QString count(const FileFocusFacts& facts);

    QString icon() const;
    TaggedText* title() const { return m_title; }
    QLabel* detail() const { return m_detail; }
    // Null when the facts name no next task with its line.
    QAbstractButton* next() const { return m_next; }
    TaggedText* nextText() const { return m_nextText; }

private:
    void followCard();

    IndexedItem m_item;
    FileFocusFacts m_file;
    const TasksFocus& m_focus;
    TaskIntents& m_intents;
    TaggedText* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QAbstractButton* m_next = nullptr;
    TaggedText* m_nextText = nullptr;
};

}  // namespace quorlen
