#pragma once

#include "Welcome/WelcomeFlow.h"

#include <QWidget>

namespace quorlen {

// One small dot per step of the welcome, the current one in sage; read as one element,
// "Step 2 of 4".
class StepDots final : public QWidget {
    Q_OBJECT
public:
    explicit StepDots(QWidget* parent = nullptr);

    void setStep(WelcomeFlow::Step step);
    WelcomeFlow::Step step() const { return m_step; }
    static QString label(WelcomeFlow::Step step);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WelcomeFlow::Step m_step = WelcomeFlow::Step::folders;
};

}  // namespace quorlen
