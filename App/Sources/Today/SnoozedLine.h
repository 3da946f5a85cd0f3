#pragma once

#include "TaskList/TaskList.h"

#include "Rows/QuietButton.h"

#include <functional>

namespace quorlen {

// The line of a task group that stands for the snoozed tasks of one file and opens them:
// "TODO.md is snoozed · 2 tasks".
class SnoozedLine final : public QuietButton {
    Q_OBJECT

public:
    SnoozedLine(const TaskList::Snoozed& snoozed, std::function<void()> open,
                QWidget* parent = nullptr);

    static QString label(const TaskList::Snoozed& snoozed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorlen
