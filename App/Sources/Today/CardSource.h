#pragma once

#include "Rows/QuietButton.h"
#include "Snapshot/IndexedItem.h"

namespace quorlen {

class Library;
class TaskIntents;

// The line under a #p0 card's row that says where the task lives (project or folder, file and
// line) and opens the file there.
class CardSource final : public QuietButton {
    Q_OBJECT

public:
    CardSource(IndexedItem item, const Library& library, TaskIntents& intents,
               QWidget* parent = nullptr);

    // The project's name, else the watched folder's, else the empty text.
    static QString source(const IndexedItem& item, const Library& library);

private:
    IndexedItem m_item;
};

}  // namespace quorlen
