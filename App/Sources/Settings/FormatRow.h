#pragma once

#include "Config/RootConfig.h"
#include "Model/TaskShape.h"
#include "Settings/SelectableRow.h"

#include <functional>

class QAbstractButton;
class QLabel;

namespace quorlen {

// One task format of a folder's settings file: its glob over how its files are read, or over
// what is wrong with the table, with a "Read as…" menu when a shape would mend it and "Edit in
// File…" for what only the file can change.
class FormatRow final : public SelectableRow {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> pick;
        std::function<void(TaskShape)> readAs;
        std::function<void()> edit;
    };

    FormatRow(const RootConfig::TaskEntry& entry, bool selected, Actions actions,
              QWidget* parent = nullptr);

    QLabel* globLabel() const { return m_glob; }
    QLabel* noteLabel() const { return m_note; }
    // The "Read as…" menu button or the "Edit in File…" button; none when the row offers neither.
    QAbstractButton* control() const { return m_control; }

private:
    QLabel* m_glob;
    QLabel* m_note;
    QAbstractButton* m_control = nullptr;
};

}  // namespace quorlen
