#pragma once

#include "TaskList/FailedTests.h"

#include "Panel/Clickable.h"

namespace quorlen {

class TaskIntents;

// Under a test file's section while tests of that file failed: one click makes those tests the
// focus, kept until each one passes.
class FailedTestsLine final : public Clickable {
    Q_OBJECT

public:
    FailedTestsLine(FailedTests failed, TaskIntents& intents, QWidget* parent = nullptr);

    QString title() const;
    QString names() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FailedTests m_failed;
};

}  // namespace quorlen
