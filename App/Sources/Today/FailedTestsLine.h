#pragma once

#include "TaskList/FailedTests.h"

#include <QAbstractButton>

namespace quorlen {

class TasksController;

// Under a test file's section while tests of that file failed: one click makes those tests the
// focus, kept until each one passes.
class FailedTestsLine final : public QAbstractButton {
    Q_OBJECT

public:
    FailedTestsLine(FailedTests failed, TasksController& tasks, QWidget* parent = nullptr);

    bool hovering() const { return m_hovering; }
    QString title() const;
    QString names() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FailedTests m_failed;
    bool m_hovering = false;
};

}  // namespace quorlen
