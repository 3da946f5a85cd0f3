#pragma once

#include "Model/SearchQuery.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksHandle.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorlen {

class Clickable;
class ItemMarker;
class TaggedText;

// One task of a post on its page: the marker that ticks or reopens it, its words with their
// tags, and a small line with its section and line number; a click on the words opens the file
// at the task's line. A refused tick shows its message under the words. It holds no state:
// the page makes it again when the task or the Tasks side's marks change.
class PostTaskLine final : public QWidget {
    Q_OBJECT

public:
    // Without `tasks` the line only shows the task (nothing ticks or opens).
    PostTaskLine(IndexedItem task, std::optional<TasksHandle> tasks, bool withSection,
                 SearchQuery search = {}, QWidget* parent = nullptr);

    // "Top of the post · line 3", or "line 3" without the section.
    static QString smallLine(const IndexedItem& task, bool withSection);

    ItemMarker* marker() const { return m_marker; }
    Clickable* textButton() const { return m_button; }
    TaggedText* words() const { return m_words; }
    QLabel* small() const { return m_small; }
    QLabel* refusal() const { return m_refusal; }

private:
    void open();

    IndexedItem m_task;
    std::optional<TasksHandle> m_tasks;
    ItemMarker* m_marker = nullptr;
    Clickable* m_button = nullptr;
    TaggedText* m_words = nullptr;
    QLabel* m_small = nullptr;
    QLabel* m_refusal = nullptr;
};

}  // namespace quorlen
